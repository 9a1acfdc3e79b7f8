// The arithmetic of the load meters: busy fraction from two readings of an idle counter,
// rounding, the gauge's value and text, the memory panel and the tray tip.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace logic {

// One reading of every instance: its idle counter and the time base it is measured against,
// both in 100-ns ticks.
struct CpuReading {
  std::vector<int64_t> idle;
  std::vector<int64_t> time;
};

// 1 − Δidle / Δtime, the differences taken as signed 64-bit values; 0 when the two times are
// equal. Not clamped: counter jitter may give a little below 0 or above 1.
double BusyFraction(int64_t idleNow, int64_t idlePrevious, int64_t timeNow, int64_t timePrevious);

// Nearest integer, halves to the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2).
int64_t RoundHalfEven(double value);

// A gauge's shown value: clamped to 0..100.
int ClampPercent(int64_t value);

// Reading of the per-processor query: idle and (kernel + user) time of each processor, then a
// total instance (sums) after them, as the performance data lists one.
struct ProcessorTimes {
  int64_t idle = 0;
  int64_t kernel = 0;  // includes the idle time
  int64_t user = 0;
};
CpuReading ReadingFromProcessorTimes(const std::vector<ProcessorTimes>& processors);

// "%d%%".
std::wstring GaugeText(int value);
// "进程：" + count.
std::wstring ProcessCountText(int64_t count);
// "可用内存：" + whole mebibytes + " MB".
std::wstring FreeMemoryText(uint64_t availableBytes);
// "CPU使用率：12% - 内存使用：45% - 进程：37".
std::wstring TrayTipText(int64_t cpuPercent, uint32_t memoryLoad, int64_t processCount);

}  // namespace logic
