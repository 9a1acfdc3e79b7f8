/*
 * Keeps a current and a previous reading of idle time and timestamp per processor instance, and
 * derives each busy fraction from their differences. Readings come from performance data, then
 * from processor times, then from none; the source only ever moves down that order. Apply shifts
 * current into previous, and sizes the arrays on the first sample or a source change.
 */
#include "app/cpu_usage_sampler.h"

#include "errors/app_error.h"
#include "logic/meters_perf_data.h"
#include "platform/load_api.h"

namespace app {

CpuUsageSampler::CpuUsageSampler(platform::LoadApi& load) : load_(load) { buffer_.resize(8192); }

CpuUsageSampler::~CpuUsageSampler() { StopCpuSampling(); }

bool CpuUsageSampler::ReadPerformanceData(logic::CpuReading& reading) {
  // StopCpuSampling frees the buffer, so a read after it grows it back to 8192 bytes.
  if (buffer_.size() < 8192) buffer_.resize(8192);
  usedPerformanceData_ = true;
  const auto size = load_.QueryPerformanceData(L"238", buffer_);
  if (!size) return false;
  // The reported size is clamped to the buffer so parsing never reads past it.
  const logic::PerfCpuData data = logic::ParseProcessorTimes(buffer_.data(), std::min(*size, buffer_.size()));
  if (data.status == logic::PerfCpuData::Status::CounterMissing)
    throw errors::AppError(L"无法找到“CPU使用率％”性能计数器");
  // Any other failed status, or no instances, falls back quietly to processor times.
  if (data.status != logic::PerfCpuData::Status::Ok || data.values.empty()) return false;
  const auto ticks = logic::SystemTimeToTicks(data.systemTime);
  if (!ticks) return false;
  reading.idle = data.values;
  // Every instance gets the same timestamp, the one system time of the data block.
  reading.time.assign(data.values.size(), static_cast<int64_t>(*ticks));
  return true;
}

bool CpuUsageSampler::SampleCpuUsage() {
  logic::CpuReading reading;
  const Source before = source_;
  // A failed performance read switches source within the same call, so this sample still comes
  // from processor times.
  if (source_ == Source::PerformanceData && !ReadPerformanceData(reading)) source_ = Source::ProcessorTimes;
  if (source_ == Source::ProcessorTimes) {
    const auto times = load_.QueryProcessorTimes();
    if (times && !times->empty())
      reading = logic::ReadingFromProcessorTimes(*times);
    else
      source_ = Source::None;
  }
  if (source_ == Source::None) return false;
  // restart is true only when the source changed after an earlier sample; the first sample sizes
  // the arrays through cpuCount_ < 0, and its previous values stay zero.
  Apply(reading, source_ != before && sampled_);
  return true;
}

void CpuUsageSampler::Apply(const logic::CpuReading& reading, bool restart) {
  // The count is fixed by the first sample; a change of source starts the count afresh, and
  // its first reading is no interval against the other source's figures.
  if (cpuCount_ < 0 || restart) {
    cpuCount_ = static_cast<int>(reading.idle.size());
    idleNow_.assign(cpuCount_, 0);
    timeNow_.assign(cpuCount_, 0);
  }
  idlePrevious_ = idleNow_;
  timePrevious_ = timeNow_;
  // Bounded by both sizes: a later reading with more instances drops the extras, one with fewer
  // leaves the missing entries at their old values.
  for (size_t i = 0; i < idleNow_.size() && i < reading.idle.size(); ++i) {
    idleNow_[i] = reading.idle[i];
    timeNow_[i] = reading.time[i];
  }
  if (restart) {
    // Both readings equal, so usage reads 0 until the next sample of the new source.
    idlePrevious_ = idleNow_;
    timePrevious_ = timeNow_;
  }
  sampled_ = true;
}

int CpuUsageSampler::CpuCount() {
  if (cpuCount_ < 0) SampleCpuUsage();
  return cpuCount_ < 0 ? 0 : cpuCount_;
}

double CpuUsageSampler::CpuUsage(int index) {
  if (!sampled_) SampleCpuUsage();
  // Checked after sampling; with no working source cpuCount_ stays -1, so every index raises.
  if (index < 0 || index >= cpuCount_) throw errors::AppError(L"CPU index out of bounds");
  const size_t i = static_cast<size_t>(index);
  return logic::BusyFraction(idleNow_[i], idlePrevious_[i], timeNow_[i], timePrevious_[i]);
}

void CpuUsageSampler::StopCpuSampling() {
  if (usedPerformanceData_) load_.ClosePerformanceData();
  usedPerformanceData_ = false;
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<uint8_t>().swap(buffer_);
}

}  // namespace app
