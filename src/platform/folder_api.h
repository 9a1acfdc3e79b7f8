// Files of a folder: the entries that match a pattern, the target of a shell link, deletion.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FolderApi {
 public:
  virtual ~FolderApi() = default;

  // Names of the files in the folder (a path ending in a backslash) that match the pattern,
  // in the order the file system gives them; folders are left out, sub-folders not searched.
  virtual std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern) = 0;

  // The target path of a shell link file; empty when the file is no link or names no path.
  virtual std::wstring ResolveShortcutTarget(const std::wstring& path) = 0;

  // Deletes a file: 0 when it is gone, otherwise the system's error code.
  virtual uint32_t RemoveFile(const std::wstring& path) = 0;
};

FolderApi& RealFolderApi();

}  // namespace platform
