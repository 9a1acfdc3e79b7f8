// Opening the memory map and heap walk windows from the main window's commands.
#include "inspect/process_views.h"

#include <gtest/gtest.h>

#include "errors/app_error.h"
#include "fakes/fake_memory_api.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_shell_exec.h"
#include "inspect/memory_dump_form.h"
#include "support/page_host.h"
#include "ui/controls.h"
#include "ui/page.h"

namespace {

// Records each registered caption and drops the last one on unregister. Its length therefore
// tracks how many windows are open, though not which one closed.
class Registry final : public inspect::ViewRegistry {
 public:
  std::vector<std::wstring> captions;
  void RegisterViewWindow(HWND, const std::wstring& caption) override { captions.push_back(caption); }
  void UnregisterViewWindow(HWND) override { captions.pop_back(); }
};

TEST(ProcessViews, EachCommandOpensAWindowThatClosingDiscards) {
  fakes::FakeProcessApi processes;
  fakes::FakeMemoryApi memory;
  memory.spaces[7].AddRegion(0x1000);
  Registry views;
  fakes::FakeShellExec shell;
  ui::BusyMark busy;
  inspect::ProcessViewWindows windows(&views, processes, memory, shell, busy);

  // The same command twice opens two windows: nothing merges windows for the same process.
  windows.DumpMemory1Execute(7, L"a.exe");
  windows.DumpMemory1Execute(7, L"a.exe");
  windows.DumpHeap1Execute(7, L"a.exe");
  ASSERT_EQ(windows.Windows().size(), 3u);
  // The busy mark must be cleared again once each command returns.
  EXPECT_FALSE(busy.busy);
  EXPECT_EQ(views.captions, (std::vector<std::wstring>{L"Virtual Memory list - a.exe", L"Virtual Memory list - a.exe",
                                                       L"HeapList - a.exe"}));
  testing_support::PumpMessages();
  EXPECT_TRUE(memory.heapFirstCalls.empty());  // the fake lists no heaps for this process

  ::SendMessageW(windows.Windows()[1]->hwnd(), WM_CLOSE, 0, 0);
  // Closing the middle window removes it from the list and unregisters it.
  EXPECT_EQ(windows.Windows().size(), 2u);
  EXPECT_EQ(views.captions.size(), 2u);
}

TEST(ProcessViews, AProcessThatCannotBeOpenedLeavesNoWindow) {
  fakes::FakeProcessApi processes;
  fakes::FakeMemoryApi memory;
  fakes::FakeShellExec shell;
  ui::BusyMark busy;
  // Makes the fake's process open fail with error code 5.
  memory.openError = 5;
  inspect::ProcessViewWindows windows(nullptr, processes, memory, shell, busy);
  EXPECT_THROW(windows.DumpMemory1Execute(99, L"gone.exe"), errors::OsError);
  EXPECT_TRUE(windows.Windows().empty());
  EXPECT_FALSE(busy.busy);
  // No memory handle is left open after the failed open.
  EXPECT_EQ(memory.openMemories, 0);
  testing_support::PumpMessages();  // the close posted by the failed open finds no window
  EXPECT_TRUE(windows.Windows().empty());
}

}  // namespace

namespace {

TEST(ProcessViews, RefreshAfterTheProcessEndedRaisesAndClosesTheWindow) {
  fakes::FakeProcessApi processes;
  fakes::FakeMemoryApi memory;
  memory.spaces[7].AddRegion(0x1000);
  fakes::FakeShellExec shell;
  ui::BusyMark busy;
  inspect::ProcessViewWindows windows(nullptr, processes, memory, shell, busy);
  windows.DumpMemory1Execute(7, L"a.exe");
  auto& form = static_cast<inspect::TMemoryDumpForm&>(*windows.Windows().front());
  ASSERT_EQ(form.PagesListView->RowCount(), 1);

  // With the fake's address spaces gone, the form's next open fails as it would for an ended
  // process.
  memory.spaces.clear();  // the process has ended
  EXPECT_THROW(form.Refresh1Execute(), errors::OsError);
  // Before raising, the refresh clears both the rows and the regions, and closes its memory
  // handle.
  EXPECT_EQ(form.PagesListView->RowCount(), 0);
  EXPECT_TRUE(form.Regions().empty());
  EXPECT_EQ(memory.openMemories, 0);
  testing_support::PumpMessages();
  // The close posted by the failed refresh removes the window once messages are pumped.
  EXPECT_TRUE(windows.Windows().empty());
}

}  // namespace
