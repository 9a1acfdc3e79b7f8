// The census of module files against real processes: libraries of unique names loaded by
// several children, at their preferred base or moved, in the module list window and the DLL tab.
#include <windows.h>

#include "inspect/module_census_source.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "census_hosts.h"
#include "inspect/modules_dump_form.h"
#include "platform/process_api.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "report/list_sort.h"
#include "report/global_module.h"
#include "support/page_host.h"
#include "sysconfig/dlls_page.h"
#include "ui/list_view.h"

namespace {

struct Shown {
  std::wstring usage, relocated, path;
  int image = -1;
};

// The rows of a list whose caption ends in "vtcensus_*.dll", by caption.
std::map<std::wstring, Shown> CensusRows(HWND list) {
  std::map<std::wstring, Shown> rows;
  ui::ListViewAdapter adapter(list);
  for (int i = 0; i < adapter.RowCount(); ++i) {
    const std::wstring caption = adapter.Caption(i);
    if (caption.rfind(L"vtcensus_", 0) != 0) continue;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    ListView_GetItem(list, &item);
    rows[caption] = Shown{adapter.SubItem(i, 0), adapter.SubItem(i, 1), adapter.SubItem(i, 2), item.iImage};
  }
  return rows;
}

// Three children load vtcensus_collide.dll alone (at its base); two load vtcensus_atbase.dll
// first, which takes that base, so their vtcensus_collide.dll is moved. One more child names
// vtcensus_atbase.dll in capitals.
class ModuleCensusTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::wstring atBase = hosts.Folder() + L"vtcensus_atbase.dll";
    const std::wstring collide = hosts.Folder() + L"vtcensus_collide.dll";
    for (int i = 0; i < 3; ++i) ASSERT_NE(hosts.Start({collide}), 0u);
    for (int i = 0; i < 2; ++i) ASSERT_NE(hosts.Start({atBase, collide}), 0u);
    capitalsPid = hosts.Start({hosts.Folder() + L"VTCENSUS_ATBASE.DLL"});
    ASSERT_NE(capitalsPid, 0u);
  }
  uint32_t capitalsPid = 0;
  testing_support::CensusHosts hosts;
};

TEST_F(ModuleCensusTest, CountsUsesAndMovesOncePerFileWhateverTheCase) {
  int reads = 0;
  const auto census = inspect::TakeModuleCensus(platform::RealProcessApi(), [&](const std::wstring& path) {
    ++reads;
    return report::TGlobalModule::ReadImageBase(path);
  });
  ASSERT_TRUE(census.snapshotTaken);
  std::map<std::wstring, logic::ModuleFileRow> byName;
  size_t instances = 0;
  for (const auto& row : census.rows) {
    instances += row.usage;
    const std::wstring name = inspect::LowerText(row.path.substr(row.path.find_last_of(L'\\') + 1));
    EXPECT_EQ(byName.count(name) == 0 || name.rfind(L"vtcensus_", 0) != 0, true) << "one row per file: " << name;
    byName[name] = row;
  }
  ASSERT_TRUE(byName.count(L"vtcensus_collide.dll"));
  EXPECT_EQ(byName[L"vtcensus_collide.dll"].usage, 5);
  EXPECT_EQ(byName[L"vtcensus_collide.dll"].relocated, 2);
  ASSERT_TRUE(byName.count(L"vtcensus_atbase.dll"));
  EXPECT_EQ(byName[L"vtcensus_atbase.dll"].usage, 3);
  EXPECT_EQ(byName[L"vtcensus_atbase.dll"].relocated, 0);
  EXPECT_EQ(byName[L"census_host.exe"].usage, 6) << "programs are modules too";
  // The system reports the capitals as given, so the merge above really met two spellings.
  bool capitals = false;
  const auto modules = platform::RealProcessApi().SnapshotModules(capitalsPid);
  ASSERT_TRUE(modules);
  for (const auto& module : *modules)
    capitals = capitals || module.exePath.find(L"VTCENSUS_ATBASE.DLL") != std::wstring::npos;
  EXPECT_TRUE(capitals);
  // Every distinct file was read once, not once per process that loads it.
  EXPECT_EQ(reads, static_cast<int>(census.rows.size()));
  EXPECT_EQ(census.imageBaseReads, reads);
  EXPECT_GT(instances, census.rows.size());
}

TEST_F(ModuleCensusTest, ModuleListWindowShowsCountsDashAndIcons) {
  testing_support::PageHost host;  // the fake shell: the properties verb never reaches Wine
  inspect::TModulesDumpForm form(nullptr, platform::RealProcessApi(), host.fake.shell);
  ASSERT_TRUE(form.Create(L"模块列表"));
  form.Show();
  form.PostFill();
  testing_support::PumpMessages();
  auto rows = CensusRows(form.ModulesListView);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[L"vtcensus_collide.dll"].usage, L"5");
  EXPECT_EQ(rows[L"vtcensus_collide.dll"].relocated, L"2");
  EXPECT_EQ(rows[L"vtcensus_collide.dll"].image, report::images::kAllocation);
  EXPECT_EQ(rows[L"vtcensus_atbase.dll"].usage, L"3");
  EXPECT_EQ(rows[L"vtcensus_atbase.dll"].relocated, L"-");
  EXPECT_EQ(rows[L"vtcensus_atbase.dll"].image, report::images::kModuleAtBase);
  EXPECT_NE(rows[L"vtcensus_atbase.dll"].path.find(L"vtcensus_atbase.dll"), std::wstring::npos)
      << "the path first met keeps its letter case";
  const int count = ListView_GetItemCount(form.ModulesListView);
  EXPECT_EQ(form.Status().Text(0), L"Modules: " + std::to_wstring(count));
  EXPECT_EQ(form.LastImageBaseReads(), count);

  // Sorted by "模块" ascending at first; a click on "迁移" sorts numerically with "-" as 0.
  ui::ListViewAdapter list(form.ModulesListView);
  for (int i = 1; i < count; ++i) EXPECT_LE(report::CompareText(list.Caption(i - 1), list.Caption(i)), 0);
  NMLISTVIEW click{};
  click.hdr = {form.ModulesListView, 10, static_cast<UINT>(LVN_COLUMNCLICK)};
  click.iSubItem = 2;
  ::SendMessageW(form.hwnd(), WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(list.SubItem(0, 1), L"-");
  for (int i = 1; i < count; ++i)
    EXPECT_LE(report::ExtractInteger(list.SubItem(i - 1, 1)), report::ExtractInteger(list.SubItem(i, 1))) << i;

  // Properties go to the shell with their own record; Dump PE is off without the viewer.
  int collide = -1;
  for (int i = 0; i < count; ++i)
    if (list.Caption(i) == L"vtcensus_collide.dll") collide = i;
  ASSERT_GE(collide, 0);
  ListView_SetItemState(form.ModulesListView, collide, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  report::GlobalModule().ZoVarazaAvailable = false;
  form.UpdateActions();
  EXPECT_TRUE(form.Actions().Find(inspect::TModulesDumpForm::kFileProp1)->Enabled());
  EXPECT_FALSE(form.Actions().Find(inspect::TModulesDumpForm::kDumpPe1)->Enabled());
  form.Actions().Find(inspect::TModulesDumpForm::kFileProp1)->Execute();
  ASSERT_EQ(host.fake.shell.executeExs.size(), 1u);
  const auto& record = host.fake.shell.executeExs[0];
  EXPECT_EQ(record.size, 60u);
  EXPECT_EQ(record.mask, 0xCu);
  EXPECT_EQ(record.verb, L"properties");
  EXPECT_EQ(record.show, SW_SHOW);
  EXPECT_NE(record.file.find(L"vtcensus_collide.dll"), std::wstring::npos);

  report::GlobalModule().ZoVarazaAvailable = true;
  std::wstring handedOff;
  form.openInViewer = [&](const std::wstring& path) { handedOff = path; };
  form.UpdateActions();
  EXPECT_TRUE(form.Actions().Find(inspect::TModulesDumpForm::kDumpPe1)->Execute());
  EXPECT_EQ(handedOff, record.file);
  report::GlobalModule().ZoVarazaAvailable = false;
}

TEST_F(ModuleCensusTest, LoadedDllTabListsEachFileOnceWithItsIcon) {
  testing_support::PageHost host;
  platform::Services real{platform::RealProcessApi(), host.fake.processes.shell, host.fake.shell, host.fake.system,
                          host.fake.serviceControl,   host.fake.topWindows,      host.fake.load,  host.fake.files, host.fake.registry,
                          host.fake.folders,          host.fake.windows,         host.fake.memory};
  ui::BusyMark busy;
  ui::PageContext context{real, host.Panel(), host.Status(), host, busy, host.Actions(), host.Frame()};
  sysconfig::DllsPage page(context);
  host.Place(page);  // the tab's show handler builds the list
  auto rows = CensusRows(page.ListView2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[L"vtcensus_collide.dll"].usage, L"5");
  EXPECT_EQ(rows[L"vtcensus_collide.dll"].relocated, L"2");
  EXPECT_EQ(rows[L"vtcensus_atbase.dll"].usage, L"3");
  EXPECT_EQ(rows[L"vtcensus_atbase.dll"].relocated, L"-");
  for (const auto& [name, row] : rows) EXPECT_EQ(row.image, 3) << name;
  ui::ListViewAdapter list(page.ListView2);
  const int count = list.RowCount();
  for (int i = 1; i < count; ++i) {
    const std::string a = platform::ToAnsi(list.Caption(i - 1)), b = platform::ToAnsi(list.Caption(i));
    EXPECT_LE(::lstrcmpA(a.c_str(), b.c_str()), 0) << i;
  }
  EXPECT_EQ(page.LastImageBaseReads(), count);

  // "刷新" builds the same list again.
  page.Refresh2Click();
  EXPECT_EQ(CensusRows(page.ListView2).size(), 2u);
  EXPECT_EQ(list.RowCount(), count);
}

}  // namespace
