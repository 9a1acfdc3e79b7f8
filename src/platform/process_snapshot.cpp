/*
 * Lists the running processes in two ways. SystemProcessQuery::Snapshot calls
 * NtQuerySystemInformation, found at run time in ntdll, into a buffer it keeps and grows between
 * calls, then walks the chained records by their next-entry offsets. ToolHelpProcessSnapshot walks
 * a tool-help process snapshot instead. Both fill the same ProcessEntry fields: pid, parent pid,
 * thread count, base priority and executable name.
 */
#include "platform/process_snapshot.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

#include "platform/unique_handle.h"

namespace platform {
namespace {

constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct CountedText {
  USHORT length;  // in bytes
  USHORT maximumLength;
  PWSTR buffer;
};

// The head of one record of the process-information query (the fields read here; the
// natural alignment of the members gives the layout of both 32-bit and 64-bit systems).
struct ProcessRecordHead {
  ULONG nextEntryOffset;
  ULONG numberOfThreads;
  LARGE_INTEGER reserved[3];
  LARGE_INTEGER createTime;
  LARGE_INTEGER userTime;
  LARGE_INTEGER kernelTime;
  CountedText imageName;
  LONG basePriority;
  HANDLE uniqueProcessId;
  HANDLE inheritedFromUniqueProcessId;
};

using QueryFunction = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// Looks the function up once, on the first call; the static keeps the result, nullptr included, so
// a missing export is never searched for again.
QueryFunction QuerySystemInformation() {
  static const QueryFunction query = [] {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<QueryFunction>(
                       reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQuerySystemInformation")))
                 : nullptr;
  }();
  return query;
}

// Stops at the first zero or after capacity characters, whichever comes first, so a name without a
// terminator is never read past its field.
std::wstring UpToZero(const wchar_t* text, size_t capacity) { return std::wstring(text, wcsnlen(text, capacity)); }

}  // namespace

std::optional<std::vector<ProcessEntry>> SystemProcessQuery::Snapshot() {
  const QueryFunction query = QuerySystemInformation();
  if (!query) return std::nullopt;
  // The first call starts at 64 KiB (8192 eight-byte words); later calls reuse whatever size the
  // last one reached.
  if (buffer_.empty()) buffer_.resize(64 * 1024 / sizeof(uint64_t));
  ULONG needed = 0;
  LONG status = 0;
  // Processes may start between the size answer and the next call: a few retries, each with
  // room to spare, and never an endless loop.
  for (int attempt = 0; attempt < 6; ++attempt) {
    const ULONG bytes = static_cast<ULONG>(buffer_.size() * sizeof(uint64_t));
    status = query(kSystemProcessInformation, buffer_.data(), bytes, &needed);
    if (status != kStatusInfoLengthMismatch) break;
    // Example: a 64 KiB buffer and needed of 70000 give want = 70000 + 16384 = 86384 bytes, which
    // is 10798 words.
    const size_t want = std::max<size_t>(needed, bytes) + 16 * 1024;
    buffer_.resize((want + sizeof(uint64_t) - 1) / sizeof(uint64_t));
  }
  // A negative status is a failure, including a length mismatch still left after the sixth try;
  // any other value is taken as success.
  if (status < 0) return std::nullopt;

  const auto* base = reinterpret_cast<const uint8_t*>(buffer_.data());
  const size_t size = buffer_.size() * sizeof(uint64_t);
  std::vector<ProcessEntry> entries;
  for (size_t offset = 0;;) {
    // Stops before a record whose head would run past the end of the buffer.
    if (offset + sizeof(ProcessRecordHead) > size) break;
    const auto* record = reinterpret_cast<const ProcessRecordHead*>(base + offset);
    ProcessEntry entry;
    // Process IDs arrive as handle-sized values; only their low 32 bits are kept.
    entry.pid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->uniqueProcessId));
    entry.parentPid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->inheritedFromUniqueProcessId));
    entry.threadCount = record->numberOfThreads;
    entry.basePriority = record->basePriority;
    // length counts bytes, so half of it is the limit in characters.
    if (record->imageName.buffer && record->imageName.length > 0)
      entry.exeFile = UpToZero(record->imageName.buffer, record->imageName.length / sizeof(wchar_t));
    else if (entry.pid == 0)
      entry.exeFile = L"[System Process]";  // the name the tool-help snapshot gives the idle process
    // Names are cut to MAX_PATH - 1 characters, the most a tool-help entry's name field holds with
    // its terminator, so both listings give names of the same greatest length.
    entry.exeFile.resize(std::min<size_t>(entry.exeFile.size(), MAX_PATH - 1));
    entries.push_back(std::move(entry));
    // A zero offset marks the last record.
    if (record->nextEntryOffset == 0) break;
    offset += record->nextEntryOffset;
  }
  return entries;
}

std::optional<std::vector<ProcessEntry>> ToolHelpProcessSnapshot() {
  UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snap) return std::nullopt;
  std::vector<ProcessEntry> entries;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  // dwSize must be set before Process32FirstW; the loop ends as soon as either call returns FALSE.
  for (BOOL more = ::Process32FirstW(snap.get(), &pe); more; more = ::Process32NextW(snap.get(), &pe)) {
    entries.push_back({pe.th32ProcessID, pe.th32ParentProcessID, pe.cntThreads, pe.pcPriClassBase,
                       UpToZero(pe.szExeFile, std::size(pe.szExeFile))});
  }
  return entries;
}

}  // namespace platform
