/*
 * Compares column - 1 with SubItemCount before calling SubItem, so a column past the row's
 * sub-items yields empty text without asking the list.
 */
#include "logic/report_list.h"

namespace report {

std::wstring CellText(const ReportList& list, int row, int column) {
  if (column == 0) return list.Caption(row);
  return column - 1 < list.SubItemCount(row) ? list.SubItem(row, column - 1) : std::wstring();
}

}  // namespace report
