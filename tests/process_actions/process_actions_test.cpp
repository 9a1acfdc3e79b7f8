// The process actions against the fake platform: the states Wine cannot produce on demand
// (two processes of one name, threads that refuse to open, a process that outlives its wait).
#include "process/process_actions.h"

#include <gtest/gtest.h>

#include "fakes/fake_file_api.h"
#include "fakes/fake_process_api.h"
#include "logic/process_file_time.h"
#include "scripted_prompter.h"
#include "ui/app.h"

namespace {

using actions_test::ScriptedPrompter;
using process::ProcessRow;

// Each test gets a fresh fake process API, fake file API and prompter. `actions` is declared last
// so those members are already built when it is constructed from them.
class ActionsTest : public testing::Test {
 protected:
  void SetUp() override { ui::SetApplicationTitle(L"Vantorel"); }

  // A running process with a row as the list shows it: created at `created` ticks.
  ProcessRow AddProcess(uint32_t pid, const std::wstring& name, const std::wstring& path, uint64_t created) {
    // Registers the process in the fake and returns a row whose creation text matches it. Such a
    // row passes the actions' check that its PID still names the same process.
    fakes::FakeProcess& p = api.Add(pid, name);
    p.imagePath = path;
    p.creationTime = created;
    return {pid, name, std::to_wstring(pid), process::FormatFileTime(created), path};
  }
  int SuspendCount(uint32_t threadId) { return api.threadStates[threadId].suspendCount; }

  fakes::FakeProcessApi api;
  fakes::FakeFileApi files;
  ScriptedPrompter prompter;
  process::ProcessActions actions{api, files, prompter};
};

// kT2 lies 50,000,000 ticks after kT1, so the two processes' creation times differ.
constexpr uint64_t kT1 = 129'100'000'000'000'000, kT2 = kT1 + 50'000'000;

// No answers are scripted, so the first question is not answered Yes: the prompt is shown but
// nothing is terminated or refreshed.
TEST_F(ActionsTest, TerminateAsksWithNoAsDefaultAndOnlyYesEnds) {
  const ProcessRow row = AddProcess(10, L"app.exe", L"C:\\a\\app.exe", kT1);
  int refreshes = 0;
  actions.Terminate1Execute(row, [&] { ++refreshes; });
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].text, L"Do you really want to kill process \"app.exe\" ?");
  EXPECT_EQ(prompter.asked[0].caption, L"Vantorel");
  // These flags are what the test name's "No as default" refers to.
  EXPECT_EQ(prompter.asked[0].flags, 0x134u);
  EXPECT_TRUE(api.terminations.empty());
  EXPECT_EQ(refreshes, 0);

  prompter.answers = {IDYES};
  actions.Terminate1Execute(row, [&] { ++refreshes; });
  // Yes ends PID 10 with exit code 0 and refreshes once. `openProcesses` back at 0 shows the
  // opened handle was closed again.
  EXPECT_EQ(api.terminations, (std::vector<fakes::FakeProcessApi::Call>{{10, 0}}));
  EXPECT_EQ(api.opens.back(), (fakes::FakeProcessApi::Call{10, 0x1F0FFF}));
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(api.openProcesses, 0);
  EXPECT_EQ(prompter.asked.size(), 2u);  // no message after a clean end

  // With no row, nothing is asked.
  actions.Terminate1Execute(std::nullopt, [&] { ++refreshes; });
  EXPECT_EQ(prompter.asked.size(), 2u);
}

TEST_F(ActionsTest, TerminateReportsAProcessItCannotOpenOrThatOutlivesTheWait) {
  AddProcess(10, L"locked.exe", L"", kT1).pid;
  // A process that cannot be opened gets an error message and no refresh.
  api.Find(10)->canOpen = false;
  int refreshes = 0;
  actions.TerminateProcessAndWait(10, [&] { ++refreshes; });
  EXPECT_EQ(prompter.Texts(), std::vector<std::wstring>{L"Can't open this process for terminate."});
  EXPECT_EQ(prompter.asked.back().flags, 0x10u);
  EXPECT_EQ(refreshes, 0);

  AddProcess(20, L"stuck.exe", L"", kT1);
  // This process survives termination, so the wait times out. The timeout is reported and the
  // refresh still runs, bringing the count from 0 to 1.
  api.Find(20)->endsWhenTerminated = false;
  actions.TerminateProcessAndWait(20, [&] { ++refreshes; });
  EXPECT_EQ(prompter.asked.back().text, L"Timeout.");
  EXPECT_EQ(prompter.asked.back().flags, 0x30u);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(ActionsTest, SuspendStateIsKeptPerProcess) {
  const ProcessRow a = AddProcess(10, L"a.exe", L"", kT1);
  const ProcessRow b = AddProcess(20, L"b.exe", L"", kT2);
  api.AddThread(101, 10);
  api.AddThread(102, 10);
  api.AddThread(201, 20);

  EXPECT_EQ(actions.SuspendItemFor(a).caption, L"暂停");
  actions.Suspend1Click(a);
  EXPECT_EQ(SuspendCount(101), 1);
  EXPECT_EQ(SuspendCount(102), 1);
  // The other process is still untouched: its item suspends it too, not resumes it.
  EXPECT_EQ(actions.SuspendItemFor(b).caption, L"暂停");
  EXPECT_FALSE(actions.SuspendItemFor(b).checked);
  actions.Suspend1Click(b);
  EXPECT_EQ(SuspendCount(201), 1);
  EXPECT_EQ(SuspendCount(101), 1);

  const auto item = actions.SuspendItemFor(a);
  EXPECT_EQ(item.caption, L"Resume");
  EXPECT_TRUE(item.checked);
  actions.Suspend1Click(a);
  EXPECT_EQ(SuspendCount(101), 0);
  EXPECT_EQ(SuspendCount(201), 1);
  EXPECT_EQ(actions.SuspendItemFor(a).caption, L"Suspend");
  EXPECT_FALSE(actions.SuspendItemFor(a).checked);

  // b ends and a new process gets its PID: the state went with b.
  api.Remove(20);
  // The state of PID 20 is dropped once that process is gone, leaving only a's entry.
  EXPECT_EQ(actions.SuspendItemFor(a).caption, L"Suspend");
  EXPECT_EQ(actions.SuspendStates().Size(), 1u);
  // A new process on the reused PID has a later creation time, so it starts untouched rather than
  // inheriting b's state.
  const ProcessRow reused = AddProcess(20, L"c.exe", L"", kT2 + 1);
  EXPECT_EQ(actions.SuspendItemFor(reused).caption, L"暂停");

  actions.Suspend1Click(std::nullopt);  // no row: nothing
  // With no row, the stored states stay as they were.
  EXPECT_EQ(actions.SuspendStates().Size(), 1u);
}

TEST_F(ActionsTest, SuspendLeavesTheCallingThreadRunning) {
  AddProcess(10, L"self.exe", L"", kT1);
  api.AddThread(101, 10);
  api.AddThread(102, 10);
  // The calling thread is skipped, so suspending one's own process does not freeze the caller.
  api.currentThreadId = 102;
  EXPECT_TRUE(process::SuspendProcessThreads(10, api));
  EXPECT_EQ(SuspendCount(101), 1);
  EXPECT_EQ(SuspendCount(102), 0);
  // With no thread of PID 99, the call returns false.
  EXPECT_FALSE(process::SuspendProcessThreads(99, api));  // no thread of that process
}

TEST_F(ActionsTest, ResumeGoesOnPastAThreadThatFailsToOpen) {
  AddProcess(10, L"a.exe", L"", kT1);
  for (uint32_t id : {101u, 102u, 103u}) api.AddThread(id, 10).suspendCount = 1;
  api.threadStates[101].canOpen = false;
  // One thread failing to open makes the result false, but the other threads are still resumed.
  // The recorded access value is the one the opens ask for.
  EXPECT_FALSE(process::ResumeProcessThreads(10, api));
  EXPECT_EQ(SuspendCount(102), 0);
  EXPECT_EQ(SuspendCount(103), 0);
  EXPECT_EQ(api.threadOpens.back().value, 0x1F03FFu);

  api.threadStates[101].canOpen = true;
  // Once the thread opens again, a retry succeeds and clears its count too.
  EXPECT_TRUE(process::ResumeProcessThreads(10, api));
  EXPECT_EQ(SuspendCount(101), 0);
}

TEST_F(ActionsTest, RestartEndsTheRowsOwnProcessNotTheFirstOfItsName) {
  AddProcess(10, L"app.exe", L"C:\\one\\app.exe", kT1);
  const ProcessRow second = AddProcess(20, L"app.exe", L"C:\\two dir\\app.exe", kT2);
  // Both processes share a name. No answer means nothing is started.
  EXPECT_FALSE(actions.RestartProcess1Click(second));  // answered No
  ASSERT_EQ(prompter.asked.size(), 1u);
  EXPECT_EQ(prompter.asked[0].caption, L"Warning");
  EXPECT_EQ(prompter.asked[0].text, L" 您确定要重新开始吗？<app.exe>\n");
  EXPECT_TRUE(api.started.empty());

  prompter.answers = {IDYES};
  EXPECT_TRUE(actions.RestartProcess1Click(second));
  ASSERT_EQ(api.started.size(), 1u);
  // Yes starts the second row's path, quoted because of the blank, and ends only PID 20 with code
  // 1; PID 10 stays. The final privilege call passes false.
  EXPECT_EQ(api.started[0].first, L"\"C:\\two dir\\app.exe\"");
  EXPECT_EQ(api.started[0].second, 0x220u);
  EXPECT_EQ(api.terminations, (std::vector<fakes::FakeProcessApi::Call>{{20, 1}}));
  EXPECT_NE(api.Find(10), nullptr);
  EXPECT_EQ(api.privilegeCalls.back(), (std::pair<std::wstring, bool>{L"SeDebugPrivilege", false}));
}

TEST_F(ActionsTest, RestartThatCannotStartStillEndsTheProcessAndSaysSo) {
  const ProcessRow row = AddProcess(10, L"app.exe", L"C:\\gone\\app.exe", kT1);
  api.startSucceeds = false;
  prompter.answers = {IDYES};
  // The process is ended even though the start fails, and the failure message carries the path.
  EXPECT_TRUE(actions.RestartProcess1Click(row));
  EXPECT_EQ(api.terminations.size(), 1u);
  EXPECT_EQ(prompter.asked.back().text, L"无法运行C:\\gone\\app.exe");
}

TEST_F(ActionsTest, ARowWhosePidNowNamesAnotherProcessIsNotEnded) {
  ProcessRow row = AddProcess(10, L"app.exe", L"C:\\app.exe", kT1);
  // The row's creation time is 600,000,000 ticks before the running process's, so PID 10 now names
  // another process. It is not ended, although the click still returns true.
  row.creationText = process::FormatFileTime(kT1 - 600'000'000);  // the row's process was older
  prompter.answers = {IDYES};
  EXPECT_TRUE(actions.RestartProcess1Click(row));
  EXPECT_TRUE(api.terminations.empty());
  // A row whose name differs from the process's is refused as well.
  EXPECT_FALSE(process::EndRowProcess({10, L"other.exe", L"10", L"", L""}, api, 0));  // another name
  EXPECT_TRUE(api.terminations.empty());
}

TEST_F(ActionsTest, DeleteEndsOnlyTheRowsOwnProcessAndDeletesOnlyItsFile) {
  AddProcess(10, L"app.exe", L"C:\\one\\app.exe", kT1);
  const ProcessRow second = AddProcess(20, L"app.exe", L"C:\\two\\app.exe", kT2);
  files.files = {L"C:\\one\\app.exe", L"C:\\two\\app.exe"};
  prompter.answers = {IDYES};
  EXPECT_TRUE(actions.Delete1Click(second));
  EXPECT_EQ(prompter.asked[0].caption, L"Confirm");
  EXPECT_EQ(prompter.asked[0].text, L"你想要终止吗 \"app.exe\" ?");
  // Only PID 20 is ended, with code 1, and only the second row's path is deleted. The first file
  // stays in the set.
  EXPECT_EQ(api.terminations, (std::vector<fakes::FakeProcessApi::Call>{{20, 1}}));
  EXPECT_EQ(prompter.Texts(), (std::vector<std::wstring>{L"你想要终止吗 \"app.exe\" ?", L"C:\\two\\app.exe 删除 OK",
                                                         L"C:\\two\\app.exe 成功删除！"}));
  // Every deletion attempt, however many there are, names the second row's path.
  for (const std::wstring& path : files.deletions) EXPECT_EQ(path, L"C:\\two\\app.exe");
  EXPECT_EQ(files.files, std::set<std::wstring>{L"C:\\one\\app.exe"});
}

TEST_F(ActionsTest, DeleteAnsweredNoStillTriesAndReportsTheError) {
  const ProcessRow row = AddProcess(10, L"app.exe", L"C:\\app.exe", kT1);
  files.files = {L"C:\\app.exe"};
  files.refusals[L"C:\\app.exe"] = 5;  // in use
  // No answers are scripted, so the process is not ended, but deletion is still tried. The refusal
  // code 5 appears in the final report.
  EXPECT_TRUE(actions.Delete1Click(row));
  EXPECT_TRUE(api.terminations.empty());
  EXPECT_EQ(prompter.Texts(), (std::vector<std::wstring>{L"你想要终止吗 \"app.exe\" ?", L"C:\\app.exe 删除...",
                                                         L"C:\\app.exe 未删除，错误=5"}));
  // A row without a path names no file: nothing is deleted.
  files.deletions.clear();
  // A row with an empty path still returns true but deletes nothing; a missing row returns false.
  EXPECT_TRUE(actions.Delete1Click(ProcessRow{30, L"System", L"30", L"", L""}));
  EXPECT_TRUE(files.deletions.empty());
  EXPECT_FALSE(actions.Delete1Click(std::nullopt));
}

}  // namespace
