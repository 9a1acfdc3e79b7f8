/*
 * Puts the low word before the high word, each as at least four lowercase hex digits, then appends
 * the key.
 */
#include "logic/process_version_strings.h"

#include <cstdio>
#include <iterator>

namespace process {

std::wstring VersionStringPath(uint32_t translation, std::wstring_view key) {
  wchar_t head[32];
  std::swprintf(head, std::size(head), L"\\StringFileInfo\\%.4x%.4x\\", translation & 0xFFFF, translation >> 16);
  return head + std::wstring(key);
}

}  // namespace process
