// Geometry of the processor chart drawn into the 16 × 16 tray icon: one green bar per
// processor on black, its height the processor's usage.
#pragma once
#include <cstdint>
#include <vector>

namespace logic {

inline constexpr int kTrayChartSize = 16;

struct TrayBar {
  int left = 0, right = 0;  // first and last column covered (right < left: the bar is empty)
  int top = 16;             // first row covered; the bar reaches down to row 15 (16: empty)
  bool operator==(const TrayBar&) const = default;
};

struct TrayChart {
  int pitch = 0;              // columns from one bar's start to the next
  std::vector<TrayBar> bars;  // one per drawn processor, left to right
  int64_t tipPercent = 0;     // usage of the last drawn processor, for the tray tip
  bool anyDrawn = false;      // false: no processor was drawn, the tip is left as it was
};

// How many instances are drawn: the total (the last of several) is left out.
int DrawnInstances(int instanceCount);

// usages: the busy fraction of every drawn processor. Up to the count whose pitch rounds to 2
// or more, each bar is pitch − 1 columns wide from column 1 on; with more processors the bars
// are one column each, side by side from column 1, as many as fit (15).
TrayChart LayOutTrayChart(const std::vector<double>& usages);

}  // namespace logic
