// The program started as a user starts it, driven from outside through its windows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"
#include "driver.h"
#include "support/temp_folder.h"

namespace {

using e2e::RemoteList;
using e2e::WaitForWindow;

std::wstring ProgramPath() { return testing_support::TestProgramFolder() + L"vantorel.exe"; }

struct Started {
  platform::UniqueHandle process;
  DWORD pid = 0;
};

Started Start(const std::wstring& path = ProgramPath()) {
  std::wstring command = L"\"" + path + L"\"";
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

DWORD WaitForExit(HANDLE process, DWORD timeoutMs) {
  if (::WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = STILL_ACTIVE;
  ::GetExitCodeProcess(process, &code);
  return code;
}

class ProgramTest : public testing::Test {
 protected:
  void TearDown() override {
    for (Started* started : {&first, &other})
      if (started->process && WaitForExit(started->process.get(), 0) == STILL_ACTIVE)
        ::TerminateProcess(started->process.get(), 9);
  }

  // Starts the program and waits until its main window is shown.
  HWND StartShown(Started& started, const std::wstring& path = ProgramPath()) {
    started = Start(path);
    if (!started.process) return nullptr;
    HWND main = WaitForWindow(started.pid, L"Vantorel.TMainForm");
    for (int i = 0; i < 200 && main && !::IsWindowVisible(main); ++i) ::Sleep(50);
    return main && ::IsWindowVisible(main) ? main : nullptr;
  }

  Started first;
  Started other;
};

// The process list inside the first tab's sheet.
HWND ProcessListView(HWND main) {
  return ::GetDlgItem(::GetDlgItem(main, app::kFirstTabSheetId), app::kProcessListViewId);
}

// Polls for up to timeoutMs until the condition holds.
template <class Condition>
bool Eventually(Condition condition, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 100) {
    if (condition()) return true;
    ::Sleep(100);
  }
  return false;
}

TEST_F(ProgramTest, AStartedProcessIsListedAtTheBottomAndRemovedWhenItEnds) {
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  RemoteList list(ProcessListView(main), first.pid);
  // The window shows first; the rows follow at once.
  ASSERT_TRUE(Eventually([&] { return list.Count() > 0; }, 5000));

  auto child = std::make_unique<testing_support::SleeperChild>();
  ASSERT_TRUE(child->ready());
  const DWORD pid = child->pid();
  // Within two ticks of the 2-second timer.
  ASSERT_TRUE(Eventually([&] { return list.FindPid(pid) >= 0; }, 4500));
  const int row = list.FindPid(pid);
  EXPECT_EQ(row, list.Count() - 1);
  EXPECT_EQ(list.Text(row, 0), L"sleeper.exe");
  EXPECT_EQ(list.Text(row, 1), L"维托瑞尔软件公司");
  EXPECT_EQ(list.Text(row, 2), L"进程查看测试程序");
  const std::wstring path = list.Text(row, 9);
  EXPECT_EQ(path.size() > 12 ? path.substr(path.size() - 12) : path, L"\\sleeper.exe") << path;
  EXPECT_EQ(list.Text(row, 10), L"1.2.3.4 测试版");
  EXPECT_EQ(list.Text(row, 11), L"维托瑞尔");

  child.reset();  // stops the child and waits for it
  EXPECT_TRUE(Eventually([&] { return list.FindPid(pid) < 0; }, 4500));
}

TEST_F(ProgramTest, ASecondCopyBringsBackTheFirstWindowFromTheTray) {
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(main); }, 5000));

  Started second = Start();
  ASSERT_TRUE(second.process);
  EXPECT_EQ(WaitForExit(second.process.get(), 10000), 0u);
  EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(main) && !::IsIconic(main); }, 5000));
  EXPECT_TRUE(Eventually([&] { return ::GetForegroundWindow() == main; }, 2000))
      << ::GetForegroundWindow() << " main " << main << " owner " << ::GetWindow(main, GW_OWNER);
}

// The window that carries the program's taskbar button: its visible top-level window that no
// other window owns.
struct TaskbarSearch {
  DWORD pid;
  std::vector<HWND> found;
};
BOOL CALLBACK CollectTaskbarWindow(HWND hwnd, LPARAM lp) {
  auto& search = *reinterpret_cast<TaskbarSearch*>(lp);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid == search.pid && ::IsWindowVisible(hwnd) && !::GetWindow(hwnd, GW_OWNER) &&
      !(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    search.found.push_back(hwnd);
  return TRUE;
}

TEST_F(ProgramTest, TheTaskbarReadsTheApplicationTitleAndFollowsTheTray) {
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  TaskbarSearch search{first.pid, {}};
  ::EnumWindows(CollectTaskbarWindow, reinterpret_cast<LPARAM>(&search));
  ASSERT_EQ(search.found.size(), 1u);
  HWND application = search.found[0];
  wchar_t text[64] = L"";
  ::GetWindowTextW(application, text, 64);
  EXPECT_STREQ(text, L"Vantorel");
  EXPECT_EQ(::GetWindow(main, GW_OWNER), application);

  // Minimised into the tray, the taskbar button goes too; a second copy brings both back.
  ::PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(Eventually([&] { return !::IsWindowVisible(main) && !::IsWindowVisible(application); }, 5000));
  Started second = Start();
  ASSERT_TRUE(second.process);
  EXPECT_EQ(WaitForExit(second.process.get(), 10000), 0u);
  EXPECT_TRUE(Eventually([&] { return ::IsWindowVisible(main) && ::IsWindowVisible(application); }, 5000));
  EXPECT_TRUE(Eventually([&] { return ::GetForegroundWindow() == main; }, 2000))
      << ::GetForegroundWindow() << " main " << main << " app " << application;
}

TEST_F(ProgramTest, ACopyAtAnotherPathRunsAsItsOwnInstance) {
  testing_support::TempFolder folder;
  const std::wstring copy = folder / L"vantorel.exe";
  ASSERT_TRUE(::CopyFileW(ProgramPath().c_str(), copy.c_str(), FALSE));
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  HWND otherMain = StartShown(other, copy);
  ASSERT_NE(otherMain, nullptr);
  EXPECT_NE(otherMain, main);
  ::PostMessageW(otherMain, WM_COMMAND, app::kTrayExit, 0);
  EXPECT_EQ(WaitForExit(other.process.get(), 10000), 0u);
  EXPECT_EQ(WaitForExit(first.process.get(), 0), static_cast<DWORD>(STILL_ACTIVE));
}

// The shown button of that caption inside the dialog.
HWND ShownButton(HWND dialog, const wchar_t* caption) {
  for (HWND b = ::FindWindowExW(dialog, nullptr, L"Button", caption); b; b = ::FindWindowExW(dialog, b, L"Button", caption))
    if (::IsWindowVisible(b)) return b;
  return nullptr;
}

TEST_F(ProgramTest, ARefusedRunAsIsReportedOverTheRunDialogWhichStaysModal) {
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  ::PostMessageW(main, WM_COMMAND, app::kRunas1, 0);
  HWND run = WaitForWindow(first.pid, L"#32770", L"运行", 10000, true);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(Eventually([&] { return !::IsWindowEnabled(main); }, 2000));

  const wchar_t* missing = L"C:\\没有这个文件夹\\missing.exe";
  HWND edit = ::FindWindowExW(run, nullptr, L"Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(missing));
  HWND ok = ShownButton(run, L"确定");
  ASSERT_NE(ok, nullptr);
  ::PostMessageW(ok, BM_CLICK, 0, 0);

  // The shell refuses: the real report comes up, owned by the run dialog, the main window
  // still disabled underneath.
  HWND report = WaitForWindow(first.pid, L"#32770", L"Vantorel - application error", 10000, true);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(::GetWindow(report, GW_OWNER), run);
  EXPECT_FALSE(::IsWindowEnabled(main));
  ::PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(Eventually([&] { return !::IsWindow(report); }, 3000));

  // Closing the report leaves the run dialog shown, usable and in front, its text kept, and
  // the main window still disabled under it.
  ::Sleep(300);
  EXPECT_TRUE(::IsWindowVisible(run));
  EXPECT_TRUE(::IsWindowEnabled(run));
  EXPECT_FALSE(::IsWindowEnabled(main));
  EXPECT_TRUE(Eventually([&] { return ::GetForegroundWindow() == run; }, 2000));
  wchar_t text[MAX_PATH] = L"";
  ::SendMessageW(edit, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, missing);

  // "取消" ends the modal state.
  ::PostMessageW(ShownButton(run, L"取消"), BM_CLICK, 0, 0);
  EXPECT_TRUE(Eventually([&] { return ::IsWindowEnabled(main) && !::IsWindowVisible(run); }, 3000));
}

TEST_F(ProgramTest, SaveAsOpensTheSystemSaveDialogLoadedOnFirstUse) {
  HWND main = StartShown(first);
  ASSERT_NE(main, nullptr);
  // The process list has the focus at start-up, so "Save as" saves it.
  ::PostMessageW(main, WM_COMMAND, app::kSaveToFile1, 0);
  HWND dialog = WaitForWindow(first.pid, L"#32770", nullptr, 10000, true);
  ASSERT_NE(dialog, nullptr);
  ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Eventually([&] { return !::IsWindow(dialog); }, 3000));
  EXPECT_EQ(WaitForExit(first.process.get(), 300), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(::IsWindowEnabled(main));
}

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
  HWND list = ProcessListView(main);
  ASSERT_NE(list, nullptr);
  // Its own process and Wine's services at least, filled right after the window shows.
  EXPECT_TRUE(Eventually([&] { return ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= 3; }, 5000));

  // A second copy from the same path hands over and ends at once.
  Started second = Start();
  ASSERT_TRUE(second.process);
  EXPECT_EQ(WaitForExit(second.process.get(), 10000), 0u);
  EXPECT_EQ(WaitForExit(first.process.get(), 0), static_cast<DWORD>(STILL_ACTIVE));

  // Closing asks; "最小化" keeps the program running with its window hidden.
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  // Found only once shown: the dialog exists a moment before its buttons do.
  HWND question = WaitForWindow(first.pid, L"#32770", L"你要做什么？", 10000, true);
  ASSERT_NE(question, nullptr);
  HWND minimise = ::GetDlgItem(question, IDCANCEL);
  ASSERT_NE(minimise, nullptr);
  wchar_t text[32] = L"";
  ::GetWindowTextW(minimise, text, 32);
  EXPECT_STREQ(text, L"最小化");
  ::PostMessageW(minimise, BM_CLICK, 0, 0);
  for (int i = 0; i < 100 && ::IsWindow(question); ++i) ::Sleep(50);
  // The window hides once the question's modal loop has returned.
  EXPECT_TRUE(Eventually([&] { return !::IsWindowVisible(main); }, 2000));
  EXPECT_EQ(WaitForExit(first.process.get(), 300), static_cast<DWORD>(STILL_ACTIVE));

  // The tray menu's "退出" ends it without a question.
  ::PostMessageW(main, WM_COMMAND, app::kTrayExit, 0);
  EXPECT_EQ(WaitForExit(first.process.get(), 10000), 0u);
}

}  // namespace
