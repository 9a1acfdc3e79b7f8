// Idle child processes the benchmarks start and end, all in one job that ends any left over.
#pragma once
#include <windows.h>
#include <tlhelp32.h>

#include <deque>
#include <string>

#include "platform/unique_handle.h"

namespace bench {

// Whether a process with this id is in a fresh process snapshot.
inline bool InSnapshot(DWORD pid) {
  platform::UniqueHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snap) return false;
  PROCESSENTRY32W pe{};
  pe.dwSize = sizeof pe;
  for (BOOL more = ::Process32FirstW(snap.get(), &pe); more; more = ::Process32NextW(snap.get(), &pe))
    if (pe.th32ProcessID == pid) return true;
  return false;
}

// Waits up to five seconds for a new process to appear in snapshots.
inline void WaitUntilListed(DWORD pid) {
  for (int i = 0; i < 500 && !InSnapshot(pid); ++i) ::Sleep(10);
}

// The folder of the running program, with its trailing separator.
inline std::wstring OwnFolder() {
  wchar_t self[MAX_PATH];
  const std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Children of bench_child.exe (beside this program) or of another program file. The job ends
// every child still running when it closes, so none outlives the benchmark however it ends.
class Children {
 public:
  Children() : job_(::CreateJobObjectW(nullptr, nullptr)), exe_(OwnFolder() + L"bench_child.exe") {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  Children(const Children&) = delete;
  Children& operator=(const Children&) = delete;
  ~Children() {
    while (!children_.empty()) EndLast();
  }

  bool Start() { return Start(exe_); }
  bool Start(const std::wstring& exe) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &si, &pi))
      return false;
    platform::UniqueHandle process(pi.hProcess);
    platform::UniqueHandle thread(pi.hThread);
    ::AssignProcessToJobObject(job_.get(), process.get());
    ::ResumeThread(thread.get());
    children_.push_back({std::move(process), pi.dwProcessId});
    return true;
  }
  void EndLast() {
    End(children_.back());
    children_.pop_back();
  }
  void EndFirst() {
    End(children_.front());
    children_.pop_front();
  }
  size_t Count() const { return children_.size(); }
  DWORD LastPid() const { return children_.back().pid; }
  const std::wstring& Exe() const { return exe_; }

 private:
  struct Child {
    platform::UniqueHandle process;
    DWORD pid;
  };
  static void End(const Child& child) {
    ::TerminateProcess(child.process.get(), 0);
    ::WaitForSingleObject(child.process.get(), 10000);
  }
  platform::UniqueHandle job_;
  std::wstring exe_;
  std::deque<Child> children_;
};

}  // namespace bench
