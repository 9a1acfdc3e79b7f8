// Scripted load figures: the performance-data blocks, processor times and memory status a
// test hands out, one per query in turn.
#pragma once
#include <deque>
#include <optional>
#include <vector>

#include "platform/load_api.h"

namespace fakes {

class FakeLoadApi : public platform::LoadApi {
 public:
  // Each query takes the front entry; the last one is kept for later queries.
  std::deque<std::optional<std::vector<uint8_t>>> performanceData;  // nullopt: the read fails
  // One idle processor unless a test says otherwise, so windows built over the fakes always
  // have figures (and never the message for a system without any).
  std::deque<std::optional<std::vector<logic::ProcessorTimes>>> processorTimes = {
      std::vector<logic::ProcessorTimes>{{0, 0, 0}}};
  std::optional<platform::MemoryStatus> memory = platform::MemoryStatus{45, 8ull << 30, 1572864};
  int performanceQueries = 0, processorQueries = 0, closes = 0;
  size_t largestBuffer = 0;

  std::optional<size_t> QueryPerformanceData(const std::wstring& item, std::vector<uint8_t>& buffer) override;
  void ClosePerformanceData() override { ++closes; }
  std::optional<std::vector<logic::ProcessorTimes>> QueryProcessorTimes() override;
  std::optional<platform::MemoryStatus> QueryMemoryStatus() override { return memory; }
};

}  // namespace fakes
