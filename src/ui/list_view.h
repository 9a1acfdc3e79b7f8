// A report list over a real SysListView32 control, and the selection-event switch its owner reads.
#pragma once
#include <windows.h>

#include <string>

#include "logic/report_list.h"

namespace ui {

// True while row-selection events of the list control are suppressed (select-all, reordering).
// The owner's LVN_ITEMCHANGED handler returns at once while this holds.
bool SelectionEventsSuppressed(HWND list);

// Suppresses the list control's selection events for a scope (nesting allowed).
class SuppressSelectionEvents {
 public:
  explicit SuppressSelectionEvents(HWND list);
  SuppressSelectionEvents(const SuppressSelectionEvents&) = delete;
  SuppressSelectionEvents& operator=(const SuppressSelectionEvents&) = delete;
  ~SuppressSelectionEvents();

 private:
  HWND list_;
};

// True when the window is a list view control.
bool IsListView(HWND hwnd);

// A tab's report list: a bordered report view that keeps its selection shown, whole-row
// selection and movable columns, named for the error report.
HWND CreateReportListView(HWND parent, int id, const wchar_t* name);

// The adapter keeps no state of its own: the sort tag and the suppression count live on the
// control as window properties, so every adapter of the same control sees the same state.
// Column alignment comes from the column format, a row's data is its item lParam.
class ListViewAdapter : public report::ReportList {
 public:
  // An empty name takes the control's name (ui::ControlName).
  explicit ListViewAdapter(HWND list, std::wstring name = {});

  HWND hwnd() const { return list_; }

  std::wstring Name() const override { return name_; }
  int ColumnCount() const override;
  report::Column GetColumn(int index) const override;
  int RowCount() const override;
  std::wstring Caption(int row) const override;
  int SubItemCount(int row) const override;
  std::wstring SubItem(int row, int index) const override;
  intptr_t Data(int row) const override;
  bool MultiSelect() const override;
  bool IsSelected(int row) const override;
  void SetSelected(int row, bool selected) override;
  int FocusedRow() const override;
  void SetFocusedRow(int row) override;
  int SelectedRow() const override;
  void EnsureVisible(int row) override;
  uint32_t Tag() const override;
  void SetTag(uint32_t tag) override;
  // The control moves its items itself, so each keeps its texts, lParam, images, indent and
  // states. Not available for owner-data lists: their model sorts its rows.
  void Reorder(const std::vector<int>& newOrder) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SuppressSelectionEvents() override;
  void ResumeSelectionEvents() override;

  // The text of item `row`, column `column` (0 = caption).
  std::wstring ItemText(int row, int column) const;

 private:
  HWND list_;
  std::wstring name_;
};

// The adapter when its control has the keyboard focus, else null (what a page's FocusedList
// gives for a list).
report::ReportList* FocusedAdapter(ListViewAdapter* adapter);

}  // namespace ui
