/*
 * Builds the heap walk window: a report list of the process's heaps, an owner-data list of the
 * selected heap's blocks and a read-only memo with the selected block's bytes. FillHeapList fills
 * and sorts the heap list and selects its first row. Selecting a heap runs FillHeapEntries, which
 * walks that heap into blocks_ and totals_. The entry list then asks HeapEntryListViewData for the
 * texts of each row it shows, and selecting an entry runs ShowHeapBlock to read that block's bytes
 * into the memo. blocks_, totals_ and the entry list's row count change together, through
 * ClearBlocks or at the end of a walk.
 */
#include "inspect/heap_dump_form.h"

#include <commctrl.h>

#include <algorithm>

#include "inspect/locale_text.h"
#include "logic/memory_names.h"
#include "platform/memory_api.h"
#include "platform/text_codec.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "report/list_sort.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/list_view.h"
#include "ui/menu.h"

namespace inspect {
namespace {

// Child-window identifiers of the three panes; OnNotify tells the panes apart by window handle,
// not by these.
constexpr int kHeapsId = 10, kEntriesId = 11, kMemoId = 12;
constexpr int kInitialSortColumn = 1;  // the heap list comes up sorted by "标志"

// Copies the base font's description and changes only the weight, so face and size match the
// normal UI font; the returned UniqueFont owns the new handle.
platform::UniqueFont MakeBoldFont(HFONT base) {
  LOGFONTW font{};
  ::GetObjectW(base, sizeof font, &font);
  font.lfWeight = FW_BOLD;
  return platform::UniqueFont(::CreateFontIndirectW(&font));
}

// Inserts at the index equal to the current column count, so columns appear in the order of the
// calls.
void AddColumn(HWND list, const wchar_t* caption, int width, int format = LVCFMT_LEFT) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.fmt = format;
  col.cx = width;
  col.pszText = const_cast<wchar_t*>(caption);
  ::SendMessageW(list, LVM_INSERTCOLUMNW, ui::ListViewAdapter(list).ColumnCount(), reinterpret_cast<LPARAM>(&col));
}

}  // namespace

// The thousands separator is read once here; every later status and row text uses this copy.
THeapDumpForm::THeapDumpForm(platform::MemoryApi& memory, ViewRegistry* views, platform::ShellExecApi& dialogs)
    : TViewForm(views, dialogs), memory_(memory), separator_(UserThousandsSeparator()) {}

THeapDumpForm::~THeapDumpForm() = default;

void THeapDumpForm::CreateControls() {
  HeapListView =
      ui::CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0,
                        0, 0, 0, hwnd(), kHeapsId, WS_EX_CLIENTEDGE);
  ui::SetControlName(HeapListView, L"HeapListView");
  ListView_SetExtendedListViewStyle(HeapListView, LVS_EX_FULLROWSELECT);
  AddColumn(HeapListView, L"HID", 70);
  AddColumn(HeapListView, L"标志", 60);
  // The tag keeps the sort state: the column in the bits of kSortColumnMask and the direction in
  // kSortDescending. Here it is column 1 with the descending bit clear.
  ui::ListViewAdapter(HeapListView).SetTag(kInitialSortColumn);

  // The row callback captures this. entries_ is a member, so the list and its callback are
  // destroyed with the form.
  entries_ = ui::OwnerDataList::Create(hwnd(), kEntriesId, L"HeapEntryListView", LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                       LVS_EX_FULLROWSELECT,
                                       [this](int row, ui::RowTexts& out) { HeapEntryListViewData(row, out); });
  // A plain alias for the public name; ownership stays with entries_.
  HeapEntryListView = entries_.get();
  entries_->AddColumn(L"句柄", 70);
  entries_->AddColumn(L"起始地址", 70);
  entries_->AddColumn(L"块大小", 70, report::Align::Right);
  entries_->AddColumn(L"结束地址", 70);
  entries_->AddColumn(L"标志", 65);
  entries_->AddColumn(L"锁定计数", 70, report::Align::Right);

  HeapEntryMemo = ui::CreateControl(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0,
                                    0, 0, 0, hwnd(), kMemoId, WS_EX_CLIENTEDGE);
  ui::SetControlName(HeapEntryMemo, L"HeapEntryMemo");
  boldFont_ = MakeBoldFont(ui::UiFont());

  SetToolButtons({kRefresh1, kToolSeparator, kCopy1, kSaveToFile1, kFind1, kToolSeparator, kSelectAll1});
  // These four widths are only a start: StatusBarResize replaces them with equal quarters whenever
  // the layout runs.
  CreateStatusBar({100, 100, 100, 100});
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 482, 380, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// entries_ is checked because the layout may run before the entry list exists. The status bar is
// resized last, after its width may have changed.
void THeapDumpForm::LayoutClient(const RECT& area) {
  bars_.Place(area);
  bars_.Arrange(HeapListView, entries_ ? entries_->hwnd() : nullptr, HeapEntryMemo);
  StatusBarResize();
}

void THeapDumpForm::StatusBarResize() {
  HWND bar = Status().hwnd();
  if (!bar) return;
  RECT r{};
  ::GetClientRect(bar, &r);
  // Integer division leaves any remainder after the last edge: a 403-pixel bar gives quarter 100
  // and edges 100, 200, 300, 400, so the last 3 pixels belong to no part.
  const int quarter = (r.right - r.left) / 4;
  int edges[4] = {quarter, 2 * quarter, 3 * quarter, 4 * quarter};
  ::SendMessageW(bar, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
}

LRESULT THeapDumpForm::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // The split bars see each message first. When they handle one, such as a drag, they supply the
  // result and the panes are laid out again.
  if (bars_.HandleMessage(hwnd(), msg, wp, lp, result, [this] { Relayout(); })) return result;
  return TViewForm::OnMessage(msg, wp, lp);
}

// The owner-data entry list is answered here. Any other control, including the plain heap list,
// goes to the base.
report::ReportList* THeapDumpForm::ViewList(HWND control) {
  if (entries_ && control == entries_->hwnd()) return entries_.get();
  return TViewForm::ViewList(control);
}

void THeapDumpForm::OpenOnProcess(uint32_t processId, const std::wstring& processName) {
  processId_ = processId;
  processName_ = processName;
  ui::SetText(hwnd(), L"HeapList - " + processName);
  PostFill();
}

void THeapDumpForm::Refresh1Execute() { FillHeapList(); }

// The row count drops to zero along with the vector, so the list never claims rows that blocks_ no
// longer holds. The totals reset too, so the status shows zeros.
void THeapDumpForm::ClearBlocks() {
  entries_->SetRowCount(0);
  blocks_.clear();
  totals_ = {};
}

// Rebuilds the heap list from a fresh snapshot, then restores the sort the user last chose and
// selects the first row in that order.
void THeapDumpForm::FillHeapList() {
  ui::ListViewAdapter heaps(HeapListView);
  {
    // Drawing stays off for the deletion and all inserts. It is back on before the sort.
    report::ListUpdateScope noDrawing(heaps);
    {
      // This scope covers only the deletion, so the later selection of row 0 is not muted.
      ui::SuppressSelectionEvents quiet(HeapListView);
      ListView_DeleteAllItems(HeapListView);
    }
    // A failed snapshot (empty optional) leaves the list empty, and the empty case below handles
    // it.
    if (auto list = memory_.SnapshotHeapList(processId_)) {
      for (const logic::HeapListEntry& heap : *list) {
        const std::wstring id = logic::HexAddress(heap.heapId);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = ListView_GetItemCount(HeapListView);
        item.pszText = const_cast<wchar_t*>(id.c_str());
        // The heap id is stored as the row's data. HeapListViewSelectItem reads it back with
        // Data(row) to know which heap to walk.
        item.lParam = static_cast<LPARAM>(heap.heapId);
        // The index the control returns is used for the second column, not the requested one.
        const int row =
            static_cast<int>(::SendMessageW(HeapListView, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        const std::wstring kind = logic::HeapKindName(heap.flags);
        ListView_SetItemText(HeapListView, row, 1, const_cast<wchar_t*>(kind.c_str()));
      }
    }
  }
  if (heaps.RowCount() == 0) {
    // No heap was listed, so there is no heap to ask about: asking the system for the blocks of
    // a heap it did not list can end the calling process.
    ClearBlocks();
    UpdateHeapStatus();
    ui::SetText(HeapEntryMemo, L"");
    return;
  }
  // Sort by the list's current state: flip the direction, and the column click flips it back.
  const uint32_t tag = heaps.Tag();
  heaps.SetTag(tag ^ report::kSortDescending);
  report::SortByColumn(heaps, static_cast<int>(tag & report::kSortColumnMask));
  heaps.SetFocusedRow(0);
  heaps.SetSelected(0, true);
  heaps.EnsureVisible(0);
}

// Walks one heap through three callbacks: start, step, and a progress check whose true result (Esc
// held) ends the walk. The memo shows the prompt in bold during the walk. MemoFont's destructor
// restores the UI font on every way out, including an exception.
void THeapDumpForm::FillHeapEntries(uint32_t heapId) {
  report::ListUpdateScope noDrawing(*entries_);
  ui::WaitCursor hourglass;
  struct MemoFont {
    HWND memo;
    ~MemoFont() { ::SendMessageW(memo, WM_SETFONT, reinterpret_cast<WPARAM>(ui::UiFont()), TRUE); }
  } normalFontAfter{HeapEntryMemo};
  ::SendMessageW(HeapEntryMemo, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), TRUE);
  ui::SetText(HeapEntryMemo, L"Press <ESC> to cancel enumerating heap items ...");

  // Cleared before the walk so the running status counts from zero and the list shows no rows of
  // the previous heap.
  ClearBlocks();
  logic::HeapWalkResult walk = logic::WalkHeap(
      [&](logic::HeapBlock& block) {
        // Each walk starts from a default block rather than from whatever the previous walk left
        // in it.
        block = logic::HeapBlock{};
        return memory_.HeapFirst(block, processId_, heapId);
      },
      [&](logic::HeapBlock& block) { return memory_.HeapNext(block); },
      [&](const logic::HeapWalkResult& soFar) {
        // The running counts, so a long walk shows where it is.
        WriteHeapStatus(soFar.blocks.size(), soFar.totals);
        return memory_.EscapeDown();
      });
  // Whatever the walk returned is kept, and the row count is set only after blocks_ holds every
  // row it announces.
  blocks_ = std::move(walk.blocks);
  totals_ = walk.totals;
  entries_->SetRowCount(static_cast<int>(blocks_.size()));
  if (!blocks_.empty()) {
    entries_->SetFocusedRow(0);
    entries_->SetSelected(0, true);
  }
  UpdateHeapStatus();
}

void THeapDumpForm::UpdateHeapStatus() { WriteHeapStatus(blocks_.size(), totals_); }

void THeapDumpForm::WriteHeapStatus(size_t blockCount, const logic::HeapTotals& totals) {
  const std::vector<std::wstring> texts = logic::HeapStatusTexts(blockCount, totals, separator_);
  // Writes exactly four parts, matching the four parts of the status bar. RDW_UPDATENOW paints at
  // once, so the running counts show while a long walk keeps the message loop busy.
  for (int i = 0; i < 4; ++i) Status().SetText(i, texts[i]);
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void THeapDumpForm::HeapEntryListViewData(int row, ui::RowTexts& out) {
  // A row outside blocks_ leaves out untouched. The row's data is its index into blocks_.
  if (row < 0 || static_cast<size_t>(row) >= blocks_.size()) return;
  out.cells = logic::BlockRowTexts(blocks_[row], separator_);
  out.data = row;
}

// Redraw of the memo is off while its text changes. RedrawOn turns it back on and invalidates the
// memo on every return, including the early ones.
void THeapDumpForm::ShowHeapBlock(int row) {
  if (row < 0 || static_cast<size_t>(row) >= blocks_.size()) return;
  const logic::HeapBlock& block = blocks_[row];
  ::SendMessageW(HeapEntryMemo, WM_SETREDRAW, FALSE, 0);
  struct RedrawOn {
    HWND memo;
    ~RedrawOn() {
      ::SendMessageW(memo, WM_SETREDRAW, TRUE, 0);
      ::InvalidateRect(memo, nullptr, TRUE);
    }
  } redrawAfter{HeapEntryMemo};
  // Cleared first, so a block with nothing to show or an unreadable block leaves the memo empty
  // rather than showing the previous block.
  ui::SetText(HeapEntryMemo, L"");
  const uint32_t wanted = logic::BlockBytesToShow(block.blockSize);
  if (wanted == 0) return;
  std::vector<uint8_t> bytes(wanted);
  const std::optional<size_t> read = memory_.ReadById(processId_, block.address, bytes.data(), wanted);
  if (!read) return;
  // A short read keeps only the bytes that arrived. The min also keeps the size within the buffer
  // if the reported count is larger.
  bytes.resize(std::min<size_t>(*read, wanted));
  ui::SetText(HeapEntryMemo, platform::FromAnsi(logic::BlockMemoBytes(bytes)));
}

void THeapDumpForm::HeapListViewSelectItem(int row) {
  FillHeapEntries(static_cast<uint32_t>(ui::ListViewAdapter(HeapListView).Data(row)));
}

void THeapDumpForm::HeapEntryListViewSelectItem(int row) { ShowHeapBlock(row); }

void THeapDumpForm::HeapListViewColumnClick(int column) { report::SortByColumn(HeapListView, column); }

// For the entry list, HandleNotify gets the first chance (such as requests for row data), and only
// an unconsumed notice is checked for a new selection. For the heap list, a column click is
// handled before the selection check. Everything else goes to the base.
LRESULT THeapDumpForm::OnNotify(NMHDR* header) {
  if (entries_ && header->hwndFrom == entries_->hwnd()) {
    if (entries_->HandleNotify(header)) return 0;
    if (const int row = ui::RowBecameSelected(header); row >= 0) {
      HeapEntryListViewSelectItem(row);
    }
    return 0;
  }
  if (header->hwndFrom == HeapListView) {
    if (header->code == LVN_COLUMNCLICK) {
      HeapListViewColumnClick(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
    } else if (const int row = ui::RowBecameSelected(header); row >= 0) {
      HeapListViewSelectItem(row);
    }
    return 0;
  }
  return TViewForm::OnNotify(header);
}

void THeapDumpForm::OnContextMenu(HWND from, POINT at) {
  // The menu opens only over the three panes; anywhere else the request is ignored.
  if (from != HeapListView && from != HeapEntryMemo && (!entries_ || from != entries_->hwnd())) return;
  const std::vector<ui::MenuItem> items = {
      ui::MenuEntry(L"Refresh2", kRefresh1), ui::MenuItem::Separator(), ui::MenuEntry(L"Copy2", kCopy1),
      ui::MenuEntry(L"Save2", kSaveToFile1), ui::MenuItem::Separator(), ui::MenuEntry(L"SelectAll2", kSelectAll1)};
  // The entries are bound to the form's actions by command id. UniqueMenu destroys the menu after
  // the popup returns.
  platform::UniqueMenu menu(ui::BuildMenu(items, Actions(), true));
  TrackPopup(menu.get(), from, at);
}

}  // namespace inspect
