// The system's load figures: performance data of the Processor object, the per-processor
// time query, and the memory status.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logic/meters_usage.h"

namespace platform {

struct MemoryStatus {
  uint32_t memoryLoad = 0;  // percentage of physical memory in use
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
};

class LoadApi {
 public:
  virtual ~LoadApi() = default;
  // Reads the performance data of `item` (e.g. L"238") into buffer, growing it by 4096 bytes
  // while the system asks for more; buffer keeps its size between calls. Returns the bytes
  // read, or nullopt when the read fails.
  virtual std::optional<size_t> QueryPerformanceData(const std::wstring& item, std::vector<uint8_t>& buffer) = 0;
  // Ends the use of the performance data (at program end).
  virtual void ClosePerformanceData() = 0;
  // Idle, kernel and user time of every processor; nullopt when the query fails.
  virtual std::optional<std::vector<logic::ProcessorTimes>> QueryProcessorTimes() = 0;
  // The extended memory status; nullopt when the call fails.
  virtual std::optional<MemoryStatus> QueryMemoryStatus() = 0;
};

LoadApi& RealLoadApi();

}  // namespace platform
