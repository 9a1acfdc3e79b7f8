// The multi-column report list every list of the program is: sorting, text export, the HTML
// report and the selection helpers are written once against this interface.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace report {

enum class Align { Left, Right, Center };

struct Column {
  std::wstring caption;
  int width = 50;
  Align align = Align::Left;
};

// One row: a caption (first column), sub-item texts (further columns; a row may have fewer
// than the list has columns), an application value and an icon index.
struct Row {
  std::wstring caption;
  std::vector<std::wstring> subItems;
  intptr_t data = 0;
  int image = -1;
  bool selected = false;
  bool focused = false;
};

class ReportList {
 public:
  virtual ~ReportList() = default;

  // The control's name, e.g. L"ProcessListView"; the HTML report's title uses it.
  virtual std::wstring Name() const = 0;

  virtual int ColumnCount() const = 0;
  virtual Column GetColumn(int index) const = 0;

  virtual int RowCount() const = 0;
  virtual std::wstring Caption(int row) const = 0;
  virtual int SubItemCount(int row) const = 0;
  // Sub-item i (0-based: column i + 1); empty when the row has fewer sub-items.
  virtual std::wstring SubItem(int row, int index) const = 0;
  virtual intptr_t Data(int row) const = 0;

  virtual bool MultiSelect() const = 0;
  virtual bool IsSelected(int row) const = 0;
  virtual void SetSelected(int row, bool selected) = 0;
  // The focused row, or -1.
  virtual int FocusedRow() const = 0;
  virtual void SetFocusedRow(int row) = 0;
  // The first selected row, or -1.
  virtual int SelectedRow() const = 0;
  virtual void EnsureVisible(int row) = 0;

  // The sort state of the first sorting rule (bits 0-7 column, bit 8 descending).
  virtual uint32_t Tag() const = 0;
  virtual void SetTag(uint32_t tag) = 0;

  // Puts the rows in a new order: newOrder[i] is the old index of the row that goes to i.
  // Rows keep their texts, data, icon, selection and focus.
  virtual void Reorder(const std::vector<int>& newOrder) = 0;

  // Suspends and resumes drawing around batch changes (nesting allowed).
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;

  // While suppressed (nesting allowed), the list's owner ignores row-selection events: select-all
  // and reordering change selection states without telling the owner row by row.
  virtual void SuppressSelectionEvents() {}
  virtual void ResumeSelectionEvents() {}
};

// Selection events suppressed for a scope.
class SelectionEventsOff {
 public:
  explicit SelectionEventsOff(ReportList& list) : list_(list) { list_.SuppressSelectionEvents(); }
  SelectionEventsOff(const SelectionEventsOff&) = delete;
  SelectionEventsOff& operator=(const SelectionEventsOff&) = delete;
  ~SelectionEventsOff() { list_.ResumeSelectionEvents(); }

 private:
  ReportList& list_;
};

// Drawing suspended for a scope.
class ListUpdateScope {
 public:
  explicit ListUpdateScope(ReportList& list) : list_(list) { list_.BeginUpdate(); }
  ListUpdateScope(const ListUpdateScope&) = delete;
  ListUpdateScope& operator=(const ListUpdateScope&) = delete;
  ~ListUpdateScope() { list_.EndUpdate(); }

 private:
  ReportList& list_;
};

// Cell text of column c of a row: caption for 0, sub-item c - 1 otherwise (missing: empty).
std::wstring CellText(const ReportList& list, int row, int column);

}  // namespace report
