// Starts tools/census_host.exe children that load given libraries, all in one job that ends
// them when the object goes (also when a test fails half-way). Header-only: the benchmark
// uses it too.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/unique_handle.h"

namespace testing_support {

// Owns a kill-on-close job plus one process and one stop-event handle per started host; the
// destructor sets every stop event and waits up to 5 s per host, then the job handle, declared
// first, closes last and ends any host still running.
class CensusHosts {
 public:
  CensusHosts() : job_(::CreateJobObjectW(nullptr, nullptr)) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ::SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    wchar_t self[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    folder_ = std::wstring(self, n);
    // Keeps the path through its last backslash, e.g. C:\t\run.exe gives C:\t\, where
    // census_host.exe is then looked for.
    folder_ = folder_.substr(0, folder_.find_last_of(L'\\') + 1);
  }
  CensusHosts(const CensusHosts&) = delete;
  CensusHosts& operator=(const CensusHosts&) = delete;
  ~CensusHosts() {
    for (auto& stop : stops_) ::SetEvent(stop.get());
    for (auto& process : processes_) ::WaitForSingleObject(process.get(), 5000);
  }

  const std::wstring& Folder() const { return folder_; }

  // Starts one host loading these library paths; its id once it has loaded them, 0 on failure.
  uint32_t Start(const std::vector<std::wstring>& libraries) {
    const std::wstring exe = folder_ + L"census_host.exe";
    std::wstring commandLine = L"\"" + exe + L"\"";
    for (const auto& library : libraries) commandLine += L" \"" + library + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Created suspended, so it is in the job and both named events exist before it runs.
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &si, &pi))
      return 0;
    platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    ::AssignProcessToJobObject(job_.get(), process.get());
    const std::wstring id = std::to_wstring(pi.dwProcessId);
    // Manual-reset and unsignalled, named after the child's process id.
    platform::UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.CensusHost.Ready." + id).c_str()));
    platform::UniqueHandle stop(::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.CensusHost.Stop." + id).c_str()));
    ::ResumeThread(thread.get());
    HANDLE waits[2] = {ready.get(), process.get()};
    // Waits up to 15 s for the ready event or the child's exit; only the ready event, index 0,
    // counts, so an exit or timeout gives 0.
    const bool loaded = ::WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
    // Kept even when loading failed, so the destructor still stops and waits for this child.
    processes_.push_back(std::move(process));
    stops_.push_back(std::move(stop));
    return loaded ? pi.dwProcessId : 0;
  }

 private:
  platform::UniqueHandle job_;
  std::wstring folder_;
  std::vector<platform::UniqueHandle> processes_;
  std::vector<platform::UniqueHandle> stops_;
};

}  // namespace testing_support
