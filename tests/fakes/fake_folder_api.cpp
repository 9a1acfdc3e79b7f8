/*
 * Folder listings and shortcut targets come from in-memory maps, and RemoveFile records each path
 * first, then returns a scripted error or drops the name from its folder's list.
 */
#include "fakes/fake_folder_api.h"

#include <algorithm>

namespace fakes {

std::vector<std::wstring> FakeFolderApi::FindFiles(const std::wstring& folder, const std::wstring& /*pattern*/) {
  auto it = files.find(folder);
  return it == files.end() ? std::vector<std::wstring>{} : it->second;
}

std::wstring FakeFolderApi::ResolveShortcutTarget(const std::wstring& path) {
  auto it = links.find(path);
  return it == links.end() ? std::wstring() : it->second;
}

uint32_t FakeFolderApi::RemoveFile(const std::wstring& path) {
  removed.push_back(path);
  auto error = deleteErrors.find(path);
  if (error != deleteErrors.end()) return error->second;
  // The folder key keeps its trailing backslash: "C:\S\a.lnk" looks up "C:\S\" and removes
  // "a.lnk", and only the first equal name goes.
  const size_t slash = path.rfind(L'\\');
  auto folder = files.find(path.substr(0, slash + 1));
  if (folder == files.end()) return 2;
  auto& names = folder->second;
  auto name = std::find(names.begin(), names.end(), path.substr(slash + 1));
  if (name == names.end()) return 2;
  names.erase(name);
  return 0;
}

}  // namespace fakes
