// The files a services or drivers row stands for, from the image path the service manager
// stores for it.
#pragma once
#include <string>
#include <string_view>

#include "logic/text_encoding.h"

namespace sysconfig {

// The program file of a service row: the image path without double quotes, lower-cased, cut
// one character after the first ".exe", trimmed (as for a startup entry's command).
std::wstring ServiceCommandPath(std::wstring_view imagePath, const logic::TextEncoding& encoding);

// Every "\SystemRoot\" (exact case) removed, lower-cased, cut one character after the first
// ".sys" (to four characters without one), trimmed, then placed under the Windows folder:
// "\SystemRoot\System32\drivers\x.sys" gives "<windows>\system32\drivers\x.sys". A path that
// already names a drive or a share ("c:\…", "\??\c:\…", "\\server\…") is kept as it stands
// (lower-cased and cut), without the "\??\" prefix.
std::wstring DriverFilePath(std::wstring_view imagePath, std::wstring_view windowsFolder,
                            const logic::TextEncoding& encoding);

}  // namespace sysconfig
