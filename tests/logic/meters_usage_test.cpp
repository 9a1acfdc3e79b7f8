// The meters' arithmetic: busy fraction, rounding, the per-processor reading and the texts.
#include "logic/meters_usage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using logic::BusyFraction;
using logic::RoundHalfEven;

// From the cases, the arguments are idle now, idle before, time now and time before. The result is
// 1 − Δidle/Δtime: (2,501,000 − 1,000) / (10,000,005 − 5) = 0.25 idle gives 0.75. A zero Δtime
// gives 0 rather than a division by zero.
TEST(MetersUsageTest, BusyFractionOverTheInterval) {
  EXPECT_DOUBLE_EQ(BusyFraction(7, 3, 100, 100), 0.0) << "same time gives 0";
  EXPECT_DOUBLE_EQ(BusyFraction(0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(BusyFraction(1000 + 2500000, 1000, 10000000 + 5, 5), 0.75);
  EXPECT_DOUBLE_EQ(BusyFraction(10000000, 0, 10000000, 0), 0.0) << "idle all the time";
  EXPECT_DOUBLE_EQ(BusyFraction(5, 5, 10000000, 0), 1.0);
  // Jitter: more idle than time gives a negative fraction, which the gauge clamps to 0.
  const double jitter = BusyFraction(10100000, 0, 10000000, 0);
  // 10.1 M idle over 10 M time gives −0.01, which rounds to −1 and clamps to 0.
  EXPECT_LT(jitter, 0.0);
  EXPECT_EQ(logic::ClampPercent(RoundHalfEven(jitter * 100)), 0);
  // 130 clamps to 100.
  EXPECT_EQ(logic::ClampPercent(RoundHalfEven(1.3 * 100)), 100);
  // Counters that wrap still give the difference.
  const int64_t max = std::numeric_limits<int64_t>::max();
  // Idle goes from max − 5 to min + 4, which is +10 when the counter wraps. Time goes up by 20, so
  // the result is 1 − 10/20 = 0.5.
  EXPECT_DOUBLE_EQ(BusyFraction(std::numeric_limits<int64_t>::min() + 4, max - 5, 20, 0), 0.5);
}

TEST(MetersUsageTest, RoundsHalvesToEven) {
  // Exact halves go to the even neighbour (2.5 gives 2, −1.5 gives −2), everything else to the
  // nearest integer. NaN gives 0. 50 × 0.16 is not exactly 8 in floating point but still gives 8.
  const std::pair<double, int64_t> cases[] = {{0.5, 0},      {1.5, 2},       {2.5, 2},       {3.5, 4},   {37.4999, 37},
                                              {37.5, 38},    {-0.5, 0},      {-1.5, -2},     {-0.6, -1}, {14.0 / 4, 4},
                                              {14.0 / 3, 5}, {14.0 / 28, 0}, {50 * 0.16, 8}, {NAN, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(MetersUsageTest, ProcessorTimesGiveOneInstanceEachAndATotal) {
  // Each triple gives idle = first and time = second + third: {100, 300, 50} gives 100 and 350. A
  // last entry sums each column over all processors: 110 and 450.
  const logic::CpuReading r = logic::ReadingFromProcessorTimes({{100, 300, 50}, {10, 40, 60}});
  EXPECT_EQ(r.idle, (std::vector<int64_t>{100, 10, 110}));
  EXPECT_EQ(r.time, (std::vector<int64_t>{350, 100, 450}));
  EXPECT_EQ(logic::ReadingFromProcessorTimes({{1, 2, 3}}).idle.size(), 2u) << "one processor and the total";
  // No processors gives no total either.
  EXPECT_TRUE(logic::ReadingFromProcessorTimes({}).idle.empty());

  // Two readings one second apart: processor 0 half busy, processor 1 idle.
  const logic::CpuReading a = logic::ReadingFromProcessorTimes({{0, 0, 0}, {0, 0, 0}});
  const logic::CpuReading b = logic::ReadingFromProcessorTimes({{5000000, 7500000, 2500000}, {10000000, 10000000, 0}});
  EXPECT_DOUBLE_EQ(BusyFraction(b.idle[0], a.idle[0], b.time[0], a.time[0]), 0.5);
  EXPECT_DOUBLE_EQ(BusyFraction(b.idle[1], a.idle[1], b.time[1], a.time[1]), 0.0);
  // The total's idle is 15 M over 20 M of time, so it is 0.25 busy.
  EXPECT_DOUBLE_EQ(BusyFraction(b.idle[2], a.idle[2], b.time[2], a.time[2]), 0.25);
}

TEST(MetersUsageTest, Texts) {
  EXPECT_EQ(logic::GaugeText(37), L"37%");
  EXPECT_EQ(logic::ProcessCountText(37), L"进程：37");
  // The argument is in bytes and is shown in whole MiB, truncated: 1,572,864 bytes is 1.5 MiB and
  // shows as 1.
  EXPECT_EQ(logic::FreeMemoryText(1572864), L"可用内存：1 MB");
  EXPECT_EQ(logic::FreeMemoryText(6ull * 1024 * 1024 * 1024), L"可用内存：6144 MB") << "above 4 GB";
  EXPECT_EQ(logic::TrayTipText(12, 45, 37), L"CPU使用率：12% - 内存使用：45% - 进程：37");
}

}  // namespace
