// What opening a large memory map costs: the region walk and the rows on screen, nothing more.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "fakes/fake_memory_api.h"
#include "fakes/fake_process_api.h"
#include "fakes/fake_shell_exec.h"
#include "inspect/memory_dump_form.h"
#include "report/list_text.h"
#include "support/page_host.h"

namespace {

constexpr uint32_t kPid = 77;

TEST(MemoryMapSpeed, OpeningThousandsOfRegionsCostsTheWalkAndTheRowsDrawn) {
  fakes::FakeProcessApi processes;
  fakes::FakeMemoryApi memory;
  fakes::FakeAddressSpace& space = memory.spaces[kPid];
  space.AddRegion(0x100000);  // the first row: 65,536 dump rows
  for (int i = 0; i < 5000; ++i) space.AddRegion(0x1000, 4, 0x1000, i % 2 == 0);
  fakes::FakeShellExec shell;
  inspect::TMemoryDumpForm form{processes, memory, nullptr, shell};
  ASSERT_TRUE(form.Create(L""));
  form.OpenOnProcess(kPid, L"big.exe");
  form.Show();
  testing_support::PumpMessages();
  ::UpdateWindow(form.hwnd());

  EXPECT_EQ(memory.queries, 5003);  // the free range at 0, one per region, the one past the last
  ASSERT_EQ(form.PagesListView->RowCount(), 5001);
  ASSERT_EQ(form.DumpListView->RowCount(), 65536);
  // Only the dump rows on screen were read, each once or so.
  EXPECT_GT(memory.reads, 0);
  EXPECT_LT(memory.reads, 100);

  // Scrolling down a page reads about one page of rows more.
  const int before = memory.reads;
  ::SendMessageW(form.DumpListView->hwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
  ::UpdateWindow(form.DumpListView->hwnd());
  EXPECT_GT(memory.reads, before);
  EXPECT_LT(memory.reads - before, 100);

  // Copy visits every row of the list it acts on: here the region list, without reads.
  const int readsBeforeCopy = memory.reads;
  std::vector<std::wstring> lines;
  report::ListToLines(*form.PagesListView, lines, false, true);
  EXPECT_EQ(lines.size(), 5003u);
  EXPECT_EQ(memory.reads, readsBeforeCopy);
  EXPECT_EQ(memory.openMemories, 1);
}

TEST(MemoryMapSpeed, AWalkThatDoesNotAdvanceEnds) {
  fakes::FakeProcessApi processes;
  fakes::FakeMemoryApi memory;
  // A region whose size is zero would ask for the same address for ever.
  memory.spaces[kPid].regions = {{0, 0x10000, 4, 0, 0x1000, 4, 0x20000}};
  fakes::FakeShellExec shell;
  inspect::TMemoryDumpForm form{processes, memory, nullptr, shell};
  ASSERT_TRUE(form.Create(L""));
  form.OpenOnProcess(kPid, L"odd.exe");
  EXPECT_EQ(memory.queries, 1);
  EXPECT_EQ(form.Regions().size(), 1u);
}

}  // namespace
