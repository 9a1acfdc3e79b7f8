#include "process/file_time.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

uint64_t Ticks(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0) {
  SYSTEMTIME st{year, month, 0, day, hour, minute, second, ms};
  FILETIME ft{};
  EXPECT_TRUE(::SystemTimeToFileTime(&st, &ft));
  return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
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

// The split must agree with the system's own, field by field, over the whole range it accepts.
TEST(SplitFileTime, AgreesWithTheSystem) {
  std::mt19937_64 random(20100211);
  std::vector<uint64_t> samples = {
      0, 1, 9'999'999, 864'000'000'000 - 1, (uint64_t{1} << 63) - 1, uint64_t{1} << 63, ~uint64_t{0}};
  for (int i = 0; i < 5000; ++i) samples.push_back(random() >> (i % 3 == 0 ? 1 : i % 3 == 1 ? 6 : 8));
  for (const uint64_t ticks : samples) {
    const FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME st{};
    const bool systemSplits = ::FileTimeToSystemTime(&ft, &st);
    const auto ours = process::SplitFileTime(ticks);
    ASSERT_EQ(ours.has_value(), systemSplits) << ticks;
    if (!ours) continue;
    ASSERT_EQ(
        (std::array{ours->year, ours->month, ours->day, ours->hour, ours->minute, ours->second, ours->milliseconds}),
        (std::array<int, 7>{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds}))
        << ticks;
  }
}

}  // namespace
