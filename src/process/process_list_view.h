// The process list's rows over the real `ProcessListView` (a report-view SysListView32).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "logic/process_list.h"
#include "platform/unique_handle.h"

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
  void ScrollNow();
  // Stops drawing until the pass ends. Each row added to or removed from a shown list while it
  // draws also redraws its (themed) scroll bar and the rows below; under the window system that
  // costs several times one repaint of the whole list at the end: measured with two process
  // starts and ends a second, 2.5 CPU-s/min drawing row by row, 0.9 stopping at the first
  // change; a first fill of 200 rows, 7 s against under 2 s.
  void StopDrawingForPass(int changedRow);
  // At the end of a pass that changed rows: the rows from the first changed one down, and
  // what waited to be painted before the pass, are painted again.
  void RepaintChangedRows();

  HWND list_;
  int updateDepth_ = 0;
  // Inside a pass every added row asks for the end of the list; the pass scrolls once, when
  // it ends.
  bool inPass_ = false;
  bool scrollPending_ = false;
  bool drawingStopped_ = false;
  int firstChangedRow_ = 0;
  int topBeforePass_ = 0;
  platform::UniqueRgn waitingPaint_;
};

}  // namespace process
