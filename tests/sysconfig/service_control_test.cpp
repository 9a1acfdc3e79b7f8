// The service operations against a scripted manager: the rights each one asks for, the paths a
// list shows, and the bounded start and stop waits.
#include "sysconfig/service_control.h"

#include <gtest/gtest.h>

#include "fakes/fake_service_api.h"

namespace {

using platform::ServiceStatus;

// Type and state values for the fake; the tests below show kOwn alone reading as "Own Process" and
// 0x110 as "Own Process, Interactive".
constexpr uint32_t kOwn = 0x10, kStopped = 1, kStartPending = 2, kStopPending = 3, kRunning = 4;

// Rows keep the order the fake lists the services in, so Zeta comes before Alpha rather than being
// sorted by name. Drv has type 1 and belongs only to the driver list, which leaves four service
// rows.
TEST(ServiceRowsTest, RowsInManagerOrderWithNamesAndPathsReadWithTheQueryRightOnly) {
  fakes::FakeServiceApi api;
  api.Add(L"Zeta", L"Zeta service", kOwn, kRunning, L"\"C:\\Program Files\\Zeta\\zeta.exe\" -k");
  api.Add(L"Alpha", L"Alpha", 0x110, kStartPending, L"C:\\a.exe");
  // A service whose configuration the user may not read at all.
  api.Add(L"Locked", L"Locked", kOwn, kStopped, L"C:\\locked.exe").deniedAccess = 0xFFFFFFFF;
  // One that refuses full access but lets its configuration be read.
  api.Add(L"ReadOnly", L"Read only", kOwn, kStopped, L"C:\\ro.exe").deniedAccess = ~platform::kServiceQueryConfig;
  api.Add(L"Drv", L"Driver", 1, kRunning, L"\\SystemRoot\\x.sys");

  const auto rows = sysconfig::ReadServiceRows(api, sysconfig::ServiceListKind::Services);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, L"Zeta");
  EXPECT_EQ(rows[0].displayName, L"Zeta service");
  EXPECT_EQ(rows[0].typeName, L"Own Process");
  EXPECT_EQ(rows[0].stateName, L"Running");
  EXPECT_EQ(rows[0].imagePath, L"\"C:\\Program Files\\Zeta\\zeta.exe\" -k");
  EXPECT_EQ(rows[1].typeName, L"Own Process, Interactive");
  EXPECT_EQ(rows[1].stateName, L"Start Pending");
  // Locked denies every right, so its configuration cannot be read and the path falls back to "-".
  EXPECT_EQ(rows[2].imagePath, L"-");
  // ReadOnly still yields its path because the listing asks only for the query-config right, which
  // ReadOnly leaves open.
  EXPECT_EQ(rows[3].imagePath, L"C:\\ro.exe");

  // The whole listing opens the manager exactly once, with one fixed access mask.
  EXPECT_EQ(api.managerAccesses, std::vector<uint32_t>{0x20000004});
  // Every service open, including those for Locked and ReadOnly, asks for query-config and nothing
  // more.
  for (const auto& [name, access] : api.serviceOpens) EXPECT_EQ(access, platform::kServiceQueryConfig) << name;

  // With the driver kind only Drv qualifies, and its type 1 reads as "Kernel Driver".
  const auto drivers = sysconfig::ReadServiceRows(api, sysconfig::ServiceListKind::Drivers);
  ASSERT_EQ(drivers.size(), 1u);
  EXPECT_EQ(drivers[0].typeName, L"Kernel Driver");
}

// Both failures give an empty vector rather than an error. ServiceImagePath on a null handle gives
// the same "-" as an unreadable configuration.
TEST(ServiceRowsTest, NoManagerOrNoEnumerationGivesAnEmptyList) {
  fakes::FakeServiceApi api;
  api.Add(L"A", L"A", kOwn, kStopped, L"a.exe");
  api.managerOpens = false;
  EXPECT_TRUE(sysconfig::ReadServiceRows(api, sysconfig::ServiceListKind::Services).empty());
  api.managerOpens = true;
  api.enumerationFails = true;
  EXPECT_TRUE(sysconfig::ReadServiceRows(api, sysconfig::ServiceListKind::Services).empty());
  EXPECT_EQ(sysconfig::ServiceImagePath(nullptr), L"-");
}

// The status after the start never advances its check point, so the wait can only end at its time
// bound.
TEST(ServiceWaitTest, StartOfAServiceThatStaysStartPendingEndsAtTheBound) {
  fakes::FakeServiceApi api;
  auto& s = api.Add(L"Stuck", L"Stuck", kOwn, kStopped, L"stuck.exe");
  s.afterStart = {ServiceStatus{kOwn, kStartPending, 0, 0, 0, 1, 60000}};  // unchanged check point, huge hint
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Stuck"));
  // The fake clock must reach the 30000 ms bound but pass it by no more than one pause of at most
  // 3000 ms. Each pause also stays within 1..3000 even though the hint asks for 60000.
  EXPECT_GE(api.now, 30000u);
  EXPECT_LE(api.now, 30000u + 3000u);
  for (uint32_t pause : api.pauses) {
    EXPECT_GE(pause, 1u);
    EXPECT_LE(pause, 3000u);
  }
  // Start asks only for the start and query-status rights on the service and only for connect on
  // the manager.
  EXPECT_EQ(api.serviceOpens.back().second, platform::kServiceStart | platform::kServiceQueryStatus);
  EXPECT_EQ(api.managerAccesses.back(), platform::kScManagerConnect);
}

// Worked case for pause lengths: a hint of 0 gives a 100 ms pause and hints of 500 give 500. The
// fourth status, Running, ends the wait with no further pause.
TEST(ServiceWaitTest, StartAndStopFollowThePendingStatesToTheEnd) {
  fakes::FakeServiceApi api;
  auto& s = api.Add(L"Slow", L"Slow", kOwn, kStopped, L"slow.exe");
  s.afterStart = {{kOwn, kStartPending, 0, 0, 0, 1, 0},
                  {kOwn, kStartPending, 0, 0, 0, 2, 500},
                  {kOwn, kStartPending, 0, 0, 0, 3, 500},
                  {kOwn, kRunning, 1, 0, 0, 0, 0}};
  EXPECT_TRUE(sysconfig::StartServiceAndWait(api, L"Slow"));
  EXPECT_EQ(api.pauses, (std::vector<uint32_t>{100, 500, 500}));

  // Stop follows the same rule: one pending status with hint 200 gives one 200 ms pause before
  // Stopped ends the wait.
  s.afterStop = {{kOwn, kStopPending, 0, 0, 0, 1, 200}, {kOwn, kStopped, 0, 0, 0, 0, 0}};
  api.pauses.clear();
  EXPECT_TRUE(sysconfig::StopServiceAndWait(api, L"Slow"));
  EXPECT_EQ(api.pauses, std::vector<uint32_t>{200});
  EXPECT_EQ(api.serviceOpens.back().second, platform::kServiceStop | platform::kServiceQueryStatus);
}

// A pending status followed by Stopped, with an exit code set, ends the start as failed after one
// pause.
TEST(ServiceWaitTest, ServiceThatStopsWhileStartingOrWentBackEndsTheWaitAtOnce) {
  fakes::FakeServiceApi api;
  auto& s = api.Add(L"Fails", L"Fails", kOwn, kStopped, L"fails.exe");
  s.afterStart = {{kOwn, kStartPending, 0, 0, 0, 1, 100}, {kOwn, kStopped, 0, 1067, 0, 0, 0}};
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Fails"));
  EXPECT_EQ(api.pauses.size(), 1u);

  // Reset to stopped so the second start request is accepted again.
  s.status.currentState = kStopped;
  // The check point falls from 5 to 2, and the wait ends as failed after a single pause instead of
  // waiting for the bound.
  s.afterStart = {{kOwn, kStartPending, 0, 0, 0, 5, 100}, {kOwn, kStartPending, 0, 0, 0, 2, 100}};
  api.pauses.clear();
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Fails"));
  EXPECT_EQ(api.pauses.size(), 1u);
}

// A refused request, an unknown name or an unopened manager each return false before any status is
// read or any pause is taken.
TEST(ServiceWaitTest, RefusedRequestsAndMissingServicesGiveFalseWithoutWaiting) {
  fakes::FakeServiceApi api;
  api.Add(L"Refuses", L"Refuses", kOwn, kStopped, L"r.exe").startAccepted = false;
  api.Add(L"Running", L"Running", kOwn, kRunning, L"r.exe").stopAccepted = false;
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Refuses"));
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Nobody"));
  EXPECT_FALSE(sysconfig::StopServiceAndWait(api, L"Running"));
  api.managerOpens = false;
  // The service exists, but the manager cannot be opened, so the call fails before the service is
  // looked up.
  EXPECT_FALSE(sysconfig::StartServiceAndWait(api, L"Running"));
  EXPECT_TRUE(api.pauses.empty());
  EXPECT_EQ(api.statusReads, 0);
}

// Disable sets the start type to disabled, asking for all access on the manager and change-config
// on the service. Delete asks for generic write on the manager and delete on the service.
TEST(ServiceEditTest, DeleteAndDisableAskForTheirRights) {
  fakes::FakeServiceApi api;
  auto& a = api.Add(L"A", L"A", kOwn, kStopped, L"a.exe");
  sysconfig::DisableServiceByName(api, L"A");
  EXPECT_EQ(a.config.startType, platform::kServiceDisabled);
  EXPECT_EQ(api.managerAccesses.back(), platform::kScManagerAllAccess);
  EXPECT_EQ(api.serviceOpens.back().second, platform::kServiceChangeConfig);

  EXPECT_TRUE(sysconfig::DeleteServiceByName(api, L"A"));
  EXPECT_EQ(api.managerAccesses.back(), platform::kGenericWrite);
  EXPECT_EQ(api.serviceOpens.back().second, platform::kServiceDelete);
  // The deletion removes the service from the fake, so a second delete finds nothing and returns
  // false.
  EXPECT_FALSE(sysconfig::DeleteServiceByName(api, L"A")) << "gone after the deletion";
}

}  // namespace
