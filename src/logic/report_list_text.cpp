/*
 * Renders a list as fixed-width text. ListToLines gathers the wanted rows' cells and sizes each
 * column to its widest trimmed caption or cell in ANSI bytes. It then writes the header, the dash
 * line and the rows through WriteCell, and JoinLines turns the lines into one text.
 */
#include "logic/report_list_text.h"

#include <algorithm>

namespace report {

std::wstring TrimText(std::wstring_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= L' ') ++begin;
  while (end > begin && text[end - 1] <= L' ') --end;
  return std::wstring(text.substr(begin, end - begin));
}

bool IsBlank(std::wstring_view text) { return TrimText(text).empty(); }

namespace {

void WriteCell(std::wstring& line, const std::wstring& text, size_t width, Align align,
               const logic::TextEncoding& encoding) {
  // The length is measured in ANSI bytes, so it matches the widths ListToLines computed.
  const size_t length = encoding.AnsiLength(text);
  if (align == Align::Left) {
    line += text;
    // Left cells take width + 1 positions, the extra one separating columns: width 5 and "abc" (3)
    // gives "abc" plus 3 blanks.
    if (length < width + 1) line.append(width + 1 - length, L' ');
  } else {
    // Right-aligned and centred cells are padded to width on the left, then one blank follows:
    // width 5 and "42" gives 3 blanks, "42", then a blank.
    if (length < width) line.append(width - length, L' ');
    line += text;
    line += L' ';
  }
}

// Drops the separator blank after the last cell and any padding of a last left-aligned cell.
void AppendTrimmedLine(std::vector<std::wstring>& lines, std::wstring line) {
  while (!line.empty() && line.back() <= L' ') line.pop_back();
  lines.push_back(std::move(line));
}

}  // namespace

void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader,
                 const logic::TextEncoding& encoding) {
  const int columnCount = list.ColumnCount();
  std::vector<Column> columns;
  for (int k = 0; k < columnCount; ++k) columns.push_back(list.GetColumn(k));
  // Widths start at 0, or at the trimmed caption width when a header is written, and only ever
  // grow.
  std::vector<size_t> widths(columnCount, 0);
  if (withHeader)
    for (int k = 0; k < columnCount; ++k) widths[k] = encoding.AnsiLength(TrimText(columns[k].caption));

  std::vector<int> rows;
  for (int r = 0; r < list.RowCount(); ++r)
    if (!selectedOnly || list.IsSelected(r)) rows.push_back(r);

  // The cells of a row: its caption, then as many sub-items as there are further columns. A line
  // break inside a cell (a crafted version resource may hold one) would split the row, so it
  // is written as a blank.
  auto cellsOf = [&](int r) {
    std::vector<std::wstring> cells{list.Caption(r)};
    // With no columns this is negative and no sub-item is read; sub-items beyond the last column
    // are dropped.
    const int subItems = std::min(list.SubItemCount(r), columnCount - 1);
    for (int i = 0; i < subItems; ++i) cells.push_back(list.SubItem(r, i));
    for (auto& cell : cells)
      std::replace_if(
          cell.begin(), cell.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }, L' ');
    return cells;
  };
  // All rows are collected before anything is written, because every column width must be known
  // first.
  std::vector<std::vector<std::wstring>> cellRows;
  cellRows.reserve(rows.size());
  for (int r : rows) {
    cellRows.push_back(cellsOf(r));
    const auto& cells = cellRows.back();
    for (int k = 0; k < static_cast<int>(cells.size()) && k < columnCount; ++k)
      widths[k] = std::max(widths[k], encoding.AnsiLength(TrimText(cells[k])));
  }

  // A list without columns still has its caption column for the text.
  auto columnOf = [&](int k) { return k < columnCount ? columns[k].align : Align::Left; };
  // Beyond the column count a cell gets width 0, so it is written with at most one blank after it.
  auto widthOf = [&](int k) { return k < columnCount ? widths[k] : size_t{0}; };

  if (withHeader) {
    std::wstring header, dashes;
    for (int k = 0; k < columnCount; ++k) {
      WriteCell(header, columns[k].caption, widths[k], columns[k].align, encoding);
      // The dash line gets width dashes plus a blank per column, the same width + 1 span each cell
      // takes.
      dashes.append(widths[k], L'-');
      dashes += L' ';
    }
    AppendTrimmedLine(lines, std::move(header));
    AppendTrimmedLine(lines, std::move(dashes));
  }
  for (const auto& cells : cellRows) {
    std::wstring line;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
      WriteCell(line, cells[k], widthOf(k), columnOf(k), encoding);
    AppendTrimmedLine(lines, std::move(line));
  }
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  // An empty vector gives an empty text; the last line also ends in CR LF.
  for (const auto& line : lines) {
    text += line;
    text += L"\r\n";
  }
  return text;
}

std::wstring RemoveLastExtension(const std::wstring& name) {
  const size_t nameStart = name.find_last_of(L"\\/:");
  const size_t dot = name.rfind(L'.');
  // A dot before the last \, / or : belongs to a folder, so the name comes back unchanged;
  // "a.tar.gz" gives "a.tar".
  if (dot == std::wstring::npos || (nameStart != std::wstring::npos && dot < nameStart)) return name;
  return name.substr(0, dot);
}

}  // namespace report
