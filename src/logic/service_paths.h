// The file a driver row stands for, from the image path the service manager stores for it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace sysconfig {

// Lower-cases a text in place the way the system does; the program hands in the system's rule.
using LowerCaseRule = std::function<void(std::wstring&)>;

// Every "\SystemRoot\" (exact case) removed, lower-cased, cut one character after the first
// ".sys" (to four characters without one), trimmed, then placed under the Windows folder:
// "\SystemRoot\System32\drivers\x.sys" gives "<windows>\system32\drivers\x.sys". A path that
// already names a drive or a share ("c:\…", "\??\c:\…", "\\server\…") is kept as it stands
// (lower-cased and cut), without the "\??\" prefix.
std::wstring DriverFilePath(std::wstring_view imagePath, std::wstring_view windowsFolder, const LowerCaseRule& toLower);

}  // namespace sysconfig
