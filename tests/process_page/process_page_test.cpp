// The process tab built in a stand-in frame over fake processes: its list, popup menu, the
// frame actions it drives, info tips, sorting and the timers it shares with the frame.
#include "process/process_page.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/process_views.h"
#include "logic/process_record.h"
#include "logic/report_list.h"
#include "support/menu_texts.h"
#include "support/page_host.h"
#include "ui/action.h"
#include "ui/command_ids.h"
#include "ui/controls.h"

namespace {

using namespace ui::ids;

using testing_support::MenuTexts;

// Reads one cell into a 512-character buffer. Longer text would come back cut to fit, which is
// enough for the short names and numbers compared here.
std::wstring ItemText(HWND list, int row, int column) {
  wchar_t text[512] = L"";
  ListView_GetItemText(list, row, column, text, 512);
  return text;
}

// Adds the frame actions the page binds, then three processes: PIDs 10, 20 and 30, with image
// paths only for the first two. It then builds the page and places it in the host.
class ProcessPageTest : public testing::Test {
 protected:
  // The actions are added before the page exists, so they are already there when the page binds to
  // them.
  ProcessPageTest() {
    // The frame's global actions the page binds or reads, as the main window declares them.
    ui::ActionList& actions = host.Actions();
    actions.Add(kTerminate1, L"Terminate1", L"终止进程", L"终止进程", ui::Shortcut{FCONTROL, 'T'});
    actions.Add(kRefresh1, L"Refresh1", L"刷新", L"刷新", ui::Shortcut{0, VK_F5});
    actions.Add(kFileProperties1, L"FileProperties1", L"文件属性", L"文件属性", ui::Shortcut{FALT, VK_RETURN});
    actions.Add(kChangePriority1, L"ChangePriority1", L"更改进程优先级", L"更改进程优先级",
                ui::Shortcut{FCONTROL, 'P'});
    actions.Add(kCopy1, L"Copy1", L"复制", L"复制到剪贴板", ui::Shortcut{FCONTROL, 'C'});
    actions.Add(kSaveToFile1, L"SaveToFile1", L"另存为", L"保存到文本文件", ui::Shortcut{FCONTROL, 'S'});
    actions.Add(kDumpHeap1, L"DumpHeap1", L"堆列表", L"堆列表", ui::Shortcut{FCONTROL, 'H'});
    actions.Add(kDumpMemory1, L"DumpMemory1", L"内存列表", L"虚拟内存列表", ui::Shortcut{FCONTROL, 'M'});
    actions.Add(kDumpModules1, L"DumpModules1", L"模块列表", L"列出所有映射模块", ui::Shortcut{FCONTROL, 'L'});
    actions.Add(kDumpPE1, L"DumpPE1", L"转储PE文件", L"转储PE文件", ui::Shortcut{FCONTROL, 'D'});
    actions.Add(kInfoTip1, L"InfoTip1", L"信息提示", L"列表查看信息提示");
    actions.Add(kHotTrack1, L"HotTrack1", L"热跟踪", L"列表查看热跟踪");
    actions.Add(kBeepOnChange1, L"BeepOnChange1", L"声音提示", L"声音提示（进程启动时声音提示）");

    auto& processes = host.fake.processes;
    processes.Add(10, L"alpha.exe").imagePath = L"C:\\apps\\alpha.exe";
    processes.Add(20, L"beta.exe").imagePath = L"C:\\apps\\beta.exe";
    processes.Add(30, L"gamma.exe");
    // The processes are added before the page is created because the page fills its list as it is
    // built. SheetHoldsTheFilledProcessList expects three rows without any refresh.
    page = std::make_unique<process::ProcessPage>(host.Context());
    host.Place(*page);
  }
  // The page is destroyed in the body, before the host member. Pumping afterwards handles messages
  // posted during teardown while the host's windows still exist.
  ~ProcessPageTest() override {
    page.reset();
    testing_support::PumpMessages();
  }

  HWND List() const { return page->ProcessListView(); }
  int Rows() const { return ListView_GetItemCount(List()); }
  ui::Action& Action(int id) { return *host.Actions().Find(id); }
  // Both focus and selection are set. Row actions follow the focused row only while the list
  // itself holds the keyboard focus, as the row action test checks.
  void FocusRow(int row) {
    ::SetFocus(List());
    ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }

  testing_support::PageHost host;
  std::unique_ptr<process::ProcessPage> page;
};

TEST_F(ProcessPageTest, SheetHoldsTheFilledProcessListAndShowsThePanel) {
  EXPECT_EQ(ui::ControlName(page->Sheet()), L"TabSheet1");
  EXPECT_EQ(ui::ControlName(List()), L"ProcessListView");
  EXPECT_EQ(::GetParent(List()), page->Sheet());
  EXPECT_EQ(::GetDlgCtrlID(List()), kProcessListViewId);
  EXPECT_EQ(page->DefaultFocus(), List());
  EXPECT_EQ(page->Panel(), ui::PanelMode::Shown);
  EXPECT_TRUE(::GetWindowLongPtrW(List(), GWL_STYLE) & LVS_SINGLESEL);

  // Filled once as it is built.
  ASSERT_EQ(Rows(), 3);
  EXPECT_EQ(ItemText(List(), 0, 0), L"alpha.exe");
  // Rows keep the order in which the processes were added, and column 3 shows the PID, so row 2
  // reads 30.
  EXPECT_EQ(ItemText(List(), 2, 3), L"30");
  EXPECT_EQ(Header_GetItemCount(ListView_GetHeader(List())), 12);

  // Showing the tab hides the panel's icon and empties its labels.
  host.Panel().SetLabel(1, L"stale");
  host.Panel().ShowImage1(true);
  page->Hide();
  page->Show();
  EXPECT_EQ(::GetWindowTextLengthW(host.Panel().Label(1)), 0);
  EXPECT_FALSE(::IsWindowVisible(host.Panel().Image1()));
}

TEST_F(ProcessPageTest, PopupMenuListsItsItemsInOrder) {
  // The shortcut after each tab matches the one the fixture gave the action of the same command.
  EXPECT_EQ(MenuTexts(page->ProcessPopup()),
            (std::vector<std::wstring>{L"结束进程\tCtrl+T", L"重启进程", L"暂停", L"删除", L"-", L"文件属性\tAlt+Enter",
                                       L"打开文件夹", L"-", L"上传到VirusTotal扫描病毒", L"查找文件", L"-", L"刷新\tF5",
                                       L"更改进程优先级\tCtrl+P", L"-", L"保存报告", L"复制\tCtrl+C"}));
}

TEST_F(ProcessPageTest, RowActionsFollowTheFocusedRowOfTheFocusedList) {
  const int rowActions[] = {kTerminate1, kChangePriority1, kDumpHeap1, kDumpMemory1};
  ::SetFocus(host.Frame());
  host.Actions().UpdateAll();
  for (int id : rowActions) EXPECT_FALSE(Action(id).Enabled()) << id;
  EXPECT_FALSE(Action(kFileProperties1).Enabled());
  EXPECT_EQ(page->FocusedList(), nullptr);

  FocusRow(1);
  host.Actions().UpdateAll();
  for (int id : rowActions) EXPECT_TRUE(Action(id).Enabled()) << id;
  EXPECT_TRUE(Action(kFileProperties1).Enabled());
  ASSERT_NE(page->FocusedList(), nullptr);
  EXPECT_EQ(page->FocusedList()->Name(), L"ProcessListView");
  EXPECT_EQ(page->FocusedList()->RowCount(), 3);

  // The module list of the bottom panel also allows the file's properties.
  ::SetFocus(host.Panel().ModulesListView());
  host.Actions().UpdateAll();
  EXPECT_TRUE(Action(kFileProperties1).Enabled());
  EXPECT_FALSE(Action(kTerminate1).Enabled());
}

TEST_F(ProcessPageTest, MemoryAndHeapCommandsOpenWindowsOnTheFocusedProcess) {
  FocusRow(1);
  const std::wstring name = ItemText(List(), 1, process::kProcessNameColumn);
  // Row order is not assumed. The PID is worked out from row 1's name using the fixture's mapping:
  // alpha 10, beta 20, gamma 30.
  const uint32_t pid = name == L"alpha.exe" ? 10 : name == L"beta.exe" ? 20 : 30;
  // One region gives the memory view something to list for that PID.
  host.fake.memory.spaces[pid].AddRegion(0x1000);
  ASSERT_TRUE(Action(kDumpMemory1).Execute());
  // The new window takes the focus, so the row commands wait for the list to have it again.
  EXPECT_FALSE(Action(kDumpHeap1).Execute());
  // Focusing the row again enables the row commands, so the heap list opens as the second window.
  FocusRow(1);
  ASSERT_TRUE(Action(kDumpHeap1).Execute());
  const auto& windows = page->ViewWindows()->Windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->Caption(), L"Virtual Memory list - " + name);
  EXPECT_EQ(windows[1]->Caption(), L"HeapList - " + name);
  EXPECT_EQ(host.fake.memory.openMemories, 1);  // the memory map holds the process open
  // The shared busy flag is back to false after both windows have opened.
  EXPECT_FALSE(host.Context().busy.busy);
}

TEST_F(ProcessPageTest, PopupItemsHandTheRowToTheShell) {
  FocusRow(1);
  // Row 1 is beta.exe here, so both property requests below must name its image path.
  host.Actions().UpdateAll();
  // Alt+Enter through the frame action, then the popup's own item.
  EXPECT_TRUE(Action(kFileProperties1).Execute());
  EXPECT_TRUE(page->OnCommand(kPropertyItemP));
  auto& shell = host.fake.shell;
  // The frame action and the popup item are each recorded in executeExs. The search item goes to
  // the plain executes list.
  ASSERT_EQ(shell.executeExs.size(), 2u);
  EXPECT_EQ(shell.executeExs[0].verb, L"properties");
  EXPECT_EQ(shell.executeExs[0].file, L"C:\\apps\\beta.exe");

  EXPECT_TRUE(page->OnCommand(kLookupFileInfo1));
  ASSERT_EQ(shell.executes.size(), 1u);
  EXPECT_NE(shell.executes[0].file.find(L"search?q=beta.exe"), std::wstring::npos) << shell.executes[0].file;

  // Without the focus on a list of the tab, properties are off.
  ::SetFocus(host.Frame());
  // The command still counts as handled, but no shell call is added.
  EXPECT_TRUE(page->OnCommand(kFilePropItem));
  EXPECT_EQ(shell.executeExs.size(), 2u);
  // Commands of other tabs are not the page's.
  EXPECT_FALSE(page->OnCommand(kTrayExit));
}

TEST_F(ProcessPageTest, RefreshActionAndTimersKeepTheListInStep) {
  host.fake.processes.Add(40, L"delta.exe");
  // Executing the refresh action reads the processes again at once, which picks up delta.exe.
  EXPECT_TRUE(Action(kRefresh1).Execute());
  EXPECT_EQ(Rows(), 4);

  // The 2-second tick waits while a modal dialog disables the main window.
  host.fake.processes.Add(60, L"zeta.exe");
  ::EnableWindow(host.Frame(), FALSE);
  // OnFrameTimer still returns true for the refresh timer when it skips the pass while the frame
  // is disabled.
  EXPECT_TRUE(page->OnFrameTimer(kRefreshTimer));
  EXPECT_EQ(Rows(), 4);
  ::EnableWindow(host.Frame(), TRUE);
  // The one-shot timer is switched off first, so finding it on afterwards proves the new row
  // turned it on.
  host.SetTimerEnabled(kTimer2, false);
  EXPECT_TRUE(page->OnFrameTimer(kRefreshTimer));
  ASSERT_EQ(Rows(), 5);
  EXPECT_EQ(ItemText(List(), 4, 0), L"zeta.exe");
  // FindProcessRow maps a PID to its current row, and gives -1 for a PID with no row, as below.
  EXPECT_EQ(page->FindProcessRow(60), 4);
  // The new row asked for the one-shot scroll, which switches itself off.
  EXPECT_TRUE(host.TimerEnabled(kTimer2));
  EXPECT_TRUE(page->OnFrameTimer(kTimer2));
  EXPECT_FALSE(host.TimerEnabled(kTimer2));
  // kTimer3 is not handled by the page, so OnFrameTimer reports false.
  EXPECT_FALSE(page->OnFrameTimer(kTimer3));

  host.fake.processes.Remove(20);
  page->RefreshTimerTick();
  EXPECT_EQ(Rows(), 4);
  EXPECT_EQ(page->FindProcessRow(20), -1);
}

TEST_F(ProcessPageTest, ColumnClickSortsAndTheRefreshStillFindsEveryRow) {
  // Builds an LVN_COLUMNCLICK on column 0 and sends it to the sheet, the list's parent, where the
  // page receives the list's notifications.
  auto clickName = [&] {
    NMLISTVIEW click{};
    click.hdr = NMHDR{List(), static_cast<UINT_PTR>(kProcessListViewId), static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iSubItem = 0;
    ::SendMessageW(page->Sheet(), WM_NOTIFY, kProcessListViewId, reinterpret_cast<LPARAM>(&click));
  };
  auto names = [&] {
    std::vector<std::wstring> out;
    for (int row = 0; row < Rows(); ++row) out.push_back(ItemText(List(), row, 0));
    return out;
  };
  clickName();
  const auto once = names();
  clickName();
  const auto twice = names();
  EXPECT_EQ(std::vector<std::wstring>(once.rbegin(), once.rend()), twice) << "a second click turns the order round";
  const std::vector<std::wstring> descending{L"gamma.exe", L"beta.exe", L"alpha.exe"};
  // The first click's direction is not assumed. A third click is made only when two clicks left
  // the order ascending.
  if (twice != descending) clickName();
  ASSERT_EQ(names(), descending);
  // The pass's row bookkeeping follows the new order.
  EXPECT_EQ(page->FindProcessRow(10), 2);
  EXPECT_EQ(page->FindProcessRow(30), 0);

  host.fake.processes.Remove(30);
  page->RefreshTimerTick();
  // After gamma.exe goes, the remaining rows keep the descending order instead of returning to
  // insertion order.
  EXPECT_EQ(names(), (std::vector<std::wstring>{L"beta.exe", L"alpha.exe"}));
}

TEST_F(ProcessPageTest, InfoTipsOnlyWhileTheOptionIsOn) {
  host.fake.processes.shell.AddProgram(L"C:\\apps\\alpha.exe",
                                       {{L"FileVersion", L"1.0"}, {L"FileDescription", L"Alpha"}});
  // The buffer is preset to "untouched", so an unchanged result means the page wrote no tip.
  auto tip = [&] {
    wchar_t text[128] = L"untouched";
    NMLVGETINFOTIPW info{};
    info.hdr = NMHDR{List(), static_cast<UINT_PTR>(kProcessListViewId), static_cast<UINT>(LVN_GETINFOTIPW)};
    info.pszText = text;
    info.cchTextMax = 128;
    info.iItem = 0;
    ::SendMessageW(page->Sheet(), WM_NOTIFY, kProcessListViewId, reinterpret_cast<LPARAM>(&info));
    return std::wstring(text);
  };
  EXPECT_EQ(tip(), L"untouched");
  Action(kInfoTip1).SetChecked(true);
  // The checked option takes effect through OnOptionsChanged, which sets LVS_EX_INFOTIP on the
  // list.
  page->OnOptionsChanged();
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(List()) & LVS_EX_INFOTIP);
  // The tip is the file version, CRLF, then the description of the alpha.exe program registered
  // above; row 0 is alpha.exe.
  EXPECT_EQ(tip(), L"1.0\r\nAlpha");

  Action(kHotTrack1).SetChecked(true);
  page->OnOptionsChanged();
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(List()) & LVS_EX_TRACKSELECT);
  // Hot tracking is applied to the panel's module list as well as to the process list.
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(host.Panel().ModulesListView()) & LVS_EX_TRACKSELECT);
}

// The host's action list outlives the page. Destroying the page must clear the handlers it bound,
// or a later update would call into a destroyed object.
TEST(ProcessPageLife, BoundActionsAreReleasedWithThePage) {
  testing_support::PageHost host;
  host.Actions().Add(kTerminate1, L"Terminate1", L"终止进程", L"终止进程");
  host.Actions().Add(kRefresh1, L"Refresh1", L"刷新", L"刷新");
  {
    process::ProcessPage page(host.Context());
    host.Place(page);
    EXPECT_TRUE(host.Actions().Find(kTerminate1)->onUpdate);
    EXPECT_TRUE(host.Actions().Find(kRefresh1)->onExecute);
  }
  EXPECT_FALSE(host.Actions().Find(kTerminate1)->onUpdate);
  EXPECT_FALSE(host.Actions().Find(kRefresh1)->onExecute);
  host.Actions().UpdateAll();  // nothing left that calls into the gone page
}

}  // namespace
