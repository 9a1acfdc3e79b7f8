// The sorting rules with the system's text order, and the selection helpers that need the window.
#pragma once
#include <string_view>

#include "logic/report_list_sort.h"

namespace report {

// The rules of logic/report_list_sort.h with the system's ANSI code page and locale order.
int CompareText(std::wstring_view a, std::wstring_view b);
int CompareListItems(const ReportList& list, int row1, int row2);
void SortByColumn(ReportList& list, int column);
void SortBySharedRule(ReportList& list, int column);

// Selects every row of a multi-select list without a selection event per row (with the hourglass).
void SelectAllItems(ReportList& list);

}  // namespace report
