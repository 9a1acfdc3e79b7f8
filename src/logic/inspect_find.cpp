/*
 * Looks for the first row after the focused one in which a cell matches the request. It reads
 * cells, upper-cases text and reports progress through the FindSource callbacks.
 */
#include "logic/inspect_find.h"

namespace logic {

bool CellMatches(const std::wstring& cell, const std::wstring& needle, bool exact) {
  if (exact) return cell == needle;
  // Exact mode matches an empty cell against an empty needle; substring mode never matches an
  // empty needle.
  return !needle.empty() && cell.find(needle) != std::wstring::npos;
}

int FindNextRow(const FindSource& source, int focused, const FindRequest& request) {
  // For a case-blind search, both the needle and each cell go through source.upper.
  const std::wstring needle = request.ignoreCase ? source.upper(request.text) : request.text;
  auto test = [&](int row, int column) {
    std::wstring text = source.cell(row, column);
    if (request.ignoreCase) text = source.upper(text);
    return CellMatches(text, needle, request.exact);
  };
  // A focus of -1 starts at row 0; the search does not wrap past the last row.
  for (int i = focused + 1; i < source.rowCount; ++i) {
    bool hit = false;
    if (request.column < 0) {
      // Every column of the row is tested, also after a hit.
      for (int k = 0; k < source.columnCount; ++k) hit = test(i, k) || hit;
    } else if (request.column < source.columnCount) {
      hit = test(i, request.column);
    }
    // The step callback runs on every row whose index is a multiple of 20, when one is set.
    if (i % 20 == 0 && source.step) source.step();
    if (hit) return i;
  }
  return -1;
}

}  // namespace logic
