/*
 * Binds the sorting rules of logic/report_list_sort.h to the system encoding, and selects every
 * row of a multi-select list under one redraw and event suspension.
 */
#include "report/list_sort.h"

#include "platform/text_codec.h"
#include "ui/app.h"

namespace report {

int CompareText(std::wstring_view a, std::wstring_view b) { return CompareText(a, b, platform::SystemEncoding()); }

int CompareListItems(const ReportList& list, int row1, int row2) {
  return CompareListItems(list, row1, row2, platform::SystemEncoding());
}

void SortByColumn(ReportList& list, int column) { SortByColumn(list, column, platform::SystemEncoding()); }

void SortBySharedRule(ReportList& list, int column) { SortBySharedRule(list, column, platform::SystemEncoding()); }

void SelectAllItems(ReportList& list) {
  // A single-select list is left as it is.
  if (!list.MultiSelect()) return;
  // The three scopes end in reverse order, so selection events come back on before the hourglass
  // goes and drawing resumes.
  ListUpdateScope noDrawing(list);
  ui::WaitCursor hourglass;
  SelectionEventsOff quiet(list);
  for (int i = 0; i < list.RowCount(); ++i) list.SetSelected(i, true);
}

}  // namespace report
