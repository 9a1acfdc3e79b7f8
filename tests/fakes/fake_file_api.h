// A file system of names: a test lists the files that exist and those the system refuses to
// delete, and reads back every deletion asked for.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_api.h"

namespace fakes {

class FakeFileApi final : public platform::FileApi {
 public:
  std::set<std::wstring> files;
  std::map<std::wstring, uint32_t> refusals;  // path -> error code while the file is "in use"
  std::vector<std::wstring> deletions;        // every path asked for, in order

  uint32_t Delete(const std::wstring& path) override {
    deletions.push_back(path);
    if (const auto it = refusals.find(path); it != refusals.end()) return it->second;
    return files.erase(path) ? 0 : 2;  // ERROR_FILE_NOT_FOUND
  }
};

}  // namespace fakes
