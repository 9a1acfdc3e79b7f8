/*
 * Splits FILETIME tick counts into calendar fields and formats them for the process list. Ticks
 * become whole seconds and days since 1601, then the days are shifted to days since 1970 and
 * converted to a date. The time of day comes from the seconds left over within the day.
 */
#include "logic/process_file_time.h"

namespace process {
namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kDaysFrom1601To1970 = 134'774;

// Days since 1970-01-01 to a proleptic Gregorian date.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  // The shift makes years begin in March, so the leap day falls at the end of a year. An era is a
  // 400-year cycle of 146097 days, and the division floors for negative z.
  z += 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t doe = z - era * 146'097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March: 0 to 9 are March to December, and 10 and 11 are January and
  // February of the following year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::wstring TwoDigits(int value) {
  std::wstring text = std::to_wstring(value);
  return text.size() == 1 ? L"0" + text : text;
}

}  // namespace

std::optional<CalendarTime> SplitFileTime(uint64_t ticks) {
  // This limit keeps the day count within int64_t.
  if (ticks >= (uint64_t{1} << 63)) return std::nullopt;
  const uint64_t seconds = ticks / kTicksPerSecond;
  const uint64_t secondOfDay = seconds % 86'400;
  CalendarTime t{};
  CivilFromDays(static_cast<int64_t>(seconds / 86'400) - kDaysFrom1601To1970, t.year, t.month, t.day);
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  // There are 10000 ticks per millisecond.
  t.milliseconds = static_cast<int>(ticks / 10'000 % 1000);
  return t;
}

std::wstring FormatFileTime(uint64_t ticks) {
  const auto t = SplitFileTime(ticks);
  if (!t) return {};
  // The shown hour is one ahead, so a split hour of 23 becomes 24 and then shows as 00 on the same
  // date.
  std::wstring hour = TwoDigits(t->hour + 1);
  if (hour == L"24") hour = L"00";  // the date stays as it is
  return std::to_wstring(t->year) + L"-" + TwoDigits(t->month) + L"-" + TwoDigits(t->day) + L": " + hour + L":" +
         TwoDigits(t->minute) + L":" + TwoDigits(t->second);
}

}  // namespace process
