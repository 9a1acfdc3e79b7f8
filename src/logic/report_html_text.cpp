/*
 * Builds the whole report as one wide string, escaping every caption and cell, then converts it to
 * ANSI bytes in a single step at the end.
 */
#include "logic/report_html_text.h"

namespace report {

std::wstring HtmlEscape(std::wstring_view text) {
  std::wstring out;
  // The input size is only a lower bound, since each escaped character adds 3 to 5 more: "a<b"
  // becomes "a&lt;b".
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'&':
        out += L"&amp;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlReportText(const ReportList& list, bool centredHeader, const logic::TextEncoding& encoding) {
  std::wstring t;
  t += L"<html>\r\n<head>\r\n";
  t += L"<title>Report Log Vantorel V1.0: " + HtmlEscape(list.Name()) + L"</title>\r\n";
  t += L"</head>\r\n";
  t += L"<table border=\"1\" bordercolor=\"#000000\">\r\n";
  t += L"<tr>\r\n";
  const int columns = list.ColumnCount();
  for (int k = 0; k < columns; ++k) {
    const std::wstring caption = HtmlEscape(list.GetColumn(k).caption);
    t += centredHeader ? L"<td><b><center>" + caption + L"</center></b></td>\r\n"
                       : L"<td><b>" + caption + L"</b></td>\r\n";
  }
  t += L"</tr>\r\n";
  // Cells after the first and the row's closing tag share a line with what follows.
  for (int r = 0; r < list.RowCount(); ++r) {
    t += L"<tr>\r\n";
    // The first cell is the caption as it stands, even when empty; only later cells get the "-"
    // placeholder.
    t += L"<td>" + HtmlEscape(list.Caption(r)) + L"</td>\r\n";
    for (int k = 1; k < columns; ++k) {
      const std::wstring cell = CellText(list, r, k);
      // Wrapping the literal in std::wstring gives both branches of ?: the same type.
      t += cell.empty() ? std::wstring(L"<td>-</td>") : L"<td>" + HtmlEscape(cell) + L"</td>";
    }
    t += L"</tr>";
  }
  t += L"</table>\r\n</html>\r\n";
  return encoding.ToAnsi(t);
}

}  // namespace report
