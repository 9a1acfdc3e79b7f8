/*
 * Computes the load-meter numbers from raw counters and formats the gauge, memory and tray texts.
 * Counter arithmetic goes through unsigned 64-bit values so that wraparound is defined. The
 * per-processor reading appends a summed total after the processors, which the tray chart then
 * leaves out.
 */
#include "logic/meters_usage.h"

#include <cmath>

namespace logic {
namespace {

// a − b without overflow: the counters may wrap, the difference is what counts.
int64_t Difference(int64_t a, int64_t b) {
  // Unsigned subtraction wraps instead of overflowing: a = INT64_MIN and b = INT64_MAX give 1.
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t Sum(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }

}  // namespace

double BusyFraction(int64_t idleNow, int64_t idlePrevious, int64_t timeNow, int64_t timePrevious) {
  // Equal times would make the divisor zero.
  if (timeNow == timePrevious) return 0.0;
  return 1.0 - static_cast<double>(Difference(idleNow, idlePrevious)) /
                   static_cast<double>(Difference(timeNow, timePrevious));
}

int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  // These bounds keep the cast to int64_t in range, so values from 9e18 up saturate; NaN and the
  // infinities give 0.
  if (value > 9.0e18) return INT64_MAX;
  if (value < -9.0e18) return INT64_MIN;
  const double floor = std::floor(value);
  const double fraction = value - floor;
  auto result = static_cast<int64_t>(floor);
  // 2.5 has floor 2, which is even, so it stays 2. For -2.5 the floor is -3 and -3 % 2 is -1, so
  // the result moves up to -2.
  if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) ++result;
  return result;
}

int ClampPercent(int64_t value) { return value < 0 ? 0 : value > 100 ? 100 : static_cast<int>(value); }

CpuReading ReadingFromProcessorTimes(const std::vector<ProcessorTimes>& processors) {
  CpuReading reading;
  int64_t idleSum = 0, timeSum = 0;
  for (const ProcessorTimes& p : processors) {
    const int64_t time = Sum(p.kernel, p.user);
    reading.idle.push_back(p.idle);
    reading.time.push_back(time);
    idleSum = Sum(idleSum, p.idle);
    timeSum = Sum(timeSum, time);
  }
  // The total is appended only when there is at least one processor, so empty input gives two
  // empty vectors.
  if (!processors.empty()) {
    reading.idle.push_back(idleSum);
    reading.time.push_back(timeSum);
  }
  return reading;
}

std::wstring GaugeText(int value) { return std::to_wstring(value) + L"%"; }

std::wstring ProcessCountText(int64_t count) { return L"进程：" + std::to_wstring(count); }

std::wstring FreeMemoryText(uint64_t availableBytes) {
  // Integer division truncates, so 1.5 MiB shows as 1 MB.
  return L"可用内存：" + std::to_wstring(availableBytes / 1048576u) + L" MB";
}

std::wstring TrayTipText(int64_t cpuPercent, uint32_t memoryLoad, int64_t processCount) {
  return L"CPU使用率：" + std::to_wstring(cpuPercent) + L"% - 内存使用：" + std::to_wstring(memoryLoad) +
         L"% - 进程：" + std::to_wstring(processCount);
}

}  // namespace logic
