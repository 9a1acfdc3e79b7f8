/*
 * Compares process::SplitFileTime with FileTimeToSystemTime on edge values and on 5000 random tick
 * counts. SplitFileTime must return nothing exactly when the system refuses a value, and otherwise
 * must match all seven date and time fields.
 */
#include "logic/process_file_time.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

// The split must agree with the system's own, field by field, over the whole range it accepts.
TEST(SplitFileTime, AgreesWithTheSystem) {
  std::mt19937_64 random(20100211);
  // Edge values include the last tick of the first day (864e9 ticks of 100 ns are 86400 seconds)
  // and both sides of 1<<63.
  std::vector<uint64_t> samples = {
      0, 1, 9'999'999, 864'000'000'000 - 1, (uint64_t{1} << 63) - 1, uint64_t{1} << 63, ~uint64_t{0}};
  // Shifting right by 1, 6 or 8 bits keeps samples below 2^63, 2^58 or 2^56, which spreads them
  // over large and small dates alike.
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
