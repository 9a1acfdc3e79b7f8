// Starts tools/appwin_fixture.exe with a tag and waits until its windows are open.
#pragma once
#include <windows.h>

#include <string>

#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"

namespace testing_support {

class AppWinFixture {
 public:
  // Starts the fixture program from the test program folder and, by default, waits for its
  // windows.
  explicit AppWinFixture(const std::wstring& arguments, bool waitForWindows = true) {
    const std::wstring path = TestProgramFolder() + L"appwin_fixture.exe";
    // CreateProcessW may write into the command line, so a mutable buffer is passed.
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The child starts suspended because the event name needs its pid. The event must exist before
    // the child runs.
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                          &si, &pi))
      return;
    process_.reset(pi.hProcess);
    platform::UniqueHandle thread(pi.hThread);
    pid_ = pi.dwProcessId;
    platform::UniqueHandle ready(
        ::CreateEventW(nullptr, TRUE, FALSE, (L"Vantorel.AppWin.Ready." + std::to_wstring(pid_)).c_str()));
    ::ResumeThread(thread.get());
    if (!waitForWindows) {
      ready_ = true;
      return;
    }
    HANDLE waits[2] = {ready.get(), process_.get()};
    // Only the event, at index 0, counts as ready; a child that exits first, or a 15 s timeout,
    // leaves ready_ false.
    ready_ = ::WaitForMultipleObjects(2, waits, FALSE, 15000) == WAIT_OBJECT_0;
  }
  AppWinFixture(const AppWinFixture&) = delete;
  AppWinFixture& operator=(const AppWinFixture&) = delete;
  ~AppWinFixture() {
    // A child that is still running is killed with exit code 3, and the destructor waits up to 5 s
    // for it to exit.
    if (process_ && !Ended(0)) {
      ::TerminateProcess(process_.get(), 3);
      ::WaitForSingleObject(process_.get(), 5000);
    }
  }

  bool ready() const { return ready_; }
  DWORD pid() const { return pid_; }
  // Ended(0) only polls and returns at once.
  bool Ended(DWORD ms) const { return ::WaitForSingleObject(process_.get(), ms) == WAIT_OBJECT_0; }
  HANDLE process() const { return process_.get(); }

 private:
  platform::UniqueHandle process_;
  DWORD pid_ = 0;
  bool ready_ = false;
};

}  // namespace testing_support
