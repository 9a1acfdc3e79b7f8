/*
 * Turns a window handle into a ui::ListViewAdapter and passes it to the report helpers for copy,
 * save, select all, sort and the HTML report. The copy, save and select-all entries first check
 * IsReportList and ignore other windows; the sort and report entries wrap the handle as given, so
 * callers must pass a list control.
 */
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

void SaveFocusedList(platform::ShellExecApi& dialogs, HWND focus, HWND owner) {
  if (!IsReportList(focus)) return;
  SaveFocusedList(dialogs, ui::ListViewAdapter(focus), owner);
}

void SaveFocusedList(platform::ShellExecApi& dialogs, const ReportList& list, HWND owner) {
  // The process list is recognised only by an exact match on its control name.
  const bool processList = list.Name() == L"ProcessListView";
  SaveListToFile(dialogs, list, processList ? L"Vantorel process list" : L"", owner);
}

void SaveListAs(platform::ShellExecApi& dialogs, HWND list, const wchar_t* suggestedName, HWND owner) {
  if (!IsReportList(list)) return;
  // A null suggestion becomes an empty one, so the dialog proposes no name.
  SaveListToFile(dialogs, ui::ListViewAdapter(list), suggestedName ? suggestedName : L"", owner);
}

void SelectAllInList(HWND list) {
  if (!IsReportList(list)) return;
  ui::ListViewAdapter adapter(list);
  // The adapter is a named variable because SelectAllItems takes a non-const reference, which a
  // temporary cannot bind to; the sort calls below do the same.
  SelectAllItems(adapter);
}

// No IsReportList check: the handle is the list that sent LVN_COLUMNCLICK.
void SortByColumn(HWND list, int column) {
  ui::ListViewAdapter adapter(list);
  SortByColumn(adapter, column);
}

void SortBySharedRule(HWND list, int column) {
  ui::ListViewAdapter adapter(list);
  SortBySharedRule(adapter, column);
}

void HtmlReport(platform::ShellExecApi& dialogs, HWND owner, HWND list) {
  RunHtmlReportCommand(dialogs, owner, ui::ListViewAdapter(list));
}

}  // namespace report
