// The program started as a user starts it, driven from outside through its windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/command_ids.h"
#include "platform/unique_handle.h"

namespace {

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text(path);
  return text.substr(0, text.find_last_of(L'\\') + 1) + L"vantorel.exe";
}

struct Started {
  platform::UniqueHandle process;
  DWORD pid = 0;
};

Started Start() {
  std::wstring command = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Started started;
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    started.process.reset(pi.hProcess);
    started.pid = pi.dwProcessId;
  }
  return started;
}

struct FindArgs {
  DWORD pid;
  const wchar_t* className;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM lp) {
  auto* a = reinterpret_cast<FindArgs*>(lp);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(hwnd, &owner);
  wchar_t cls[64] = L"", text[128] = L"";
  ::GetClassNameW(hwnd, cls, 64);
  ::GetWindowTextW(hwnd, text, 128);
  if (owner == a->pid && lstrcmpW(cls, a->className) == 0 && (!a->title || lstrcmpW(text, a->title) == 0)) {
    a->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The first top-level window of the process with that class (and caption, when given).
HWND WaitForWindow(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    FindArgs args{pid, className, title, nullptr};
    ::EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    ::Sleep(50);
  }
  return nullptr;
}

DWORD WaitForExit(HANDLE process, DWORD timeoutMs) {
  if (::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  ::GetExitCodeProcess(process, &code);
  return code;
}

class ProgramTest : public testing::Test {
 protected:
  void TearDown() override {
    if (first.process && WaitForExit(first.process.get(), 0) == STILL_ACTIVE) ::TerminateProcess(first.process.get(), 9);
  }
  Started first;
};

TEST_F(ProgramTest, StartsListsProcessesKeepsOneInstanceAndEndsFromTheTrayMenu) {
  first = Start();
  ASSERT_TRUE(first.process);
  HWND main = WaitForWindow(first.pid, L"Vantorel.TMainForm");
  ASSERT_NE(main, nullptr);
  // Found while it is still being built: wait until it is shown.
  for (int i = 0; i < 200 && !::IsWindowVisible(main); ++i) ::Sleep(50);
  ASSERT_TRUE(::IsWindowVisible(main));

  wchar_t caption[128] = L"";
  ::GetWindowTextW(main, caption, 128);
  EXPECT_EQ(std::wstring(caption).rfind(L"Vantorel  -  [", 0), 0u) << caption;
  HWND list = ::GetDlgItem(main, app::kProcessListViewId);
  ASSERT_NE(list, nullptr);
  // Its own process and Wine's services at least.
  EXPECT_GE(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);

  // A second copy from the same path hands over and ends at once.
  Started second = Start();
  ASSERT_TRUE(second.process);
  EXPECT_EQ(WaitForExit(second.process.get(), 10000), 0u);
  EXPECT_EQ(WaitForExit(first.process.get(), 0), static_cast<DWORD>(STILL_ACTIVE));

  // Closing asks; "最小化" keeps the program running with its window hidden.
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  HWND question = WaitForWindow(first.pid, L"#32770", L"你要做什么？");
  ASSERT_NE(question, nullptr);
  HWND minimise = ::GetDlgItem(question, IDCANCEL);
  ASSERT_NE(minimise, nullptr);
  wchar_t text[32] = L"";
  ::GetWindowTextW(minimise, text, 32);
  EXPECT_STREQ(text, L"最小化");
  ::PostMessageW(minimise, BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && ::IsWindow(question); ++i) ::Sleep(50);
  EXPECT_FALSE(::IsWindowVisible(main));
  EXPECT_EQ(WaitForExit(first.process.get(), 300), static_cast<DWORD>(STILL_ACTIVE));

  // The tray menu's "退出" ends it without a question.
  ::PostMessageW(main, WM_COMMAND, app::kTrayExit, 0);
  EXPECT_EQ(WaitForExit(first.process.get(), 10000), 0u);
}

}  // namespace
