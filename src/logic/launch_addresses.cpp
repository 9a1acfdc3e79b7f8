/*
 * Builds the texts passed to the browser and the shell: the folder part of a path, percent-encoded
 * search and wiki addresses, and the uploader's file parameter, quoted when needed.
 */
#include "logic/launch_addresses.h"

#include "logic/text_utf8.h"

namespace launch {

std::wstring DirectoryPart(std::wstring_view path) {
  const size_t last = path.find_last_of(L"\\:");
  if (last == std::wstring_view::npos) return {};
  // For "C:\Dir\a.exe" the last backslash follows 'r', so end moves back onto it and the result is
  // "C:\Dir". For "C:\a.exe" it follows ':', so "C:\" is kept.
  size_t end = last + 1;
  // Drop the separator unless it belongs to a root: "C:\", a lone "\" or the "\\" of a share.
  if (path[last] == L'\\' && last > 0 && path[last - 1] != L':' && path[last - 1] != L'\\') end = last;
  return std::wstring(path.substr(0, end));
}

std::wstring PercentEncode(std::wstring_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring out;
  // Encoding works on the UTF-8 bytes, so a character such as é (U+00E9) gives two triplets,
  // %C3%A9.
  for (unsigned char c : logic::ToUtf8(text)) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<wchar_t>(c));
    } else {
      out.push_back(L'%');
      // High nibble first: a blank (0x20) becomes "%20".
      out.push_back(static_cast<wchar_t>(kHex[c >> 4]));
      out.push_back(static_cast<wchar_t>(kHex[c & 15]));
    }
  }
  return out;
}

std::wstring SearchAddress(std::wstring_view text) {
  return std::wstring(kSearchSite) + L"search?q=" + PercentEncode(text);
}

std::wstring WikiAddress(std::wstring_view text) {
  return std::wstring(kWikiSite) + L"/wiki/index.php/" + PercentEncode(text);
}

std::wstring UploaderParameters(std::wstring_view path) {
  const bool quoted = !path.empty() && path.front() == L'"';
  // A path that already starts with a quote is passed unchanged, as is one without blanks or tabs.
  // "C:\My Files\a.exe" gets wrapped in quotes.
  if (quoted || path.find_first_of(L" \t") == std::wstring_view::npos) return std::wstring(path);
  return L"\"" + std::wstring(path) + L"\"";
}

}  // namespace launch
