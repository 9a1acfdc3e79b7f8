/*
 * Keeps columns and rows in vectors and answers the ReportList calls from them. Selection changes
 * reach onSelectionChanged unless suppressed, and Reorder replaces the row vector as a whole.
 */
#include "logic/report_memory_list.h"

#include <stdexcept>

namespace report {

MemoryList::MemoryList(std::wstring name, std::vector<Column> columns, bool multiSelect)
    : name_(std::move(name)), columns_(std::move(columns)), multiSelect_(multiSelect) {}

void MemoryList::AddColumn(std::wstring caption, Align align, int width) {
  columns_.push_back(Column{std::move(caption), width, align});
}

int MemoryList::AddRow(std::wstring caption, std::vector<std::wstring> subItems, intptr_t data, int image) {
  Row row;
  row.caption = std::move(caption);
  row.subItems = std::move(subItems);
  row.data = data;
  row.image = image;
  rows_.push_back(std::move(row));
  return static_cast<int>(rows_.size()) - 1;
}

std::wstring MemoryList::SubItem(int row, int index) const {
  const auto& items = rows_.at(row).subItems;
  // The row is looked up with at(), which throws; an index outside the sub-items gives empty text.
  return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::wstring();
}

void MemoryList::SetSelected(int row, bool selected) {
  // A single-select list keeps at most one selected row, as the list control does.
  if (selected && !multiSelect_) {
    for (int i = 0; i < RowCount(); ++i)
      if (i != row && rows_[i].selected) SetSelected(i, false);
  }
  Row& r = rows_.at(row);
  // A change to the state the row already has fires no event.
  if (r.selected == selected) return;
  r.selected = selected;
  if (suppressed_ == 0 && onSelectionChanged) onSelectionChanged(row, selected);
}

int MemoryList::FocusedRow() const {
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[i].focused) return i;
  return -1;
}

void MemoryList::SetFocusedRow(int row) {
  // Every row other than `row` loses focus, so -1 clears focus from all rows.
  for (int i = 0; i < RowCount(); ++i) rows_[i].focused = i == row;
}

int MemoryList::SelectedRow() const {
  for (int i = 0; i < RowCount(); ++i)
    if (rows_[i].selected) return i;
  return -1;
}

void MemoryList::Reorder(const std::vector<int>& newOrder) {
  if (newOrder.size() != rows_.size()) throw std::invalid_argument("Reorder: order does not cover the rows");
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  // The new vector is built fully before it replaces rows_, so a throwing at() leaves the rows as
  // they were.
  for (int old : newOrder) sorted.push_back(rows_.at(old));
  rows_ = std::move(sorted);
}

}  // namespace report
