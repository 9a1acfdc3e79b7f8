// CpuUsageSampler: the processor usage of every processor instance, measured from the
// performance data of the Processor object, or from the system's per-processor times where
// that object is missing (counters switched off, or a system that never provides it).
#pragma once
#include <cstdint>
#include <vector>

#include "logic/meters_usage.h"

namespace platform {
class LoadApi;
}

namespace app {

class CpuUsageSampler {
 public:
  enum class Source { PerformanceData, ProcessorTimes, None };

  explicit CpuUsageSampler(platform::LoadApi& load);
  ~CpuUsageSampler();
  CpuUsageSampler(const CpuUsageSampler&) = delete;
  CpuUsageSampler& operator=(const CpuUsageSampler&) = delete;

  // Takes one sample: the current values become the previous ones. False when neither source
  // gives figures (then nothing changes). A Processor object without its processor-time
  // counter raises "无法找到“CPU使用率％”性能计数器".
  bool SampleCpuUsage();
  // Processor instances (the total, where listed, is the last); samples first when unknown.
  // 0 when no source works.
  int CpuCount();
  // Busy fraction of instance index over the last two samples (0 when their times are equal);
  // samples first when no sample was taken. Raises "CPU index out of bounds" outside
  // 0 … CpuCount() − 1.
  double CpuUsage(int index);
  // At program end: lets go of the performance data and frees the buffer.
  void StopCpuSampling();

  Source CurrentSource() const { return source_; }
  size_t BufferSize() const { return buffer_.size(); }

 private:
  bool ReadPerformanceData(logic::CpuReading& reading);
  void Apply(const logic::CpuReading& reading, bool restart);

  platform::LoadApi& load_;
  std::vector<uint8_t> buffer_;
  Source source_ = Source::PerformanceData;
  bool usedPerformanceData_ = false;
  bool sampled_ = false;
  int cpuCount_ = -1;
  std::vector<int64_t> idleNow_, idlePrevious_, timeNow_, timePrevious_;
};

}  // namespace app
