// A list as aligned text on the clipboard and in text files.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "logic/report_list_text.h"

namespace platform {
class ShellExecApi;
}

namespace report {

// ListToLines of logic/report_list_text.h with the system's ANSI code page.
void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader);

// Header, dashes and rows (the selected rows of a multi-select list, else all) on the clipboard
// as Unicode and as ANSI text. `owner` becomes the clipboard owner (the main window if null).
void CopyListToClipboard(const ReportList& list, HWND owner = nullptr);

// Writes the lines, each ended by CR LF, in the ANSI code page, replacing the file. Raises
// errors::FileError when the file cannot be created and errors::OsError when writing fails.
void WriteLinesToFile(const std::vector<std::wstring>& lines, const std::wstring& path);

// Asks for a file with the shared text save dialog (suggesting `suggestedName` without its
// extension) and writes the list there as for the clipboard. Cancel does nothing.
void SaveListToFile(platform::ShellExecApi& dialogs, const ReportList& list, const std::wstring& suggestedName,
                    HWND owner = nullptr);

}  // namespace report
