// The service operations and the two tabs against the Wine prefix's own service control
// manager, with services the tests install and remove again.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "logic/sysconfig_service_paths.h"
#include "platform/service_api.h"
#include "platform/text_codec.h"
#include "support/page_host.h"
#include "sysconfig/drivers_page.h"
#include "sysconfig/service_control.h"
#include "sysconfig/services_page.h"
#include "sysconfig/test_services.h"
#include "ui/list_view.h"

namespace {

using sysconfig::ServiceListKind;
using sysconfig::ServiceRow;
using testing_support::TestServices;

// Linear search by service name. The pointer points into rows and is null when the name is absent.
const ServiceRow* FindRow(const std::vector<ServiceRow>& rows, const std::wstring& name) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const ServiceRow& r) { return r.name == name; });
  return it == rows.end() ? nullptr : &*it;
}

// Index of the first list-view row whose caption equals name, or -1 when no row matches.
int FindListRow(HWND list, const std::wstring& name) {
  const ui::ListViewAdapter adapter(list);
  for (int i = 0; i < adapter.RowCount(); ++i)
    if (adapter.Caption(i) == name) return i;
  return -1;
}

class RealServiceManagerTest : public ::testing::Test {
 protected:
  // Runs once before the suite and deletes test-prefixed services a previous run left behind, so
  // Create does not meet an existing name.
  static void SetUpTestSuite() { TestServices::RemoveLeftovers(); }
  // Every test works on the prefix's real manager through platform::RealServiceApi.
  platform::ServiceApi& api = platform::RealServiceApi();
};

// Five services of different types are installed. The installed object stops and deletes them when
// the test ends, whether it passes or fails.
TEST_F(RealServiceManagerTest, ListsServicesAndDriversWithTypeStateAndPath) {
  TestServices installed;
  const std::wstring program = TestServices::ServiceProgram(L"VantorelTestRun");
  // The display name holds non-ASCII characters, to check that they come back intact through the
  // wide-character read.
  ASSERT_TRUE(installed.Create(L"VantorelTestRun", L"Vantorel 测试服务", SERVICE_WIN32_OWN_PROCESS, program));
  ASSERT_TRUE(installed.Create(L"VantorelTestDesk", L"Vantorel desktop",
                               SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS,
                               L"\"C:\\Program Files\\Vantorel Idle\\Idle.exe\" -x"));
  ASSERT_TRUE(installed.Create(L"VantorelTestShared", L"Vantorel shared", SERVICE_WIN32_SHARE_PROCESS,
                               L"C:\\windows\\system32\\svchost.exe -k vantorel"));
  ASSERT_TRUE(installed.Create(L"VantorelTestDrv", L"Vantorel driver", SERVICE_KERNEL_DRIVER,
                               L"\\SystemRoot\\System32\\drivers\\vantoreltest.sys"));
  ASSERT_TRUE(installed.Create(L"VantorelTestFsd", L"Vantorel file system", SERVICE_FILE_SYSTEM_DRIVER,
                               L"System32\\DRIVERS\\VantorelFs.SYS"));

  const auto services = sysconfig::ReadServiceRows(api, ServiceListKind::Services);
  const ServiceRow* run = FindRow(services, L"VantorelTestRun");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->displayName, L"Vantorel 测试服务");
  EXPECT_EQ(run->typeName, L"Own Process");
  EXPECT_EQ(run->stateName, L"Stopped");
  // The path comes back exactly as it was stored, quotes included.
  EXPECT_EQ(run->imagePath, program);
  const ServiceRow* desk = FindRow(services, L"VantorelTestDesk");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->typeName, L"Own Process, Interactive");
  // ServiceCommandPath drops the quotes and the argument and lowercases the rest.
  EXPECT_EQ(sysconfig::ServiceCommandPath(desk->imagePath, platform::SystemEncoding()),
            L"c:\\program files\\vantorel idle\\idle.exe");
  // The share-process service and the kernel driver are both left out of the services list.
  EXPECT_EQ(FindRow(services, L"VantorelTestShared"), nullptr) << "only own-process services";
  EXPECT_EQ(FindRow(services, L"VantorelTestDrv"), nullptr);

  // The drivers list holds both kernel and file-system drivers, the latter named "System Driver",
  // and leaves out own-process services.
  const auto drivers = sysconfig::ReadServiceRows(api, ServiceListKind::Drivers);
  const ServiceRow* drv = FindRow(drivers, L"VantorelTestDrv");
  const ServiceRow* fsd = FindRow(drivers, L"VantorelTestFsd");
  ASSERT_NE(drv, nullptr);
  ASSERT_NE(fsd, nullptr);
  EXPECT_EQ(drv->typeName, L"Kernel Driver");
  EXPECT_EQ(drv->stateName, L"Stopped");
  EXPECT_EQ(drv->imagePath, L"\\SystemRoot\\System32\\drivers\\vantoreltest.sys");
  EXPECT_EQ(fsd->typeName, L"System Driver");
  EXPECT_EQ(FindRow(drivers, L"VantorelTestRun"), nullptr);
}

// Each change is checked directly against the manager through TestServices, and where shown also
// through ReadServiceRows.
TEST_F(RealServiceManagerTest, StartStopDisableAndDeleteAreReadBack) {
  TestServices installed;
  ASSERT_TRUE(installed.Create(L"VantorelTestLife", L"Vantorel life", SERVICE_WIN32_OWN_PROCESS,
                               TestServices::ServiceProgram(L"VantorelTestLife")));
  // This program is given a start delay of 700, so its start stays pending for a while, as timed
  // below.
  ASSERT_TRUE(installed.Create(L"VantorelTestSlow", L"Vantorel slow", SERVICE_WIN32_OWN_PROCESS,
                               TestServices::ServiceProgram(L"VantorelTestSlow --start-delay 700")));

  EXPECT_TRUE(sysconfig::StartServiceAndWait(api, L"VantorelTestLife"));
  EXPECT_EQ(installed.State(L"VantorelTestLife"), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(FindRow(sysconfig::ReadServiceRows(api, ServiceListKind::Services), L"VantorelTestLife")->stateName,
            L"Running");
  // Starting a service that is already running is reported as a failure.
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"VantorelTestLife")) << "already running";
  EXPECT_TRUE(sysconfig::StopServiceAndWait(api, L"VantorelTestLife"));
  EXPECT_EQ(installed.State(L"VantorelTestLife"), static_cast<DWORD>(SERVICE_STOPPED));

  // A start that stays pending for a while is followed through its check points.
  const DWORD before = ::GetTickCount();
  EXPECT_TRUE(sysconfig::StartServiceAndWait(api, L"VantorelTestSlow"));
  // At least 600 ms must pass, which shows the call followed the pending phase instead of
  // returning at the first status.
  EXPECT_GE(::GetTickCount() - before, 600u);
  EXPECT_EQ(installed.State(L"VantorelTestSlow"), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(sysconfig::StopServiceAndWait(api, L"VantorelTestSlow"));

  // TestServices::Create installs every service as demand-start, so this is the value before
  // Disable.
  EXPECT_EQ(installed.StartType(L"VantorelTestLife"), static_cast<DWORD>(SERVICE_DEMAND_START));
  sysconfig::DisableServiceByName(api, L"VantorelTestLife");
  EXPECT_EQ(installed.StartType(L"VantorelTestLife"), static_cast<DWORD>(SERVICE_DISABLED));
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"VantorelTestLife")) << "a disabled service does not start";

  EXPECT_TRUE(sysconfig::DeleteServiceByName(api, L"VantorelTestLife"));
  EXPECT_FALSE(installed.Exists(L"VantorelTestLife"));
  EXPECT_EQ(FindRow(sysconfig::ReadServiceRows(api, ServiceListKind::Services), L"VantorelTestLife"), nullptr);
  // A second delete finds no service and fails.
  EXPECT_FALSE(sysconfig::DeleteServiceByName(api, L"VantorelTestLife"));
}

TEST_F(RealServiceManagerTest, EntriesBeyondOneEnumerationBufferAreAllListed) {
  TestServices installed;
  // Each entry takes its record and both names: with long display names 100 entries need far
  // more than the 36000 bytes one enumeration call is given.
  const std::wstring longText(200, L'x');
  // Each entry costs its fixed record plus both names with terminators. For entry 0 the name has
  // 19 characters and the display name 216, so (20 + 217) × 2 = 474 bytes plus the record; 100
  // such entries exceed 47000 bytes.
  size_t bytes = 0;
  std::vector<std::wstring> names;
  for (int i = 0; i < 100; ++i) {
    wchar_t name[40];
    std::swprintf(name, std::size(name), L"VantorelTestMany%03d", i);
    const std::wstring display = L"Vantorel many " + std::to_wstring(i) + L" " + longText;
    ASSERT_TRUE(installed.Create(name, display, SERVICE_WIN32_OWN_PROCESS, L"C:\\many.exe")) << i;
    names.push_back(name);
    bytes += sizeof(ENUM_SERVICE_STATUSW) + (wcslen(name) + 1 + display.size() + 1) * sizeof(wchar_t);
  }
  // Guards the premise: without more than 36000 bytes the test would not exercise a listing that
  // spans several enumeration calls.
  ASSERT_GT(bytes, 36000u);

  const auto rows = sysconfig::ReadServiceRows(api, ServiceListKind::Services);
  for (const std::wstring& name : names)
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const ServiceRow& r) { return r.name == name; }), 1) << name;
  // The last entry still gets its path, so the configuration reads go on after a long enumeration.
  EXPECT_EQ(FindRow(rows, L"VantorelTestMany099")->imagePath, L"C:\\many.exe");
}

// ServicesPage is given the real api here, so its commands act on the prefix's manager.
TEST_F(RealServiceManagerTest, TabsStartAndStopTheirServiceAndShowTheNewState) {
  TestServices installed;
  ASSERT_TRUE(installed.Create(L"VantorelTestTab", L"Vantorel tab", SERVICE_WIN32_OWN_PROCESS,
                               TestServices::ServiceProgram(L"VantorelTestTab")));
  ASSERT_TRUE(installed.Create(L"VantorelTestTabDrv", L"Vantorel tab driver", SERVICE_KERNEL_DRIVER,
                               L"\\SystemRoot\\System32\\drivers\\vantoreltab.sys"));
  testing_support::PageHost host;
  sysconfig::ServicesPage services(host.Context(), api);
  host.Place(services);
  const HWND list = services.List();
  int row = FindListRow(list, L"VantorelTestTab");
  ASSERT_GE(row, 0);
  const ui::ListViewAdapter adapter(list);
  // Column 3 holds the state.
  EXPECT_EQ(adapter.ItemText(row, 3), L"Stopped");
  ListView_SetItemState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  services.StartService1Click();
  // The row is looked up again because the start reloads the list.
  row = FindListRow(list, L"VantorelTestTab");
  EXPECT_EQ(adapter.ItemText(row, 3), L"Running");
  // The state image index sits in bits 12 and up of the item state. A raw 2 marks a running
  // service; the pages test reads the same picture as 1 after subtracting one.
  EXPECT_EQ(static_cast<int>(ListView_GetItemState(list, row, LVIS_STATEIMAGEMASK) >> 12), 2);
  // The reload drops focus and selection, so the row is selected again before Stop.
  ListView_SetItemState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  services.StopService1Click();
  EXPECT_EQ(adapter.ItemText(FindListRow(list, L"VantorelTestTab"), 3), L"Stopped");

  sysconfig::DriversPage drivers(host.Context(), api);
  host.Place(drivers);
  const int driver = FindListRow(drivers.List(), L"VantorelTestTabDrv");
  ASSERT_GE(driver, 0);
  // In the drivers list, column 2 holds the type.
  EXPECT_EQ(ui::ListViewAdapter(drivers.List()).ItemText(driver, 2), L"Kernel Driver");
  EXPECT_EQ(FindListRow(drivers.List(), L"VantorelTestTab"), -1);
}

}  // namespace
