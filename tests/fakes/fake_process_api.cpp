/*
 * Processes, threads and shell files are answered from lists and maps a test fills. Opened
 * processes keep only their PID and look it up on every call, so a Remove, or a termination that
 * removes, makes later queries come back empty and waits report the end. Opened threads act on the
 * shared FakeThread entry. A process's SID is its PID's bytes, so LookupAccount maps an owner
 * query back to the account of that process. Counters and call lists record opens, terminations,
 * priority and privilege changes and snapshots.
 */
#include "fake_process_api.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fakes {
namespace {

// file_ is a copy made when loading, so later edits to the shell's files do not reach a resource
// already handed out.
class FakeVersionResource final : public platform::VersionResource {
 public:
  explicit FakeVersionResource(const FakeFile& file) : file_(file) {}
  std::optional<uint32_t> FirstTranslation() const override { return file_.translation; }
  std::optional<std::wstring> StringValue(const std::wstring& subBlock) const override {
    const auto it = file_.strings.find(subBlock);
    if (it == file_.strings.end()) return std::nullopt;
    return it->second;
  }
  std::optional<platform::FixedFileInfo> Fixed() const override { return file_.fixed; }

 private:
  FakeFile file_;
};

// The fake's SID of a process is its PID's four bytes.
std::vector<uint8_t> SidOf(uint32_t pid) {
  std::vector<uint8_t> sid(sizeof pid);
  std::memcpy(sid.data(), &pid, sizeof pid);
  return sid;
}

class FakeOpenedProcess final : public platform::OpenedProcess {
 public:
  FakeOpenedProcess(FakeProcessApi& api, uint32_t pid) : api_(api), pid_(pid) { ++api_.openProcesses; }
  ~FakeOpenedProcess() override { --api_.openProcesses; }

  std::optional<platform::MemoryCounters> QueryMemoryCounters() override {
    const FakeProcess* p = api_.Find(pid_);
    return p ? p->memory : std::nullopt;
  }
  std::optional<platform::ProcessTimes> QueryTimes() override {
    const FakeProcess* p = api_.Find(pid_);
    if (!p || !p->creationTime) return std::nullopt;
    // Only the creation time is scripted; the other three times are 0.
    return platform::ProcessTimes{*p->creationTime, 0, 0, 0};
  }
  platform::TokenUser QueryTokenUser() override {
    const FakeProcess* p = api_.Find(pid_);
    if (!p) return {};
    platform::TokenUser user{p->tokenStatus, {}};
    // Example: userPid 4 puts the bytes of 4 in the SID, and LookupAccount then returns process
    // 4's account, or nullopt if no process 4 exists.
    if (user.status == platform::TokenUser::Status::Ok) user.sid = SidOf(p->userPid ? p->userPid : pid_);
    return user;
  }
  std::wstring MainModuleFileName(uint32_t bufferChars) override {
    const FakeProcess* p = api_.Find(pid_);
    // Truncation leaves room for a terminator: bufferChars 5 keeps at most 4 characters.
    return p ? p->imagePath.substr(0, bufferChars - 1) : std::wstring();
  }
  bool Terminate(uint32_t exitCode) override {
    const FakeProcess* p = api_.Find(pid_);
    if (!p || !p->canTerminate) return false;
    // The termination is recorded before removal. Without removeOnTerminate or endsWhenTerminated
    // the process stays listed, so WaitForExit keeps timing out.
    api_.terminations.push_back({pid_, exitCode});
    if (api_.removeOnTerminate && p->endsWhenTerminated) api_.Remove(pid_);
    return true;
  }
  platform::WaitResult WaitForExit(uint32_t) override {
    return api_.Find(pid_) ? platform::WaitResult::Timeout : platform::WaitResult::Ended;
  }
  uint32_t PriorityClass() override {
    const FakeProcess* p = api_.Find(pid_);
    return p ? p->priorityClass : 0;
  }
  bool SetPriorityClass(uint32_t priorityClass) override {
    FakeProcess* p = api_.Find(pid_);
    if (!p || !p->canSetPriority) return false;
    p->priorityClass = priorityClass;
    // Only changes that succeed are recorded.
    api_.priorityChanges.push_back(priorityClass);
    return true;
  }

 private:
  FakeProcessApi& api_;
  uint32_t pid_;
};

// The reference points into threadStates, whose entries keep their address while they stay in the
// map. Resume never takes the count below 0, and both calls report success.
class FakeOpenedThread final : public platform::OpenedThread {
 public:
  explicit FakeOpenedThread(FakeThread& thread) : thread_(thread) {}
  bool Suspend() override {
    ++thread_.suspendCount;
    return true;
  }
  bool Resume() override {
    if (thread_.suspendCount > 0) --thread_.suspendCount;
    return true;
  }

 private:
  FakeThread& thread_;
};

}  // namespace

FakeFile& FakeShellApi::AddProgram(const std::wstring& path,
                                   const std::vector<std::pair<std::wstring, std::wstring>>& strings,
                                   uint32_t translation) {
  // operator[] reuses an existing entry, so strings from an earlier call stay and the icon index
  // is untouched.
  FakeFile& file = files[path];
  file.typeName = L"Application";
  file.exeType = 0x4550;
  file.hasVersionResource = true;
  file.translation = translation;
  wchar_t head[32];
  // The low word comes first, as four lowercase hex digits: 0x04B00804 gives
  // "\StringFileInfo\080404b0\", so key "FileDescription" is stored under
  // "\StringFileInfo\080404b0\FileDescription".
  std::swprintf(head, std::size(head), L"\\StringFileInfo\\%.4x%.4x\\", translation & 0xFFFF, translation >> 16);
  for (const auto& [key, value] : strings) file.strings[head + key] = value;
  platform::FixedFileInfo fixed;
  fixed.fileType = 1;
  file.fixed = fixed;
  return file;
}

std::optional<std::wstring> FakeShellApi::FileTypeName(const std::wstring& path) {
  const auto it = files.find(path);
  return it == files.end() ? std::nullopt : it->second.typeName;
}

uintptr_t FakeShellApi::ExeType(const std::wstring& path) {
  const auto it = files.find(path);
  return it == files.end() ? 0 : it->second.exeType;
}

int FakeShellApi::SysIconIndex(const std::wstring& path) {
  // Every path is logged before the lookup, including those answered with unknownIconIndex.
  iconQueries.push_back(path);
  const auto it = files.find(path);
  return it == files.end() ? unknownIconIndex : it->second.iconIndex;
}

platform::UniqueIcon FakeShellApi::FileIcon(const std::wstring&, bool) { return {}; }

HIMAGELIST FakeShellApi::SystemImageList(bool) { return nullptr; }

std::optional<std::wstring> FakeShellApi::SpecialFolderPath(int csidl) {
  const auto it = folders.find(csidl);
  if (it == folders.end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<platform::VersionResource> FakeShellApi::LoadVersionResource(const std::wstring& path) {
  const auto it = files.find(path);
  if (it == files.end() || !it->second.hasVersionResource) return nullptr;
  return std::make_unique<FakeVersionResource>(it->second);
}

// Duplicate PIDs are not checked: both appear in snapshots, Find returns the earlier one, and
// Remove drops all of them.
FakeProcess& FakeProcessApi::Add(uint32_t pid, std::wstring exeFile, uint32_t threadCount) {
  FakeProcess p;
  p.entry.pid = pid;
  p.entry.exeFile = std::move(exeFile);
  p.entry.threadCount = threadCount;
  processes_.push_back(std::move(p));
  return processes_.back();
}

void FakeProcessApi::Remove(uint32_t pid) {
  std::erase_if(processes_, [pid](const FakeProcess& p) { return p.entry.pid == pid; });
}

FakeProcess* FakeProcessApi::Find(uint32_t pid) {
  const auto it =
      std::find_if(processes_.begin(), processes_.end(), [pid](const FakeProcess& p) { return p.entry.pid == pid; });
  return it == processes_.end() ? nullptr : &*it;
}

void FakeProcessApi::FailOwnerQuery(uint32_t pid) {
  // An unknown PID is ignored.
  if (FakeProcess* p = Find(pid)) p->tokenStatus = platform::TokenUser::Status::Failed;
}

std::optional<std::vector<platform::ProcessEntry>> FakeProcessApi::SnapshotProcesses() {
  // Failed snapshots are counted as well.
  ++snapshotCount;
  if (failSnapshots) return std::nullopt;
  std::vector<platform::ProcessEntry> entries;
  for (const FakeProcess& p : processes_) entries.push_back(p.entry);
  return entries;
}

std::optional<std::vector<platform::ThreadEntry>> FakeProcessApi::SnapshotThreads() {
  if (failSnapshots) return std::nullopt;
  return threads;
}

std::optional<std::vector<platform::ModuleEntry>> FakeProcessApi::SnapshotModules(uint32_t pid) {
  const auto it = modules.find(pid);
  // failSnapshots fails all three snapshots; modules also fail for a PID without an entry.
  if (failSnapshots || it == modules.end()) return std::nullopt;
  return it->second;
}

std::unique_ptr<platform::OpenedProcess> FakeProcessApi::Open(uint32_t pid, uint32_t access) {
  // Every attempt is recorded before the checks. An open is refused for an unknown PID, for
  // canOpen false, or for PROCESS_VM_READ on a process whose memory cannot be read.
  opens.push_back({pid, access});
  const FakeProcess* p = Find(pid);
  if (!p || !p->canOpen) return nullptr;
  if ((access & PROCESS_VM_READ) && !p->canReadMemory) return nullptr;
  return std::make_unique<FakeOpenedProcess>(*this, pid);
}

FakeThread& FakeProcessApi::AddThread(uint32_t threadId, uint32_t pid) {
  // Calling this twice for one ID lists the thread twice but keeps one shared state.
  threads.push_back({threadId, pid, 8});
  return threadStates[threadId];
}

std::unique_ptr<platform::OpenedThread> FakeProcessApi::OpenThread(uint32_t threadId, uint32_t access) {
  threadOpens.push_back({threadId, access});
  // operator[] also inserts a default state for an unknown ID, so that thread opens and its count
  // starts at 0.
  FakeThread& thread = threadStates[threadId];
  if (!thread.canOpen) return nullptr;
  return std::make_unique<FakeOpenedThread>(thread);
}

bool FakeProcessApi::StartProcess(const std::wstring& commandLine, uint32_t creationFlags) {
  // Every request is recorded, whether or not it succeeds.
  started.emplace_back(commandLine, creationFlags);
  return startSucceeds;
}

std::optional<platform::Account> FakeProcessApi::LookupAccount(const std::vector<uint8_t>& sid) {
  ++accountLookups;
  // Only a four-byte SID decodes to a PID; lookups are counted even when they fail.
  if (sid.size() != sizeof(uint32_t)) return std::nullopt;
  uint32_t pid;
  std::memcpy(&pid, sid.data(), sizeof pid);
  const FakeProcess* p = Find(pid);
  return p ? p->account : std::nullopt;
}

bool FakeProcessApi::SetPrivilege(std::wstring_view name, bool enable) {
  privilegeCalls.emplace_back(std::wstring(name), enable);
  return privilegeResult;
}

}  // namespace fakes
