// A list as aligned text: for the clipboard and for text files.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "report/report_list.h"

namespace report {

// Removes leading and trailing characters at or below the blank (control characters included).
std::wstring TrimText(std::wstring_view text);
// True when nothing is left after trimming.
bool IsBlank(std::wstring_view text);

// Appends the list's lines to `lines`: with withHeader the captions and a dash line first, then
// every row (or only the selected ones). Widths count bytes of the ANSI text, so a double-byte
// character counts 2; right-aligned and centred cells are padded on the left, left-aligned ones
// on the right; trailing blanks are removed from every line.
void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader);

// The lines as one text, each line ended by CR LF.
std::wstring JoinLines(const std::vector<std::wstring>& lines);

// Header, dashes and rows (the selected rows of a multi-select list, else all) on the clipboard
// as Unicode and as ANSI text. `owner` becomes the clipboard owner (the main window if null).
void CopyListToClipboard(const ReportList& list, HWND owner = nullptr);

// Writes the lines, each ended by CR LF, in the ANSI code page, replacing the file. Raises
// errors::FileError when the file cannot be created and errors::OsError when writing fails.
void WriteLinesToFile(const std::vector<std::wstring>& lines, const std::wstring& path);
// Writes the bytes to the file, replacing it; a file that cannot be created raises FileError.
void WriteBytesToFile(const std::wstring& path, std::string_view bytes);

// The suggested name without its last extension: everything from the last "." of the file-name
// part on is removed ("C:\a.b\explorer.exe" -> "C:\a.b\explorer").
std::wstring RemoveLastExtension(const std::wstring& name);

// Asks for a file with the shared text save dialog (suggesting `suggestedName` without its
// extension) and writes the list there as for the clipboard. Cancel does nothing.
void SaveListToFile(const ReportList& list, const std::wstring& suggestedName, HWND owner = nullptr);

}  // namespace report
