// The DLL tab over scripted processes: the idle process and unlistable processes add nothing,
// the popup's items act on the selected or focused row, column clicks use the shared rule.
#include "sysconfig/dlls_page.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "report/list_sort.h"
#include "support/page_host.h"
#include "ui/list_view.h"

namespace {

platform::ModuleEntry Module(uint32_t pid, const std::wstring& path, uintptr_t base) {
  platform::ModuleEntry m;
  m.pid = pid;
  m.exePath = path;
  m.baseAddress = base;
  return m;
}

class DllsPageTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& p = host.fake.processes;
    p.Add(0, L"[System Process]");
    p.modules[0] = {Module(0, L"C:\\self\\own.dll", 0x1000)};  // our own modules again: skipped
    p.Add(8, L"gone.exe");                                     // no module snapshot
    for (uint32_t pid = 10; pid < 20; ++pid) {
      p.Add(pid, L"a.exe");
      p.modules[pid] = {Module(pid, L"C:\\lib\\ten.dll", 0x5000)};
    }
    for (uint32_t pid = 20; pid < 29; ++pid) {
      p.Add(pid, L"b.exe");
      p.modules[pid] = {Module(pid, L"C:\\lib\\Nine.dll", 0x6000)};
    }
    page.imageBaseReader = [](const std::wstring&) { return 0x5000u; };
    report::SharedSort() = report::SharedSortState{};
  }
  testing_support::PageHost host;
  sysconfig::DllsPage page{host.Context()};
};

TEST_F(DllsPageTest, ListsFilesOnceSkippingTheIdleProcess) {
  host.Place(page);
  ui::ListViewAdapter list(page.ListView2);
  ASSERT_EQ(list.RowCount(), 2);
  EXPECT_EQ(list.Caption(0), L"nine.dll");
  EXPECT_EQ(list.SubItem(0, 0), L"9");
  EXPECT_EQ(list.SubItem(0, 1), L"9");
  EXPECT_EQ(list.Caption(1), L"ten.dll");
  EXPECT_EQ(list.SubItem(1, 0), L"10");
  EXPECT_EQ(list.SubItem(1, 1), L"-");
  EXPECT_EQ(list.SubItem(1, 2), L"C:\\lib\\ten.dll");

  // The shared second rule: a first click on "使用" sorts descending as text ("9" after "10"
  // in ascending order), the next click on it ascending.
  page.ListView2ColumnClick(1);
  EXPECT_EQ(list.SubItem(0, 0), L"9");
  page.ListView2ColumnClick(1);
  EXPECT_EQ(list.SubItem(0, 0), L"10");
  EXPECT_EQ(report::SharedSort().LastSortColumn, 1);

  host.fake.processes.failSnapshots = true;
  page.Refresh2Click();
  EXPECT_EQ(list.RowCount(), 0) << "without a process snapshot the list stays empty";
}

TEST_F(DllsPageTest, PopupItemsActOnTheRowsPath) {
  host.Place(page);
  auto& shell = host.fake.shell;
  page.OnCommand(sysconfig::DllsPage::kProperties2);
  page.OnCommand(sysconfig::DllsPage::kUploadToVirusScanner1);
  EXPECT_TRUE(shell.executeExs.empty() && shell.executes.empty()) << "no row: nothing happens";

  ListView_SetItemState(page.ListView2, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  page.OnCommand(sysconfig::DllsPage::kProperties2);
  ASSERT_EQ(shell.executeExs.size(), 1u);
  EXPECT_EQ(shell.executeExs[0].file, L"C:\\lib\\ten.dll");
  page.OnCommand(sysconfig::DllsPage::kUploadToVirusScanner1);
  ASSERT_EQ(shell.executes.size(), 1u);
  EXPECT_NE(shell.executes[0].parameters.find(L"C:\\lib\\ten.dll"), std::wstring::npos);
}

}  // namespace
