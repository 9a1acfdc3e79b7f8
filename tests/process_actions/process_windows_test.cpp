// The priority dialog, the bottom panel's process details, the module list and the properties
// window, built for real over the fake platform.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "fakes/fake_process_api.h"
#include "process/change_priority_dialog.h"
#include "process/module_list.h"
#include "process/process_details.h"
#include "process/properties_form.h"
#include "scripted_prompter.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace {

using actions_test::ScriptedPrompter;

std::wstring Text(HWND hwnd) { return ui::GetText(hwnd); }

// Each case sets the process's priority class and whether it can be opened, then builds a fresh
// dialog; four classes map to choices 0 to 3, two others start on choice 1.
TEST(ChangePriorityDlg, StartsOnTheProcessClassOrNormal) {
  fakes::FakeProcessApi api;
  ScriptedPrompter prompter;
  api.Add(10, L"a.exe");
  struct Case {
    uint32_t priorityClass;
    bool opens;
    int choice;
  };
  // The last case shows the fallback: a process that cannot be opened starts on choice 1 even with
  // a class that otherwise maps to 2.
  const Case cases[] = {{0x40, true, 0},   {0x20, true, 1},   {0x80, true, 2}, {0x100, true, 3},
                        {0x4000, true, 1}, {0x8000, true, 1}, {0x80, false, 1}};
  for (const Case& c : cases) {
    api.Find(10)->priorityClass = c.priorityClass;
    api.Find(10)->canOpen = c.opens;
    process::TChangePriorityDlg dialog(api, prompter, 10);
    ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
    EXPECT_EQ(dialog.SelectedChoice(), c.choice) << std::hex << c.priorityClass;
    EXPECT_EQ(Text(dialog.hwnd()), L"更改进程优先级");
  }
  // The dialog's most recent open request asks for this access mask.
  EXPECT_EQ(api.opens.back().value, 0x1F0FFFu);
}

// With priority changes refused, OK shows an error with flags 0x10 and leaves Result at 0, so the
// dialog stays up; once allowed, OK applies class 0x80 for choice 2 and Result becomes IDOK.
TEST(ChangePriorityDlg, OkSetsTheChosenClassOrSaysItCouldNotAndStaysOpen) {
  ui::SetApplicationTitle(L"Vantorel");
  fakes::FakeProcessApi api;
  ScriptedPrompter prompter;
  api.Add(10, L"a.exe").canSetPriority = false;
  process::TChangePriorityDlg dialog(api, prompter, 10);
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  dialog.SelectChoice(2);  // "高"
  ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDOK, 0);
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, L"Couldn't change process priority");
  EXPECT_EQ(prompter.asked[0].flags, 0x10u);
  EXPECT_EQ(dialog.Result(), 0);

  api.Find(10)->canSetPriority = true;
  ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dialog.Result(), IDOK);
  EXPECT_EQ(api.Find(10)->priorityClass, 0x80u);
}

// Hosts the bottom panel in a hidden popup; Visible reads the WS_VISIBLE style bit, because
// IsWindowVisible would be false for every child of a hidden parent.
class PanelTest : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 200, nullptr, nullptr, nullptr, nullptr);
    panel_.Create(parent_, 13);
  }
  void TearDown() override { ::DestroyWindow(parent_); }
  bool Visible(HWND h) const { return (::GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE) != 0; }

  HWND parent_ = nullptr;
  ui::BottomPanel panel_;
  fakes::FakeProcessApi api_;
};

TEST_F(PanelTest, ShowsTheRowAndTheFilesVersionStrings) {
  EXPECT_FALSE(panel_.LinkRowVisible());
  EXPECT_EQ(Text(panel_.Label10()), L"更安全");
  EXPECT_EQ(Text(panel_.SpeedButton(1)), L"更多信息");
  EXPECT_EQ(::GetDlgCtrlID(panel_.SpeedButton(3)), ui::BottomPanel::kSpeedButton3Id);
  // The path is read lower-cased, as the extraction rule gives it.
  api_.shell.AddProgram(L"c:\\app\\app.exe", {{L"CompanyName", L"公司"},
                                              {L"FileDescription", L"描述"},
                                              {L"FileVersion", L"1.2"},
                                              {L"LegalCopyRight", L"(c)"},
                                              {L"ProductName", L"产品"}});
  // Image1 is hidden first, so the check below shows that ShowProcessDetails makes it visible
  // again.
  panel_.ShowImage1(false);
  // Label 1 gets the image name, label 2 stays empty, label 4 the row's description, and labels 3
  // and 5 to 8 the file's CompanyName, FileDescription, FileVersion, LegalCopyRight and
  // ProductName.
  process::ShowProcessDetails(panel_, process::ProcessDetailsRow{L"App.exe", L"说明列", L"C:\\App\\App.exe"}, api_);
  EXPECT_TRUE(panel_.LinkRowVisible());
  EXPECT_TRUE(Visible(panel_.Image1()));
  EXPECT_TRUE(Visible(panel_.Image2()));
  // Index 0 is unused so that expected[i] lines up with Label(i).
  const wchar_t* expected[9] = {nullptr, L"App.exe", L"", L"公司", L"说明列", L"描述", L"1.2", L"(c)", L"产品"};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(Text(panel_.Label(i)), expected[i]) << "Label" << i;

  // No selected row: the panel keeps what it shows.
  process::ShowProcessDetails(panel_, std::nullopt, api_);
  EXPECT_EQ(Text(panel_.Label(3)), L"公司");
  // A row without a path: name and description, no version facts.
  process::ShowProcessDetails(panel_, process::ProcessDetailsRow{L"System", L"", L""}, api_);
  EXPECT_EQ(Text(panel_.Label(1)), L"System");
  // Label 3 is emptied rather than left at 公司, so a row without a path clears the earlier version
  // facts.
  EXPECT_EQ(Text(panel_.Label(3)), L"");
  // Showing the process tab empties the labels and hides Image1, the link row stays.
  panel_.ClearForProcessTab();
  EXPECT_FALSE(Visible(panel_.Image1()));
  EXPECT_TRUE(panel_.LinkRowVisible());
}

// The panel passes a link's STN_CLICKED on to its parent as WM_COMMAND with the link's control id;
// the parent's window procedure is replaced to record that id.
TEST_F(PanelTest, LinkClicksReachTheParentAsCommands) {
  // Static because Proc has no captures and cannot reach a local variable.
  static int lastCommand = 0;
  struct Sub {
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_COMMAND) lastCommand = LOWORD(w);
      return ::DefWindowProcW(h, m, w, l);
    }
  };
  ::SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Sub::Proc));
  HWND link = panel_.SpeedButton(2);
  ::SendMessageW(panel_.hwnd(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(link), STN_CLICKED),
                 reinterpret_cast<LPARAM>(link));
  EXPECT_EQ(lastCommand, ui::BottomPanel::kSpeedButton2Id);
}

// Builds a module entry whose handle equals its base address, with id 1 and usage counts 2 and 3,
// which the list shows in columns 1, 5 and 6.
platform::ModuleEntry Module(const wchar_t* name, uintptr_t base, uint32_t size, const wchar_t* path) {
  platform::ModuleEntry m;
  m.moduleId = 1;
  m.baseAddress = base;
  m.moduleHandle = base;
  m.baseSize = size;
  m.globalUsage = 2;
  m.processUsage = 3;
  m.moduleName = name;
  m.exePath = path;
  return m;
}

class ModuleListTest : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 900, 300, nullptr, nullptr, nullptr, nullptr);
    list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 900, 300, parent_, nullptr, nullptr,
                              nullptr);
    process::SetUpModuleListView(list_, process::kPropertiesModuleColumns);
  }
  void TearDown() override { ::DestroyWindow(parent_); }

  HWND parent_ = nullptr;
  HWND list_ = nullptr;
  fakes::FakeProcessApi api_;
};

// Rows follow snapshot order: name lower-cased, id, base and handle as eight hex digits, size with
// the locale separator. With the option on, column 2 shows [base] when the callback's image base
// equals the load address, else that base in hex, and the item data holds 0 or that base.
TEST_F(ModuleListTest, RowsInSnapshotOrderWithTheirFormatsTagAndIcon) {
  api_.modules[10] = {Module(L"SLEEPER.EXE", 0x400000, 4096, L"C:\\t\\sleeper.exe"),
                      Module(L"Fixture.DLL", 0x10000000, 123456, L"C:\\t\\fixture.dll")};
  // Icon index 7 for the DLL's path, expected back as the item's image.
  api_.shell.files[L"C:\\t\\fixture.dll"].iconIndex = 7;
  // The image-base option on: the exe lies at its base, the DLL was moved from 0x20000000.
  process::FillModuleList(list_, 10, api_, true, [](const std::wstring& path) -> uint32_t {
    return path.ends_with(L".exe") ? 0x400000 : 0x20000000;
  });
  ui::ListViewAdapter rows(list_);
  ASSERT_EQ(rows.RowCount(), 2);
  // The separator is read from the locale, so the expected size text holds under any regional
  // settings.
  const std::wstring sep = process::LocaleThousandsSeparator();
  EXPECT_EQ(rows.ItemText(0, 0), L"sleeper.exe");
  EXPECT_EQ(rows.ItemText(0, 1), L"00000001");
  EXPECT_EQ(rows.ItemText(0, 2), L"[base]");
  EXPECT_EQ(rows.ItemText(0, 3), L"00400000");
  EXPECT_EQ(rows.ItemText(0, 4), L"4" + sep + L"096");
  EXPECT_EQ(rows.ItemText(0, 5), L"2");
  EXPECT_EQ(rows.ItemText(0, 6), L"3");
  EXPECT_EQ(rows.ItemText(0, 7), L"00400000");
  EXPECT_EQ(rows.ItemText(0, 8), L"C:\\t\\sleeper.exe");
  EXPECT_EQ(rows.ItemText(1, 2), L"20000000");
  EXPECT_EQ(rows.Data(0), 0);
  EXPECT_EQ(rows.Data(1), 0x20000000);
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  ListView_GetItem(list_, &item);
  EXPECT_EQ(item.iImage, 7);
  // After a fill, row 0 is focused and selected.
  EXPECT_EQ(rows.FocusedRow(), 0);
  EXPECT_TRUE(rows.IsSelected(0));

  // Option off: column 3 empty on every row.
  process::FillModuleList(list_, 10, api_, false, nullptr);
  EXPECT_EQ(rows.ItemText(0, 2), L"");
  EXPECT_EQ(rows.ItemText(1, 2), L"");
}

// A failed snapshot for an unknown PID still clears what the earlier fill added and leaves no row
// focused.
TEST_F(ModuleListTest, ARefusedSnapshotLeavesTheListEmptyAndNothingFocused) {
  api_.modules[10] = {Module(L"a.exe", 0x400000, 1, L"C:\\a.exe")};
  process::FillModuleList(list_, 10, api_, false, nullptr);
  process::FillModuleList(list_, 99, api_, false, nullptr);
  EXPECT_EQ(ListView_GetItemCount(list_), 0);
  EXPECT_EQ(ListView_GetNextItem(list_, -1, LVNI_FOCUSED), -1);
}

// Fills every field the properties form shows, each with a distinct text, so a wrong edit shows
// up.
process::ProcessRecord Record(uint32_t pid, const wchar_t* name, const wchar_t* path) {
  process::ProcessRecord r;
  r.ImageName = name;
  r.CompanyName = L"公司";
  r.FileDescription = L"说明";
  r.ProcessId = pid;
  r.ProcessIdText = std::to_wstring(pid);
  r.ThreadCountText = L"3";
  r.MemoryText = L"2 mb";
  r.UserName = L"user";
  r.CreationText = L"2010-02-11: 09:05:03";
  r.DomainName = L"DOMAIN";
  r.ImagePath = path;
  return r;
}

// The form starts hidden with the title Form1 and a 508 by 479 client area; Open shows it topmost,
// titles it with name and PID, fills the edits and loads that PID's modules; a second Open keeps
// the tab and replaces the contents; buttons 2 and 3 call their callbacks, button 1 hides the
// form.
TEST(PropertiesForm, OpensFilledTopmostAndRefillsInPlace) {
  fakes::FakeProcessApi api;
  api.modules[10] = {Module(L"a.exe", 0x400000, 4096, L"C:\\dir\\a.exe")};
  api.modules[20] = {Module(L"b.exe", 0x400000, 4096, L"C:\\b.exe"), Module(L"x.dll", 0x7000000, 1, L"C:\\x.dll")};
  process::TForm1 form(api);
  form.Create(nullptr);
  EXPECT_EQ(Text(form.hwnd()), L"Form1");
  EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
  RECT client;
  ::GetClientRect(form.hwnd(), &client);
  EXPECT_EQ(client.right, 508);
  EXPECT_EQ(client.bottom, 479);

  form.Open(Record(10, L"a.exe", L"C:\\dir\\a.exe"));
  EXPECT_TRUE(::IsWindowVisible(form.hwnd()));
  EXPECT_TRUE(::GetWindowLongPtrW(form.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(Text(form.hwnd()), L"a.exe Pid:10 文件属性");
  // Edit 10 holds the directory of the image path, not the full path.
  const wchar_t* expected[10] = {L"a.exe",  L"公司",   L"说明", L"10", L"3", L"2 mb", L"user", L"2010-02-11: 09:05:03",
                                 L"DOMAIN", L"C:\\dir"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Text(form.Edit(i + 1)), expected[i]) << "Edit" << i + 1;
  EXPECT_EQ(ListView_GetItemCount(form.ModulesListView()), 1);

  // Hidden columns: widths 0; the path column holds 320.
  EXPECT_EQ(ListView_GetColumnWidth(form.ModulesListView(), 2), 0);
  EXPECT_EQ(ListView_GetColumnWidth(form.ModulesListView(), 8), 320);

  form.SelectTab(1);
  form.Open(Record(20, L"b.exe", L"C:\\b.exe"));
  EXPECT_EQ(TabCtrl_GetCurSel(form.PageControl()), 1);  // the active tab stays
  EXPECT_EQ(Text(form.hwnd()), L"b.exe Pid:20 文件属性");
  // For a file in the drive root, the directory keeps its trailing backslash.
  EXPECT_EQ(Text(form.Edit(10)), L"C:\\");
  EXPECT_EQ(ListView_GetItemCount(form.ModulesListView()), 2);

  int terminations = 0, scans = 0;
  form.onTerminate = [&] { ++terminations; };
  form.onScanFile = [&] { ++scans; };
  ::SendMessageW(form.hwnd(), WM_COMMAND, process::TForm1::kBitBtn2, 0);
  ::SendMessageW(form.hwnd(), WM_COMMAND, process::TForm1::kBitBtn3, 0);
  EXPECT_EQ(terminations, 1);
  EXPECT_EQ(scans, 1);
  EXPECT_TRUE(::IsWindowVisible(form.hwnd()));  // the window stays open
  ::SendMessageW(form.hwnd(), WM_COMMAND, process::TForm1::kBitBtn1, 0);
  EXPECT_FALSE(::IsWindowVisible(form.hwnd()));
}

}  // namespace
