#include "logic/sysconfig_service_paths.h"

#include "logic/process_path_rules.h"

namespace sysconfig {
namespace {

bool IsBlankOrControl(wchar_t c) { return c <= L' '; }

bool IsAbsolute(std::wstring_view path) {
  const bool drive = path.size() >= 2 && path[1] == L':' &&
                     ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z'));
  return drive || path.starts_with(L"\\\\");
}

}  // namespace

std::wstring ServiceCommandPath(std::wstring_view imagePath, const logic::TextEncoding& encoding) {
  return process::ExtractExePath(imagePath, L"\"", encoding);
}

std::wstring DriverFilePath(std::wstring_view imagePath, std::wstring_view windowsFolder,
                            const logic::TextEncoding& encoding) {
  constexpr std::wstring_view kSystemRoot = L"\\SystemRoot\\";
  std::wstring path(imagePath);
  // Searched again from the start after each removal: the removal can join a new occurrence.
  for (size_t at; (at = path.find(kSystemRoot)) != std::wstring::npos;) path.erase(at, kSystemRoot.size());
  encoding.ToLower(path);
  const size_t sys = path.find(L".sys");
  // ".sys" and the one character after it; without ".sys" the first four characters.
  const size_t keep = sys == std::wstring::npos ? 4 : sys + 5;
  if (path.size() > keep) path.resize(keep);
  size_t first = 0, last = path.size();
  while (first < last && IsBlankOrControl(path[first])) ++first;
  while (last > first && IsBlankOrControl(path[last - 1])) --last;
  path = path.substr(first, last - first);

  // A full path stays where it is: under the Windows folder it would name a file that is not there.
  constexpr std::wstring_view kDevicePrefix = L"\\??\\";
  std::wstring_view rest = path;
  if (rest.starts_with(kDevicePrefix)) rest.remove_prefix(kDevicePrefix.size());
  if (IsAbsolute(rest)) return std::wstring(rest);
  std::wstring result(windowsFolder);
  result += L'\\';
  result += path;
  return result;
}

}  // namespace sysconfig
