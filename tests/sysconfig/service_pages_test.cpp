// The services and drivers tabs over a scripted manager: columns, rows, pictures, the details
// panel, the popup menus and what their commands do, and the column sort shared by both lists.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "report/list_sort.h"
#include "support/page_host.h"
#include "sysconfig/drivers_page.h"
#include "sysconfig/services_page.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace {

using testing_support::PageHost;

// Service states for the fake. The tests show 1 as Stopped, 2 as Start Pending and 4 as Running.
constexpr uint32_t kStopped = 1, kStartPending = 2, kRunning = 4;

// Text of one cell, read through the list-view adapter.
std::wstring Text(HWND list, int row, int column) { return ui::ListViewAdapter(list).ItemText(row, column); }

// Bits 12 and up of the item state hold the one-based state image index. Subtracting one gives -1
// for no picture, 0 for stopped and 1 for running, as the tests expect.
int StateImage(HWND list, int row) {
  return static_cast<int>((ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12)) - 1;
}

// Icon index of the row's main item.
int Icon(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  ListView_GetItem(list, &item);
  return item.iImage;
}

// Focuses and selects the row together, which is what the page commands and the bottom panel
// respond to.
void Focus(HWND list, int row) {
  ListView_SetItemState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

// Builds the column-click notification a list sends to its parent and delivers it to the page's
// sheet, as a user click would. iItem is -1 because a header click has no row.
void ClickColumn(ui::Page& page, HWND list, int column) {
  NMLISTVIEW click{};
  click.hdr = {list, 1, static_cast<UINT>(LVN_COLUMNCLICK)};
  click.iItem = -1;
  click.iSubItem = column;
  ::SendMessageW(page.Sheet(), WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&click));
}

// Texts of one column, from top to bottom.
std::vector<std::wstring> Column(HWND list, int column) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < ListView_GetItemCount(list); ++i) texts.push_back(Text(list, i, column));
  return texts;
}

// Three own-process services and three drivers of types 1, 2 and 8; the driver tab test shows one
// of each kind.
void AddServices(fakes::FakeServices& fake) {
  auto& api = fake.serviceControl;
  api.Add(L"Zeta", L"Zeta 服务", 0x10, kRunning, L"\"C:\\Program Files\\Zeta\\Zeta.exe\" -k");
  api.Add(L"Alpha", L"Alpha", 0x110, kStartPending, L"C:\\alpha.exe");
  // Locked denies every right, so its path reads "-".
  api.Add(L"Locked", L"Locked", 0x10, kStopped, L"C:\\locked.exe").deniedAccess = 0xFFFFFFFF;
  api.Add(L"Disk", L"Disk driver", 1, kRunning, L"\\SystemRoot\\System32\\drivers\\disk.sys");
  api.Add(L"Fs", L"File system", 2, kStopped, L"System32\\DRIVERS\\Fs.SYS");
  api.Add(L"Rec", L"Recognizer", 8, kStopped, L"C:\\windows\\system32\\drivers\\rec.sys");
  // The version strings and icon index 7 are keyed by Zeta's command path, lowercased and without
  // its quotes or argument. The panel and the row icon are expected to come from this entry.
  fake.processes.shell
      .AddProgram(L"c:\\program files\\zeta\\zeta.exe", {{L"CompanyName", L"Zeta 公司"},
                                                         {L"FileDescription", L"Zeta 主程序"},
                                                         {L"FileVersion", L"1.2.3"},
                                                         {L"LegalCopyRight", L"(C) Zeta"},
                                                         {L"ProductName", L"Zeta"}})
      .iconIndex = 7;
  // The driver files expected later begin with this folder: \SystemRoot and the relative System32
  // path both resolve under it.
  fake.processes.shell.folders[0x24] = L"C:\\WINDOWS";
}

TEST(ServicesPageTest, ShowingTheTabListsOwnProcessServicesWithIconsAndStatePictures) {
  PageHost host;
  AddServices(host.fake);
  sysconfig::ServicesPage page(host.Context());
  host.Place(page);
  const HWND list = page.List();
  EXPECT_EQ(ui::ControlName(list), L"lsmain");
  EXPECT_EQ(ui::ControlName(page.Sheet()), L"TabSheet4");
  EXPECT_EQ(page.Panel(), ui::PanelMode::Shown);

  const ui::ListViewAdapter adapter(list);
  ASSERT_EQ(adapter.ColumnCount(), 5);
  const wchar_t* captions[] = {L"服务名称", L"说明", L"服务类型", L"状态", L"路径"};
  const int widths[] = {200, 280, 90, 70, 330};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(adapter.GetColumn(c).caption, captions[c]);
    EXPECT_EQ(adapter.GetColumn(c).width, widths[c]);
  }
  // Only the three own-process services; the drivers appear on the other tab.
  ASSERT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"Zeta", L"Alpha", L"Locked"}));
  EXPECT_EQ(Text(list, 0, 1), L"Zeta 服务");
  EXPECT_EQ(Text(list, 1, 2), L"Own Process, Interactive");
  EXPECT_EQ(Column(list, 3), (std::vector<std::wstring>{L"Running", L"Start Pending", L"Stopped"}));
  EXPECT_EQ(Text(list, 0, 4), L"\"C:\\Program Files\\Zeta\\Zeta.exe\" -k");
  EXPECT_EQ(Text(list, 2, 4), L"-");
  EXPECT_EQ(StateImage(list, 0), 1);
  EXPECT_EQ(StateImage(list, 1), -1) << "a pending row has no state picture";
  EXPECT_EQ(StateImage(list, 2), 0);
  EXPECT_EQ(Icon(list, 0), 7) << "the icon of the command path's file type";

  // Showing the tab again reads the manager again.
  host.fake.serviceControl.Find(L"Alpha")->status.currentState = kRunning;
  // Hide followed by Show is what makes the page read the manager again.
  page.Hide();
  page.Show();
  EXPECT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(Text(list, 1, 3), L"Running");
  EXPECT_EQ(StateImage(list, 1), 1);
}

TEST(ServicesPageTest, SelectingARowShowsItsProgramInTheBottomPanel) {
  PageHost host;
  AddServices(host.fake);
  sysconfig::ServicesPage page(host.Context());
  host.Place(page);
  // The panel icon stays hidden until a row is selected.
  EXPECT_FALSE(::IsWindowVisible(host.Panel().Image1()));
  Focus(page.List(), 0);
  auto label = [&](int n) { return ui::GetText(host.Panel().Label(n)); };
  EXPECT_EQ(label(1), L"Zeta");
  EXPECT_EQ(label(2), L"Zeta 服务");
  EXPECT_EQ(label(3), L"Zeta 公司");
  EXPECT_EQ(label(4), L"Running");
  EXPECT_EQ(label(5), L"Zeta 主程序");
  EXPECT_EQ(label(6), L"1.2.3");
  EXPECT_EQ(label(7), L"(C) Zeta");
  EXPECT_EQ(label(8), L"Zeta");
  EXPECT_TRUE(::GetWindowLongPtrW(host.Panel().Image1(), GWL_STYLE) & WS_VISIBLE);

  // Showing the tab again empties the labels and hides the icon.
  page.Hide();
  page.Show();
  EXPECT_EQ(label(1), L"");
  EXPECT_FALSE(::GetWindowLongPtrW(host.Panel().Image1(), GWL_STYLE) & WS_VISIBLE);
}

// Both menus have the same captions and separators; only the handler names differ, each page using
// its own numbering.
TEST(ServicesPageTest, PopupMenusHaveEveryItemInOrder) {
  PageHost host;
  sysconfig::ServicesPage services(host.Context());
  sysconfig::DriversPage drivers(host.Context());
  auto describe = [](const std::vector<ui::MenuItem>& items) {
    std::vector<std::wstring> out;
    for (const auto& m : items) out.push_back(m.separator ? L"-" : m.caption + L"/" + m.name);
    return out;
  };
  EXPECT_EQ(
      describe(services.PopupMenuItems()),
      (std::vector<std::wstring>{L"停止服务/StopService1", L"启动服务/StartService1", L"-", L"删除/Delete3",
                                 L"禁用/Disable1", L"-", L"打开文件夹/ContainingFolder1", L"文件属性/FileProperties2",
                                 L"上传到VirusTotal扫描病毒/ScanFile3", L"-", L"保存报告/HtmlReport3"}));
  EXPECT_EQ(
      describe(drivers.PopupMenuItems()),
      (std::vector<std::wstring>{L"停止服务/StopService2", L"启动服务/StartService2", L"-", L"删除/Delete4",
                                 L"禁用/Disable2", L"-", L"打开文件夹/ContainingFolder2", L"文件属性/FileProperties3",
                                 L"上传到VirusTotal扫描病毒/ScanFile4", L"-", L"保存报告/HtmlReport4"}));
}

// Every command that acts opens the manager, so the count of opens shows which commands ran.
TEST(ServicesPageTest, StartAndStopReloadTheListDeleteAndDisableDoNot) {
  PageHost host;
  AddServices(host.fake);
  auto& api = host.fake.serviceControl;
  sysconfig::ServicesPage page(host.Context());
  host.Place(page);
  const HWND list = page.List();

  // Without a focused row the commands do nothing.
  page.StartService1Click();
  page.Delete3Click();
  // So far only the listing has opened the manager.
  EXPECT_EQ(api.managerAccesses.size(), 1u) << "only the listing opened the manager";

  Focus(list, 2);  // Locked: its start is refused, yet the list is read again
  page.StartService1Click();
  EXPECT_EQ(Text(list, 2, 3), L"Stopped");
  EXPECT_EQ(api.managerAccesses.size(), 3u) << "start, then the reload";
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), -1) << "the reload drops the focus";
  // Lifting the denial lets the next start succeed.
  api.Find(L"Locked")->deniedAccess = 0;
  Focus(list, 2);
  page.StartService1Click();
  EXPECT_EQ(Text(list, 2, 3), L"Running") << "reloaded after the start";
  EXPECT_EQ(StateImage(list, 2), 1);
  Focus(list, 2);
  // Dispatching the stop command id has the same effect as StopService1Click.
  page.OnCommand(sysconfig::kStopServiceCommand);
  EXPECT_EQ(Text(list, 2, 3), L"Stopped");

  Focus(list, 2);
  // Disable does not reload, so the focus stays on row 2 and Delete3Click still acts on Locked.
  page.Disable1Click();
  EXPECT_EQ(api.Find(L"Locked")->config.startType, platform::kServiceDisabled);
  page.Delete3Click();
  EXPECT_EQ(api.Find(L"Locked"), nullptr);
  EXPECT_EQ(ListView_GetItemCount(list), 3) << "the row stays until the next reload";
  page.Hide();
  page.Show();
  // After the reload, the deleted Locked is gone.
  EXPECT_EQ(ListView_GetItemCount(list), 2);
}

TEST(ServicesPageTest, FileCommandsHandTheCommandPathOrTheDriverFileToTheShell) {
  PageHost host;
  AddServices(host.fake);
  auto& shell = host.fake.shell;
  sysconfig::ServicesPage services(host.Context());
  host.Place(services);
  Focus(services.List(), 0);
  // ContainingFolder1 opens the folder of the command path, FileProperties2 hands the file to the
  // Ex call, and ScanFile3 passes the quoted file as parameters to a second plain execute.
  services.ContainingFolder1Click();
  services.FileProperties2Click();
  services.ScanFile3Click();
  ASSERT_EQ(shell.executes.size(), 2u);
  // The command path is lowercased and stripped of quotes and argument before its folder is taken.
  EXPECT_EQ(shell.executes[0].file, L"c:\\program files\\zeta");
  EXPECT_EQ(shell.executes[0].owner, services.List());
  ASSERT_EQ(shell.executeExs.size(), 1u);
  EXPECT_EQ(shell.executeExs[0].file, L"c:\\program files\\zeta\\zeta.exe");
  EXPECT_EQ(shell.executes[1].parameters, L"\"c:\\program files\\zeta\\zeta.exe\"");

  sysconfig::DriversPage drivers(host.Context());
  host.Place(drivers);
  // The drivers tab has no bottom panel.
  EXPECT_EQ(drivers.Panel(), ui::PanelMode::Hidden);
  const HWND list = drivers.List();
  EXPECT_EQ(ui::ControlName(list), L"drives");
  EXPECT_EQ(Column(list, 0), (std::vector<std::wstring>{L"Disk", L"Fs", L"Rec"}));
  EXPECT_EQ(Column(list, 2), (std::vector<std::wstring>{L"Kernel Driver", L"System Driver", L"Recognizer Driver"}));
  // Every driver row uses icon 2 rather than an icon looked up for its file.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Icon(list, row), 2);
  EXPECT_EQ(ui::ListViewAdapter(list).GetColumn(0).width, 150);
  EXPECT_EQ(ui::ListViewAdapter(list).GetColumn(1).width, 250);

  shell.executeExs.clear();
  // Expected resolutions: \SystemRoot becomes the folder set in AddServices with the rest
  // lowercased; the relative System32 path is placed under that folder; the full path is only
  // lowercased.
  const wchar_t* files[] = {L"C:\\WINDOWS\\system32\\drivers\\disk.sys", L"C:\\WINDOWS\\system32\\drivers\\fs.sys",
                            L"c:\\windows\\system32\\drivers\\rec.sys"};
  for (int row = 0; row < 3; ++row) {
    Focus(list, row);
    drivers.FileProperties3Click();
    EXPECT_EQ(shell.executeExs.back().file, files[row]);
  }
}

// SharedSort is global state that both pages use, so it is reset before and after the test.
TEST(ServicesPageTest, ColumnSortStateIsSharedBetweenServicesAndDrivers) {
  report::SharedSort() = {};
  PageHost host;
  AddServices(host.fake);
  sysconfig::ServicesPage services(host.Context());
  sysconfig::DriversPage drivers(host.Context());
  host.Place(services);
  host.Place(drivers);

  // A first click on the type column sorts descending.
  ClickColumn(services, services.List(), 2);
  EXPECT_EQ(Column(services.List(), 2),
            (std::vector<std::wstring>{L"Own Process, Interactive", L"Own Process", L"Own Process"}));
  // The same column of the other list reverses: ascending.
  ClickColumn(drivers, drivers.List(), 2);
  EXPECT_EQ(Column(drivers.List(), 2),
            (std::vector<std::wstring>{L"Kernel Driver", L"Recognizer Driver", L"System Driver"}));
  // Another column keeps the direction.
  ClickColumn(drivers, drivers.List(), 0);
  EXPECT_EQ(Column(drivers.List(), 0), (std::vector<std::wstring>{L"Disk", L"Fs", L"Rec"}));
  // A second click on the same column flips the direction.
  ClickColumn(drivers, drivers.List(), 0);
  EXPECT_EQ(Column(drivers.List(), 0), (std::vector<std::wstring>{L"Rec", L"Fs", L"Disk"}));
  // Reset so that later tests start with no sort.
  report::SharedSort() = {};
}

// FocusedList is null unless the list itself holds keyboard focus. While it does, it reports the
// list's row count and control name.
TEST(ServicesPageTest, FocusedListOnlyWhileTheListHasTheFocus) {
  PageHost host;
  AddServices(host.fake);
  sysconfig::ServicesPage page(host.Context());
  host.Place(page);
  ::SetFocus(host.Frame());
  EXPECT_EQ(page.FocusedList(), nullptr);
  ::SetFocus(page.List());
  ASSERT_NE(page.FocusedList(), nullptr);
  EXPECT_EQ(page.FocusedList()->RowCount(), 3);
  EXPECT_EQ(page.FocusedList()->Name(), L"lsmain");
}

}  // namespace
