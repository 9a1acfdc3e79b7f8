// A list as an HTML file: one bordered table with a header row of the column captions.
#pragma once
#include <windows.h>

#include <string>

#include "logic/report_html_text.h"

namespace platform {
class ShellExecApi;
}

namespace report {

// HtmlReportText of logic/report_html_text.h in the system's ANSI code page.
std::string HtmlReportText(const ReportList& list, bool centredHeader);

// Creates the missing folders of a folder path; true when the folder exists afterwards.
bool ForceDirectories(const std::wstring& folder);

// Writes the report of every row of the list to `path` (missing folders created, an existing
// file replaced). True when the file was written completely, false on any failure.
bool WriteHtmlReport(const ReportList& list, const std::wstring& path, bool centredHeader);

// The "保存报告" command: asks for an .html file and writes the report there; cancel or failure
// shows nothing.
void RunHtmlReportCommand(platform::ShellExecApi& dialogs, HWND owner, const ReportList& list);

}  // namespace report
