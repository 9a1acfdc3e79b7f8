// The memory map window over a real child process under Wine: the walk, the tree, module names,
// a PAGE_NOACCESS region, the dump in both modes and a region saved to a file.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "errors/app_error.h"
#include "fakes/fake_shell_exec.h"
#include "inspect/memory_dump_form.h"
#include "platform/memory_api.h"
#include "platform/process_api.h"
#include "platform/sleeper_child.h"
#include "support/page_host.h"
#include "support/temp_folder.h"
#include "support/window_picture.h"

namespace {

using inspect::TMemoryDumpForm;

// Size of both regions allocated in the child. At 16 bytes per byte-view row that gives the 4096
// dump rows the tests expect, and at 64 bytes per text row it gives 1024 rows.
constexpr uint32_t kRegionSize = 0x10000;

// Our own walk of the child's regions, to compare with the window's.
std::vector<MEMORY_BASIC_INFORMATION> OwnWalk(HANDLE process) {
  std::vector<MEMORY_BASIC_INFORMATION> regions;
  uintptr_t address = 0;
  MEMORY_BASIC_INFORMATION mbi{};
  // Walks up from address 0 with one VirtualQueryEx call per region. It ends when the query no
  // longer fills the whole structure.
  while (::VirtualQueryEx(process, reinterpret_cast<void*>(address), &mbi, sizeof mbi) == sizeof mbi) {
    // Free ranges have a null AllocationBase and are skipped. The list therefore holds only
    // reserved or committed regions, the same set the window's region list is compared against.
    if (mbi.AllocationBase) regions.push_back(mbi);
    const uintptr_t next = address + mbi.RegionSize;
    // Stops when adding the region size wraps around or does not move forward, so a zero-sized
    // region or one at the top of the address space cannot loop forever.
    if (next <= address) break;
    address = next;
  }
  return regions;
}

// Collects the text of each direct child of parent in sibling order. A text longer than the
// 260-character buffer comes back cut to fit.
std::vector<std::wstring> Children(HWND tree, HTREEITEM parent) {
  std::vector<std::wstring> texts;
  for (HTREEITEM node = TreeView_GetChild(tree, parent); node; node = TreeView_GetNextSibling(tree, node)) {
    wchar_t text[260] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = 260;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    texts.push_back(text);
  }
  return texts;
}

// Each test gets a fresh sleeper child with two 64 KB regions allocated in it. It also gets a dump
// form already opened on that child, so every test starts from the child's map as it stood after
// SetUp.
class MemoryMapReal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every later step needs the child's process handle and pid, so SetUp stops here if the child
    // did not start.
    ASSERT_TRUE(child.ready());
    // A committed 64 KB region with a known pattern and some text, and an inaccessible one.
    data = ::VirtualAllocEx(child.process(), nullptr, kRegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    noAccess = ::VirtualAllocEx(child.process(), nullptr, kRegionSize, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_TRUE(data && noAccess);
    pattern.resize(kRegionSize);
    // Byte i holds i*7+3 modulo 256. So byte 0 is 0x03, byte 1 is 0x0A and byte 2 is 0x11, the
    // start of the first dump row that DumpRowsInBothViews checks.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 7 + 3);
    // Row 1 in the text view (bytes 64-127): "中文" in code page 936 and as UTF-16, then "AB".
    const unsigned char ansi[] = {0xD6, 0xD0, 0xCE, 0xC4, 'x', 0x01};
    // Overwrites bytes 64 to 69. The 0x01 after 'x' is a control byte and shows as '.' in the text
    // columns.
    std::memcpy(&pattern[64], ansi, sizeof ansi);
    const wchar_t wide[] = L"中文AB";
    // Copies 8 bytes, the four UTF-16 units without the terminating zero, into bytes 96 to 103.
    std::memcpy(&pattern[96], wide, 8);
    // The whole pattern is in the child before the form opens, so the form's first walk and reads
    // already see it.
    ASSERT_TRUE(::WriteProcessMemory(child.process(), data, pattern.data(), pattern.size(), nullptr));
    ASSERT_TRUE(form.Create(L""));
    // Opened after both allocations, so their regions are in the form's list when each test
    // starts.
    form.OpenOnProcess(child.pid(), L"sleeper.exe");
  }

  // Returns the index of the region whose base equals base exactly, or -1. An address inside a
  // region but not at its start also gives -1.
  int RowOf(const void* base) const {
    const auto& regions = form.Regions();
    for (size_t i = 0; i < regions.size(); ++i)
      if (regions[i].info.baseAddress == reinterpret_cast<uintptr_t>(base)) return static_cast<int>(i);
    return -1;
  }

  // Clears every selection first (item -1 means all items), then focuses and selects the one row,
  // so the dump view follows that row alone.
  void SelectOnly(int row) {
    ::SetFocus(form.PagesListView->hwnd());
    ListView_SetItemState(form.PagesListView->hwnd(), -1, 0, LVIS_SELECTED);
    form.PagesListView->SetFocusedRow(row);
    form.PagesListView->SetSelected(row, true);
  }

  // Update runs the action's enable check against the current selection before Enabled is read.
  bool SaveDataEnabled() {
    ui::Action& save = *form.Actions().Find(TMemoryDumpForm::kSaveData1);
    save.Update();
    return save.Enabled();
  }

  testing_support::SleeperChild child;
  void* data = nullptr;
  void* noAccess = nullptr;
  std::string pattern;
  fakes::FakeShellExec shell;
  // Built on the real process and memory APIs but the fake shell. The fake's queued dialog answers
  // and its recorded save dialogs are what the save test uses.
  TMemoryDumpForm form{platform::RealProcessApi(), platform::RealMemoryApi(), nullptr, shell};
};

TEST_F(MemoryMapReal, RegionsTreeAndModulesMatchTheProcess) {
  const auto own = OwnWalk(child.process());
  ASSERT_GT(own.size(), 10u);
  // The form's walk must keep exactly the regions OwnWalk keeps, in the same order, because row i
  // is compared with own[i] below.
  ASSERT_EQ(form.Regions().size(), own.size());
  EXPECT_EQ(form.PagesListView->RowCount(), static_cast<int>(own.size()));
  for (size_t i = 0; i < own.size(); ++i)
    EXPECT_EQ(form.Regions()[i].info.baseAddress, reinterpret_cast<uintptr_t>(own[i].BaseAddress)) << i;
  EXPECT_EQ(form.Status().Text(0), L"Count: " + std::to_wstring(own.size()));

  // Each allocation once, in address order.
  std::set<uintptr_t> bases;
  // The set drops allocation bases shared by several regions and orders the rest by address, so
  // there is one expected tree node per allocation.
  for (const auto& r : own) bases.insert(reinterpret_cast<uintptr_t>(r.AllocationBase));
  // The allocations node is the tree's root, and the modules node is its next sibling.
  HTREEITEM allocations = TreeView_GetRoot(form.MemoryTreeView);
  HTREEITEM modules = TreeView_GetNextSibling(form.MemoryTreeView, allocations);
  const std::vector<std::wstring> allocationTexts = Children(form.MemoryTreeView, allocations);
  ASSERT_EQ(allocationTexts.size(), bases.size());
  std::vector<std::wstring> expected;
  // Each base is formatted from its low 32 bits, the type HexAddress is given here.
  for (uintptr_t base : bases) expected.push_back(logic::HexAddress(static_cast<uint32_t>(base)));
  EXPECT_EQ(allocationTexts, expected);

  // Modules: named by the snapshot's file names, only where the allocation base is a module base.
  const std::vector<std::wstring> moduleTexts = Children(form.MemoryTreeView, modules);
  std::set<std::wstring> lower;
  // Lower-cases a copy of each text so the check holds whatever letter case the snapshot reports.
  for (std::wstring t : moduleTexts) {
    for (auto& c : t) c = towlower(c);
    lower.insert(t);
  }
  EXPECT_TRUE(lower.count(L"sleeper.exe"));
  EXPECT_TRUE(lower.count(L"kernel32.dll"));
  EXPECT_TRUE(lower.count(L"version.dll"));
  // A module gets a node only where its base is an allocation base, so there can be fewer nodes
  // than snapshot names but never more.
  EXPECT_LE(moduleTexts.size(), form.ModuleNames().size());

  const auto exe = platform::RealProcessApi().SnapshotModules(child.pid());
  ASSERT_TRUE(exe && !exe->empty());
  // The first snapshot entry is taken as the executable, and its base must be the start of a
  // region row.
  const int exeRow = RowOf(reinterpret_cast<void*>(exe->front().baseAddress));
  ASSERT_GE(exeRow, 0);
  // Columns 5 and 6 of that row hold the module name and the region type.
  EXPECT_EQ(form.PagesListView->SubItem(exeRow, 5), exe->front().moduleName);
  EXPECT_EQ(form.PagesListView->SubItem(exeRow, 6), L"Image");

  // The first row is selected and dumped in the byte view.
  EXPECT_EQ(form.PagesListView->SelectedRow(), 0);
}

TEST_F(MemoryMapReal, NoAccessRegionIsGreyedEmptyAndCannotBeSaved) {
  const int row = RowOf(noAccess);
  ASSERT_GE(row, 0);
  EXPECT_EQ(form.PagesListView->SubItem(row, 0), L"NoAccess");
  // A hand-built custom-draw notification for the item-prepaint stage. It calls the handler
  // directly, without any painting.
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
  // A sentinel colour that shows whether the handler changed the text colour.
  draw.clrText = RGB(1, 2, 3);
  // For the no-access row the handler sets the text to the button-face colour and returns
  // CDRF_NEWFONT. For the readable row it leaves the colour alone and returns CDRF_DODEFAULT.
  EXPECT_EQ(form.PagesListViewCustomDrawItem(draw), static_cast<LRESULT>(CDRF_NEWFONT));
  EXPECT_EQ(draw.clrText, ::GetSysColor(COLOR_BTNFACE));
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(RowOf(data));
  draw.clrText = RGB(1, 2, 3);
  EXPECT_EQ(form.PagesListViewCustomDrawItem(draw), static_cast<LRESULT>(CDRF_DODEFAULT));
  EXPECT_EQ(draw.clrText, RGB(1, 2, 3));

  SelectOnly(RowOf(data));
  // 65536 bytes at 16 bytes a row give 4096 rows.
  EXPECT_EQ(form.DumpListView->RowCount(), 4096);
  SelectOnly(row);
  // Selecting the unreadable row leaves the dump empty rather than filling it with rows that
  // cannot be read.
  EXPECT_EQ(form.DumpListView->RowCount(), 0);
  EXPECT_FALSE(SaveDataEnabled());
}

TEST_F(MemoryMapReal, DumpRowsInBothViews) {
  SelectOnly(RowOf(data));
  ASSERT_EQ(form.DumpListView->RowCount(), 4096);
  const std::wstring base = logic::HexAddress(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
  // The first row's caption is the region's base address in hex.
  EXPECT_EQ(form.DumpListView->Caption(0), base);
  // Bytes 0 to 15 of the pattern, starting at 3 and rising by 7 each, printed as two hex digits
  // and a space.
  EXPECT_EQ(form.DumpListView->SubItem(0, 0), L"03 0A 11 18 1F 26 2D 34 3B 42 49 50 57 5E 65 6C ");
  // The five bytes below 0x20 show as '.', and the rest as their characters, e.g. 0x26 is '&' and
  // 0x2D is '-'.
  EXPECT_EQ(form.DumpListView->SubItem(0, 1), L".....&-4;BIPW^el");
  // Row 4 covers bytes 64 to 79. It opens with the code-page bytes written in SetUp, decoded as
  // two characters, then 'x' and the 0x01 shown as '.'.
  EXPECT_EQ(form.DumpListView->SubItem(4, 1).substr(0, 4), L"中文x.");

  // Switches to text view at 64 bytes a row, so 65536 / 64 = 1024 rows, with an Ansi column and a
  // Unicode column.
  form.ViewAsText1Execute();
  EXPECT_EQ(form.BytesPerRow(), 64u);
  EXPECT_EQ(form.DumpListView->RowCount(), 1024);
  EXPECT_EQ(form.DumpListView->GetColumn(1).caption, L"Ansi text");
  EXPECT_EQ(form.DumpListView->GetColumn(2).caption, L"Unicode text");
  // In text view row 1 covers bytes 64 to 127, so the same code-page bytes are at its start.
  const std::wstring ansi = form.DumpListView->SubItem(1, 0);
  EXPECT_EQ(ansi.substr(0, 4), L"中文x.");
  // UTF-16 units of two-byte characters do not fit in one byte: "."; "A" and "B" stand.
  EXPECT_EQ(form.DumpListView->SubItem(1, 1).substr(16, 4), L"..AB");

  // A second call toggles back to the byte view, with its 4096 rows and a single Data column.
  form.ViewAsText1Execute();
  EXPECT_EQ(form.DumpListView->RowCount(), 4096);
  EXPECT_EQ(form.DumpListView->GetColumn(1).caption, L"Data");
}

TEST_F(MemoryMapReal, SavedRegionHoldsExactlyItsBytes) {
  testing_support::TempFolder folder;
  const std::wstring path = folder / L"region.bin";
  // Queued before Execute so the fake save dialog answers with this path.
  shell.dialogAnswers.push_back(path);
  SelectOnly(RowOf(data));
  ASSERT_TRUE(SaveDataEnabled());
  form.Actions().Find(TMemoryDumpForm::kSaveData1)->Execute();
  ASSERT_EQ(shell.saveDialogs.size(), 1u);
  const platform::FileSaveDialog& asked = shell.saveDialogs.front();
  EXPECT_EQ(asked.DefaultExt, L"bin");
  EXPECT_EQ(asked.Filter, L"Binary files (*.bin)|*.bin|All files (*.*)|*.*");
  // The form asks the dialog to prompt before overwriting and to require a folder that exists.
  EXPECT_EQ(asked.Options, static_cast<uint32_t>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));

  const std::string saved = testing_support::ReadBytes(path);
  // The file holds the region's full 65536 bytes, no more.
  ASSERT_EQ(saved.size(), 65536u);
  std::string read(kRegionSize, '\0');
  ASSERT_TRUE(::ReadProcessMemory(child.process(), data, read.data(), read.size(), nullptr));
  // Compared both with a fresh read from the child and with the pattern written in SetUp.
  EXPECT_TRUE(saved == read);
  EXPECT_TRUE(saved == pattern);
}

TEST_F(MemoryMapReal, TreeNodeSelectsItsRegionAndPicture) {
  HTREEITEM modules = TreeView_GetNextSibling(form.MemoryTreeView, TreeView_GetRoot(form.MemoryTreeView));
  // The first node under the modules node.
  HTREEITEM first = TreeView_GetChild(form.MemoryTreeView, modules);
  ASSERT_TRUE(first);
  TreeView_Expand(form.MemoryTreeView, modules, TVE_EXPAND);
  // Selecting a tree node must select and focus the matching region row. For a module node that is
  // the module's first region, not a continuation.
  TreeView_SelectItem(form.MemoryTreeView, first);
  const int row = form.PagesListView->SelectedRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(form.PagesListView->FocusedRow(), row);
  EXPECT_TRUE(form.Regions()[row].inModule);
  EXPECT_FALSE(form.Regions()[row].isContinuation);

  // Shown at a fixed position and size so the saved pictures are comparable. Messages are pumped
  // before each capture so the window has painted.
  form.Show();
  ::MoveWindow(form.hwnd(), 20, 20, 654, 423, TRUE);
  SelectOnly(RowOf(data));
  testing_support::PumpMessages();
  testing_support::SaveWindowPicture(form.hwnd(), L"memory_map");
  form.ViewAsText1Execute();
  testing_support::PumpMessages();
  testing_support::SaveWindowPicture(form.hwnd(), L"memory_map_text");
}

TEST(MemoryMapRealOpen, AProcessThatCannotBeOpenedRaisesTheSystemError) {
  fakes::FakeShellExec shell;
  TMemoryDumpForm form{platform::RealProcessApi(), platform::RealMemoryApi(), nullptr, shell};
  ASSERT_TRUE(form.Create(L""));
  try {
    // Opening this pid fails. The form must raise an OsError carrying a nonzero system code and a
    // message with the prefix checked below.
    form.OpenOnProcess(0xFFFFFFF0u, L"gone.exe");
    FAIL() << "no error";
  } catch (const errors::OsError& e) {
    EXPECT_NE(e.Code(), 0u);
    EXPECT_EQ(e.Message().rfind(L"System Error.  Code: ", 0), 0u);
  }
  // The failed open leaves the region list empty.
  EXPECT_EQ(form.PagesListView->RowCount(), 0);
}

}  // namespace
