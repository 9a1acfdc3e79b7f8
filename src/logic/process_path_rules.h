// Text rules on paths and command lines.
#pragma once
#include <string>
#include <string_view>

#include "logic/text_encoding.h"

namespace process {

// Replaces every occurrence of find, case-sensitively; after each replacement the search
// starts again at the beginning, until find no longer occurs.
std::wstring ReplaceAll(std::wstring text, std::wstring_view find, std::wstring_view replacement);

// The executable path out of a command line or path text: the marker removed, lower-cased,
// cut one character after the first ".exe" (or to four characters without one), trimmed.
std::wstring ExtractExePath(std::wstring_view text, std::wstring_view marker, const logic::TextEncoding& encoding);

// The path without what stands before its drive letter ("\??\C:\x" gives "C:\x").
std::wstring StripDevicePrefix(std::wstring_view path);

// The file-name part of a path: what follows the last of the separators ("\" or ":" unless
// told otherwise; debug-helper paths also use "/").
std::wstring FileNamePart(std::wstring_view path, std::wstring_view separators = L"\\:");

}  // namespace process
