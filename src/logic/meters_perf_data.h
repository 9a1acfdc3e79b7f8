// Reads the processor-time counter of every instance out of a performance-data block (the
// bytes the system returns for the Processor object), checking every offset against the buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace logic {

// Identifiers of the Processor object and its processor-time counter.
inline constexpr uint32_t kProcessorObjectIndex = 238;
inline constexpr uint32_t kProcessorTimeCounterIndex = 6;

// Layout of the block's structures (32-bit and 64-bit alike for the fields read here).
namespace perf_layout {
inline constexpr size_t kBlockHeaderMin = 88;  // PERF_DATA_BLOCK
inline constexpr size_t kBlockTotalByteLength = 20, kBlockHeaderLength = 24, kBlockNumObjectTypes = 28,
                        kBlockSystemTime = 36;
inline constexpr size_t kObjectHeaderMin = 48;  // PERF_OBJECT_TYPE up to NumInstances/CodePage
inline constexpr size_t kObjectTotalByteLength = 0, kObjectDefinitionLength = 4, kObjectHeaderLength = 8,
                        kObjectNameTitleIndex = 12, kObjectNumCounters = 32, kObjectNumInstances = 40;
inline constexpr size_t kCounterDefinitionMin = 40;  // PERF_COUNTER_DEFINITION
inline constexpr size_t kCounterByteLength = 0, kCounterNameTitleIndex = 4, kCounterSize = 32, kCounterOffset = 36;
inline constexpr size_t kInstanceMin = 24;  // PERF_INSTANCE_DEFINITION
inline constexpr size_t kInstanceByteLength = 0;
inline constexpr size_t kCounterBlockMin = 4;  // PERF_COUNTER_BLOCK
}  // namespace perf_layout

// The SYSTEMTIME of the block, field by field.
struct PerfSystemTime {
  uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

struct PerfCpuData {
  enum class Status {
    Ok,
    Malformed,       // not a performance-data block, or a length that points outside it
    ObjectMissing,   // no Processor object among the object types
    CounterMissing,  // the object has no processor-time counter
  };
  Status status = Status::Malformed;
  PerfSystemTime systemTime;
  // The counter's 64-bit value of each instance, in the block's order (the total comes last
  // where the system lists one).
  std::vector<int64_t> values;
};

// Never reads outside [data, data + size); every walk advances by at least one structure's
// size, so it ends on any input.
PerfCpuData ParseProcessorTimes(const uint8_t* data, size_t size, uint32_t objectIndex = kProcessorObjectIndex,
                                uint32_t counterIndex = kProcessorTimeCounterIndex);

// FILETIME ticks (100 ns since 1601-01-01) of a system time; nullopt for a date or time out of
// range, as the system's conversion refuses it.
std::optional<uint64_t> SystemTimeToTicks(const PerfSystemTime& time);

}  // namespace logic
