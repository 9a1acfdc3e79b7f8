// Starts tools/sleeper.exe (built next to the test programs) as a child and stops it again.
// Header-only, so tests of other folders can include "platform/sleeper_child.h" as well.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/unique_handle.h"

namespace testing_support {

// The folder of the running test program, with a trailing "\".
inline std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

class SleeperChild {
 public:
  // Starts the child and waits until its threads run and its modules are loaded. Another
  // program that keeps the sleeper's events (ticker.exe, a copy of sleeper.exe) may be named.
  explicit SleeperChild(std::wstring path = TestProgramFolder() + L"sleeper.exe") {
    path_ = std::move(path);
    std::wstring commandLine = L"\"" + path_ + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(path_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                          nullptr, &si, &pi))
      return;
    process_.reset(pi.hProcess);
    platform::UniqueHandle thread(pi.hThread);
    pid_ = pi.dwProcessId;
    const std::wstring id = std::to_wstring(pid_);
    stop_.reset(::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Stop." + id).c_str()));
    platform::UniqueHandle ready(::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Ready." + id).c_str()));
    ::ResumeThread(thread.get());
    HANDLE waits[2] = {ready.get(), process_.get()};
    ready_ = ::WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
  }
  SleeperChild(const SleeperChild&) = delete;
  SleeperChild& operator=(const SleeperChild&) = delete;
  ~SleeperChild() {
    if (!process_) return;
    if (!Stop()) ::TerminateProcess(process_.get(), 3);
  }

  bool ready() const { return ready_; }
  uint32_t pid() const { return pid_; }
  const std::wstring& path() const { return path_; }
  HANDLE process() const { return process_.get(); }

  // True when the child has ended within the time (it may have been ended by someone else).
  bool WaitForExit(DWORD ms) const { return ::WaitForSingleObject(process_.get(), ms) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
  }
  // Asks the child to end and waits for it.
  bool Stop() {
    ::SetEvent(stop_.get());
    return WaitForExit(10000);
  }

 private:
  std::wstring path_;
  platform::UniqueHandle process_;
  platform::UniqueHandle stop_;
  uint32_t pid_ = 0;
  bool ready_ = false;
};

}  // namespace testing_support
