// The process actions against real processes under Wine: children this test starts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "child_process.h"
#include "fakes/fake_file_api.h"
#include "platform/file_api.h"
#include "platform/process_api.h"
#include "process/change_priority_dialog.h"
#include "logic/process_file_time.h"
#include "process/module_list.h"
#include "process/process_facts.h"
#include "report/global_module.h"
#include "process/process_actions.h"
#include "scripted_prompter.h"
#include "support/temp_folder.h"
#include "ui/app.h"
#include "ui/list_view.h"

namespace {

using actions_test::Child;
using actions_test::ScriptedPrompter;
using actions_test::TickerCount;

// Every test here goes through the live system's process API, not the fake.
platform::ProcessApi& Api() { return platform::RealProcessApi(); }

// The row the list would show for the child.
process::ProcessRow RowOf(const Child& child) {
  const std::wstring& path = child.path();
  // The name is the text after the last backslash, so "C:\t\sleeper.exe" gives "sleeper.exe". The
  // PID column shows the PID itself, and the creation text starts empty.
  process::ProcessRow row{child.pid(), path.substr(path.find_last_of(L'\\') + 1), std::to_wstring(child.pid()), L"",
                          path};
  // If the creation time cannot be read, `creationText` stays empty. The restart test asserts it
  // is filled, because the actions compare it with the process's current creation time before
  // ending anything.
  if (const auto created = process::ProcessCreationTime(child.pid(), Api()))
    row.creationText = process::FormatFileTime(*created);
  return row;
}

// Waits until the process named name with another PID than `not` is running; its PID or 0.
uint32_t WaitForProcessNamed(const std::wstring& name, uint32_t notPid) {
  // Polls 100 times, 100 ms apart (about 10 s). It skips `notPid` so the old process, if still
  // listed, is not taken for the restarted one. A failed snapshot just waits for the next try.
  for (int i = 0; i < 100; ++i) {
    if (const auto entries = Api().SnapshotProcesses())
      for (const auto& e : *entries)
        if (e.exeFile == name && e.pid != notPid) return e.pid;
    ::Sleep(100);
  }
  return 0;
}

TEST(RealActions, SuspendStopsAChildAndResumeLetsItGoOn) {
  Child ticker(actions_test::Tool(L"ticker.exe"));
  ASSERT_TRUE(ticker.ready());
  const TickerCount ticks(ticker.pid());
  ::Sleep(100);
  // The count must already be rising before the suspend; otherwise a frozen value later would
  // prove nothing.
  ASSERT_GT(ticks.Now(), 0);
  ASSERT_TRUE(process::SuspendProcessThreads(ticker.pid(), Api()));
  ::Sleep(100);  // a tick under way finishes
  const LONG frozen = ticks.Now();
  ::Sleep(400);
  // 400 ms with no change shows that every thread of the child is stopped.
  EXPECT_EQ(ticks.Now(), frozen);
  EXPECT_TRUE(process::ResumeProcessThreads(ticker.pid(), Api()));
  ::Sleep(400);
  EXPECT_GT(ticks.Now(), frozen);
}

TEST(RealActions, TerminateAndWaitEndsTheChildThenRefreshes) {
  // The prompts use the application title as their caption.
  ui::SetApplicationTitle(L"Vantorel");
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  ScriptedPrompter prompter;
  fakes::FakeFileApi files;
  process::ProcessActions actions(Api(), files, prompter);
  bool endedBeforeRefresh = false;
  // One Yes answers the kill question. The refresh callback records whether the child had already
  // ended when it ran, which shows the action waits for the end before refreshing.
  prompter.answers = {IDYES};
  actions.Terminate1Execute(RowOf(child), [&] { endedBeforeRefresh = child.WaitForExit(0); });
  EXPECT_TRUE(endedBeforeRefresh);
  // 0 is the exit code the terminate action ends with; restart and delete end with 1.
  EXPECT_EQ(child.ExitCode(), 0u);
  EXPECT_EQ(prompter.asked.size(), 1u);  // the question only
}

TEST(RealActions, PriorityClassReadAndSet) {
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  EXPECT_EQ(process::ReadPriorityClass(child.pid(), Api()), static_cast<uint32_t>(NORMAL_PRIORITY_CLASS));
  ASSERT_TRUE(process::ChangePriorityClass(child.pid(), HIGH_PRIORITY_CLASS, Api()));
  EXPECT_EQ(::GetPriorityClass(child.process()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
  ScriptedPrompter prompter;
  // The dialog reads the child's current class. Choice 2 matches the high class set just above,
  // and choice 0 with OK applies the idle class with no prompt.
  process::TChangePriorityDlg dialog(Api(), prompter, child.pid());
  ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  EXPECT_EQ(dialog.SelectedChoice(), 2);  // "高"
  dialog.SelectChoice(0);
  ::SendMessageW(dialog.hwnd(), WM_COMMAND, IDOK, 0);
  EXPECT_EQ(::GetPriorityClass(child.process()), static_cast<DWORD>(IDLE_PRIORITY_CLASS));
  EXPECT_TRUE(prompter.asked.empty());
}

TEST(RealActions, RestartStartsTheFileAgainFromAPathWithBlanksAndChineseAndEndsTheOldOne) {
  testing_support::TempFolder folder;
  // Blanks and non-ASCII characters in both the folder and the file name test how the restart
  // quotes and passes the path.
  const std::wstring dir = folder / L"带 空格 目录";
  ASSERT_TRUE(::CreateDirectoryW(dir.c_str(), nullptr));
  const std::wstring path = dir + L"\\睡眠 程序.exe";
  ASSERT_TRUE(::CopyFileW(actions_test::Tool(L"sleeper.exe").c_str(), path.c_str(), FALSE));
  Child child(path);
  ASSERT_TRUE(child.ready());
  // Another process of the same name that must survive.
  Child twin(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(twin.ready());

  ScriptedPrompter prompter;
  prompter.answers = {IDYES};
  fakes::FakeFileApi files;
  process::ProcessActions actions(Api(), files, prompter);
  const process::ProcessRow row = RowOf(child);
  // Without a creation text, the action could not confirm the row still names this child.
  ASSERT_FALSE(row.creationText.empty());
  EXPECT_TRUE(actions.RestartProcess1Click(row));
  EXPECT_TRUE(child.WaitForExit(5000));
  // Exit code 1 is the code the restart ends the old process with.
  EXPECT_EQ(child.ExitCode(), 1u);
  // The twin shares the file name but not the PID, and must still be running.
  EXPECT_FALSE(twin.WaitForExit(0));
  const uint32_t restarted = WaitForProcessNamed(row.name, child.pid());
  ASSERT_NE(restarted, 0u);
  EXPECT_EQ(prompter.asked.size(), 1u);  // the question; no "无法运行"
  // The new process runs from the same file (its path reads only once its loader has begun).
  std::wstring restartedPath;
  // The path is polled up to 100 times, 50 ms apart, until the new process can report it.
  for (int i = 0; i < 100 && restartedPath.empty(); ++i) {
    restartedPath = process::QueryProcessImagePath(restarted, Api());
    if (restartedPath.empty()) ::Sleep(50);
  }
  EXPECT_EQ(restartedPath, path);
  // No `Child` owns the restarted sleeper, so it is stopped here by its PID.
  EXPECT_TRUE(actions_test::StopSleeper(restarted));
}

TEST(RealActions, DeleteEndsTheChildAndDeletesItsFileOnly) {
  testing_support::TempFolder folder;
  const std::wstring path = folder / L"删除 我.exe";
  // The neighbour is also a copy of sleeper.exe in the same folder, so only the row's path can
  // decide which file goes.
  const std::wstring neighbour = folder / L"邻居.txt";
  ASSERT_TRUE(::CopyFileW(actions_test::Tool(L"sleeper.exe").c_str(), path.c_str(), FALSE));
  ASSERT_TRUE(::CopyFileW(actions_test::Tool(L"sleeper.exe").c_str(), neighbour.c_str(), FALSE));
  Child child(path);
  ASSERT_TRUE(child.ready());
  ScriptedPrompter prompter;
  prompter.answers = {IDYES};
  // Unlike the other tests, this one uses the real file API, so the file is really removed.
  process::ProcessActions actions(Api(), platform::RealFileApi(), prompter);
  EXPECT_TRUE(actions.Delete1Click(RowOf(child)));
  // `WaitForExit(0)` does not wait, so the child must already have ended when `Delete1Click`
  // returned.
  EXPECT_TRUE(child.WaitForExit(0));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(::GetFileAttributesW(neighbour.c_str()), INVALID_FILE_ATTRIBUTES);
  // Three prompts: the question, then the two reports whose texts follow.
  ASSERT_EQ(prompter.asked.size(), 3u);
  EXPECT_EQ(prompter.asked[1].text, path + L" 删除 OK");
  EXPECT_EQ(prompter.asked[2].text, path + L" 成功删除！");
}

TEST(RealActions, ModuleListOfAChildStartsWithItsOwnExe) {
  Child child(actions_test::Tool(L"sleeper.exe"));
  ASSERT_TRUE(child.ready());
  // A hidden popup list view is enough to fill the list and read its rows.
  HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr, nullptr);
  process::SetUpModuleListView(list, process::kPropertiesModuleColumns);
  process::FillModuleList(list, child.pid(), Api(), true,
                          [](const std::wstring& p) { return report::TGlobalModule::ReadImageBase(p); });
  ui::ListViewAdapter rows(list);
  // More than two rows: the exe row plus the child's modules.
  ASSERT_GT(rows.RowCount(), 2);
  EXPECT_EQ(rows.ItemText(0, 0), L"sleeper.exe");
  EXPECT_EQ(rows.ItemText(0, 2), L"[base]");  // an exe lies at its preferred base
  bool hasVersionDll = false;
  // The child's module list must include version.dll.
  for (int r = 0; r < rows.RowCount(); ++r) hasVersionDll |= rows.ItemText(r, 0) == L"version.dll";
  EXPECT_TRUE(hasVersionDll);
  ::DestroyWindow(list);
}

}  // namespace
