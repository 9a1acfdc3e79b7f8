// The process list's rows over the real `ProcessListView` (a report-view SysListView32).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "logic/process_list.h"

namespace process {

// Styles to create `ProcessListView` with: report view, selection kept visible without focus,
// captions not editable (no LVS_EDITLABELS).
inline constexpr DWORD kProcessListViewStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;

// The widest the "PID" column may be dragged.
inline constexpr int kPidColumnMaxWidth = 100;

// Makes a freshly created list view the process list: the styles above, whole-row selection,
// the twelve columns with their captions and widths, and the cap on the PID column's width.
void SetUpProcessListView(HWND list);

class ListViewProcessRows final : public ProcessRows {
 public:
  explicit ListViewProcessRows(HWND list) : list_(list) {}

  int RowCount() const override;
  uint32_t RowPid(int row) const override;
  void AppendRow(const ProcessRecord& record) override;
  void DeleteRow(int row) override;
  void DeleteAll() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void SetRedraw(bool redraw) override;
  void ScrollToEnd() override;

 private:
  HWND list_;
  int updateDepth_ = 0;
};

}  // namespace process
