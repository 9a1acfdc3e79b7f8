/*
 * Tests how a process list row is gathered, and how owners, image paths, termination, session
 * names and special folders are queried. Each test runs against a FakeProcessApi. The fake records
 * every open with its access mask, every termination with its exit code, every privilege change
 * and the number of handles still open. Tests can therefore check both the texts produced and the
 * exact calls and handle cleanup behind them.
 */
#include "process/process_facts.h"

#include <gtest/gtest.h>

#include "fakes/fake_process_api.h"
#include "logic/process_file_time.h"

namespace {

using Status = platform::TokenUser::Status;
using Call = fakes::FakeProcessApi::Call;

// Creation time is in 100 ns ticks; the expected texts below read one hour later than this
// comment's time.
constexpr uint64_t kCreated = 129'103'491'030'000'000;  // 2010-02-11 08:05:03
// Bytes per mebibyte, used to show integer truncation in the memory column.
constexpr uint64_t kMiB = 1'048'576;

class GatherTest : public testing::Test {
 protected:
  fakes::FakeProcessApi api;

  fakes::FakeProcess& AddApp() {
    auto& p = api.Add(1234, L"App.exe", 7);
    p.memory->workingSetSize = 5 * kMiB + kMiB - 1;
    p.creationTime = kCreated;
    p.account = platform::Account{L"张三", L"办公室"};
    p.imagePath = L"\\??\\C:\\Apps\\App.exe";
    auto& file = api.shell.AddProgram(L"C:\\Apps\\App.exe", {{L"CompanyName", L"公司"},
                                                             {L"FileDescription", L"说明"},
                                                             {L"FileVersion", L"1.2"},
                                                             {L"ProductName", L"产品"},
                                                             {L"InternalName", L"not shown"}});
    file.iconIndex = 99;  // the file as it is spelled: the icon is asked for the lower-cased path
    // The returned IconIndex of 42, not 99, shows the icon is looked up by the lower-cased path.
    api.shell.files[L"c:\\apps\\app.exe"].iconIndex = 42;
    return p;
  }

  // The twelve columns in a fixed order; shorter expected arrays leave the remaining columns
  // empty.
  std::array<std::wstring, 12> Texts(const process::ProcessRecord& r) {
    return {r.ImageName, r.CompanyName,  r.FileDescription, r.ProcessIdText, r.ThreadCountText, r.MemoryText,
            r.UserName,  r.CreationText, r.DomainName,      r.ImagePath,     r.FileVersion,     r.ProductName};
  }
};

TEST_F(GatherTest, ReadsEveryColumnOfARow) {
  const auto& entry = AddApp().entry;
  const auto record = process::GatherProcessRecord(entry, api);
  ASSERT_TRUE(record);
  EXPECT_EQ(Texts(*record),
            (std::array<std::wstring, 12>{L"App.exe", L"公司", L"说明", L"1234", L"7", L"5 mb", L"张三",
                                          L"2010-02-11: 09:05:03", L"办公室", L"C:\\Apps\\App.exe", L"1.2", L"产品"}));
  EXPECT_EQ(record->ProcessId, 1234u);
  EXPECT_EQ(record->IconIndex, 42);
  // One open serves the facts and the path; it is closed again.
  EXPECT_EQ(api.opens, (std::vector<Call>{{1234, 0x410}}));
  EXPECT_EQ(api.openProcesses, 0);
}

TEST_F(GatherTest, AProcessWhoseMemoryCannotBeReadShowsItsFactsWithoutAPath) {
  auto& p = AddApp();
  p.canReadMemory = false;
  const auto record = process::GatherProcessRecord(p.entry, api);
  ASSERT_TRUE(record);
  // When memory can't be read, a second open with 0x400 still yields the snapshot and owner facts.
  // Path and version columns stay empty.
  EXPECT_EQ(api.opens, (std::vector<Call>{{1234, 0x410}, {1234, 0x400}}));
  EXPECT_EQ(Texts(*record), (std::array<std::wstring, 12>{L"App.exe", L"", L"", L"1234", L"7", L"5 mb", L"张三",
                                                          L"2010-02-11: 09:05:03", L"办公室"}));
  EXPECT_EQ(api.openProcesses, 0);
}

TEST_F(GatherTest, AnOwnerThatCannotBeReadEndsWithoutARowAndClosesTheProcess) {
  const auto& entry = AddApp().entry;
  api.FailOwnerQuery(1234);
  // A failed owner query drops the whole row but still closes the handle.
  EXPECT_FALSE(process::GatherProcessRecord(entry, api));
  EXPECT_EQ(api.openProcesses, 0);
}

TEST_F(GatherTest, AProcessThatWillNotOpenShowsOnlyItsSnapshotFacts) {
  auto& p = AddApp();
  p.canOpen = false;
  const auto record = process::GatherProcessRecord(p.entry, api);
  ASSERT_TRUE(record);
  // Only name, id and thread count come from the snapshot, and the icon is still asked for, with
  // an empty path.
  EXPECT_EQ(Texts(*record), (std::array<std::wstring, 12>{L"App.exe", L"", L"", L"1234", L"7"}));
  EXPECT_EQ(api.shell.iconQueries, std::vector<std::wstring>{L""});
}

// Missing memory info gives "0" with no unit, and kMiB-1 bytes give "0 mb" by truncation. A
// missing creation time gives empty text, and 3000 MiB gives "3000 mb".
TEST_F(GatherTest, MemoryAndTimesThatCannotBeReadLeaveTheirOwnValue) {
  struct Case {
    std::optional<uint64_t> workingSet;
    std::optional<uint64_t> created;
    const wchar_t* memory;
    const wchar_t* creation;
  } const cases[] = {
      {std::nullopt, kCreated, L"0", L"2010-02-11: 09:05:03"},
      {kMiB - 1, std::nullopt, L"0 mb", L""},
      {uint64_t{3'000} * kMiB, kCreated + 15 * 36'000'000'000ull, L"3000 mb", L"2010-02-11: 00:05:03"},
  };
  for (const auto& c : cases) {
    // A fresh fake per case keeps handles and call records from mixing between cases.
    fakes::FakeProcessApi fresh;
    auto& p = fresh.Add(8, L"x.exe");
    if (c.workingSet)
      p.memory->workingSetSize = *c.workingSet;
    else
      p.memory.reset();
    p.creationTime = c.created;
    const auto record = process::GatherProcessRecord(p.entry, fresh);
    ASSERT_TRUE(record);
    EXPECT_EQ(std::tie(record->MemoryText, record->CreationText), std::tie(c.memory, c.creation));
  }
}

TEST_F(GatherTest, SystemRootPathsKeepTheirFormAndTheIconIsAskedWithoutTheMarker) {
  auto& p = api.Add(300, L"smss.exe");
  p.imagePath = L"\\SystemRoot\\System32\\smss.exe";
  const auto record = process::GatherProcessRecord(p.entry, api);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ImagePath, L"\\SystemRoot\\System32\\smss.exe");
  // The icon query drops the "\SystemRoot\" marker and lower-cases the rest.
  EXPECT_EQ(api.shell.iconQueries, std::vector<std::wstring>{L"system32\\smss.exe"});
}

// A token the system can't read makes the owner not Ok. A process with no token, or an account
// with no name, is still Ok but has empty names.
TEST(QueryProcessOwner, OnlyAnUnreadableTokenUserIsNotOk) {
  struct Case {
    Status token;
    std::optional<platform::Account> account;
    process::ProcessOwner expected;
  } const cases[] = {
      {Status::Ok, platform::Account{L"user", L"DOM"}, {L"user", L"DOM", true}},
      {Status::Ok, std::nullopt, {L"", L"", true}},  // an account the system cannot name
      {Status::NoToken, platform::Account{L"user", L"DOM"}, {L"", L"", true}},
      {Status::Failed, platform::Account{L"user", L"DOM"}, {L"", L"", false}},
  };
  for (const auto& c : cases) {
    fakes::FakeProcessApi api;
    auto& p = api.Add(5, L"x.exe");
    p.tokenStatus = c.token;
    p.account = c.account;
    // The process is opened directly through the fake so that only QueryProcessOwner is under
    // test.
    const auto opened = api.Open(5, 0x400);
    const auto owner = process::QueryProcessOwner(*opened, api);
    EXPECT_EQ(std::tie(owner.UserName, owner.DomainName, owner.Ok),
              std::tie(c.expected.UserName, c.expected.DomainName, c.expected.Ok));
  }
}

TEST(QueryProcessImagePath, EnablesTheDebugPrivilegeFirstAndGivesEmptyWhenItCannotOpen) {
  fakes::FakeProcessApi api;
  api.privilegeResult = false;  // the query goes on without it
  api.Add(9, L"x.exe").imagePath = L"C:\\x.exe";
  EXPECT_EQ(process::QueryProcessImagePath(9, api), L"C:\\x.exe");
  EXPECT_EQ(process::QueryProcessImagePath(10, api), L"");
  // The debug privilege is requested on every call, even after a refusal and even when the process
  // doesn't exist.
  EXPECT_EQ(api.privilegeCalls,
            (std::vector<std::pair<std::wstring, bool>>{{L"SeDebugPrivilege", true}, {L"SeDebugPrivilege", true}}));
}

class TerminateTest : public testing::Test {
 protected:
  fakes::FakeProcessApi api;
  using Privileges = std::vector<std::pair<std::wstring, bool>>;
};

TEST_F(TerminateTest, ByIdOpensForTerminationEndsWithCodeOneAndDropsThePrivilegeAgain) {
  api.Add(40, L"a.exe");
  EXPECT_TRUE(process::TerminateProcessById(40, api));
  // Termination opens with access 0xF0001, ends the process with exit code 1 and then turns the
  // privilege off again.
  EXPECT_EQ(api.opens, (std::vector<Call>{{40, 0xF0001}}));
  EXPECT_EQ(api.terminations, (std::vector<Call>{{40, 1}}));
  EXPECT_EQ(api.privilegeCalls, (Privileges{{L"SeDebugPrivilege", true}, {L"SeDebugPrivilege", false}}));
  EXPECT_EQ(api.openProcesses, 0);
}

TEST_F(TerminateTest, ByIdFailsWithoutThePrivilegeOrWhenTheProcessResists) {
  api.Add(40, L"a.exe").canTerminate = false;
  EXPECT_FALSE(process::TerminateProcessById(40, api));  // resists
  EXPECT_FALSE(process::TerminateProcessById(41, api));  // does not exist
  // After either failure the privilege is still switched off again.
  EXPECT_EQ(api.privilegeCalls.back(), (std::pair<std::wstring, bool>{L"SeDebugPrivilege", false}));
  api.Find(40)->canTerminate = true;
  api.privilegeResult = false;
  api.opens.clear();
  // When the privilege can't be enabled, nothing is opened or terminated.
  EXPECT_FALSE(process::TerminateProcessById(40, api));
  EXPECT_TRUE(api.opens.empty());
  EXPECT_TRUE(api.terminations.empty());
}

TEST_F(TerminateTest, ByNameEndsTheFirstProcessWhoseNameMatchesExactly) {
  api.Add(50, L"target.exe");
  api.Add(51, L"Target.exe");
  api.Add(52, L"Target.exe");
  // Only the file name part of the given path is compared, case-sensitively, so lowercase 50 is
  // skipped. Only the first match, 51, is ended.
  EXPECT_TRUE(process::TerminateProcessByName(L"C:\\Some Dir\\Target.exe", api));
  EXPECT_EQ(api.terminations, (std::vector<Call>{{51, 1}}));
  EXPECT_FALSE(process::TerminateProcessByName(L"C:\\Other.exe", api));
  api.failSnapshots = true;
  // A failed snapshot gives false without ending anything.
  EXPECT_FALSE(process::TerminateProcessByName(L"C:\\Target.exe", api));
  EXPECT_EQ(api.terminations.size(), 1u);
}

TEST_F(TerminateTest, QuietlyUsesTerminateAccessExitCodeZeroAndNoPrivilege) {
  api.Add(60, L"a.exe");
  EXPECT_TRUE(process::KillProcessQuietly(60, api));
  EXPECT_FALSE(process::KillProcessQuietly(60, api));  // already gone
  // Both calls open with access 1. The second fails because the first one's termination removed
  // the process.
  EXPECT_EQ(api.opens, (std::vector<Call>{{60, 1}, {60, 1}}));
  EXPECT_EQ(api.terminations, (std::vector<Call>{{60, 0}}));
  EXPECT_TRUE(api.privilegeCalls.empty());
}

TEST(SessionNames, FailuresGiveEmptyComputerAndUnknownUser) {
  fakes::FakeSystemApi system;
  EXPECT_EQ(process::ComputerName(system) + L"/" + process::CurrentUserName(system), L"TESTPC/tester");
  system.computerName.reset();
  system.userName.reset();
  // Without a computer name the text is empty, and without a user name it is "Unknown".
  EXPECT_EQ(process::ComputerName(system) + L"/" + process::CurrentUserName(system), L"/Unknown");
}

TEST(SpecialFolderPath, AFailingFolderGivesEmptyText) {
  fakes::FakeShellApi shell;
  shell.folders[7] = L"C:\\Startup";
  EXPECT_EQ(process::SpecialFolderPath(7, shell), L"C:\\Startup");
  // Folder 7 is set and folder 8 isn't, so only 7 returns a path.
  EXPECT_EQ(process::SpecialFolderPath(8, shell), L"");
}

}  // namespace
