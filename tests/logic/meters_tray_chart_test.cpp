// The tray chart's bars: pitch, columns and rows for several processor counts and loads.
#include "logic/meters_tray_chart.h"

#include <gtest/gtest.h>

namespace {

using logic::LayOutTrayChart;

// DrawnInstances takes the instance count with the total included: 2 gives 1 and 5 gives 4, but a
// lone instance is still drawn (1 gives 1) and 0 gives 0.
TEST(TrayChartTest, DrawnInstancesLeaveTheTotalOut) {
  EXPECT_EQ(logic::DrawnInstances(2), 1);
  EXPECT_EQ(logic::DrawnInstances(5), 4);
  EXPECT_EQ(logic::DrawnInstances(1), 1);
  EXPECT_EQ(logic::DrawnInstances(0), 0);
}

// One usage gives pitch 14 and a bar from column 1 to 13. Top counts rows from 0 (full) to 16
// (empty), so 0.5 gives top 8. Values outside 0..1 are clamped: -0.02 gives an empty bar and tip
// 0, 1.5 a full bar.
TEST(TrayChartTest, OneProcessorIsOneWideBar) {
  const auto chart = LayOutTrayChart({0.5});
  EXPECT_EQ(chart.pitch, 14);
  ASSERT_EQ(chart.bars.size(), 1u);
  EXPECT_EQ(chart.bars[0].left, 1);
  EXPECT_EQ(chart.bars[0].right, 13);
  EXPECT_EQ(chart.bars[0].top, 8) << "50% is 8 rows: 8 to 15";
  EXPECT_EQ(chart.tipPercent, 50);
  EXPECT_EQ(LayOutTrayChart({1.0}).bars[0].top, 0);
  EXPECT_EQ(LayOutTrayChart({0.0}).bars[0].top, 16);
  EXPECT_EQ(LayOutTrayChart({-0.02}).bars[0].top, 16) << "negative: empty bar";
  EXPECT_EQ(LayOutTrayChart({-0.02}).tipPercent, 0);
  EXPECT_EQ(LayOutTrayChart({1.5}).bars[0].top, 0);
}

// Each expected bar spans pitch minus one columns, leaving a one-column gap. The expected pitches
// match 14 divided by n, rounded: 14/3 ≈ 4.67 gives 5, and 14/9 ≈ 1.56 gives 2, which puts the
// ninth bar at column 17.
TEST(TrayChartTest, PitchFollowsTheProcessorCount) {
  struct Case {
    size_t n;
    int pitch;
    int lastLeft, lastRight;
  };
  const Case cases[] = {{2, 7, 8, 13}, {3, 5, 11, 14}, {4, 4, 13, 15}, {8, 2, 15, 15}, {9, 2, 17, 17}};
  for (const Case& c : cases) {
    const auto chart = LayOutTrayChart(std::vector<double>(c.n, 0.25));
    EXPECT_EQ(chart.pitch, c.pitch) << c.n;
    ASSERT_EQ(chart.bars.size(), c.n);
    EXPECT_EQ(chart.bars.back().left, c.lastLeft) << c.n;
    EXPECT_EQ(chart.bars.back().right, c.lastRight) << c.n;
  }
  const auto four = LayOutTrayChart({0.1, 0.2, 0.3, 0.4});
  // Bars start at 1 + pitch × index: 1, 5, 9 and 13 for four processors.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four.bars[i].left, 1 + 4 * i);
  EXPECT_EQ(four.tipPercent, 40) << "the tip tells the last drawn processor";
}

TEST(TrayChartTest, ManyProcessorsGetOneColumnEach) {
  // From ten processors on the pitch is 1, and at most 15 bars are laid out: 28 and 64 usages
  // still give 15.
  for (size_t n : {10u, 15u, 28u, 64u}) {
    std::vector<double> usages(n);
    for (size_t i = 0; i < n; ++i) usages[i] = static_cast<double>(i % 3) / 2;
    const auto chart = LayOutTrayChart(usages);
    EXPECT_EQ(chart.pitch, 1) << n;
    ASSERT_EQ(chart.bars.size(), std::min<size_t>(n, 15)) << n;
    for (size_t i = 0; i < chart.bars.size(); ++i) {
      EXPECT_EQ(chart.bars[i].left, static_cast<int>(1 + i));
      EXPECT_EQ(chart.bars[i].right, static_cast<int>(1 + i));
    }
    // The usages cycle 0, 0.5, 1.0, so bar 1 is half full (top 8) and bar 2 is full (top 0).
    EXPECT_EQ(chart.bars[1].top, 8);
    EXPECT_EQ(chart.bars[2].top, 0);
    EXPECT_TRUE(chart.anyDrawn);
  }
  // No usages: no bar, so anyDrawn is false.
  EXPECT_FALSE(LayOutTrayChart({}).anyDrawn);
}

}  // namespace
