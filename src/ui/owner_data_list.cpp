/*
 * Creates and serves an owner-data list view. The control holds only a row count, selection and
 * focus, and asks for cell contents through LVN_GETDISPINFOW, which HandleNotify answers from the
 * RowSource callback. Produce keeps the last produced row, so the several per-cell questions for
 * one row call the source once; SetRowCount, Repaint and Reorder drop it when rows may have
 * changed. A window property links the control back to its OwnerDataList for FromHandle.
 */
#include "ui/owner_data_list.h"

#include <algorithm>
#include <cwchar>
#include <stdexcept>

#include "ui/controls.h"

namespace ui {
namespace {

constexpr wchar_t kListProperty[] = L"Vantorel.OwnerDataList";

// Copies text into the control's buffer of cchTextMax characters, cut to fit, always ended.
void CopyWithin(const std::wstring& text, wchar_t* buffer, int capacity) {
  if (!buffer || capacity <= 0) return;
  // Leaves one slot for the terminator: with capacity 4 and text "abcdef", three characters are
  // copied and the buffer holds "abc".
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
}

}  // namespace

std::unique_ptr<OwnerDataList> OwnerDataList::Create(HWND parent, int id, const wchar_t* name, DWORD style,
                                                     DWORD listExStyle, RowSource source) {
  HWND list = CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | style, 0, 0, 0, 0,
                            parent, id, WS_EX_CLIENTEDGE);
  if (!list) throw std::runtime_error("OwnerDataList: the list control could not be created");
  SetControlName(list, name);
  ListView_SetExtendedListViewStyle(list, listExStyle);
  std::unique_ptr<OwnerDataList> result(new OwnerDataList(list, name, std::move(source)));
  ::SetPropW(list, kListProperty, result.get());
  return result;
}

OwnerDataList::OwnerDataList(HWND list, std::wstring name, RowSource source)
    : ListViewAdapter(list, std::move(name)), source_(std::move(source)) {}

OwnerDataList::~OwnerDataList() {
  // Removes the link only if the window still exists and still points at this object, so a newer
  // list on the same control keeps its own link.
  if (::IsWindow(hwnd()) && ::GetPropW(hwnd(), kListProperty) == this) ::RemovePropW(hwnd(), kListProperty);
}

OwnerDataList* OwnerDataList::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<OwnerDataList*>(::GetPropW(hwnd, kListProperty)) : nullptr;
}

// Inserting at ColumnCount() appends the column after the existing ones.
void OwnerDataList::AddColumn(const std::wstring& caption, int width, report::Align align) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.fmt =
      align == report::Align::Right ? LVCFMT_RIGHT : (align == report::Align::Center ? LVCFMT_CENTER : LVCFMT_LEFT);
  col.cx = width;
  col.pszText = const_cast<wchar_t*>(caption.c_str());
  ::SendMessageW(hwnd(), LVM_INSERTCOLUMNW, ColumnCount(), reinterpret_cast<LPARAM>(&col));
}

void OwnerDataList::SetColumnCaption(int column, const std::wstring& caption) {
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT;
  col.pszText = const_cast<wchar_t*>(caption.c_str());
  ::SendMessageW(hwnd(), LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&col));
}

void OwnerDataList::SetRowCount(int count) {
  // Row indexes may now name other rows, so the kept row is forgotten before the count changes.
  keptRow_ = -1;
  ::SendMessageW(hwnd(), LVM_SETITEMCOUNT, count, 0);
}

void OwnerDataList::Repaint() {
  keptRow_ = -1;
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

const RowTexts& OwnerDataList::Produce(int row) const {
  // Only a row other than the kept one calls the source, and it always receives a fresh RowTexts,
  // as RowSource promises.
  if (row != keptRow_) {
    kept_ = RowTexts{};
    keptRow_ = -1;  // a source that throws leaves nothing half-kept
    source_(row, kept_);
    keptRow_ = row;
  }
  return kept_;
}

bool OwnerDataList::HandleNotify(const NMHDR* header) {
  if (!header || header->hwndFrom != hwnd() || header->code != LVN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header));
  LVITEMW& item = info->item;
  // Rows outside the count are claimed as handled but left unfilled.
  if (item.iItem < 0 || item.iItem >= RowCount()) return true;
  const RowTexts& row = Produce(item.iItem);
  if (item.mask & LVIF_TEXT) {
    // A negative iSubItem becomes a huge size_t and so gets the empty string, as does a column the
    // source did not fill.
    const size_t column = static_cast<size_t>(item.iSubItem);
    CopyWithin(column < row.cells.size() ? row.cells[column] : std::wstring(), item.pszText, item.cchTextMax);
  }
  // The icon belongs to the row, so only the caption column reports it.
  if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0) item.iImage = row.image;
  if (item.mask & LVIF_PARAM) item.lParam = row.data;
  return true;
}

// Reading rows for copy, save or find also goes through Produce and so replaces the kept row.
std::wstring OwnerDataList::Caption(int row) const {
  const RowTexts& r = Produce(row);
  return r.cells.empty() ? std::wstring() : r.cells[0];
}

int OwnerDataList::SubItemCount(int row) const {
  const int cells = static_cast<int>(Produce(row).cells.size());
  return cells > 0 ? cells - 1 : 0;
}

std::wstring OwnerDataList::SubItem(int row, int index) const {
  const RowTexts& r = Produce(row);
  const size_t cell = static_cast<size_t>(index) + 1;
  return index >= 0 && cell < r.cells.size() ? r.cells[cell] : std::wstring();
}

intptr_t OwnerDataList::Data(int row) const { return Produce(row).data; }

void OwnerDataList::Reorder(const std::vector<int>& newOrder) {
  if (!onReorder) throw std::logic_error("Reorder: this owner-data list has no sortable source");
  if (static_cast<int>(newOrder.size()) != RowCount())
    throw std::invalid_argument("Reorder: order does not cover the rows");
  // The control keeps selection and focus by position: carry them along with the rows.
  const int n = RowCount();
  std::vector<bool> selected(n);
  // Selection is recorded by old position before the source moves its rows.
  for (int i = 0; i < n; ++i) selected[i] = IsSelected(i);
  const int focused = FocusedRow();
  onReorder(newOrder);
  for (int i = 0; i < n; ++i) {
    // Row i now holds old row newOrder[i]: with newOrder {2,0,1} and old row 2 selected, new row 0
    // becomes selected.
    const bool wanted = selected[newOrder[i]];
    if (wanted != IsSelected(i)) SetSelected(i, wanted);
    // A focused value of -1 matches no entry, so no focus is set.
    if (newOrder[i] == focused) SetFocusedRow(i);
  }
  Repaint();
}

int RowBecameSelected(const NMHDR* header) {
  if (!header || header->code != LVN_ITEMCHANGED || SelectionEventsSuppressed(header->hwndFrom)) return -1;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  const bool selected =
      (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  // An iItem of -1 reports a change to every item at once and gives -1.
  return selected && change->iItem >= 0 ? change->iItem : -1;
}

}  // namespace ui
