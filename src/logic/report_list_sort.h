// The two sorting rules every list uses, over the report-list interface.
#pragma once
#include <cstdint>
#include <string_view>

#include "logic/report_list.h"
#include "logic/text_encoding.h"

namespace report {

// Keeps only minus signs and decimal digits and reads the rest as a 32-bit decimal number;
// 0 when that is not a number (empty, a misplaced minus, out of range). "1,234 K" reads 1234.
int32_t ExtractInteger(std::wstring_view text);

// Locale order of the texts' ANSI bytes without regard to letter case: -1, 0 or 1.
int CompareText(std::wstring_view a, std::wstring_view b, const logic::TextEncoding& encoding);

// First rule. The list's tag holds the state: bits 0-7 the column, bit 8 descending.
constexpr uint32_t kSortColumnMask = 0xFF;
constexpr uint32_t kSortDescending = 0x100;

// Right-aligned and centred columns compare as numbers, left-aligned ones as text.
int CompareListItems(const ReportList& list, int row1, int row2, const logic::TextEncoding& encoding);
// A click on a column: the same column again reverses the direction, another starts ascending;
// the selected row is then scrolled into view.
void SortByColumn(ReportList& list, int column, const logic::TextEncoding& encoding);

// Second rule: one state shared by every list that sorts this way, text comparison only.
struct SharedSortState {
  int32_t LastSortColumn = 0;
  bool SortAscending = false;
};
SharedSortState& SharedSort();
void SortBySharedRule(ReportList& list, int column, const logic::TextEncoding& encoding);

// Focuses, selects and shows row 0 (the owner hears of the selection).
void SelectFirstItem(ReportList& list);

}  // namespace report
