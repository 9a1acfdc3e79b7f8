// The load meters of the main window: the process count, processor and memory gauges and free
// memory in the status bar (Timer1, Timer3), and the processor chart in the tray icon with its
// tip (Timer4).
#pragma once
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/cpu_usage_sampler.h"
#include "app/gauge.h"
#include "logic/meters_tray_chart.h"
#include "platform/unique_handle.h"

namespace platform {
class LoadApi;
}
namespace ui {
class StatusBar;
class TimerService;
}  // namespace ui

namespace app {

// The 16 × 16 chart: black, with the bars in RGB 00FF00.
platform::UniqueBitmap DrawTrayChart(const logic::TrayChart& chart);
// The chart as an icon, the bitmap serving as colour image and as mask.
platform::UniqueIcon TrayChartIcon(HBITMAP chart);

class LoadMeters {
 public:
  // timer3 and timer4: the frame's timer ids, stopped when no processor figures can be had.
  LoadMeters(platform::LoadApi& load, ui::StatusBar& statusBar, ui::TimerService& timers, UINT_PTR timer3,
             UINT_PTR timer4);
  ~LoadMeters();
  LoadMeters(const LoadMeters&) = delete;
  LoadMeters& operator=(const LoadMeters&) = delete;

  // Gauge1 and Gauge2 inside the status bar, at 152 and 343 pixels from its left, 6 from its
  // top, 100 × 12.
  void PlaceGauges();

  // Panel 0: "进程：" and the process list's row count.
  void Timer1Timer(int processRows);
  // Processor gauge (ends on the last instance, the total where listed), memory gauge, panel 3.
  void Timer3Timer();
  // What the tray shows next: the chart's icon (freed by the caller after the tray took its
  // copy) and the tip; both empty when there was nothing to draw, the icon also when the chart
  // is the one drawn last time.
  struct TrayUpdate {
    platform::UniqueIcon icon;
    std::optional<std::wstring> tip;
  };
  TrayUpdate Timer4Timer(int processRows);
  void StopCpuSampling() { sampler_.StopCpuSampling(); }
  // The tray shows another icon now: the next chart is drawn whatever it looks like.
  void ForgetTrayChart() { lastTrayBars_.reset(); }

  CpuUsageSampler& Sampler() { return sampler_; }
  TGauge& Gauge1() { return gauge1_; }
  TGauge& Gauge2() { return gauge2_; }

  // Shows a message box (owner, text, caption, flags); tests replace it.
  std::function<int(HWND, const std::wstring&, const std::wstring&, UINT)> messageBox;

 private:
  // One sample; when no source works, stops both meter timers and says so once.
  bool Sample();

  platform::LoadApi& load_;
  ui::StatusBar& statusBar_;
  ui::TimerService& timers_;
  UINT_PTR timer3_, timer4_;
  CpuUsageSampler sampler_;
  TGauge gauge1_, gauge2_;
  bool toldNoSource_ = false;
  std::optional<std::vector<logic::TrayBar>> lastTrayBars_;  // of the chart drawn last
};

}  // namespace app
