// Startup folders held in memory, for deletions the test prefix cannot refuse.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/folder_api.h"

namespace fakes {

class FakeFolderApi final : public platform::FolderApi {
 public:
  std::map<std::wstring, std::vector<std::wstring>> files;  // folder (with backslash) -> names
  std::map<std::wstring, std::wstring> links;               // full path -> target
  std::map<std::wstring, uint32_t> deleteErrors;            // full path -> error of its deletion
  std::vector<std::wstring> removed;                        // every deletion asked for

  // Every name of the folder: the fake does not match patterns.
  std::vector<std::wstring> FindFiles(const std::wstring& folder, const std::wstring& pattern) override;
  std::wstring ResolveShortcutTarget(const std::wstring& path) override;
  uint32_t RemoveFile(const std::wstring& path) override;
};

}  // namespace fakes
