// The operating-system calls on running processes: snapshots, opening, querying, ending.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/process_entry.h"

namespace platform {

class ShellApi;

// Access rights the process operations ask for (the values of the Win32 constants).
inline constexpr uint32_t kProcessTerminate = 0x0001;
inline constexpr uint32_t kProcessVmRead = 0x0010;
inline constexpr uint32_t kProcessQueryInformation = 0x0400;
inline constexpr uint32_t kStandardRightsRequired = 0x000F0000;
inline constexpr uint32_t kProcessAllAccess = 0x001F0FFF;
inline constexpr uint32_t kThreadSuspendResume = 0x0002;
inline constexpr uint32_t kThreadAllAccess = 0x001F03FF;

// Creation flags of a restarted process: NORMAL_PRIORITY_CLASS | CREATE_NEW_PROCESS_GROUP.
inline constexpr uint32_t kRestartCreationFlags = 0x0220;

inline constexpr std::wstring_view kDebugPrivilege = L"SeDebugPrivilege";

// One entry of a thread snapshot.
struct ThreadEntry {
  uint32_t threadId = 0;
  uint32_t ownerPid = 0;
  int32_t basePriority = 0;
};

// One entry of a module snapshot.
struct ModuleEntry {
  uint32_t pid = 0;
  uint32_t moduleId = 0;
  uint32_t globalUsage = 0;
  uint32_t processUsage = 0;
  uintptr_t baseAddress = 0;
  uint32_t baseSize = 0;
  uintptr_t moduleHandle = 0;
  std::wstring moduleName;  // szModule
  std::wstring exePath;     // szExePath
};

// The memory counters of a process (PROCESS_MEMORY_COUNTERS without cb).
struct MemoryCounters {
  uint32_t pageFaultCount = 0;
  uint64_t peakWorkingSetSize = 0;
  uint64_t workingSetSize = 0;
  uint64_t quotaPeakPagedPoolUsage = 0;
  uint64_t quotaPagedPoolUsage = 0;
  uint64_t quotaPeakNonPagedPoolUsage = 0;
  uint64_t quotaNonPagedPoolUsage = 0;
  uint64_t pagefileUsage = 0;
  uint64_t peakPagefileUsage = 0;
};

// FILETIME values as 100-ns ticks since 1601-01-01 (UTC).
struct ProcessTimes {
  uint64_t creation = 0;
  uint64_t exit = 0;
  uint64_t kernel = 0;
  uint64_t user = 0;
};

// The user of a process token. NoToken: the token could not be opened;
// Failed: it opened but the user could not be read.
struct TokenUser {
  enum class Status { NoToken, Failed, Ok };
  Status status = Status::NoToken;
  std::vector<uint8_t> sid;
};

struct Account {
  std::wstring name;
  std::wstring domain;
};

// How waiting for a process to end came out.
enum class WaitResult { Ended, Timeout, Failed };

// A thread opened with some access; the handle is closed when this object goes.
class OpenedThread {
 public:
  virtual ~OpenedThread() = default;
  // One step on or off the thread's suspend count; false when the call failed.
  virtual bool Suspend() = 0;
  virtual bool Resume() = 0;
};

// A process opened with some access; the handle is closed when this object goes.
class OpenedProcess {
 public:
  virtual ~OpenedProcess() = default;
  virtual std::optional<MemoryCounters> QueryMemoryCounters() = 0;
  virtual std::optional<ProcessTimes> QueryTimes() = 0;
  virtual TokenUser QueryTokenUser() = 0;
  // Full path of the main module read into a buffer of bufferChars characters; empty on failure.
  virtual std::wstring MainModuleFileName(uint32_t bufferChars) = 0;
  virtual bool Terminate(uint32_t exitCode) = 0;
  virtual WaitResult WaitForExit(uint32_t milliseconds) = 0;
  // The priority class (IDLE_PRIORITY_CLASS ...); 0 when it cannot be read.
  virtual uint32_t PriorityClass() = 0;
  virtual bool SetPriorityClass(uint32_t priorityClass) = 0;
};

class ProcessApi {
 public:
  virtual ~ProcessApi() = default;

  // Whether Open, the opened process's queries and LookupAccount may be called from several
  // threads at once.
  virtual bool ConcurrentQueries() const { return false; }

  // Tool-help snapshots; nullopt when the snapshot cannot be taken.
  virtual std::optional<std::vector<ProcessEntry>> SnapshotProcesses() = 0;
  virtual std::optional<std::vector<ThreadEntry>> SnapshotThreads() = 0;  // threads of every process
  virtual std::optional<std::vector<ModuleEntry>> SnapshotModules(uint32_t pid) = 0;

  // nullptr when the process cannot be opened with that access.
  virtual std::unique_ptr<OpenedProcess> Open(uint32_t pid, uint32_t access) = 0;

  // nullptr when the thread cannot be opened with that access.
  virtual std::unique_ptr<OpenedThread> OpenThread(uint32_t threadId, uint32_t access) = 0;
  // The identifier of the thread making the call.
  virtual uint32_t CurrentThreadId() = 0;

  // Starts a command line (no application name, no inheritance, default environment and
  // folder) with these creation flags and closes the new process's handles at once; true when
  // it started.
  virtual bool StartProcess(const std::wstring& commandLine, uint32_t creationFlags) = 0;

  // The account of a SID on the local system; nullopt when the lookup fails.
  virtual std::optional<Account> LookupAccount(const std::vector<uint8_t>& sid) = 0;

  // Enables or disables a privilege of our own process token; true when the adjustment
  // call succeeded (also for a privilege the account lacks).
  virtual bool SetPrivilege(std::wstring_view name, bool enable) = 0;

  // The shell area that describes the processes' image files (type, version resource, icon).
  virtual ShellApi& Shell() = 0;
};

// The process calls of the running system.
ProcessApi& RealProcessApi();

}  // namespace platform
