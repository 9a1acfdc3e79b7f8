// The heap walk window over a fake of the heap calls: the list of heaps and its order, a walk of
// 10,000 blocks with and without Esc, block contents in the memo, and a process without heaps.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "fakes/fake_memory_api.h"
#include "fakes/fake_shell_exec.h"
#include "inspect/heap_dump_form.h"
#include "logic/memory_names.h"
#include "platform/memory_api.h"
#include "platform/sleeper_child.h"
#include "support/page_host.h"
#include "support/window_picture.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace {

using inspect::THeapDumpForm;

// The process id the fake answers for, and the three heap addresses its snapshot lists.
constexpr uint32_t kPid = 4242;
constexpr uint32_t kDefaultHeap = 0x00140000, kNormalHeap = 0x00150000, kSharedHeap = 0x00160000;

class HeapWindow : public ::testing::Test {
 protected:
  // The window lists these heaps as Default, Normal, Shared, whatever their order here.
  void SetUp() override {
    // Listed out of order: the window sorts by "标志".
    memory.heapLists[kPid] = {{kSharedHeap, 2}, {kNormalHeap, 0}, {kDefaultHeap, 1}};
    auto& blocks = memory.heapBlocks[kDefaultHeap];
    // Ten thousand blocks go in the default heap: block 0 is 100 bytes, block 1 one megabyte and
    // the rest 16. Their flags cycle 1, 2, 4, which the status totals count as Fixed, Free and
    // Moveable.
    for (uint32_t i = 0; i < 10000; ++i) {
      logic::HeapBlock b;
      b.handle = 0x1000 + i;
      b.address = 0x00200000 + i * 0x100;
      b.blockSize = i == 0 ? 100 : (i == 1 ? 1048576 : 16);
      b.flags = i % 3 == 0 ? 1 : (i % 3 == 1 ? 2 : 4);
      blocks.push_back(b);
    }
    // Block 0 starts with 'a', a zero byte and a control byte, which the memo shows as "a|.a".
    std::vector<uint8_t> first(200, 'a');
    first[1] = 0;
    first[2] = 0x07;
    memory.blockBytes[0x00200000] = first;
    memory.blockBytes[0x00200100] = std::vector<uint8_t>(1048576, 'z');
    // The normal heap holds a single block, a copy of block 5.
    memory.heapBlocks[kNormalHeap] = {blocks[5]};
    ASSERT_TRUE(form.Create(L""));
  }

  void Open() {
    form.OpenOnProcess(kPid, L"sleeper.exe");
    testing_support::PumpMessages();  // the posted fill
  }

  std::wstring HeapCell(int row, int column) { return ui::ListViewAdapter(form.HeapListView).ItemText(row, column); }

  fakes::FakeMemoryApi memory;
  fakes::FakeShellExec shell;
  // The form is declared after the fakes it is built from, so they exist first, since members are
  // constructed in declaration order.
  THeapDumpForm form{memory, nullptr, shell};
};

TEST_F(HeapWindow, WalksTheFirstHeapInFlagOrderAndShowsItsFirstBlock) {
  Open();
  EXPECT_EQ(ui::GetText(form.hwnd()), L"HeapList - sleeper.exe");
  ASSERT_EQ(ListView_GetItemCount(form.HeapListView), 3);
  EXPECT_EQ(HeapCell(0, 1), L"Default");
  EXPECT_EQ(HeapCell(1, 1), L"Normal");
  EXPECT_EQ(HeapCell(2, 1), L"Shared");
  EXPECT_EQ(HeapCell(0, 0), L"00140000");

  ASSERT_EQ(form.Blocks().size(), 10000u);
  EXPECT_EQ(form.HeapEntryListView->RowCount(), 10000);
  // 10,000 blocks polled every 200 give 50 Esc checks.
  EXPECT_EQ(memory.escapePolls, 50);  // every 200 blocks
  EXPECT_EQ(form.Status().Text(0), L"Heap Entries: 10000");
  EXPECT_EQ(form.HeapEntryListView->Caption(1), L"00001001");
  EXPECT_EQ(form.HeapEntryListView->SubItem(1, 1), L"1,048,576");
  // The third column is the block end: 0x00200100 plus 1,048,576 bytes is 0x00300100.
  EXPECT_EQ(form.HeapEntryListView->SubItem(1, 2), L"00300100");
  EXPECT_EQ(form.HeapEntryListView->SubItem(1, 3), L"Free");

  // The first block (100 bytes) is shown: 99 bytes read, zero as "|", control bytes as ".".
  ASSERT_FALSE(memory.readByIdSizes.empty());
  EXPECT_EQ(memory.readByIdSizes.back(), 99u);
  const std::wstring memo = ui::GetText(form.HeapEntryMemo);
  EXPECT_EQ(memo.size(), 99u);
  EXPECT_EQ(memo.substr(0, 4), L"a|.a");
  EXPECT_EQ(memory.heapFirstCalls, (std::vector<std::pair<uint32_t, uint32_t>>{{kPid, kDefaultHeap}}));

  // A block of 1 MB shows 32767 bytes.
  form.HeapEntryListView->SetSelected(0, false);
  form.HeapEntryListView->SetSelected(1, true);
  EXPECT_EQ(memory.readByIdSizes.back(), 32767u);
  EXPECT_EQ(ui::GetText(form.HeapEntryMemo), std::wstring(32767, L'z'));

  // The window is shown and sized before its picture is saved under the name heap_walk.
  form.Show();
  ::MoveWindow(form.hwnd(), 20, 20, 482, 380, TRUE);
  testing_support::PumpMessages();
  testing_support::SaveWindowPicture(form.hwnd(), L"heap_walk");
}

TEST_F(HeapWindow, EscStopsTheWalkAtAMultipleOf200) {
  // Esc reads as held from the sixth poll on, so the walk stops after 6 × 200 = 1200 blocks.
  memory.escape = [this] { return memory.escapePolls >= 6; };  // held from the sixth poll on
  Open();
  EXPECT_EQ(form.Blocks().size(), 1200u);
  EXPECT_EQ(form.HeapEntryListView->RowCount(), 1200);
  EXPECT_EQ(form.Status().Text(0), L"Heap Entries: 1200");
  uint64_t fixed = 0, free = 0, moveable = 0;
  // Recomputes the expected totals: flag 1 is fixed, 2 is free and anything else is moveable.
  for (const auto& b : form.Blocks()) (b.flags == 1 ? fixed : b.flags == 2 ? free : moveable) += b.blockSize;
  EXPECT_EQ(form.Totals().fixed, fixed);
  EXPECT_EQ(form.Status().Text(1), L"Fixed: " + logic::GroupThousands(fixed, L","));
  EXPECT_EQ(form.Status().Text(3), L"Free: " + logic::GroupThousands(free, L","));
  EXPECT_EQ(form.Status().Text(2), L"Moveable: " + logic::GroupThousands(moveable, L","));
}

TEST_F(HeapWindow, SelectingAnotherHeapWalksIt) {
  Open();
  ui::ListViewAdapter heaps(form.HeapListView);
  heaps.SetSelected(0, false);
  heaps.SetSelected(1, true);
  // The normal heap has one block, so the new walk leaves one row in place of the first heap's
  // 10,000.
  EXPECT_EQ(form.Blocks().size(), 1u);
  EXPECT_EQ(memory.heapFirstCalls.back(), std::make_pair(kPid, kNormalHeap));
  EXPECT_EQ(form.Status().Text(0), L"Heap Entries: 1");
}

TEST_F(HeapWindow, NoHeapListNeverAsksForBlocks) {
  // Runs twice on the same form, once with no heap list for the process and once with an empty
  // one; neither run may ask for blocks.
  for (bool listed : {false, true}) {
    memory.heapLists.erase(kPid);
    if (listed) memory.heapLists[kPid] = {};  // a snapshot without heaps
    Open();
    EXPECT_TRUE(memory.heapFirstCalls.empty());
    EXPECT_EQ(ListView_GetItemCount(form.HeapListView), 0);
    EXPECT_EQ(form.HeapEntryListView->RowCount(), 0);
    EXPECT_EQ(ui::GetText(form.HeapEntryMemo), L"");
    EXPECT_EQ(form.Status().Text(0), L"Heap Entries: 0");
    EXPECT_EQ(form.Status().Text(1), L"Fixed: 0");
    EXPECT_EQ(form.Status().Text(2), L"Moveable: 0");
    EXPECT_EQ(form.Status().Text(3), L"Free: 0");
  }
}

TEST_F(HeapWindow, StatusPanelsAreQuartersOfTheBar) {
  Open();
  form.Show();
  ::MoveWindow(form.hwnd(), 0, 0, 600, 380, TRUE);
  testing_support::PumpMessages();
  RECT bar{};
  ::GetClientRect(form.Status().hwnd(), &bar);
  int edges[4] = {};
  ASSERT_EQ(::SendMessageW(form.Status().hwnd(), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
  // The part edges are right ends at quarter steps; integer division can leave the last edge up to
  // 3 pixels short of the bar's right side.
  EXPECT_EQ(edges[0], bar.right / 4);
  EXPECT_EQ(edges[3], bar.right / 4 * 4);
}

}  // namespace

namespace {

// Under Wine the heap-list snapshot of another process fails; the window must then stay empty
// instead of asking for the blocks of a heap nobody listed (which ends the asking process there).
TEST(HeapWindowReal, AChildWithoutListedHeapsGivesAnEmptyWindow) {
  // A real child process is inspected with the real memory calls instead of the fake.
  testing_support::SleeperChild child;
  ASSERT_TRUE(child.ready());
  fakes::FakeShellExec shell;
  inspect::THeapDumpForm form{platform::RealMemoryApi(), nullptr, shell};
  ASSERT_TRUE(form.Create(L""));
  form.OpenOnProcess(child.pid(), L"sleeper.exe");
  testing_support::PumpMessages();
  const int heaps = ListView_GetItemCount(form.HeapListView);
  // Either outcome passes. With no heaps listed the window must stay empty; otherwise the status
  // count must match the walked blocks.
  if (heaps == 0) {
    EXPECT_TRUE(form.Blocks().empty());
    EXPECT_EQ(form.Status().Text(0), L"Heap Entries: 0");
    EXPECT_EQ(form.Status().Text(1), L"Fixed: 0");
  } else {
    EXPECT_EQ(form.Status().Text(0), L"Heap Entries: " + std::to_wstring(form.Blocks().size()));
  }
  EXPECT_TRUE(child.Stop());
}

}  // namespace
