#include "logic/process_path_rules.h"

namespace process {
namespace {

bool IsBlankOrControl(wchar_t c) { return c <= L' '; }

}  // namespace

std::wstring ReplaceAll(std::wstring text, std::wstring_view find, std::wstring_view replacement) {
  if (find.empty()) return text;
  // Restarting at the beginning after every replacement would never end when the replacement
  // brings find back; then each occurrence is replaced once, left to right.
  const bool regrows = replacement.find(find) != std::wstring_view::npos;
  size_t from = 0;
  for (size_t pos; (pos = text.find(find, from)) != std::wstring::npos;) {
    text.replace(pos, find.size(), replacement);
    // Nothing before pos matched, so a new occurrence can only begin inside the last
    // find.size() - 1 characters before the replacement or later: the same result as
    // searching again from the beginning.
    from = regrows ? pos + replacement.size() : (pos >= find.size() - 1 ? pos - (find.size() - 1) : 0);
  }
  return text;
}

std::wstring ExtractExePath(std::wstring_view text, std::wstring_view marker, const logic::TextEncoding& encoding) {
  std::wstring s = ReplaceAll(std::wstring(text), marker, L"");
  encoding.ToLower(s);
  const size_t exe = s.find(L".exe");
  // Up to and including ".exe" plus one character; without ".exe" the first four characters.
  const size_t keep = exe == std::wstring::npos ? 4 : exe + 5;
  if (s.size() > keep) s.resize(keep);
  size_t first = 0, last = s.size();
  while (first < last && IsBlankOrControl(s[first])) ++first;
  while (last > first && IsBlankOrControl(s[last - 1])) --last;
  return s.substr(first, last - first);
}

std::wstring StripDevicePrefix(std::wstring_view path) {
  const size_t colon = path.find(L":\\");
  // Keep the one character before ":\" (the drive letter).
  if (colon == std::wstring_view::npos || colon < 2) return std::wstring(path);
  return std::wstring(path.substr(colon - 1));
}

std::wstring FileNamePart(std::wstring_view path, std::wstring_view separators) {
  const size_t sep = path.find_last_of(separators);
  return std::wstring(sep == std::wstring_view::npos ? path : path.substr(sep + 1));
}

}  // namespace process
