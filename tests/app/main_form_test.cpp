// The main window built against fake platforms, driven through its messages and commands.
#include "app/main_form.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/about_form.h"
#include "app/command_ids.h"
#include "fakes/fake_services.h"
#include "process/process_page.h"
#include "support/menu_texts.h"
#include "ui/action_update.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/guard.h"
#include "ui/menu_images.h"
#include "report/global_module.h"

namespace {

using app::Tab;
using app::TMainForm;

using testing_support::MenuTexts;

// Text of one list-view cell, at most 511 characters.
std::wstring ItemText(HWND list, int row, int column) {
  wchar_t text[512] = L"";
  ListView_GetItemText(list, row, column, text, 512);
  return text;
}

void Pump() {
  MSG msg;
  // Dispatches everything queued for this thread until the queue is empty, without blocking.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;  // the window posts it when destroyed
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

class MainFormTest : public testing::Test {
 protected:
  MainFormTest() {
    // Three processes with ids 10, 20 and 30; only the first two carry an image path.
    processes.Add(10, L"alpha.exe").imagePath = L"C:\\apps\\alpha.exe";
    processes.Add(20, L"beta.exe").imagePath = L"C:\\apps\\beta.exe";
    processes.Add(30, L"gamma.exe");
    system.computerName = L"PC1";
    system.userName = L"u";
    // The hosts tab reads the hosts file of the system folder: one in a folder of the test's own.
    processes.shell.folders[37] = systemFolder.path();
    ::CreateDirectoryW((systemFolder / L"drivers").c_str(), nullptr);
    ::CreateDirectoryW((systemFolder / L"drivers\\etc").c_str(), nullptr);
    // A one-line hosts file, so the hosts tab has content to load.
    testing_support::WriteBytes(systemFolder / L"drivers\\etc\\hosts", "127.0.0.1 localhost\r\n");
    form = std::make_unique<TMainForm>(fake.services, app::FrameOptions{false});
    // Every close question is counted and answered with answer. That starts at IDCANCEL, and a
    // test changes it before sending WM_CLOSE to pick the outcome.
    form->SetCloseQuestion([this](HWND) {
      ++questions;
      return answer;
    });
    form->Create(SW_SHOWNORMAL);
    // Creation leaves work queued, including the first fill of the process list, that only runs
    // once the queue is pumped.
    Pump();
  }
  ~MainFormTest() override {
    // Resetting here, rather than leaving it to member destruction, lets the pump below run the
    // teardown's messages while the fakes still exist.
    form.reset();
    Pump();
  }

  // The processes tab's page; the reference cast throws std::bad_cast if a different page type
  // sits there.
  process::ProcessPage& ProcessPage() const {
    return dynamic_cast<process::ProcessPage&>(*form->PageAt(Tab::Processes));
  }
  HWND List() const { return ProcessPage().ProcessListView(); }
  int Rows() const { return ListView_GetItemCount(List()); }
  // The control a tab shows (its page's focus control).
  HWND TabContent(Tab tab) const { return form->PageAt(tab)->DefaultFocus(); }

  // Declared first, so it is destroyed last, after the form and the fakes that refer to its path.
  testing_support::TempFolder systemFolder;
  fakes::FakeServices fake;
  fakes::FakeProcessApi& processes = fake.processes;
  fakes::FakeSystemApi& system = fake.system;
  fakes::FakeShellExec& shell = fake.shell;
  std::unique_ptr<TMainForm> form;
  int questions = 0;
  // With IDCANCEL a WM_CLOSE leaves the program in the tray instead of ending it, as the minimise
  // test checks.
  INT_PTR answer = IDCANCEL;
};

TEST_F(MainFormTest, StartsWithCaptionTabsListAndTimers) {
  wchar_t caption[128];
  ::GetWindowTextW(form->hwnd(), caption, 128);
  // The caption joins the fake's computer and user names: PC1 and u give [PC1/u].
  EXPECT_STREQ(caption, L"Vantorel  -  [PC1/u]");

  RECT client;
  ::GetClientRect(form->hwnd(), &client);
  // The client area, not the outer window, has the exact size 817 by 643.
  EXPECT_EQ(client.right, 817);
  EXPECT_EQ(client.bottom, 643);

  const wchar_t* captions[] = {L"进程", L"应用", L"启动管理", L"启动服务", L"驱动列表", L"加载的DLL", L"Hosts编辑器"};
  ASSERT_EQ(TabCtrl_GetItemCount(form->Tabs()), 7);
  for (int i = 0; i < 7; ++i) {
    wchar_t text[64] = L"";
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    TabCtrl_GetItem(form->Tabs(), i, &item);
    EXPECT_STREQ(text, captions[i]);
  }
  EXPECT_EQ(form->ActiveTab(), Tab::Processes);
  // Each tab is a page with its sheet and its content control; only the first one shows.
  const wchar_t* controls[] = {L"ProcessListView", L"ListView1", L"LV", L"lsmain", L"drives", L"ListView2", L"Memo1"};
  for (int i = 0; i < 7; ++i) {
    ui::Page* page = form->PageAt(static_cast<Tab>(i));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui::ControlName(page->Sheet()), L"TabSheet" + std::to_wstring(i + 1));
    EXPECT_EQ(::GetParent(page->DefaultFocus()), page->Sheet());
    EXPECT_EQ(ui::ControlName(page->DefaultFocus()), controls[i]);
    // After start-up only sheet 0, the processes tab, is visible.
    EXPECT_EQ(::IsWindowVisible(page->Sheet()) != FALSE, i == 0) << i;
  }

  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(ItemText(List(), 0, 0), L"alpha.exe");
  // Row 2 is gamma.exe; column 3 shows its process id, 30.
  EXPECT_EQ(ItemText(List(), 2, 3), L"30");
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(List())), 12);

  int parts[4] = {};
  // SB_GETPARTS returns the part count and fills the right edges. The differences between edges
  // give the widths 85, 170, 230 and 100 passed at creation.
  ASSERT_EQ(::SendMessageW(form->StatusBar(), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 4);
  EXPECT_EQ(parts[0], 85);
  EXPECT_EQ(parts[1] - parts[0], 170);
  EXPECT_EQ(parts[2] - parts[1], 230);
  EXPECT_EQ(parts[3] - parts[2], 100);

  EXPECT_TRUE(form->TimerEnabled(app::kTimer1));
  EXPECT_TRUE(form->TimerEnabled(app::kTimer2));
  EXPECT_TRUE(form->TimerEnabled(app::kTimer3));
  // Timer4 runs only while the window is in the tray, so it starts off.
  EXPECT_FALSE(form->TimerEnabled(app::kTimer4));

  ASSERT_FALSE(processes.privilegeCalls.empty());
  // The first privilege request at start-up enables the debug privilege.
  EXPECT_EQ(processes.privilegeCalls.front(), std::make_pair(std::wstring(L"SeDebugPrivilege"), true));

  // Options start off; the info-tip option is out of sight.
  EXPECT_FALSE(form->AlwaysOnTop());
  EXPECT_FALSE(form->SoundOn());
  EXPECT_FALSE(form->Actions().Find(app::kHotTrack1)->Checked());
  EXPECT_FALSE(form->Actions().Find(app::kInfoTip1)->Visible());
  // The hidden info-tip action has its toolbar button hidden as well.
  EXPECT_TRUE(::SendMessageW(form->Toolbar(), TB_ISBUTTONHIDDEN, app::kInfoTip1, 0));
  // The heap, memory, module and PE buttons and the hot-tracking button are out of sight too;
  // their commands stay on their shortcuts.
  for (int id : {app::kDumpHeap1, app::kDumpMemory1, app::kDumpModules1, app::kDumpPE1, app::kHotTrack1})
    EXPECT_TRUE(::SendMessageW(form->Toolbar(), TB_ISBUTTONHIDDEN, id, 0)) << id;
  for (int id : {app::kRefresh1, app::kCopy1, app::kTerminate1, app::kBeepOnChange1})
    EXPECT_FALSE(::SendMessageW(form->Toolbar(), TB_ISBUTTONHIDDEN, id, 0)) << id;
}

TEST_F(MainFormTest, AnUpdatePassAsksTheFocusOnceAndEnablesByIt) {
  ::SetFocus(List());
  ListView_SetItemState(List(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // FocusQueryCount is a running total, so the test compares the difference across one pass.
  const int before = ui::FocusQueryCount();
  form->UpdateActionsNow();
  // Copy and Terminate both depend on the focus, yet one update pass asks for it only once.
  EXPECT_EQ(ui::FocusQueryCount() - before, 1);
  EXPECT_TRUE(form->Actions().Find(app::kCopy1)->Enabled());
  EXPECT_TRUE(form->Actions().Find(app::kTerminate1)->Enabled());
  ::SetFocus(form->Tabs());
  // With the tab control focused, neither action finds its list, so both turn off.
  form->UpdateActionsNow();
  EXPECT_FALSE(form->Actions().Find(app::kCopy1)->Enabled());
  EXPECT_FALSE(form->Actions().Find(app::kTerminate1)->Enabled());
}

TEST_F(MainFormTest, TheWindowShowsBeforeTheFirstFillAndTheRowsFollow) {
  // Tears down the fixture's form so a fresh one can be checked before anything is pumped.
  form.reset();
  Pump();
  form = std::make_unique<TMainForm>(fake.services, app::FrameOptions{false});
  form->Create(SW_SHOWNORMAL);
  EXPECT_TRUE(::IsWindowVisible(form->hwnd()));
  EXPECT_EQ(Rows(), 0) << "the list is filled once the window is on screen";
  Pump();
  EXPECT_EQ(Rows(), 3);
}

// The pixels of a bitmap, top-down 32-bit.
std::vector<uint32_t> Pixels(HBITMAP bitmap) {
  BITMAP info{};
  // An invalid bitmap handle yields an empty vector.
  if (!::GetObjectW(bitmap, sizeof info, &info)) return {};
  BITMAPINFO bi{};
  // A negative height asks GetDIBits for top-down rows, and 32 bits per pixel makes each pixel one
  // uint32_t.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  HDC dc = ::GetDC(nullptr);
  ::GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  return pixels;
}

TEST_F(MainFormTest, TheTraySoundItemShowsItsImagesNotACheckMark) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_CHECKMARKS;
  ASSERT_TRUE(::GetMenuItemInfoW(form->TrayMenu(), app::kBeepOnChange1, FALSE, &item));
  ASSERT_NE(item.hbmpChecked, nullptr);
  ASSERT_NE(item.hbmpUnchecked, nullptr);
  HIMAGELIST images = report::GlobalModule().ToolbarImagesList();
  // Images 6 and 4 of the toolbar list are expected as the checked and unchecked bitmaps.
  const auto on = ui::MenuImageBitmap(images, 6), off = ui::MenuImageBitmap(images, 4);
  EXPECT_EQ(Pixels(item.hbmpChecked), Pixels(on.get()));
  EXPECT_EQ(Pixels(item.hbmpUnchecked), Pixels(off.get()));
  // Rules out a vacuous pass: if both images had the same pixels, the two equalities above would
  // prove nothing.
  EXPECT_NE(Pixels(on.get()), Pixels(off.get()));
}

TEST_F(MainFormTest, NoListLetsItsColumnsBeDraggedOutOfOrder) {
  // Copy, save and the report write the columns in their own order, so none may be reordered.
  for (int i = 0; i < 7; ++i) {
    HWND control = form->PageAt(static_cast<Tab>(i))->DefaultFocus();
    wchar_t cls[64] = L"";
    ::GetClassNameW(control, cls, 64);
    // Only list views are checked, so a tab whose focus control is not a list is skipped.
    if (lstrcmpiW(cls, WC_LISTVIEWW) != 0) continue;
    EXPECT_EQ(ListView_GetExtendedListViewStyle(control) & LVS_EX_HEADERDRAGDROP, 0u) << i;
  }
}

// The meters' timers write the status bar: the process count, the gauges and free memory.
TEST_F(MainFormTest, MeterTimersFillTheStatusBar) {
  auto text = [&](int panel) {
    wchar_t buffer[128] = {};
    ::SendMessageW(form->StatusBar(), SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer);
  };
  // Before any tick, the CPU and memory panels hold only their labels.
  EXPECT_EQ(text(1), L"CPU使用率：");
  EXPECT_EQ(text(2), L"内存使用：");
  // One wake serves Timer1 and Timer3: the count and the meters come from the same tick.
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kTimer1, 0);
  // A single Timer1 message already fills the count panel, which shows the fake's three processes.
  EXPECT_EQ(text(0), L"进程：3");
  EXPECT_EQ(text(3), L"可用内存：1 MB");
  int gauges = 0;
  // The gauges are children of the status bar, found by their control names.
  for (HWND child = ::GetWindow(form->StatusBar(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring name = ui::ControlName(child);
    gauges += name == L"Gauge1" || name == L"Gauge2";
  }
  EXPECT_EQ(gauges, 2);
  // While the window is in the tray the chart's timer runs instead; it draws without a tray.
  form->HideToTray();
  EXPECT_FALSE(form->TimerEnabled(app::kTimer3));
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kTimer4, 0);
  // Coming back from the tray switches Timer3 on again.
  form->ShowFromTray();
  EXPECT_TRUE(form->TimerEnabled(app::kTimer3));
}

TEST_F(MainFormTest, MenusListTheirItemsInOrderWithShortcuts) {
  EXPECT_EQ(MenuTexts(form->MainMenu()), (std::vector<std::wstring>{L"文件", L"选项", L"帮助"}));
  EXPECT_EQ(MenuTexts(::GetSubMenu(form->MainMenu(), 0)),
            (std::vector<std::wstring>{L"运行", L"运行", L"-", L"复制\tCtrl+C", L"另存为\tCtrl+S", L"-",
                                       L"上传到VirusTotal扫描病毒", L"-", L"关机", L"退出"}));
  // Item 8 of the first menu is itself a submenu of three items.
  EXPECT_EQ(MenuTexts(::GetSubMenu(::GetSubMenu(form->MainMenu(), 0), 8)),
            (std::vector<std::wstring>{L"关机", L"重新启动", L"注销"}));
  EXPECT_EQ(MenuTexts(::GetSubMenu(form->MainMenu(), 1)),
            (std::vector<std::wstring>{L"总在最前面", L"刷新\tF5", L"-", L"声音提示", L"更改进程优先级\tCtrl+P", L"-",
                                       L"文件属性\tAlt+Enter", L"终止进程\tCtrl+T"}));
  EXPECT_EQ(MenuTexts(::GetSubMenu(form->MainMenu(), 2)), (std::vector<std::wstring>{L"关于", L"反馈"}));
  EXPECT_EQ(MenuTexts(form->TrayMenu()), (std::vector<std::wstring>{L"显示窗口", L"隐藏窗口", L"-", L"声音提示", L"-",
                                                                    L"上传到VirusTotal扫描病毒", L"-", L"退出"}));
}

TEST_F(MainFormTest, ShortcutsWorkFromAnyTabAndOnlyWhenEnabled) {
  form->ShowTab(Tab::Startup);
  // A process added after start-up appears only after a refresh, so F5 from the startup tab makes
  // it the fourth row.
  processes.Add(40, L"delta.exe");
  // MSG fields in order: window, message, wParam, lParam, time, point.
  MSG f5{TabContent(Tab::Startup), WM_KEYDOWN, VK_F5, 0, 0, {}};
  EXPECT_TRUE(form->HandleShortcut(f5));
  EXPECT_EQ(Rows(), 4);

  // Ctrl+T needs the process list active with a focused row: elsewhere the key is not taken.
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  MSG ctrlT{TabContent(Tab::Startup), WM_KEYDOWN, 'T', 0, 0, {}};
  // Control is reported down through the keyboard state set above, yet the startup tab has no
  // focused process row, so the key is not taken.
  EXPECT_FALSE(form->HandleShortcut(ctrlT));
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
}

TEST_F(MainFormTest, CtrlCOnTheProcessListCopiesHeaderDashesAndRows) {
  ::SetFocus(List());
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  // The key message comes from the focused process list, the list that copy acts on.
  MSG ctrlC{List(), WM_KEYDOWN, 'C', 0, 0, {}};
  const bool handled = form->HandleShortcut(ctrlC);
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
  ASSERT_TRUE(handled);

  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  std::wstring text = static_cast<const wchar_t*>(::GlobalLock(data));
  ::GlobalUnlock(data);
  ::CloseClipboard();
  // The text starts with the first column's title, then a line of dashes, then one line per row.
  EXPECT_EQ(text.rfind(L"进程名称", 0), 0u);
  EXPECT_NE(text.find(L"\r\n--------"), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\nalpha.exe"), std::wstring::npos);
  EXPECT_NE(text.find(L"\r\ngamma.exe"), std::wstring::npos);

  // The hosts editor is no list: the copy command is off there; another tab's list takes it.
  form->ShowTab(Tab::Hosts);
  // Showing a tab moves the focus to that tab's default control.
  EXPECT_EQ(::GetFocus(), TabContent(Tab::Hosts));
  form->UpdateActionsNow();
  EXPECT_FALSE(form->Actions().Find(app::kCopy1)->Enabled());
  form->ShowTab(Tab::Drivers);
  EXPECT_EQ(::GetFocus(), TabContent(Tab::Drivers));
  form->UpdateActionsNow();
  // The drivers tab's list has the focus, so copy turns on for it.
  EXPECT_TRUE(form->Actions().Find(app::kCopy1)->Enabled());
  form->ShowTab(Tab::Processes);
  EXPECT_EQ(::GetFocus(), List());
  form->UpdateActionsNow();
  EXPECT_TRUE(form->Actions().Find(app::kCopy1)->Enabled());
}

TEST_F(MainFormTest, MinimiseAnswerKeepsTheProgramInTheTray) {
  ::SendMessageW(form->hwnd(), WM_CLOSE, 0, 0);
  // The question was asked once. Answered with IDCANCEL, the window stays but is hidden, and the
  // tray's chart timer replaces Timer3.
  EXPECT_EQ(questions, 1);
  ASSERT_TRUE(::IsWindow(form->hwnd()));
  EXPECT_FALSE(::IsWindowVisible(form->hwnd()));
  EXPECT_FALSE(form->TimerEnabled(app::kTimer3));
  EXPECT_TRUE(form->TimerEnabled(app::kTimer4));

  form->ExecuteCommand(app::kTrayShow);
  EXPECT_TRUE(::IsWindowVisible(form->hwnd()));
  EXPECT_TRUE(form->TimerEnabled(app::kTimer3));
  EXPECT_FALSE(form->TimerEnabled(app::kTimer4));

  // Refresh ticks go on in the tray.
  form->ExecuteCommand(app::kTrayHide);
  processes.Add(50, L"epsilon.exe");
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kRefreshTimer, 0);
  // A refresh tick while hidden still adds the new process: four rows.
  EXPECT_EQ(Rows(), 4);

  // IDYES ends the program, so the window is destroyed rather than hidden.
  answer = IDYES;
  ::SendMessageW(form->hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(questions, 2);
  EXPECT_FALSE(::IsWindow(form->hwnd()));
}

TEST_F(MainFormTest, AnApplicationWindowTitledVantorelOwnsTheMainWindow) {
  HWND application = form->ApplicationWindow();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(::GetWindow(form->hwnd(), GW_OWNER), application);
  // The application window is itself unowned, the top of the owner chain.
  EXPECT_EQ(::GetWindow(application, GW_OWNER), nullptr);
  wchar_t text[64] = L"";
  ::GetWindowTextW(application, text, 64);
  EXPECT_STREQ(text, L"Vantorel");
  EXPECT_TRUE(::IsWindowVisible(application));

  // Minimising goes to the tray with the taskbar button; the taskbar button's restore (as a
  // second copy sends it) brings both back.
  ::SendMessageW(form->hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  // Minimising hides both windows instead of leaving a minimised taskbar button.
  EXPECT_FALSE(::IsWindowVisible(form->hwnd()));
  EXPECT_FALSE(::IsWindowVisible(application));
  ::SendMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_TRUE(::IsWindowVisible(form->hwnd()));
  EXPECT_TRUE(::IsWindowVisible(application));
}

TEST_F(MainFormTest, RestoreRequestBringsTheWindowBackFromTheTray) {
  form->ExecuteCommand(app::kTrayHide);
  ASSERT_FALSE(::IsWindowVisible(form->hwnd()));
  // What a second copy of the program sends.
  ::SendMessageW(form->hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  // The restore request alone brings the window back and switches the timers back to the visible
  // set.
  EXPECT_TRUE(::IsWindowVisible(form->hwnd()));
  EXPECT_TRUE(form->TimerEnabled(app::kTimer3));
  EXPECT_FALSE(form->TimerEnabled(app::kTimer4));
}

TEST_F(MainFormTest, TrayExitEndsWithoutTheQuestion) {
  HWND window = form->hwnd();
  // ui::MainWindow tracks the form's window and returns null once that window is destroyed.
  ASSERT_EQ(ui::MainWindow(), window);
  form->ExecuteCommand(app::kTrayExit);
  // Exit from the tray closes without asking the close question.
  EXPECT_EQ(questions, 0);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(ui::MainWindow(), nullptr);
}

TEST_F(MainFormTest, ShutdownIssuesTheCommandThenAsksTheCloseQuestion) {
  form->ExecuteCommand(app::kShutdown2);
  Pump();
  ASSERT_EQ(shell.executes.size(), 1u);
  EXPECT_EQ(shell.executes[0].file, L"shutdown");
  // The command line goes through the fake shell, recorded rather than run.
  EXPECT_EQ(shell.executes[0].parameters, L"-s -t 00");
  EXPECT_EQ(questions, 1);
  // The close question is answered with IDCANCEL, so the window survives the shutdown command.
  EXPECT_TRUE(::IsWindow(form->hwnd()));
}

TEST_F(MainFormTest, TimerPassWaitsWhileAModalDialogDisablesTheWindow) {
  processes.Add(60, L"zeta.exe");
  ::EnableWindow(form->hwnd(), FALSE);
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kRefreshTimer, 0);
  // A disabled main window, as under a modal dialog, makes the refresh tick do nothing, so there
  // are still three rows.
  EXPECT_EQ(Rows(), 3);
  ::EnableWindow(form->hwnd(), TRUE);
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kRefreshTimer, 0);
  // Enabled again, the same tick adds zeta.exe as the fourth row.
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(ItemText(List(), 3, 0), L"zeta.exe");
  // The pass asked for the one-shot scroll; its tick scrolls and switches it off.
  EXPECT_TRUE(form->TimerEnabled(app::kTimer2));
  ::SendMessageW(form->hwnd(), WM_TIMER, app::kTimer2, 0);
  EXPECT_FALSE(form->TimerEnabled(app::kTimer2));
}

TEST_F(MainFormTest, TabsDecideTheBottomPanel) {
  // The tab table's panel column: shown for the processes, startup and services tabs only.
  const bool panelShown[] = {true, false, true, true, false, false, false};
  // Walking the tabs from last to first checks that each switch hides the previous sheet and
  // decides the panel anew.
  for (int i = 6; i >= 0; --i) {
    form->ShowTab(static_cast<Tab>(i));
    EXPECT_EQ(::IsWindowVisible(form->Panel().hwnd()) != FALSE, panelShown[i]) << i;
    for (int j = 0; j < 7; ++j)
      EXPECT_EQ(::IsWindowVisible(form->PageAt(static_cast<Tab>(j))->Sheet()) != FALSE, i == j) << i << "," << j;
  }
  form->ShowTab(Tab::Drivers);
  EXPECT_FALSE(::IsWindowVisible(List()));
  ::SetWindowTextW(form->Panel().Label(1), L"stale");
  // Switching to a page that shows the panel rewrites its labels, so the stale text set above is
  // cleared.
  form->ShowTab(Tab::Processes);
  EXPECT_TRUE(::IsWindowVisible(form->Panel().hwnd()));
  EXPECT_EQ(::GetWindowTextLengthW(form->Panel().Label(1)), 0);
  // The sheet fills the tab control's page area.
  RECT sheet, tabs;
  ::GetWindowRect(ProcessPage().Sheet(), &sheet);
  ::GetWindowRect(form->Tabs(), &tabs);
  // The processes sheet spans most of the 817-pixel client width.
  EXPECT_GT(sheet.right - sheet.left, 700);
  EXPECT_GE(sheet.top, tabs.top);
  EXPECT_LE(sheet.bottom, tabs.bottom);
}

TEST_F(MainFormTest, DraggingTheSplitterResizesTheBottomPanel) {
  auto panelRect = [&] {
    RECT r;
    ::GetWindowRect(form->Panel().hwnd(), &r);
    ::MapWindowPoints(nullptr, form->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT before = panelRect();
  // The bottom panel starts 95 pixels tall.
  ASSERT_EQ(before.bottom - before.top, 95);
  const int y = before.top - 2;  // on the splitter just above the panel
  ::SendMessageW(form->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, y));
  ::SendMessageW(form->hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, y - 50));
  ::SendMessageW(form->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(100, y - 50));
  const RECT after = panelRect();
  // Dragging the splitter 50 pixels up grows the panel from 95 to 145 while its bottom edge stays
  // put.
  EXPECT_EQ(after.bottom - after.top, 145);
  EXPECT_EQ(after.bottom, before.bottom);
  // A drag far up stops short of swallowing the tabs.
  ::SendMessageW(form->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, after.top - 2));
  ::SendMessageW(form->hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 0));
  ::SendMessageW(form->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(100, 0));
  RECT tabs;
  ::GetClientRect(form->Tabs(), &tabs);
  // A drag to y 0 is limited so the tab control keeps at least 120 pixels of client height.
  EXPECT_GE(tabs.bottom, 120);
}

TEST_F(MainFormTest, OptionsToggle) {
  form->ExecuteCommand(app::kAlwaysOnTop1);
  EXPECT_TRUE(::GetWindowLongPtrW(form->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(::GetMenuState(form->MainMenu(), app::kAlwaysOnTop1, MF_BYCOMMAND) & MF_CHECKED);
  form->ExecuteCommand(app::kAlwaysOnTop1);
  EXPECT_FALSE(::GetWindowLongPtrW(form->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Leaving the topmost band must not drop the application window as owner.
  EXPECT_EQ(::GetWindow(form->hwnd(), GW_OWNER), form->ApplicationWindow());  // still owned

  form->ExecuteCommand(app::kBeepOnChange1);
  EXPECT_TRUE(form->SoundOn());
  EXPECT_TRUE(::SendMessageW(form->Toolbar(), TB_ISBUTTONCHECKED, app::kBeepOnChange1, 0));
  form->ExecuteCommand(app::kHotTrack1);
  // The hot-tracking option turns on track-select on the process list.
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(List()) & LVS_EX_TRACKSELECT);
}

TEST_F(MainFormTest, UnansweredMenuMnemonicBringsTheWindowForward) {
  MSG msg;
  // Drains any bring-to-front message already queued, so the check below only sees one posted by
  // WM_MENUCHAR.
  while (::PeekMessageW(&msg, form->hwnd(), app::kBringToFrontMessage, app::kBringToFrontMessage, PM_REMOVE)) {
  }
  ::SendMessageW(form->hwnd(), WM_MENUCHAR, MAKEWPARAM(L'q', MF_POPUP), reinterpret_cast<LPARAM>(form->MainMenu()));
  // A mnemonic that no menu item answers posts the bring-to-front message instead of acting at
  // once.
  EXPECT_TRUE(::PeekMessageW(&msg, form->hwnd(), app::kBringToFrontMessage, app::kBringToFrontMessage, PM_REMOVE));
}

TEST_F(MainFormTest, FilePropertiesHandsTheSelectedPathToTheShell) {
  ::SetFocus(List());
  // Row 1 is beta.exe, whose image path must reach the shell's properties verb.
  ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  form->ExecuteCommand(app::kPropertyItemP);
  ASSERT_EQ(shell.executeExs.size(), 1u);
  EXPECT_EQ(shell.executeExs[0].verb, L"properties");
  EXPECT_EQ(shell.executeExs[0].file, L"C:\\apps\\beta.exe");

  form->ShowTab(Tab::Hosts);
  form->ExecuteCommand(app::kFilePropItem);
  // On the hosts tab no list row is focused, so no second shell call is made.
  EXPECT_EQ(shell.executeExs.size(), 1u);
}

// The about window is built when first asked for, owned by the main window, and reused.
TEST_F(MainFormTest, AboutIsBuiltOnFirstUseAndReused) {
  app::TAboutForm about;
  form->SetAboutForm(&about);
  // Nothing is built when the form is set; the window appears on the first About command.
  EXPECT_EQ(about.hwnd(), nullptr);
  form->ExecuteCommand(app::kAbout1);
  ASSERT_NE(about.hwnd(), nullptr);
  EXPECT_TRUE(::IsWindowVisible(about.hwnd()));
  EXPECT_EQ(::GetWindow(about.hwnd(), GW_OWNER), form->hwnd());
  const HWND first = about.hwnd();
  ::SendMessageW(first, WM_CLOSE, 0, 0);
  // Closing hides the about window instead of destroying it, so the same handle shows again below.
  EXPECT_FALSE(::IsWindowVisible(first));
  form->ExecuteCommand(app::kAbout1);
  EXPECT_EQ(about.hwnd(), first);
  EXPECT_TRUE(::IsWindowVisible(first));
  // The form must not keep a pointer to this local about form past its scope.
  form->SetAboutForm(nullptr);
}

// An error while the window is built is reported once, and no half-built window is left
// running: start-up then has no main window and ends.
TEST(MainFormStart, AnErrorWhileBuildingFailsTheCreation) {
  struct BrokenSystem : platform::SystemApi {
    // Throwing from ComputerName makes the caption step fail partway through creation.
    std::optional<std::wstring> ComputerName() override { throw std::runtime_error("no names"); }
    std::optional<std::wstring> UserName() override { return L"u"; }
  } system;
  fakes::FakeProcessApi processes;
  fakes::FakeShellExec shell;
  fakes::FakeServiceApi serviceControl;
  fakes::FakeTopWindowsApi topWindows;
  fakes::FakeLoadApi load;
  fakes::FakeFileApi files;
  fakes::FakeRegistryApi registry;
  fakes::FakeFolderApi folders;
  fakes::FakeWindowsApi windows;
  fakes::FakeMemoryApi memory;
  platform::Services services{processes, processes.shell, shell,    system,  serviceControl, topWindows,
                              load,      files,           registry, folders, windows, memory};
  std::vector<std::wstring> reported;
  // Errors go to a local list instead of the usual reporter. The reporter is reset right after
  // creation so later tests get the default again.
  ui::SetErrorReporter([&](std::exception_ptr e) { reported.push_back(ui::ErrorMessage(e)); });

  TMainForm form(services, app::FrameOptions{false});
  form.Create(SW_SHOWNORMAL);
  ui::ResetErrorReporter();
  Pump();

  // No half-built window is left: the form's handle is null after the failed creation.
  EXPECT_EQ(form.hwnd(), nullptr);
  // The error was reported exactly once, with its message text.
  EXPECT_EQ(reported, std::vector<std::wstring>{L"no names"});
}

}  // namespace
