// The process actions as a user reaches them: the program started, a child's row clicked,
// the popup menu, shortcuts and dialogs driven with the mouse and the keyboard.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sleeper_child.h"
#include "platform/unique_handle.h"
#include "process_actions/child_process.h"
#include "driver.h"
#include "support/temp_folder.h"

namespace {

using actions_test::Child;
using actions_test::TickerCount;
using e2e::RemoteList;

// Checks every 100 ms, from 0 up to timeoutMs inclusive: with 6000 that is up to 61 checks, about
// 6.1 seconds in all.
template <class Condition>
bool Eventually(Condition condition, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 100) {
    if (condition()) return true;
    ::Sleep(100);
  }
  return false;
}

// A shown top-level window of the process with that class (and caption, when given).
HWND WaitForShown(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr) {
  return e2e::WaitForWindow(pid, className, title, 10000, true);
}

// Callback for EnumChildWindows: lp points to the HWND to fill, and returning FALSE ends the
// enumeration at the first match.
BOOL CALLBACK MatchProcessList(HWND hwnd, LPARAM lp) {
  wchar_t cls[64] = L"";
  ::GetClassNameW(hwnd, cls, 64);
  // Only list views are asked for a header; any other class leaves header null and is skipped.
  HWND header = lstrcmpW(cls, WC_LISTVIEWW) == 0 ? ListView_GetHeader(hwnd) : nullptr;
  // The process list is the one list with twelve columns.
  if (header && Header_GetItemCount(header) == 12 && ::IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Returns null until a visible twelve-column list exists, which SetUp polls for.
HWND FindProcessList(HWND main) {
  HWND list = nullptr;
  ::EnumChildWindows(main, &MatchProcessList, reinterpret_cast<LPARAM>(&list));
  return list;
}

// Absolute input coordinates run from 0 to 65535 across the screen: on a 1920-wide screen x 960
// becomes 960*65535/1919 = 32784.
void MouseAt(int x, int y, DWORD down, DWORD up, int clicks) {
  const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  INPUT move{};
  move.type = INPUT_MOUSE;
  move.mi.dx = (x * 65535) / (w - 1);
  move.mi.dy = (y * 65535) / (h - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &move, sizeof move);
  ::Sleep(50);
  // Each click is one down/up pair at the moved cursor; pairs 30 ms apart at the same spot make a
  // double click.
  for (int i = 0; i < clicks; ++i) {
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = down;
    press[1].mi.dwFlags = up;
    ::SendInput(2, press, sizeof(INPUT));
    ::Sleep(30);
  }
  ::Sleep(200);
}

// Aims 10 pixels inside the row's left edge at its vertical middle: a row from y 100 to 118 is
// clicked at y 109.
void ClickRow(const RemoteList& list, int row, int clicks = 1, bool right = false) {
  const RECT r = list.ScreenRect(row);
  MouseAt(r.left + 10, (r.top + r.bottom) / 2, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN,
          right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, clicks);
}

// Presses the held keys in order, taps the key, then releases the held keys in reverse order:
// Ctrl+T is Ctrl down, T down, T up, Ctrl up.
void Keys(std::vector<WORD> held, WORD key) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  for (WORD vk : held) add(vk, false);
  add(key, false);
  add(key, true);
  for (auto it = held.rbegin(); it != held.rend(); ++it) add(*it, true);
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  ::Sleep(300);
}

// Opens the row's popup menu with a right click and picks the item `downs` steps from the top.
void PickFromPopup(const RemoteList& list, int row, int downs) {
  // The right click selects the row and opens its menu; each VK_DOWN moves one item, so 3 lands on
  // the third entry.
  ClickRow(list, row, 1, true);
  for (int i = 0; i < downs; ++i) Keys({}, VK_DOWN);
  Keys({}, VK_RETURN);
}

// Each test starts the program, waits for its main form and the process list, and TearDown ends
// it.
class ActionsE2e : public testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = testing_support::TestProgramFolder() + L"vantorel.exe";
    // Quoted so a path with blanks stays one argument.
    std::wstring command = L"\"" + path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, hence the writable buffer from
    // command.data().
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::CloseHandle(pi.hThread);
    // program_ takes ownership of the process handle; the thread handle is closed at once as
    // unused.
    program_.reset(pi.hProcess);
    pid_ = pi.dwProcessId;
    main_ = WaitForShown(pid_, L"Vantorel.TMainForm");
    ASSERT_NE(main_, nullptr);
    // The list appears after the form is shown, so it is polled for.
    ASSERT_TRUE(Eventually([&] { return FindProcessList(main_) != nullptr; }, 10000));
    list_ = std::make_unique<RemoteList>(FindProcessList(main_), pid_);
    ::SetForegroundWindow(main_);
  }
  // The list wrapper is released before the process is ended with code 9.
  void TearDown() override {
    list_.reset();
    if (program_) ::TerminateProcess(program_.get(), 9);
  }

  // Waits for the child's row and clicks it; the row index or -1.
  int SelectRowOf(DWORD pid) {
    // Returns -1 if the child's row does not appear within 6 seconds.
    if (!Eventually([&] { return list_->FindPid(pid) >= 0; }, 6000)) return -1;
    ::Sleep(1200);  // the one-shot scroll to the end has run
    // Looked up again after the pause, since rows may have moved meanwhile.
    const int row = list_->FindPid(pid);
    ::SendMessageW(list_->hwnd(), LVM_ENSUREVISIBLE, row, FALSE);
    // LVM_ENSUREVISIBLE has scrolled the row into view, so its screen rectangle is clickable.
    ClickRow(*list_, row);
    return row;
  }
  // With the LVIS_SELECTED mask only that state bit is returned.
  bool RowSelected(int row) const {
    return ::SendMessageW(list_->hwnd(), LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED;
  }

  platform::UniqueHandle program_;
  DWORD pid_ = 0;
  HWND main_ = nullptr;
  std::unique_ptr<RemoteList> list_;
};

TEST_F(ActionsE2e, SuspendFromThePopupStopsTheChildAndResumeLetsItGoOn) {
  Child ticker(actions_test::Tool(L"ticker.exe"));
  ASSERT_TRUE(ticker.ready());
  const TickerCount ticks(ticker.pid());
  const int row = SelectRowOf(ticker.pid());
  ASSERT_GE(row, 0);
  ASSERT_TRUE(RowSelected(row));
  PickFromPopup(*list_, row, 3);  // 结束进程, 重启进程, 暂停
  ::Sleep(300);
  // The 300 ms pause lets the last tick from before the suspension land before the count is
  // sampled.
  const LONG frozen = ticks.Now();
  ::Sleep(600);
  EXPECT_EQ(ticks.Now(), frozen);
  // The row is found again, since the list may have reordered while the child was suspended.
  PickFromPopup(*list_, list_->FindPid(ticker.pid()), 3);  // now "Resume"
  ::Sleep(600);
  EXPECT_GT(ticks.Now(), frozen);
}

TEST_F(ActionsE2e, CtrlTAskedNoKeepsTheChildYesEndsItAndItsRowGoes) {
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  ASSERT_GE(SelectRowOf(child.pid()), 0);
  Keys({VK_CONTROL}, 'T');
  // #32770 is the class of message boxes and dialogs.
  HWND question = WaitForShown(pid_, L"#32770", L"Vantorel");
  ASSERT_NE(question, nullptr);
  Keys({}, VK_RETURN);  // "No" is the default button
  EXPECT_TRUE(Eventually([&] { return !::IsWindow(question) || !::IsWindowVisible(question); }, 3000));
  // No exit within 500 ms shows that "No" left the child running.
  EXPECT_FALSE(child.WaitForExit(500));

  ClickRow(*list_, list_->FindPid(child.pid()));
  Keys({VK_CONTROL}, 'T');
  question = WaitForShown(pid_, L"#32770", L"Vantorel");
  ASSERT_NE(question, nullptr);
  ::PostMessageW(::GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
  EXPECT_TRUE(child.WaitForExit(5000));
  EXPECT_EQ(child.ExitCode(), 0u);
  EXPECT_TRUE(Eventually([&] { return list_->FindPid(child.pid()) < 0; }, 3000));
}

TEST_F(ActionsE2e, CtrlPChoosesHighAndTheChildRunsAtHighPriority) {
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  ASSERT_GE(SelectRowOf(child.pid()), 0);
  Keys({VK_CONTROL}, 'P');
  HWND dialog = WaitForShown(pid_, L"#32770", L"更改进程优先级");
  ASSERT_NE(dialog, nullptr);
  // The button is found by its caption among the dialog's direct children.
  HWND high = ::FindWindowExW(dialog, nullptr, L"Button", L"高");
  ASSERT_NE(high, nullptr);
  ::SendMessageW(high, BM_CLICK, 0, 0);
  ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(Eventually([&] { return !::IsWindow(dialog); }, 3000));
  // The priority is read from the child itself, not from the program's list.
  EXPECT_EQ(::GetPriorityClass(child.process()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
}

TEST_F(ActionsE2e, DoubleClickOpensThePropertiesWindowWithTheChildsFactsAndModules) {
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  const int row = SelectRowOf(child.pid());
  ASSERT_GE(row, 0);
  ClickRow(*list_, row, 2);
  const std::wstring caption = L"sleeper.exe Pid:" + std::to_wstring(child.pid()) + L" 文件属性";
  HWND form = WaitForShown(pid_, L"Vantorel.TForm1", caption.c_str());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(::GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST);
  std::vector<std::wstring> edits;
  // Walks the form's direct Edit children in window order; the indexes 0, 1 and 3 below depend on
  // that order.
  for (HWND e = ::FindWindowExW(form, nullptr, L"Edit", nullptr); e; e = ::FindWindowExW(form, e, L"Edit", nullptr)) {
    wchar_t text[512] = L"";
    ::SendMessageW(e, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    edits.push_back(text);
  }
  ASSERT_EQ(edits.size(), 10u);
  EXPECT_EQ(edits[0], L"sleeper.exe");
  EXPECT_EQ(edits[1], L"维托瑞尔软件公司");
  EXPECT_EQ(edits[3], std::to_wstring(child.pid()));
  HWND modules = ::FindWindowExW(form, nullptr, WC_LISTVIEWW, nullptr);
  ASSERT_NE(modules, nullptr);
  // Constructed with the program's PID, as for the main list.
  RemoteList moduleRows(modules, pid_);
  ASSERT_GT(moduleRows.Count(), 2);
  EXPECT_EQ(moduleRows.Text(0, 0), L"sleeper.exe");
}

TEST_F(ActionsE2e, RestartStartsAChildFromAPathWithBlanksAndChineseAgain) {
  testing_support::TempFolder folder;
  // Blanks and Chinese characters in the folder and file names check the quoting and Unicode
  // handling of the restart.
  const std::wstring dir = folder / L"重启 测试";
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  const std::wstring path = dir + L"\\睡眠 程序.exe";
  ASSERT_TRUE(::CopyFileW(actions_test::Tool(L"sleeper.exe").c_str(), path.c_str(), FALSE));
  Child child(path);
  ASSERT_TRUE(child.ready());
  const int row = SelectRowOf(child.pid());
  ASSERT_GE(row, 0);
  PickFromPopup(*list_, row, 2);  // 结束进程, 重启进程
  HWND warning = WaitForShown(pid_, L"#32770", L"Warning");
  ASSERT_NE(warning, nullptr);
  ::PostMessageW(::GetDlgItem(warning, IDYES), BM_CLICK, 0, 0);
  ASSERT_TRUE(child.WaitForExit(5000));
  // The old child ends with exit code 1 here, unlike the 0 that Ctrl+T's "Yes" gave.
  EXPECT_EQ(child.ExitCode(), 1u);
  // The file runs again: a new row of that name, under another PID.
  DWORD restarted = 0;
  EXPECT_TRUE(Eventually(
      [&] {
        // Scans every row for the copied file's name in column 0 with a PID in column 3 other than
        // the old one; the last match wins.
        for (int r = 0; r < list_->Count(); ++r)
          if (list_->Text(r, 0) == L"睡眠 程序.exe" && list_->Text(r, 3) != std::to_wstring(child.pid()))
            restarted = std::stoul(list_->Text(r, 3));
        return restarted != 0;
      },
      6000));
  // The restarted child belongs to no Child object, so it is stopped explicitly.
  if (restarted) actions_test::StopSleeper(restarted);
}

}  // namespace
