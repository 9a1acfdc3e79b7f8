// The real process source over the platform: what it prepares once per pass.
#include "process/process_list_source.h"

#include <gtest/gtest.h>

#include "logic/process_list_fake.h"
#include "fakes/fake_process_api.h"

namespace {

using plist_test::FakeHost;
using plist_test::FakeRows;
using plist_test::Log;
// The system source over a fake platform, with the list controller that drives it.
struct SourceTest : testing::Test {
  fakes::FakeProcessApi api;
  process::SystemProcessSource source{api};
  Log log;
  FakeRows rows{log};
  FakeHost host{log};
  bool busy = false;
  process::ProcessListController list{source, rows, host, busy};
};

TEST_F(SourceTest, EnablesTheDebugPrivilegeOncePerPassNotPerRow) {
  for (uint32_t pid : {10u, 20u, 30u}) api.Add(pid, L"p" + std::to_wstring(pid) + L".exe");
  list.RefreshProcessList(false);
  EXPECT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(api.privilegeCalls, (std::vector<std::pair<std::wstring, bool>>{{L"SeDebugPrivilege", true}}));
  api.Add(40, L"p40.exe");
  list.RefreshTimerTick(true, false);
  EXPECT_EQ(rows.RowCount(), 4);
  EXPECT_EQ(api.privilegeCalls.size(), 2u) << "each pass takes it again";
}

TEST_F(SourceTest, AFileSeenBeforeIsNotReadAgain) {
  api.shell.AddProgram(L"C:\\apps\\a.exe", {{L"CompanyName", L"A 公司"}, {L"FileVersion", L"1.2"}});
  api.shell.unknownIconIndex = 7;
  api.Add(10, L"a.exe").imagePath = L"C:\\apps\\a.exe";
  list.RefreshProcessList(false);
  ASSERT_EQ(api.shell.iconQueries.size(), 1u);

  // A second process of the same file gets the same facts without asking the shell again.
  api.Add(11, L"a.exe").imagePath = L"C:\\apps\\a.exe";
  list.RefreshTimerTick(true, false);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(api.shell.iconQueries.size(), 1u);
  const process::ProcessRecord& second = rows.rows[1];
  EXPECT_EQ(second.CompanyName, L"A 公司");
  EXPECT_EQ(second.FileVersion, L"1.2");
  EXPECT_EQ(second.IconIndex, 7);
  EXPECT_EQ(second.ProcessId, 11u);

  // A process of a new file is read.
  api.shell.AddProgram(L"C:\\apps\\b.exe", {{L"CompanyName", L"B"}});
  api.Add(12, L"b.exe").imagePath = L"C:\\apps\\b.exe";
  list.RefreshTimerTick(true, false);
  ASSERT_EQ(rows.RowCount(), 3);
  EXPECT_EQ(api.shell.iconQueries.size(), 2u);
  EXPECT_EQ(rows.rows[2].CompanyName, L"B");
}

TEST_F(SourceTest, OneUsersProcessesLookUpTheirAccountOncePerPass) {
  api.Add(10, L"a.exe").account = platform::Account{L"张三", L"办公室"};
  for (uint32_t pid : {20u, 30u}) api.Add(pid, L"b.exe").userPid = 10;
  api.Add(40, L"c.exe");  // another user
  list.RefreshProcessList(false);
  ASSERT_EQ(rows.RowCount(), 4);
  EXPECT_EQ(api.accountLookups, 2);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(rows.rows[row].UserName, L"张三") << row;
  EXPECT_EQ(rows.rows[3].UserName, L"user");

  // The next pass asks again, so a renamed account shows its new name.
  api.Find(10)->account = platform::Account{L"李四", L"办公室"};
  api.Add(50, L"d.exe").userPid = 10;
  list.RefreshTimerTick(true, false);
  ASSERT_EQ(rows.RowCount(), 5);
  EXPECT_EQ(rows.rows[4].UserName, L"李四");
}

}  // namespace
