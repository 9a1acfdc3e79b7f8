// The startup tab over the test prefix's real registry and startup folders, with a recording
// shell (no dialogs, no folder windows) and a scripted registry editor.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "platform/process_api.h"
#include "platform/shell_api.h"
#include "report/html_report.h"
#include "logic/report_list.h"
#include "real_page.h"
#include "startup_prefix.h"
#include "support/page_host.h"
#include "sysconfig/startup_page.h"
#include "ui/controls.h"

namespace {

using startup_test::RealPage;
using startup_test::StartupPrefix;
using sysconfig::StartupPage;

// Columns 3 and 4 have no caption and zero width and hold each row's display path and key path.
// Registry rows, which have a key path, get state image 4 and folder rows get 5. Before any
// selection the panel's image is hidden and all eight labels are empty.
TEST(StartupPage, ShowingTheTabListsEveryEntryWithColumnsStateImagesAndAnEmptyPanel) {
  StartupPrefix prefix;
  RealPage p;
  EXPECT_EQ(ui::ControlName(p.LV()), L"LV");
  EXPECT_EQ(ui::ControlName(p.page.Sheet()), L"TabSheet3");
  const wchar_t* captions[] = {L"名称", L"命令", L"位置", L"", L""};
  const int widths[] = {230, 440, 150, 0, 0};
  for (int c = 0; c < 5; ++c) {
    wchar_t text[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = text;
    column.cchTextMax = 64;
    ASSERT_TRUE(ListView_GetColumn(p.LV(), c, &column));
    EXPECT_STREQ(text, captions[c]);
    EXPECT_EQ(column.cx, widths[c]);
  }
  ASSERT_EQ(p.Rows(), static_cast<int>(prefix.expected.size()));
  for (int i = 0; i < p.Rows(); ++i) {
    const auto& want = prefix.expected[i];
    EXPECT_EQ(p.Cell(i, 0), want.name) << i;
    EXPECT_EQ(p.Cell(i, 2), want.location) << i;
    EXPECT_EQ(p.Cell(i, 3), want.displayPath) << i;
    EXPECT_EQ(p.Cell(i, 4), want.keyPath) << i;
    // The state image index sits in bits 12 and up of the item state.
    const UINT state = ListView_GetItemState(p.LV(), i, LVIS_STATEIMAGEMASK) >> 12;
    EXPECT_EQ(state, want.keyPath.empty() ? 5u : 4u) << i;  // images 4 and 3 of the state list
  }
  EXPECT_NE(ListView_GetImageList(p.LV(), LVSIL_STATE), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(ListView_GetImageList(p.LV(), LVSIL_STATE)), 5);
  EXPECT_FALSE(p.Image1Visible());
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(p.Label(n), L"") << n;
  EXPECT_EQ(p.page.Panel(), ui::PanelMode::Shown);
}

// The four menu entries form two pairs: with no selection or a registry row, entries 0 and 2 show,
// and with a folder row, entries 1 and 3. Label 4 shows the folder for a link and the full Run key
// for a registry value.
TEST(StartupPage, SelectingARowSwitchesTheMenuPairAndShowsTheTargetsDetails) {
  StartupPrefix prefix;
  RealPage p;
  EXPECT_EQ(p.DeleteAndJumpVisible(), (std::vector<bool>{true, false, true, false}));
  p.Select(p.Find(L"d.lnk"));
  EXPECT_EQ(p.DeleteAndJumpVisible(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(p.Label(1), L"d.lnk");
  EXPECT_EQ(p.Label(4), prefix.commonFolder);

  // Find returns the first row with the shared name; the machine's row follows it directly.
  const int machine = p.Find(L"E 同名") + 1;  // the machine's value of the shared name
  p.Select(machine);
  EXPECT_EQ(p.DeleteAndJumpVisible(), (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(p.Image1Visible());
  EXPECT_EQ(p.Label(1), L"E 同名");
  EXPECT_EQ(p.Label(4), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
  // For a command that names a program file, labels 3 and 5 to 8 show details read from that file.
  EXPECT_EQ(p.Label(2), L"\"" + prefix.versionedProgram + L"\" /x");
  EXPECT_EQ(p.Label(3), L"维托瑞尔软件公司");
  EXPECT_EQ(p.Label(5), L"进程查看测试程序");
  EXPECT_EQ(p.Label(6), L"1.2.3.4 测试版");
  EXPECT_EQ(p.Label(7), L"版权所有 (C) 2010");
  EXPECT_EQ(p.Label(8), L"维托瑞尔");

  // A command that names no file: generic details, empty version labels.
  p.Select(p.Find(L"C 二进制"));
  // A binary value shows its type in brackets in place of a command.
  EXPECT_EQ(p.Label(2), L"[REG_BINARY]");
  for (int n : {3, 5, 6, 7, 8}) EXPECT_EQ(p.Label(n), L"") << n;
}

// With no selection the delete shows one error message and removes nothing.
TEST(StartupPage, DeletingARegistryEntryRemovesTheValueAndReloads) {
  StartupPrefix prefix;
  RealPage p;
  const int before = p.Rows();
  p.Select(-1);
  p.page.Delete2Click();
  ASSERT_EQ(p.host.fake.shell.messages.size(), 1u);
  EXPECT_EQ(p.host.fake.shell.messages[0].text, L"没有选择要删除的项目！！！");
  EXPECT_EQ(p.host.fake.shell.messages[0].caption, L"Error");
  EXPECT_EQ(p.host.fake.shell.messages[0].flags, static_cast<unsigned>(MB_ICONERROR | MB_OK));
  EXPECT_EQ(p.Rows(), before);
  EXPECT_TRUE(startup_test::ValueExists(HKEY_CURRENT_USER, startup_test::kRun, L"A 中文启动"));

  // The machine's value of a name both Run keys hold: only that one goes.
  p.Select(p.Find(L"E 同名") + 1);
  // OnCommand returns true for a command id it handles. Only the machine's value goes; the current
  // user's value of the same name stays and is followed by the link row.
  ASSERT_TRUE(p.page.OnCommand(sysconfig::kDelete2));
  EXPECT_FALSE(startup_test::ValueExists(HKEY_LOCAL_MACHINE, startup_test::kRun, L"E 同名"));
  EXPECT_TRUE(startup_test::ValueExists(HKEY_CURRENT_USER, startup_test::kRun, L"E 同名"));
  EXPECT_EQ(p.Rows(), before - 1);
  EXPECT_EQ(p.Cell(p.Find(L"E 同名"), 2), L"HKEY_CURRENT_USER");
  EXPECT_EQ(p.Cell(p.Find(L"E 同名") + 1, 0), L"a 快捷方式.lnk");

  // A second delete raises no new message, so the count stays at one.
  p.Select(p.Find(L"机器一次"));
  p.page.Delete2Click();
  EXPECT_FALSE(startup_test::ValueExists(HKEY_LOCAL_MACHINE, startup_test::kRunOnce, L"机器一次"));
  EXPECT_EQ(p.Find(L"机器一次"), -1);
  EXPECT_EQ(p.host.fake.shell.messages.size(), 1u);
}

// Deleting a folder entry removes the file and its row without a message.
TEST(StartupPage, DeletingAFolderEntryRemovesTheFileOrKeepsTheRowAndSaysWhy) {
  StartupPrefix prefix;
  RealPage p;
  const int before = p.Rows();
  p.Select(p.Find(L"b 程序.exe"));
  ASSERT_TRUE(p.page.OnCommand(sysconfig::kDeleteItems2));
  EXPECT_FALSE(startup_test::FileExists(prefix.userFolder + L"b 程序.exe"));
  EXPECT_EQ(p.Rows(), before - 1);
  EXPECT_EQ(p.Find(L"b 程序.exe"), -1);
  EXPECT_TRUE(p.host.fake.shell.messages.empty());

  // Held open without sharing its deletion: the file stays, and so does its row.
  const std::wstring held = prefix.commonFolder + L"c.exe";
  // Share mode 0 keeps the file from being deleted while the handle is open.
  HANDLE file = ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  p.Select(p.Find(L"c.exe"));
  p.page.DeleteItems2Click();
  ::CloseHandle(file);
  EXPECT_TRUE(startup_test::FileExists(held));
  EXPECT_EQ(p.Rows(), before - 1);
  EXPECT_NE(p.Find(L"c.exe"), -1);
  ASSERT_EQ(p.host.fake.shell.messages.size(), 1u);
  // The message starts with the path and CR LF and goes on with a reason, as the size check shows.
  EXPECT_EQ(p.host.fake.shell.messages[0].text.rfind(held + L"\r\n", 0), 0u) << p.host.fake.shell.messages[0].text;
  EXPECT_GT(p.host.fake.shell.messages[0].text.size(), held.size() + 2);
  EXPECT_EQ(p.host.fake.shell.messages[0].flags & MB_ICONERROR, static_cast<unsigned>(MB_ICONERROR));
}

// A value written after the page loaded appears only after a refresh, with its command in column
// 1.
TEST(StartupPage, RefreshReadsChangesMadeOutside) {
  StartupPrefix prefix;
  RealPage p;
  startup_test::SetString(HKEY_CURRENT_USER, startup_test::kRunOnce, L"新加", L"c:\\new.exe");
  ASSERT_TRUE(p.page.OnCommand(sysconfig::kRefresh3));
  EXPECT_EQ(p.Rows(), static_cast<int>(prefix.expected.size()) + 1);
  EXPECT_EQ(p.Cell(p.Find(L"新加"), 1), L"c:\\new.exe");
}

// With no selection, opening the folder shows the same "nothing selected" message as delete, and
// none of the three makes a shell call. With a registry row, open goes to the command file's
// folder, scan runs an uploader with the file's path among its parameters, and properties uses the
// extended call.
TEST(StartupPage, HandOffsUseTheCommandPathOrTheFolder) {
  StartupPrefix prefix;
  RealPage p;
  auto& shell = p.host.fake.shell;
  p.Select(-1);
  p.page.OpenContain1Click();
  ASSERT_EQ(shell.messages.size(), 1u);
  EXPECT_EQ(shell.messages[0].text, L"没有选择要删除的项目！！！");
  p.page.ScanFile2Click();
  p.page.Properties1Click();
  EXPECT_TRUE(shell.executes.empty());
  EXPECT_TRUE(shell.executeExs.empty());

  p.Select(p.Find(L"A 中文启动"));
  p.page.OnCommand(sysconfig::kOpenContain1);
  p.page.OnCommand(sysconfig::kScanFile2);
  p.page.OnCommand(sysconfig::kProperties1);
  ASSERT_EQ(shell.executes.size(), 2u);
  EXPECT_EQ(shell.executes[0].verb, L"open");
  EXPECT_EQ(shell.executes[0].file, L"c:\\program files\\工具");
  // The last 20 characters are compared, which assumes a longer path.
  EXPECT_EQ(shell.executes[1].file.substr(shell.executes[1].file.size() - 20), L"VirusTotalUpload.exe");
  EXPECT_NE(shell.executes[1].parameters.find(L"c:\\program files\\工具\\启动.exe"), std::wstring::npos);
  ASSERT_EQ(shell.executeExs.size(), 1u);
  EXPECT_EQ(shell.executeExs[0].verb, L"properties");
  EXPECT_EQ(shell.executeExs[0].file, L"c:\\program files\\工具\\启动.exe");

  // For a folder entry the jump opens the startup folder itself, shown normally.
  p.Select(p.Find(L"d.lnk"));
  p.page.OnCommand(sysconfig::kJumpTo3);
  ASSERT_EQ(shell.executes.size(), 3u);
  EXPECT_EQ(shell.executes[2].verb, L"open");
  EXPECT_EQ(shell.executes[2].file, prefix.commonFolder);
  EXPECT_EQ(shell.executes[2].show, SW_SHOWNORMAL);
}

// The scripted editor is already running, so nothing is started. Typed characters are the hive
// name followed by each key name with no separators; the separators become key presses instead.
TEST(StartupPage, JumpTypesTheSelectedRowsKeyIntoTheEditorsTree) {
  StartupPrefix prefix;
  RealPage p;
  auto& windows = p.host.fake.windows;
  const HWND editor = reinterpret_cast<HWND>(0x100), tree = reinterpret_cast<HWND>(0x200);
  windows.topWindows[L"RegEdit_RegEdit"] = editor;
  windows.descendants[L"SysTreeView32"] = tree;
  p.Select(-1);
  p.page.JumpTo1Click();
  EXPECT_TRUE(windows.calls.empty());
  p.Select(p.Find(L"一次"));
  p.page.OnCommand(sysconfig::kJumpTo1);
  std::wstring typed;
  for (const auto& call : windows.calls)
    if (call.what == L"char") typed += static_cast<wchar_t>(call.value);
  EXPECT_EQ(typed, L"HKEY_CURRENT_USERSoftwareMicrosoftWindowsCurrentVersionRunOnce");
  EXPECT_TRUE(windows.started.empty());
}

// FocusedList is null while another window has the focus and becomes the list while the list has
// it; the HTML report's title carries the list's name.
TEST(StartupPage, CopyAndReportTakeTheListWhileItHasTheFocus) {
  StartupPrefix prefix;
  RealPage p;
  ::SetFocus(p.host.Frame());
  EXPECT_EQ(p.page.FocusedList(), nullptr);
  ::SetFocus(p.LV());
  report::ReportList* list = p.page.FocusedList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), L"LV");
  EXPECT_EQ(list->RowCount(), static_cast<int>(prefix.expected.size()));
  const std::string html = report::HtmlReportText(*list, true);
  EXPECT_NE(html.find("<title>Report Log Vantorel V1.0: LV</title>"), std::string::npos);
}

// What the test prefix cannot refuse: a key that will not open for writing, a value whose data
// cannot be read.
TEST(StartupPageFakes, RefusedKeyChangesNothingAndUnreadableValuesDoNotStopTheReload) {
  // The page runs over the host's fake registry here, so it can hold a key that refuses writes and
  // a value that cannot be read.
  testing_support::PageHost host;
  auto& registry = host.fake.registry;
  const std::wstring run = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
  registry.AddString(0x80000001, run, L"first", L"c:\\a.exe");
  platform::RegistryValue unreadable;
  unreadable.name = L"unreadable";
  // An unreadable value is still listed, with an empty command, and loading goes on to the next
  // key's value.
  unreadable.read = false;
  registry.keys[{0x80000001, run}].push_back(unreadable);
  registry.AddString(0x80000002, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", L"later", L"c:\\b.exe");
  // The key refuses to open for writing. The delete of "first" is still recorded, yet the key
  // keeps both values, the list keeps three rows and no message is shown.
  registry.refuseWrite.insert({0x80000001, run});
  StartupPage page(host.Context(), registry, host.fake.folders, host.fake.windows);
  host.Place(page);
  HWND lv = page.List();
  ASSERT_EQ(ListView_GetItemCount(lv), 3);
  wchar_t text[64] = {};
  ListView_GetItemText(lv, 1, 0, text, 64);
  EXPECT_STREQ(text, L"unreadable");
  ListView_GetItemText(lv, 1, 1, text, 64);
  EXPECT_STREQ(text, L"");
  ListView_GetItemText(lv, 2, 0, text, 64);
  EXPECT_STREQ(text, L"later");

  ListView_SetItemState(lv, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  page.Delete2Click();
  EXPECT_EQ(ListView_GetItemCount(lv), 3);
  EXPECT_EQ((registry.keys[{0x80000001, run}].size()), 2u);
  ASSERT_EQ(registry.deletes.size(), 1u);
  EXPECT_EQ(registry.deletes[0].second, L"first");
  EXPECT_TRUE(host.fake.shell.messages.empty());
}

}  // namespace
