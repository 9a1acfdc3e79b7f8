// Starts a helper program of tools/ (sleeper.exe, ticker.exe, or a copy of one at another path)
// as a child, waits until it is ready, and stops it again. Header-only, for the end-to-end tests too.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"

namespace actions_test {

class Child {
 public:
  explicit Child(std::wstring path) : path_(std::move(path)) {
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
    stop_ = StopEvent(pid_);
    platform::UniqueHandle ready(
        ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Ready." + std::to_wstring(pid_)).c_str()));
    ::ResumeThread(thread.get());
    HANDLE waits[2] = {ready.get(), process_.get()};
    ready_ = ::WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (process_ && !Stop()) ::TerminateProcess(process_.get(), 3);
  }

  static std::wstring Tool(const wchar_t* name) { return testing_support::TestProgramFolder() + name; }
  static platform::UniqueHandle StopEvent(uint32_t pid) {
    return platform::UniqueHandle(
        ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.Sleeper.Stop." + std::to_wstring(pid)).c_str()));
  }

  bool ready() const { return ready_; }
  uint32_t pid() const { return pid_; }
  HANDLE process() const { return process_.get(); }
  const std::wstring& path() const { return path_; }
  bool WaitForExit(DWORD ms) const { return ::WaitForSingleObject(process_.get(), ms) == WAIT_OBJECT_0; }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
  }
  bool Stop() {
    ::SetEvent(stop_.get());
    return WaitForExit(10000);
  }
  // The ticker's count (0 for other children).
  LONG Ticks() {
    if (!view_) {
      block_.reset(::OpenFileMappingW(FILE_MAP_READ, FALSE, (L"Vantorel.Ticker." + std::to_wstring(pid_)).c_str()));
      if (block_) view_ = static_cast<volatile LONG*>(::MapViewOfFile(block_.get(), FILE_MAP_READ, 0, 0, sizeof(LONG)));
    }
    return view_ ? *view_ : 0;
  }

 private:
  std::wstring path_;
  platform::UniqueHandle process_, stop_, block_;
  volatile LONG* view_ = nullptr;  // unmapped by the system when the test program ends
  uint32_t pid_ = 0;
  bool ready_ = false;
};

}  // namespace actions_test
