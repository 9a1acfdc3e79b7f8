// The real process source over the platform: what it prepares once per pass.
#include "process/process_list_source.h"

#include <gtest/gtest.h>

#include "logic/process_list_fake.h"
#include "fakes/fake_process_api.h"

namespace {

using plist_test::FakeHost;
using plist_test::FakeRows;
using plist_test::Log;
TEST(SystemSource, EnablesTheDebugPrivilegeOncePerPassNotPerRow) {
  fakes::FakeProcessApi api;
  for (uint32_t pid : {10u, 20u, 30u}) api.Add(pid, L"p" + std::to_wstring(pid) + L".exe");
  process::SystemProcessSource source(api);
  Log log;
  FakeRows rows(log);
  FakeHost host(log);
  bool busy = false;
  process::ProcessListController list(source, rows, host, busy);
  list.RefreshProcessList(false);
  EXPECT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(api.privilegeCalls, (std::vector<std::pair<std::wstring, bool>>{{L"SeDebugPrivilege", true}}));
  api.Add(40, L"p40.exe");
  list.RefreshTimerTick(true, false);
  EXPECT_EQ(rows.RowCount(), 4);
  EXPECT_EQ(api.privilegeCalls.size(), 2u) << "each pass takes it again";
}

}  // namespace
