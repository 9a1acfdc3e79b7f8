// Scriptable stand-ins for the process and shell platform: a test lists the processes a
// snapshot shows, the facts each one gives, and the files the shell knows, and reads back
// what was asked (opens, terminations, privilege changes).
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process_api.h"
#include "platform/shell_api.h"
#include "platform/system_api.h"

namespace fakes {

// What the fake shell knows about one path.
struct FakeFile {
  std::optional<std::wstring> typeName;
  uintptr_t exeType = 0;  // 0: not a program
  int iconIndex = 0;
  bool hasVersionResource = false;
  std::optional<uint32_t> translation;           // the first translation entry
  std::map<std::wstring, std::wstring> strings;  // full sub-block path -> value
  std::optional<platform::FixedFileInfo> fixed;
};

class FakeShellApi : public platform::ShellApi {
 public:
  std::map<std::wstring, FakeFile> files;
  std::map<int, std::wstring> folders;
  int unknownIconIndex = 0;               // SysIconIndex of a path not in files
  std::vector<std::wstring> iconQueries;  // every path given to SysIconIndex, in order

  // A program with version strings ({key, value}) under one translation (0804/04B0 unless told),
  // file type "Application".
  FakeFile& AddProgram(const std::wstring& path, const std::vector<std::pair<std::wstring, std::wstring>>& strings,
                       uint32_t translation = 0x04B00804);

  std::optional<std::wstring> FileTypeName(const std::wstring& path) override;
  uintptr_t ExeType(const std::wstring& path) override;
  int SysIconIndex(const std::wstring& path) override;
  platform::UniqueIcon FileIcon(const std::wstring& path, bool small) override;
  HIMAGELIST SystemImageList(bool small) override;
  std::optional<std::wstring> SpecialFolderPath(int csidl) override;
  std::unique_ptr<platform::VersionResource> LoadVersionResource(const std::wstring& path) override;
};

// The facts one fake process gives. Defaults: it opens, its counters, times and owner read.
struct FakeProcess {
  platform::ProcessEntry entry;
  bool canOpen = true;
  bool canReadMemory = true;  // false: an open that asks to read its memory is refused
  uint32_t userPid = 0;       // its token names the user of that process (0: its own)
  std::optional<platform::MemoryCounters> memory = platform::MemoryCounters{};
  std::optional<uint64_t> creationTime = 0;
  platform::TokenUser::Status tokenStatus = platform::TokenUser::Status::Ok;
  std::optional<platform::Account> account = platform::Account{L"user", L"DOMAIN"};
  std::wstring imagePath;  // what the main-module query gives; empty: it fails
  bool canTerminate = true;
  uint32_t priorityClass = 0x20;  // 0: the class cannot be read
  bool canSetPriority = true;
  bool endsWhenTerminated = true;  // false: waiting for it after a termination times out
};

// One thread of the fake: its suspend count and whether it can be opened.
struct FakeThread {
  int suspendCount = 0;
  bool canOpen = true;
};

class FakeProcessApi : public platform::ProcessApi {
 public:
  // Appends a process to the snapshot (snapshot order is the order of Add); the reference
  // stays valid until the process is removed.
  FakeProcess& Add(uint32_t pid, std::wstring exeFile, uint32_t threadCount = 1);
  void Remove(uint32_t pid);
  FakeProcess* Find(uint32_t pid);
  // The owner query of this process opens the token but cannot read its user.
  void FailOwnerQuery(uint32_t pid);

  bool failSnapshots = false;
  bool privilegeResult = true;    // what SetPrivilege gives
  bool removeOnTerminate = true;  // a terminated process leaves the snapshot
  std::vector<platform::ThreadEntry> threads;
  std::map<uint32_t, FakeThread> threadStates;  // by thread id; a thread not listed opens
  uint32_t currentThreadId = 0;
  // Adds a thread of pid to the thread snapshot.
  FakeThread& AddThread(uint32_t threadId, uint32_t pid);
  bool startSucceeds = true;
  std::vector<std::pair<std::wstring, uint32_t>> started;  // command line, creation flags
  std::map<uint32_t, std::vector<platform::ModuleEntry>> modules;
  FakeShellApi shell;

  // What was asked.
  struct Call {
    uint32_t pid;
    uint32_t value;  // access for opens, exit code for terminations
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> opens;
  std::vector<Call> terminations;
  std::vector<std::pair<std::wstring, bool>> privilegeCalls;
  int openProcesses = 0;  // opened and not yet closed
  int snapshotCount = 0;

  std::optional<std::vector<platform::ProcessEntry>> SnapshotProcesses() override;
  std::optional<std::vector<platform::ThreadEntry>> SnapshotThreads() override;
  std::optional<std::vector<platform::ModuleEntry>> SnapshotModules(uint32_t pid) override;
  std::unique_ptr<platform::OpenedProcess> Open(uint32_t pid, uint32_t access) override;
  std::unique_ptr<platform::OpenedThread> OpenThread(uint32_t threadId, uint32_t access) override;
  uint32_t CurrentThreadId() override { return currentThreadId; }
  bool StartProcess(const std::wstring& commandLine, uint32_t creationFlags) override;
  std::vector<Call> threadOpens;  // thread id, access
  std::vector<uint32_t> priorityChanges;
  std::optional<platform::Account> LookupAccount(const std::vector<uint8_t>& sid) override;
  int accountLookups = 0;
  bool SetPrivilege(std::wstring_view name, bool enable) override;
  platform::ShellApi& Shell() override { return shell; }

 private:
  std::list<FakeProcess> processes_;  // a list: references from Add stay valid
};

class FakeSystemApi : public platform::SystemApi {
 public:
  std::optional<std::wstring> computerName = L"TESTPC";
  std::optional<std::wstring> userName = L"tester";
  std::optional<std::wstring> ComputerName() override { return computerName; }
  std::optional<std::wstring> UserName() override { return userName; }
};

}  // namespace fakes
