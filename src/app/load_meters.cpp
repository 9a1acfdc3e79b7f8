/*
 * Ties the processor sampler and memory queries to the status bar and the tray. Timer3Timer
 * updates both gauges and the free-memory panel; Timer4Timer lays out the tray chart, and draws it
 * and makes an icon only when its bars differ from the last ones drawn, then builds the tip. Both
 * go through Sample, which on failure stops both meter timers and shows one message per
 * LoadMeters.
 */
#include "app/load_meters.h"

#include <vector>

#include "logic/meters_usage.h"
#include "platform/load_api.h"
#include "ui/app.h"
#include "ui/page.h"
#include "ui/status_bar.h"

namespace app {

platform::UniqueBitmap DrawTrayChart(const logic::TrayChart& chart) {
  constexpr int kSize = logic::kTrayChartSize;
  platform::WindowDC screen(nullptr);
  platform::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), kSize, kSize));
  platform::UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
  // Any failure returns an empty bitmap, which TrayChartIcon turns into an empty icon, so
  // Timer4Timer keeps the old bars and retries next tick.
  if (!bitmap || !dc) return {};
  // Declared after dc and bitmap, so it is destroyed first and deselects the bitmap before the DC
  // and bitmap are freed.
  platform::SelectObjectScope select(dc.get(), bitmap.get());
  const RECT all{0, 0, kSize, kSize};
  ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  platform::UniqueBrush green(::CreateSolidBrush(TGauge::kFill));
  for (const logic::TrayBar& bar : chart.bars) {
    if (bar.right < bar.left || bar.top >= kSize) continue;
    // Bars are filled from their top down to the bottom edge, right inclusive: left 3, right 4,
    // top 10 fills columns 3 to 4 and rows 10 to 15.
    const RECT r{bar.left, bar.top, bar.right + 1, kSize};
    ::FillRect(dc.get(), &r, green.get());
  }
  return bitmap;
}

platform::UniqueIcon TrayChartIcon(HBITMAP chart) {
  if (!chart) return {};
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = chart;
  info.hbmColor = chart;
  // CreateIconIndirect copies the bitmaps, so the caller still owns and frees chart afterwards.
  return platform::UniqueIcon(::CreateIconIndirect(&info));
}

LoadMeters::LoadMeters(platform::LoadApi& load, ui::StatusBar& statusBar, ui::TimerService& timers, UINT_PTR timer3,
                       UINT_PTR timer4)
    : load_(load), statusBar_(statusBar), timers_(timers), timer3_(timer3), timer4_(timer4), sampler_(load) {
  // The default shows a real message box; tests assign their own function to this member.
  messageBox = [](HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
  };
}

LoadMeters::~LoadMeters() = default;

void LoadMeters::PlaceGauges() {
  gauge1_.Create(statusBar_.hwnd(), L"Gauge1", 152, 6, 100, 12);
  gauge2_.Create(statusBar_.hwnd(), L"Gauge2", 343, 6, 100, 12);
}

void LoadMeters::Timer1Timer(int processRows) { statusBar_.SetText(0, logic::ProcessCountText(processRows)); }

bool LoadMeters::Sample() {
  if (sampler_.SampleCpuUsage()) return true;
  timers_.SetTimerEnabled(timer3_, false);
  timers_.SetTimerEnabled(timer4_, false);
  // Reported once only, even if a later call finds no source again.
  if (!toldNoSource_) {
    toldNoSource_ = true;
    messageBox(::GetParent(statusBar_.hwnd()), L"Sorry - wrong operatingsystem for this application - terminating",
               ui::ApplicationTitle(), MB_OK);
  }
  return false;
}

void LoadMeters::Timer3Timer() {
  if (Sample()) {
    const int count = sampler_.CpuCount();
    // Each instance overwrites the same gauge, so only the last one's value remains shown.
    for (int i = 0; i < count; ++i) gauge1_.SetProgress(logic::RoundHalfEven(sampler_.CpuUsage(i) * 100.0));
  }
  if (const auto memory = load_.QueryMemoryStatus()) {
    gauge2_.SetProgress(memory->memoryLoad);
    statusBar_.SetText(3, logic::FreeMemoryText(memory->availPhys));
  }
}

LoadMeters::TrayUpdate LoadMeters::Timer4Timer(int processRows) {
  TrayUpdate update;
  const auto memory = load_.QueryMemoryStatus();
  if (!Sample()) return update;
  const int drawn = logic::DrawnInstances(sampler_.CpuCount());
  std::vector<double> usages;
  for (int i = 0; i < drawn; ++i) usages.push_back(sampler_.CpuUsage(i));
  const logic::TrayChart chart = logic::LayOutTrayChart(usages);
  // An idle machine draws the same chart second after second; the tray keeps the last one.
  if (lastTrayBars_ != chart.bars) {
    const platform::UniqueBitmap bitmap = DrawTrayChart(chart);
    update.icon = TrayChartIcon(bitmap.get());
    // lastTrayBars_ moves only when an icon was made, so a failed drawing is tried again next
    // tick.
    if (update.icon) lastTrayBars_ = chart.bars;
  }
  // The tip is built only when a bar was drawn; with no memory status the memory share reads 0.
  if (chart.anyDrawn) update.tip = logic::TrayTipText(chart.tipPercent, memory ? memory->memoryLoad : 0, processRows);
  return update;
}

}  // namespace app
