// The web addresses, paths and parameters the program hands to the browser and the shell.
#pragma once
#include <string>
#include <string_view>

namespace launch {

// Web search: the request is this address, then "search?q=" and the encoded text.
inline constexpr wchar_t kSearchSite[] = L"https://www.bing.com/";
// Process-information wiki: this address, then "/wiki/index.php/" and the encoded name.
inline constexpr wchar_t kWikiSite[] = L"https://wiki.vantorel.org";
// The maker's page for questions, suggestions and bug reports.
inline constexpr wchar_t kFeedbackPage[] = L"https://www.vantorel.org/feedback";

// The folder part of a path: up to the last backslash or colon, without that backslash unless it ends a root ("C:\",
// "\", "\\"). A bare name gives an empty text.
std::wstring DirectoryPart(std::wstring_view path);

// UTF-8 percent-encoding of everything but the unreserved characters, so a name with blanks, '&', '#' or Chinese
// characters reaches the web page as typed.
std::wstring PercentEncode(std::wstring_view text);

std::wstring SearchAddress(std::wstring_view text);
std::wstring WikiAddress(std::wstring_view text);
// The uploader's parameters for a file: quoted when the path holds blanks, so it stays one word.
std::wstring UploaderParameters(std::wstring_view path);

inline constexpr wchar_t kUploadFilter[] =
    L"Exe File|*.exe|Bat File|*.bat|Scr File|*.scr|Pif File|*.pif|Com "
    L"File|*.com|bin File|*.bin|sys File|*.sys|"
    L"all exstesion File|*";

}  // namespace launch
