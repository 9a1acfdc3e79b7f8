// The find dialog's search over a list's rows: forward from the focused row, all columns or
// one, ignoring letter case or not, exact or by containment; no wrap-around.
#pragma once
#include <functional>
#include <string>

namespace logic {

struct FindRequest {
  std::wstring text;
  int column = -1;         // -1: every column; otherwise the column's index (0 = caption)
  bool ignoreCase = true;  // compare upper-cased texts
  bool exact = false;      // the cell equals the text; otherwise the cell contains it
};

// What the search reads from the list.
struct FindSource {
  int rowCount = 0;
  int columnCount = 0;
  std::function<std::wstring(int row, int column)> cell;   // missing cells are empty
  std::function<std::wstring(const std::wstring&)> upper;  // the locale's upper-casing
  std::function<void()> step;                              // advances the progress (may be empty)
};

// True when one cell matches the (already upper-cased when ignoring case) needle. An empty
// needle never matches by containment.
bool CellMatches(const std::wstring& cell, const std::wstring& needle, bool exact);

// The first row after `focused` with a matching cell, or -1. With every column, all columns of
// a row are tested. `step` runs each time the row index is a multiple of 20.
int FindNextRow(const FindSource& source, int focused, const FindRequest& request);

}  // namespace logic
