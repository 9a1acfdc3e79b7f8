// A list as aligned text lines, the way the clipboard and text files get it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "logic/report_list.h"
#include "logic/text_encoding.h"

namespace report {

// Removes leading and trailing characters at or below the blank (control characters included).
std::wstring TrimText(std::wstring_view text);
// True when nothing is left after trimming.
bool IsBlank(std::wstring_view text);

// Appends the list's lines to `lines`: with withHeader the captions and a dash line first, then
// every row (or only the selected ones). Widths count bytes of the ANSI text, so a double-byte
// character counts 2; right-aligned and centred cells are padded on the left, left-aligned ones
// on the right; trailing blanks are removed from every line.
void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader,
                 const logic::TextEncoding& encoding);

// The lines as one text, each line ended by CR LF.
std::wstring JoinLines(const std::vector<std::wstring>& lines);

// The suggested name without its last extension: everything from the last "." of the file-name
// part on is removed ("C:\a.b\explorer.exe" -> "C:\a.b\explorer").
std::wstring RemoveLastExtension(const std::wstring& name);

}  // namespace report
