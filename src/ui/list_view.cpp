/*
 * Implements report::ReportList over a real list view by sending it messages. Three counters live
 * on the control as window properties: the sort tag, the selection-event suppression depth and the
 * redraw-off depth. Because the state sits on the HWND, every adapter of one control and every
 * SuppressSelectionEvents scope move the same counts. Reorder lets the control move its own items
 * by briefly storing target positions in lParam.
 */
#include "ui/list_view.h"

#include <commctrl.h>

#include <stdexcept>
#include <vector>

#include "ui/action_update.h"
#include "ui/controls.h"

namespace ui {
namespace {

constexpr wchar_t kTagProperty[] = L"Vantorel.SortTag";
constexpr wchar_t kSuppressProperty[] = L"Vantorel.SelectionQuiet";
constexpr wchar_t kUpdateProperty[] = L"Vantorel.UpdateDepth";

// An absent property reads as null, so a count never set is 0.
intptr_t GetCount(HWND hwnd, const wchar_t* name) { return reinterpret_cast<intptr_t>(::GetPropW(hwnd, name)); }

void SetCount(HWND hwnd, const wchar_t* name, intptr_t value) {
  // Zero removes the property rather than storing null, so a control at rest carries none of these
  // properties.
  if (value == 0)
    ::RemovePropW(hwnd, name);
  else
    ::SetPropW(hwnd, name, reinterpret_cast<HANDLE>(value));
}

void AddToCount(HWND hwnd, const wchar_t* name, intptr_t delta) {
  const intptr_t value = GetCount(hwnd, name) + delta;
  // Clamped at 0: an unmatched decrement leaves the count at 0 instead of going negative.
  SetCount(hwnd, name, value > 0 ? value : 0);
}

// LVM_SORTITEMS hands the comparator the two items' lParam values, which Reorder has set to target
// positions.
int CALLBACK ByPosition(LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

bool SelectionEventsSuppressed(HWND list) { return GetCount(list, kSuppressProperty) > 0; }

SuppressSelectionEvents::SuppressSelectionEvents(HWND list) : list_(list) { AddToCount(list_, kSuppressProperty, 1); }
SuppressSelectionEvents::~SuppressSelectionEvents() { AddToCount(list_, kSuppressProperty, -1); }

bool IsListView(HWND hwnd) {
  if (!hwnd) return false;
  wchar_t name[64] = {};
  ::GetClassNameW(hwnd, name, 64);
  return lstrcmpiW(name, WC_LISTVIEWW) == 0;
}

ListViewAdapter::ListViewAdapter(HWND list, std::wstring name)
    : list_(list), name_(name.empty() ? ControlName(list) : std::move(name)) {}

int ListViewAdapter::ColumnCount() const {
  HWND header = ListView_GetHeader(list_);
  return header ? Header_GetItemCount(header) : 0;
}

report::Column ListViewAdapter::GetColumn(int index) const {
  std::vector<wchar_t> text(1024, L'\0');
  LVCOLUMNW col{};
  col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
  col.pszText = text.data();
  col.cchTextMax = static_cast<int>(text.size());
  report::Column column;
  if (!::SendMessageW(list_, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&col))) return column;
  column.caption = text.data();
  column.width = col.cx;
  switch (col.fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
      column.align = report::Align::Right;
      break;
    case LVCFMT_CENTER:
      column.align = report::Align::Center;
      break;
    default:
      column.align = report::Align::Left;
  }
  return column;
}

int ListViewAdapter::RowCount() const { return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

std::wstring ListViewAdapter::ItemText(int row, int column) const {
  // The control copies at most the buffer's size; grow until the text fits.
  for (int size = 256;; size *= 4) {
    std::vector<wchar_t> buffer(size, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    const int got = static_cast<int>(::SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    // A result of size - 1 characters may mean the text was cut, so the loop retries with four
    // times the buffer: 256, 1024, 4096 and so on. It stops once the buffer reaches 1 << 20
    // characters and returns whatever fit.
    if (got < size - 1 || size >= (1 << 20)) return std::wstring(buffer.data(), got > 0 ? got : 0);
  }
}

std::wstring ListViewAdapter::Caption(int row) const { return ItemText(row, 0); }

int ListViewAdapter::SubItemCount(int) const {
  const int columns = ColumnCount();
  return columns > 0 ? columns - 1 : 0;
}

std::wstring ListViewAdapter::SubItem(int row, int index) const {
  // Sub-item index 0 is control column 1, since column 0 is the caption; indexes outside the
  // sub-item range give an empty string.
  return index >= 0 && index < SubItemCount(row) ? ItemText(row, index + 1) : std::wstring();
}

intptr_t ListViewAdapter::Data(int row) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  // Returns 0 both when the item's lParam is 0 and when the item cannot be read.
  return ::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

bool ListViewAdapter::MultiSelect() const { return (::GetWindowLongW(list_, GWL_STYLE) & LVS_SINGLESEL) == 0; }

bool ListViewAdapter::IsSelected(int row) const {
  return (::SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void ListViewAdapter::SetSelected(int row, bool selected) {
  ListView_SetItemState(list_, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

int ListViewAdapter::FocusedRow() const {
  // Starting from -1 searches from the first item; -1 comes back when no item has the focus.
  return static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void ListViewAdapter::SetFocusedRow(int row) { ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED); }

int ListViewAdapter::SelectedRow() const {
  return static_cast<int>(::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListViewAdapter::EnsureVisible(int row) { ::SendMessageW(list_, LVM_ENSUREVISIBLE, row, FALSE); }

uint32_t ListViewAdapter::Tag() const { return static_cast<uint32_t>(GetCount(list_, kTagProperty)); }

// Tag 0 removes the property, which Tag then reads back as 0.
void ListViewAdapter::SetTag(uint32_t tag) { SetCount(list_, kTagProperty, static_cast<intptr_t>(tag)); }

void ListViewAdapter::Reorder(const std::vector<int>& newOrder) {
  const int n = RowCount();
  if (static_cast<int>(newOrder.size()) != n) throw std::invalid_argument("Reorder: order does not cover the rows");
  if (::GetWindowLongW(list_, GWL_STYLE) & LVS_OWNERDATA)
    throw std::logic_error("Reorder: an owner-data list is sorted by its model");
  // Give every item its new position as lParam, let the control sort by it, then put each
  // item's own lParam back.
  std::vector<LPARAM> saved(n);
  // saved is indexed by old row, and position maps each old row to its target row; with newOrder
  // {2,0,1}, position becomes {1,2,0}.
  std::vector<int> position(n);
  for (int i = 0; i < n; ++i) {
    saved[newOrder[i]] = Data(newOrder[i]);
    position[newOrder[i]] = i;
  }
  auto setParam = [&](int row, LPARAM value) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = value;
    ::SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  };
  for (int i = 0; i < n; ++i) setParam(i, position[i]);
  ::SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&ByPosition));
  // After the sort, row i holds the item that was at newOrder[i], so it gets back that item's
  // saved lParam.
  for (int i = 0; i < n; ++i) setParam(i, saved[newOrder[i]]);
}

void ListViewAdapter::BeginUpdate() {
  // Only the outermost BeginUpdate turns redrawing off; with two nested calls the count goes 0, 1,
  // 2 and WM_SETREDRAW is sent once.
  if (GetCount(list_, kUpdateProperty) == 0) ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  AddToCount(list_, kUpdateProperty, 1);
}

void ListViewAdapter::EndUpdate() {
  AddToCount(list_, kUpdateProperty, -1);
  // Redrawing returns only when the count is back to 0, with a full invalidate to paint what
  // changed meanwhile.
  if (GetCount(list_, kUpdateProperty) == 0) {
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
  }
}

// Shares the property counter with the SuppressSelectionEvents scope class, so each call must be
// matched by ResumeSelectionEvents.
void ListViewAdapter::SuppressSelectionEvents() { AddToCount(list_, kSuppressProperty, 1); }
void ListViewAdapter::ResumeSelectionEvents() { AddToCount(list_, kSuppressProperty, -1); }

HWND CreateReportListView(HWND parent, int id, const wchar_t* name) {
  HWND list = CreateControl(WC_LISTVIEWW, L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0,
                            0, 100, 100, parent, id);
  SetControlName(list, name);
  // No header drag-and-drop: copy, save and the report write the columns in their own order.
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
  return list;
}

report::ReportList* FocusedAdapter(ListViewAdapter* adapter) {
  // Null both for a null adapter and when CurrentFocus() is some other window.
  return adapter && CurrentFocus() == adapter->hwnd() ? adapter : nullptr;
}

}  // namespace ui
