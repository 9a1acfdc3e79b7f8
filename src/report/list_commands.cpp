#include "report/list_commands.h"

#include "report/html_report.h"
#include "report/list_sort.h"
#include "report/list_text.h"
#include "ui/controls.h"
#include "ui/list_view.h"

namespace report {

bool IsReportList(HWND hwnd) { return ui::IsListView(hwnd); }

bool IsMultiSelectList(HWND hwnd) { return IsReportList(hwnd) && ui::ListViewAdapter(hwnd).MultiSelect(); }

void CopyFocusedList(HWND focus) {
  if (!IsReportList(focus)) return;
  CopyListToClipboard(ui::ListViewAdapter(focus), focus);
}

void SaveFocusedList(HWND focus, HWND owner) {
  if (!IsReportList(focus)) return;
  SaveFocusedList(ui::ListViewAdapter(focus), owner);
}

void SaveFocusedList(const ReportList& list, HWND owner) {
  const bool processList = list.Name() == L"ProcessListView";
  SaveListToFile(list, processList ? L"Vantorel process list" : L"", owner);
}

void SaveListAs(HWND list, const wchar_t* suggestedName, HWND owner) {
  if (!IsReportList(list)) return;
  SaveListToFile(ui::ListViewAdapter(list), suggestedName ? suggestedName : L"", owner);
}

void SelectAllInList(HWND list) {
  if (!IsReportList(list)) return;
  ui::ListViewAdapter adapter(list);
  SelectAllItems(adapter);
}

void SortByColumn(HWND list, int column) {
  ui::ListViewAdapter adapter(list);
  SortByColumn(adapter, column);
}

void SortBySharedRule(HWND list, int column) {
  ui::ListViewAdapter adapter(list);
  SortBySharedRule(adapter, column);
}

void HtmlReport(HWND owner, HWND list) { RunHtmlReportCommand(owner, ui::ListViewAdapter(list)); }

}  // namespace report
