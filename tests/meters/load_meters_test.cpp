// The processor sampler over scripted performance data and over the real system (where the
// Processor object is missing under Wine), the status-bar meters and the tray chart's pixels.
#include "app/load_meters.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "../logic/perf_block_builder.h"
#include "appwin/appwin_fixture_child.h"
#include "errors/app_error.h"
#include "logic/meters_perf_data.h"
#include "platform/load_api.h"
#include "support/page_host.h"
#include "support/window_picture.h"
#include "ui/controls.h"

namespace {

using app::CpuUsageSampler;
using testing_support::PageHost;

// Timer ids handed to LoadMeters. The tests read whether the host still has them enabled.
constexpr UINT_PTR kTimer3 = 103, kTimer4 = 104;
// One second in 100-nanosecond units, the unit of the idle counters and processor times below.
constexpr int64_t kSecond = 10000000;

// A Processor object whose instance idle counters are `idle` (the total last), stamped
// 2026-12-12 21:30:<second>.
std::vector<uint8_t> Block(std::vector<int64_t> idle, uint16_t second) {
  // One instance per idle value. The timestamp's second sets the sample time, so blocks whose
  // seconds differ by one are one second apart.
  perf_test::Object cpu;
  cpu.instances = std::move(idle);
  return perf_test::Build({cpu}, {2026, 12, 6, 12, 21, 30, second, 0}).bytes;
}

TEST(CpuUsageSamplerTest, UsageOfEveryInstanceFromTwoSamples) {
  fakes::FakeLoadApi load;
  // Four processors and the total; over one second 0%, 25%, 50%, 100% busy.
  load.performanceData = {Block({0, 0, 0, 0, 0}, 10),
                          Block({kSecond, kSecond * 3 / 4, kSecond / 2, 0, kSecond * 9 / 16}, 11)};
  CpuUsageSampler sampler(load);
  EXPECT_EQ(sampler.CpuCount(), 5) << "the first sample fixes the count";
  // This sample pairs with the one taken at construction to cover a one-second interval.
  ASSERT_TRUE(sampler.SampleCpuUsage());
  EXPECT_EQ(sampler.CurrentSource(), CpuUsageSampler::Source::PerformanceData);
  // Usage is one minus idle time over elapsed time. Instance 1 was idle for 3/4 of the second,
  // giving 0.25, and the total's 9/16 idle gives 7/16 = 0.4375.
  const double expected[] = {0.0, 0.25, 0.5, 1.0, 0.4375};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(sampler.CpuUsage(i), expected[i]) << i;
  // Same system time again: usage 0.
  load.performanceData = {Block({kSecond * 2, 0, 0, 0, 0}, 11)};
  sampler.SampleCpuUsage();
  EXPECT_DOUBLE_EQ(sampler.CpuUsage(0), 0.0);
  // -1 and 5 lie just outside the five valid indexes 0 to 4.
  for (int bad : {-1, 5}) {
    try {
      sampler.CpuUsage(bad);
      ADD_FAILURE() << bad;
    } catch (const errors::AppError& e) {
      EXPECT_EQ(e.Message(), L"CPU index out of bounds");
    }
  }
  // Stopping closes the performance data exactly once and frees the sample buffer.
  sampler.StopCpuSampling();
  EXPECT_EQ(load.closes, 1);
  EXPECT_EQ(sampler.BufferSize(), 0u);
}

TEST(CpuUsageSamplerTest, LargeBlocksGrowTheBufferAndAMissingCounterIsAnError) {
  fakes::FakeLoadApi load;
  std::vector<int64_t> many(200, 5);  // 199 processors and the total: more than 8192 bytes
  load.performanceData = {Block(many, 1)};
  CpuUsageSampler sampler(load);
  EXPECT_EQ(sampler.CpuCount(), 200);
  // The fake records the largest buffer it was handed. A block this size needs more than 8192
  // bytes, so the sampler must have grown its buffer.
  EXPECT_GT(load.largestBuffer, 8192u);
  EXPECT_EQ(sampler.BufferSize(), load.largestBuffer) << "kept between samples";

  // An object whose only counter is 142, so sampling must raise the missing-counter error.
  perf_test::Object noCounter;
  noCounter.counters = {142};
  noCounter.instances = {1, 2};
  load.performanceData = {perf_test::Build({noCounter}).bytes};
  try {
    sampler.SampleCpuUsage();
    ADD_FAILURE() << "no error";
  } catch (const errors::AppError& e) {
    EXPECT_EQ(e.Message(), L"无法找到“CPU使用率％”性能计数器");
  }
}

TEST(CpuUsageSamplerTest, MissingProcessorObjectFallsBackToProcessorTimes) {
  fakes::FakeLoadApi load;
  load.performanceData = {perf_test::Build({}).bytes};  // as Wine answers
  load.processorTimes = {
      std::vector<logic::ProcessorTimes>{{0, 0, 0}, {0, 0, 0}},
      std::vector<logic::ProcessorTimes>{{kSecond / 2, kSecond * 3 / 4, kSecond / 4}, {kSecond, kSecond, 0}}};
  CpuUsageSampler sampler(load);
  // The first call finds no Processor object and changes source. The next call computes usage from
  // the two processor-time samples.
  ASSERT_TRUE(sampler.SampleCpuUsage());
  EXPECT_EQ(sampler.CurrentSource(), CpuUsageSampler::Source::ProcessorTimes);
  EXPECT_EQ(sampler.CpuCount(), 3) << "two processors and the total";
  ASSERT_TRUE(sampler.SampleCpuUsage());
  EXPECT_DOUBLE_EQ(sampler.CpuUsage(0), 0.5);
  EXPECT_DOUBLE_EQ(sampler.CpuUsage(1), 0.0);
  EXPECT_DOUBLE_EQ(sampler.CpuUsage(2), 0.25);
  EXPECT_EQ(load.performanceQueries, 1) << "the missing object is not asked for again";
}

// Under Wine the Processor object is missing: the per-processor times must move with a busy
// child.
TEST(CpuUsageSamplerTest, RealSystemGivesMovingFiguresForABusyChild) {
  platform::LoadApi& load = platform::RealLoadApi();
  CpuUsageSampler sampler(load);
  ASSERT_TRUE(sampler.SampleCpuUsage());
  SYSTEM_INFO info{};
  ::GetNativeSystemInfo(&info);
  EXPECT_EQ(sampler.CpuCount(), static_cast<int>(info.dwNumberOfProcessors) + 1);
  // Wine has no Processor object: there this is the per-processor time query.
  std::vector<uint8_t> buffer;
  // Queries the performance data with the same index text and parses it, to learn which source the
  // sampler should have picked on this system.
  const auto size = load.QueryPerformanceData(L"238", buffer);
  const bool hasObject =
      size && logic::ParseProcessorTimes(buffer.data(), *size).status == logic::PerfCpuData::Status::Ok;
  EXPECT_EQ(sampler.CurrentSource(),
            hasObject ? CpuUsageSampler::Source::PerformanceData : CpuUsageSampler::Source::ProcessorTimes);
  // Starts a busy child and samples once after it settles, so every later sample covers only busy
  // time.
  testing_support::AppWinFixture busy(L"--spin 4", false);
  ASSERT_TRUE(busy.ready());
  ::Sleep(300);
  sampler.SampleCpuUsage();
  double busiest = 0;
  for (int round = 0; round < 3; ++round) {
    ::Sleep(700);
    ASSERT_TRUE(sampler.SampleCpuUsage());
    for (int i = 0; i < sampler.CpuCount(); ++i) {
      const double usage = sampler.CpuUsage(i);
      // Small jitter outside 0 to 1 is tolerated.
      EXPECT_GE(usage, -0.05) << i;
      EXPECT_LE(usage, 1.05) << i;
      busiest = std::max(busiest, usage);
    }
  }
  EXPECT_GT(busiest, 0.4) << "one processor kept busy by the child";
  EXPECT_GT(sampler.CpuUsage(sampler.CpuCount() - 1), 0.0) << "the total moves too";
  const auto memory = load.QueryMemoryStatus();
  ASSERT_TRUE(memory);
  EXPECT_GT(memory->availPhys, 0u);
  // Memory load is a percentage, so it is at most 100.
  EXPECT_LE(memory->memoryLoad, 100u);
}

// The message box is replaced by a recorder, so errors collect in messages instead of being shown.
// The gauges are placed and both timers enabled before each test.
class LoadMetersTest : public ::testing::Test {
 protected:
  LoadMetersTest() {
    meters.messageBox = [this](HWND, const std::wstring& text, const std::wstring&, UINT) {
      messages.push_back(text);
      return IDOK;
    };
    meters.PlaceGauges();
    ::ShowWindow(host.Frame(), SW_SHOWNOACTIVATE);
    host.SetTimerEnabled(kTimer3, true);
    host.SetTimerEnabled(kTimer4, true);
  }
  PageHost host;
  // The sampler reads the host's fake load API, so tests script it before the first tick.
  fakes::FakeLoadApi& load = host.fake.load;
  app::LoadMeters meters{load, host.Status(), host, kTimer3, kTimer4};
  std::vector<std::wstring> messages;
};

TEST_F(LoadMetersTest, StatusBarPanelsAndGauges) {
  // One processor and the total, 37% busy, then more idle time than time (jitter).
  const int64_t idle2 = kSecond * 63 / 100, idle3 = idle2 + kSecond * 13 / 10;
  // 0.63 s idle in the first second gives 37% busy. The next second adds 1.3 s of idle, more than
  // the time elapsed, so that usage is negative.
  load.performanceData = {Block({0, 0}, 1), Block({idle2, idle2}, 2), Block({idle3, idle3}, 3)};
  // Timer1Timer takes the process count and shows it in panel 0.
  meters.Timer1Timer(37);
  EXPECT_EQ(host.Status().Text(0), L"进程：37");
  meters.Timer3Timer();
  meters.Timer3Timer();
  EXPECT_EQ(meters.Gauge1().Progress(), 37);
  // Gauge2 and panel 3 come from the fake's memory status, not from the processor samples.
  EXPECT_EQ(meters.Gauge2().Progress(), 45);
  EXPECT_EQ(host.Status().Text(3), L"可用内存：1 MB");
  RECT r;
  ::GetWindowRect(meters.Gauge1().hwnd(), &r);
  POINT at{r.left, r.top};
  ::ScreenToClient(host.Status().hwnd(), &at);
  EXPECT_EQ(at.x, 152);
  EXPECT_EQ(at.y, 6);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 12);
  EXPECT_EQ(ui::ControlName(meters.Gauge2().hwnd()), L"Gauge2");
  // Panels 1 and 2 get their labels only for the saved picture.
  host.Status().SetText(1, L"CPU使用率：");
  host.Status().SetText(2, L"内存使用：");
  testing_support::PumpMessages();
  testing_support::SaveWindowPicture(host.Status().hwnd(), L"status_bar");

  meters.Timer3Timer();
  EXPECT_EQ(meters.Gauge1().Progress(), 0) << "negative usage clamps to 0";
  // 40 << 30 available bytes divided by one megabyte is 40 * 1024 = 40960, a byte count past 32
  // bits.
  load.memory = platform::MemoryStatus{71, 64ull << 30, 40ull << 30};
  meters.Timer3Timer();
  EXPECT_EQ(host.Status().Text(3), L"可用内存：40960 MB") << "above 4 GB";
  EXPECT_EQ(meters.Gauge2().Progress(), 71);
}

TEST_F(LoadMetersTest, NoSourceStopsBothTimersAndSaysSoOnce) {
  // Both sources fail: no performance data and no processor times.
  load.performanceData = {std::nullopt};
  load.processorTimes = {std::nullopt};
  meters.Timer3Timer();
  EXPECT_FALSE(host.TimerEnabled(kTimer3));
  EXPECT_FALSE(host.TimerEnabled(kTimer4));
  // Re-enabled only so Timer4Timer can be called, and it must still return no icon.
  host.SetTimerEnabled(kTimer4, true);
  EXPECT_FALSE(meters.Timer4Timer(5).icon);
  EXPECT_EQ(messages, std::vector<std::wstring>{L"Sorry - wrong operatingsystem for this application - terminating"});
  EXPECT_EQ(host.Status().Text(3), L"可用内存：1 MB") << "the memory figures go on";
}

// The chart's pixels: green (00FF00) bars on black.
std::vector<std::wstring> Rows(const logic::TrayChart& chart) {
  platform::UniqueBitmap bitmap = app::DrawTrayChart(chart);
  int width = 0, height = 0;
  const auto pixels = testing_support::BitmapPixels(bitmap.get(), width, height);
  std::vector<std::wstring> rows;
  for (int y = 0; y < height; ++y) {
    std::wstring row;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      row += p == 0 ? L'.' : p == 0x00FF00 ? L'#' : L'?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(TrayChartPixelsTest, OneFourAndManyProcessors) {
  // One processor at 0.5 fills the lower 8 of the 16 rows, in columns 1 to 13.
  const auto one = Rows(logic::LayOutTrayChart({0.5}));
  ASSERT_EQ(one.size(), 16u);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(one[y], L"................") << y;
  for (int y = 8; y < 16; ++y) EXPECT_EQ(one[y], L".#############..") << y;

  // Four bars three pixels wide with one-pixel gaps, each as tall as its share of 16 rows. So 1.0
  // starts at row 0, 0.5 at row 8 and 0.25 at row 12, and 0.0 draws nothing.
  const auto four = Rows(logic::LayOutTrayChart({1.0, 0.5, 0.0, 0.25}));
  EXPECT_EQ(four[0], L".###............");
  EXPECT_EQ(four[8], L".###.###........");
  EXPECT_EQ(four[12], L".###.###.....###");
  EXPECT_EQ(four[15], L".###.###.....###");

  // With more values than fit, bars are one pixel wide. Index 0 lands at column 1 and index 14 at
  // column 15, the last one drawn.
  std::vector<double> many(32, 0.0);
  many[0] = 1.0;
  many[14] = 0.5;
  many[20] = 1.0;  // beyond the 15 that fit
  const auto wide = Rows(logic::LayOutTrayChart(many));
  EXPECT_EQ(wide[0], L".#..............");
  EXPECT_EQ(wide[15], L".#.............#");
}

TEST_F(LoadMetersTest, TrayIconAndTip) {
  // Four processors and the total: the total is not drawn, the tip tells the last processor.
  load.performanceData = {Block({0, 0, 0, 0, 0}, 1),
                          Block({0, kSecond / 2, kSecond, kSecond * 88 / 100, kSecond / 2}, 2)};
  // The second call, one second after the first block, is the one checked.
  meters.Timer4Timer(37);
  auto update = meters.Timer4Timer(37);
  ASSERT_TRUE(update.icon);
  ASSERT_TRUE(update.tip);
  // Processor index 3 was idle for 0.88 of the second, so it shows 12%. The total at index 4 is
  // left out.
  EXPECT_EQ(*update.tip, L"CPU使用率：12% - 内存使用：45% - 进程：37");
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(update.icon.get(), &info));
  // GetIconInfo returns two bitmaps the caller must delete; these wrappers take them over.
  platform::UniqueBitmap color(info.hbmColor), mask(info.hbmMask);
  int width = 0, height = 0;
  testing_support::BitmapPixels(color.get(), width, height);
  EXPECT_EQ(width, 16);

  // The chart enlarged for a look.
  wchar_t folder[MAX_PATH] = {};
  // A sample chart is saved only when this environment variable names a folder.
  if (::GetEnvironmentVariableW(L"VANTOREL_PICTURES", folder, MAX_PATH)) {
    platform::UniqueBitmap chart = app::DrawTrayChart(logic::LayOutTrayChart({1.0, 0.5, 0.0, 0.12}));
    testing_support::SaveBitmapFile(std::wstring(folder) + L"\\tray_chart.bmp", chart.get());
  }
}

TEST_F(LoadMetersTest, TheSameChartAgainIsNotDrawnUntilTheTrayShowedAnotherIcon) {
  // The same usage each second: the same chart.
  load.performanceData = {Block({0, 0}, 1), Block({kSecond / 2, kSecond / 2}, 2), Block({kSecond, kSecond}, 3),
                          Block({kSecond * 3 / 2, kSecond * 3 / 2}, 4)};
  meters.Timer4Timer(9);
  // The second tick draws the chart. The third has the same usage, so it gives a tip but no icon.
  EXPECT_TRUE(meters.Timer4Timer(9).icon);
  const auto same = meters.Timer4Timer(9);
  EXPECT_FALSE(same.icon);
  ASSERT_TRUE(same.tip);
  EXPECT_EQ(*same.tip, L"CPU使用率：50% - 内存使用：45% - 进程：9") << "the tip still comes";
  // Forgetting the last chart lets the same chart be drawn again.
  meters.ForgetTrayChart();
  EXPECT_TRUE(meters.Timer4Timer(9).icon);
}

}  // namespace
