/*
 * Turns per-processor busy fractions into bar rectangles for the 16-pixel tray chart. Each
 * fraction is rounded to a clamped percent and then to a height in rows, using the rounding and
 * clamping from the usage arithmetic.
 */
#include "logic/meters_tray_chart.h"

#include "logic/meters_usage.h"

namespace logic {

// With several instances the last one, the total, is not drawn; a count of 0 or 1 is returned
// unchanged.
int DrawnInstances(int instanceCount) { return instanceCount > 1 ? instanceCount - 1 : instanceCount; }

TrayChart LayOutTrayChart(const std::vector<double>& usages) {
  TrayChart chart;
  const size_t n = usages.size();
  if (n == 0) return chart;
  // For 4 processors, 3.5 rounds to 4, so bars are 3 columns wide; for 10 processors, 1.4 rounds
  // to 1, which selects narrow bars.
  const int64_t pitch = RoundHalfEven(14.0 / static_cast<double>(n));
  // A pitch below 2 leaves no column for the bar itself: narrow bars instead.
  const bool narrow = pitch < 2;
  chart.pitch = narrow ? 1 : static_cast<int>(pitch);
  const size_t fit = narrow ? static_cast<size_t>(kTrayChartSize - 1) : n;
  int x = 1;
  for (size_t i = 0; i < n && i < fit; ++i) {
    const int64_t percent = ClampPercent(RoundHalfEven(usages[i] * 100.0));
    // 100 percent gives 16 rows and top 0; 50 percent gives 8 rows and top 8.
    const int64_t height = RoundHalfEven(static_cast<double>(percent) * 0.16);
    TrayBar bar;
    bar.left = x;
    bar.right = narrow ? x : x + chart.pitch - 2;
    bar.top = kTrayChartSize - static_cast<int>(height);
    chart.bars.push_back(bar);
    chart.tipPercent = percent;
    chart.anyDrawn = true;
    x += chart.pitch;
  }
  return chart;
}

}  // namespace logic
