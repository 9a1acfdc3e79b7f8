/*
 * Sorts report lists by one column under two rules: the first keeps column and direction in the
 * list's tag, the second in one process-wide SharedSortState. Both build one key per row, order
 * row indexes with a stable sort, then hand the order to Reorder while drawing and selection
 * events are off. Columns that are not left-aligned compare by ExtractInteger, the rest by ANSI
 * bytes through the encoding.
 */
#include "logic/report_list_sort.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace report {

// Worked cases: "-12-3" keeps a second minus and returns 0; "-2147483648" returns INT32_MIN;
// "2147483648" returns 0.
int32_t ExtractInteger(std::wstring_view text) {
  std::wstring kept;
  for (wchar_t c : text)
    if (c == L'-' || (c >= L'0' && c <= L'9')) kept += c;
  size_t i = 0;
  const bool negative = !kept.empty() && kept[0] == L'-';
  if (negative) i = 1;
  // A lone "-" or text without digits reads 0.
  if (i == kept.size()) return 0;
  int64_t value = 0;
  for (; i < kept.size(); ++i) {
    if (kept[i] == L'-') return 0;
    value = value * 10 + (kept[i] - L'0');
    // Stopping past INT32_MAX + 1 keeps the int64 from overflowing on long digit runs, while still
    // letting the minimum through.
    if (value > int64_t{INT32_MAX} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

namespace {

// The comparison value of one cell, computed once per row rather than once per comparison.
struct SortKey {
  int32_t number = 0;
  std::string bytes;
};

SortKey KeyOf(const ReportList& list, int row, int column, bool numeric, const logic::TextEncoding& encoding) {
  SortKey key;
  // Only the field the mode needs is filled; the other stays at its default.
  const std::wstring text = CellText(list, row, column);
  if (numeric)
    key.number = ExtractInteger(text);
  else
    key.bytes = encoding.ToAnsi(text);
  return key;
}

int CompareKeys(const SortKey& a, const SortKey& b, bool numeric, const logic::TextEncoding& encoding) {
  if (numeric) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
  return encoding.CompareAnsi(a.bytes, b.bytes);
}

bool IsNumericColumn(const ReportList& list, int column) {
  // A column index past the last one counts as text.
  return column < list.ColumnCount() && list.GetColumn(column).align != Align::Left;
}

// Sorts by the keys of one column; sign -1 reverses. Equal rows keep their order.
void SortRows(ReportList& list, int column, bool numeric, int sign, const logic::TextEncoding& encoding) {
  const int n = list.RowCount();
  std::vector<SortKey> keys;
  keys.reserve(n);
  for (int i = 0; i < n; ++i) keys.push_back(KeyOf(list, i, column, numeric, encoding));
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // Multiplying by sign flips descending comparisons; equal keys give 0 either way, so stable_sort
  // keeps ties in their current order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return sign * CompareKeys(keys[a], keys[b], numeric, encoding) < 0; });
  // Both scopes end when the function returns, in reverse order: selection events resume first,
  // then drawing.
  ListUpdateScope noDrawing(list);
  SelectionEventsOff quiet(list);
  list.Reorder(order);
}

}  // namespace

int CompareText(std::wstring_view a, std::wstring_view b, const logic::TextEncoding& encoding) {
  return encoding.CompareAnsi(encoding.ToAnsi(a), encoding.ToAnsi(b));
}

int CompareListItems(const ReportList& list, int row1, int row2, const logic::TextEncoding& encoding) {
  const uint32_t tag = list.Tag();
  // Only the low eight bits name the column; bit 8 negates the result.
  const int column = static_cast<int>(tag & kSortColumnMask);
  const bool numeric = IsNumericColumn(list, column);
  const int result = CompareKeys(KeyOf(list, row1, column, numeric, encoding),
                                 KeyOf(list, row2, column, numeric, encoding), numeric, encoding);
  return (tag & kSortDescending) ? -result : result;
}

void SortByColumn(ReportList& list, int column, const logic::TextEncoding& encoding) {
  const uint32_t tag = list.Tag();
  // A new column writes only its own bits, which clears the descending bit, so a new column starts
  // ascending.
  if (static_cast<uint32_t>(column) == (tag & kSortColumnMask))
    list.SetTag(tag ^ kSortDescending);
  else
    list.SetTag(static_cast<uint32_t>(column) & kSortColumnMask);
  const uint32_t now = list.Tag();
  const int sortColumn = static_cast<int>(now & kSortColumnMask);
  SortRows(list, sortColumn, IsNumericColumn(list, sortColumn), (now & kSortDescending) ? -1 : 1, encoding);
  // Runs after the reorder, so the view follows the selected row to its new place.
  const int selected = list.SelectedRow();
  if (selected >= 0) list.EnsureVisible(selected);
}

SharedSortState& SharedSort() {
  // A function-local static, created on the first call and shared by every caller.
  static SharedSortState state;
  return state;
}

void SortBySharedRule(ReportList& list, int column, const logic::TextEncoding& encoding) {
  SharedSortState& state = SharedSort();
  // A different column keeps the current direction; only a repeat click flips it. Because
  // SortAscending starts false, a first sort of column 0 goes ascending and of any other column
  // descending.
  if (column == state.LastSortColumn)
    state.SortAscending = !state.SortAscending;
  else
    state.LastSortColumn = column;
  SortRows(list, column, false, state.SortAscending ? 1 : -1, encoding);
}

void SelectFirstItem(ReportList& list) {
  // Returns at once on an empty list, before any row index is used.
  if (list.RowCount() == 0) return;
  list.SetFocusedRow(0);
  list.SetSelected(0, true);
  list.EnsureVisible(0);
}

}  // namespace report
