/*
 * Reads the system handle table through NtQuerySystemInformation, which is looked up in ntdll at
 * run time. The buffer is regrown until the table fits, and the entries whose owner is the current
 * process are counted.
 */
#include "platform/handle_census.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

// This is one record of the table. sizeof gives the stride between records, so the field order and
// sizes must match the system's layout; only ownerPid is read.
struct HandleEntry {
  ULONG ownerPid;
  UCHAR objectType;
  UCHAR flags;
  USHORT handleValue;
  void* object;
  ACCESS_MASK access;
};

struct HandleTable {
  ULONG count;
  // count records follow the header; the one-element array only marks where they start.
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

}  // namespace

std::optional<size_t> CountOwnHandles() {
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return std::nullopt;
  std::vector<uint8_t> buffer(64 * 1024);
  // There are at most eight tries, because the table can grow again between calls.
  for (int attempt = 0; attempt < 8; ++attempt) {
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kStatusInfoLengthMismatch) {
      // The buffer grows to the larger of double its size and needed + 4096: 64 KiB with needed at
      // 200000 becomes 204096 bytes.
      buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
      continue;
    }
    // Any other failure status gives nullopt.
    if (status < 0) return std::nullopt;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    // The buffer must hold all count records before any of them is read.
    if (offsetof(HandleTable, entries) + size_t{table->count} * sizeof(HandleEntry) > buffer.size())
      return std::nullopt;
    const ULONG self = ::GetCurrentProcessId();
    size_t own = 0;
    for (ULONG i = 0; i < table->count; ++i)
      if (table->entries[i].ownerPid == self) ++own;
    return own;
  }
  // This is reached only when all eight tries reported a length mismatch.
  return std::nullopt;
}

}  // namespace platform
