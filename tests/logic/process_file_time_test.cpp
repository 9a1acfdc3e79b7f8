/*
 * Checks that FormatFileTime turns 100-ns ticks since 1601-01-01 into "YYYY-MM-DD: HH:MM:SS" text.
 * The shown hour is one more than the stored hour and wraps 24 to 00 without moving the date,
 * milliseconds are dropped, the year is unpadded, and 2^63 ticks gives an empty string.
 */
#include "logic/process_file_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// 100-ns ticks since 1601-01-01 of a calendar time.
uint64_t Ticks(int year, unsigned month, unsigned day, int hour, int minute, int second, int ms = 0) {
  using namespace std::chrono;
  // The day count between the two dates comes from the calendar types, so leap years such as 2000
  // are handled by the standard library.
  const auto days = sys_days(std::chrono::year(year) / month / day) - sys_days(std::chrono::year(1601) / 1 / 1);
  const auto time = days + hours(hour) + minutes(minute) + seconds(second) + milliseconds(ms);
  // ratio 1/10,000,000 is a 100 ns tick.
  return static_cast<uint64_t>(duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(time).count());
}

TEST(FormatFileTime, ShowsTheHourPlusOneAndKeepsTheDate) {
  const std::pair<uint64_t, const wchar_t*> cases[] = {
      {Ticks(2010, 2, 11, 8, 5, 3), L"2010-02-11: 09:05:03"},
      {Ticks(2010, 2, 11, 23, 30, 0), L"2010-02-11: 00:30:00"},  // 24 shows as 00, same date
      {Ticks(2024, 12, 31, 23, 59, 59, 999), L"2024-12-31: 00:59:59"},
      {Ticks(2000, 2, 29, 22, 59, 59), L"2000-02-29: 23:59:59"},
      {Ticks(1999, 10, 1, 0, 0, 0), L"1999-10-01: 01:00:00"},
      {Ticks(30827, 12, 31, 9, 9, 9), L"30827-12-31: 10:09:09"},  // year unpadded
      {0, L"1601-01-01: 01:00:00"},
      {uint64_t{1} << 63, L""},  // beyond what the system can split
  };
  for (const auto& [ticks, expected] : cases) EXPECT_EQ(process::FormatFileTime(ticks), expected) << ticks;
}

}  // namespace
