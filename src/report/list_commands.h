// What the windows call: copy, save, sort, select and report on a list control, one call each.
#pragma once
#include <windows.h>

namespace platform {
class ShellExecApi;
}

namespace report {

class ReportList;

// True when the window is a list control (the copy and save commands are enabled exactly then).
bool IsReportList(HWND hwnd);
// True when the window is a list control that allows multi-row selection.
bool IsMultiSelectList(HWND hwnd);

// Copy: the focused list as aligned text on the clipboard. Does nothing for other windows.
void CopyFocusedList(HWND focus);
// Save: asks for a text file and writes the focused list there; the process list suggests
// "Vantorel process list", other lists nothing. Does nothing for other windows.
// The file dialogs run through `dialogs`.
void SaveFocusedList(platform::ShellExecApi& dialogs, HWND focus, HWND owner);
// The same for the list a page says has the focus (a control's adapter or an owner-data list).
void SaveFocusedList(platform::ShellExecApi& dialogs, const ReportList& list, HWND owner);
// Save from an inspection window: the suggested name is given (the window's caption).
void SaveListAs(platform::ShellExecApi& dialogs, HWND list, const wchar_t* suggestedName, HWND owner);
// Select all: every row of a multi-select list, without per-row selection events.
void SelectAllInList(HWND list);

// Column clicks (LVN_COLUMNCLICK: the notifying list and NMLISTVIEW::iSubItem).
void SortByColumn(HWND list, int column);      // first rule, state in the list's tag
void SortBySharedRule(HWND list, int column);  // second rule, state shared program-wide

// "保存报告": asks for an .html file and writes the list's report.
void HtmlReport(platform::ShellExecApi& dialogs, HWND owner, HWND list);

}  // namespace report
