// The load figures from the running system.
#include <windows.h>
#include <winternl.h>

#include <cstddef>

#include "logic/meters_perf_data.h"
#include "platform/load_api.h"

namespace platform {
namespace {

// The parser's layout constants are the system's structures.
static_assert(sizeof(PERF_DATA_BLOCK) >= logic::perf_layout::kBlockHeaderMin);
// The logic parser reads raw bytes at these offsets, so a header whose layout differs stops the
// build instead of misreading the data.
static_assert(offsetof(PERF_DATA_BLOCK, TotalByteLength) == logic::perf_layout::kBlockTotalByteLength);
static_assert(offsetof(PERF_DATA_BLOCK, HeaderLength) == logic::perf_layout::kBlockHeaderLength);
static_assert(offsetof(PERF_DATA_BLOCK, NumObjectTypes) == logic::perf_layout::kBlockNumObjectTypes);
static_assert(offsetof(PERF_DATA_BLOCK, SystemTime) == logic::perf_layout::kBlockSystemTime);
static_assert(offsetof(PERF_OBJECT_TYPE, ObjectNameTitleIndex) == logic::perf_layout::kObjectNameTitleIndex);
static_assert(offsetof(PERF_OBJECT_TYPE, NumCounters) == logic::perf_layout::kObjectNumCounters);
static_assert(offsetof(PERF_OBJECT_TYPE, NumInstances) == logic::perf_layout::kObjectNumInstances);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterNameTitleIndex) == logic::perf_layout::kCounterNameTitleIndex);
static_assert(offsetof(PERF_COUNTER_DEFINITION, CounterOffset) == logic::perf_layout::kCounterOffset);
static_assert(sizeof(PERF_COUNTER_DEFINITION) == logic::perf_layout::kCounterDefinitionMin);
static_assert(sizeof(PERF_INSTANCE_DEFINITION) == logic::perf_layout::kInstanceMin);

// A system that keeps asking for more is not followed past this.
constexpr size_t kMaxPerformanceData = 64u * 1024 * 1024;
// This is the information class passed to NtQuerySystemInformation; ProcessorPerformance below is
// the record it fills, once per processor.
constexpr ULONG kSystemProcessorPerformanceInformation = 8;

struct ProcessorPerformance {  // SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION
  LARGE_INTEGER IdleTime;
  LARGE_INTEGER KernelTime;
  LARGE_INTEGER UserTime;
  LARGE_INTEGER Reserved1[2];
  ULONG Reserved2;
};
// Each processor's record is 48 bytes, which is how the returned byte count becomes a record count
// below.
static_assert(sizeof(ProcessorPerformance) == 48);

using NtQuerySystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

class Win32LoadApi final : public LoadApi {
 public:
  std::optional<size_t> QueryPerformanceData(const std::wstring& item, std::vector<uint8_t>& buffer) override {
    // The caller's buffer is kept between calls, so a size grown once is reused on the next
    // sample; 8192 bytes is only the floor.
    if (buffer.size() < 8192) buffer.resize(8192);
    for (;;) {
      DWORD type = 0;
      DWORD size = static_cast<DWORD>(buffer.size());
      const LONG status = ::RegQueryValueExW(HKEY_PERFORMANCE_DATA, item.c_str(), nullptr, &type, buffer.data(), &size);
      // The byte count is clamped to the buffer, so the caller never reads past what the vector
      // holds.
      if (status == ERROR_SUCCESS) return std::min<size_t>(size, buffer.size());
      // Each retry adds 4096 bytes. For example, starting from 8192, sixteen retries reach 73728.
      // Growth stops with nullopt once the next size would pass 64 MiB, or on any error other than
      // ERROR_MORE_DATA.
      if (status != ERROR_MORE_DATA || buffer.size() + 4096 > kMaxPerformanceData) return std::nullopt;
      buffer.resize(buffer.size() + 4096);
    }
  }

  // Closing HKEY_PERFORMANCE_DATA releases what the system holds open after performance queries.
  void ClosePerformanceData() override { ::RegCloseKey(HKEY_PERFORMANCE_DATA); }

  std::optional<std::vector<logic::ProcessorTimes>> QueryProcessorTimes() override {
    // The export is looked up once and kept in a function-local static. A system whose ntdll lacks
    // it gives nullopt on every call.
    static const auto query = reinterpret_cast<NtQuerySystemInformationFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return std::nullopt;
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    // At least one record is asked for, even if the processor count reads zero.
    const DWORD count = info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
    std::vector<ProcessorPerformance> raw(count);
    ULONG got = 0;
    const LONG status = query(kSystemProcessorPerformanceInformation, raw.data(),
                              static_cast<ULONG>(raw.size() * sizeof(ProcessorPerformance)), &got);
    // A negative status is a failure, and fewer bytes than one record leave nothing to convert.
    if (status < 0 || got < sizeof(ProcessorPerformance)) return std::nullopt;
    std::vector<logic::ProcessorTimes> times;
    // The record count comes from the bytes written, capped at the buffer's records. For example,
    // got = 192 gives 4 entries.
    for (size_t i = 0; i < got / sizeof(ProcessorPerformance) && i < raw.size(); ++i)
      times.push_back({raw[i].IdleTime.QuadPart, raw[i].KernelTime.QuadPart, raw[i].UserTime.QuadPart});
    return times;
  }

  std::optional<MemoryStatus> QueryMemoryStatus() override {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) return std::nullopt;
    return MemoryStatus{status.dwMemoryLoad, status.ullTotalPhys, status.ullAvailPhys};
  }
};

}  // namespace

LoadApi& RealLoadApi() {
  static Win32LoadApi api;
  return api;
}

}  // namespace platform
