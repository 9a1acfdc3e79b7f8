// Every module file loaded anywhere, merged by path without regard to letter case: how many
// module entries name it and in how many it is not at the file's preferred image base.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace logic {

struct ModuleFileRow {
  std::wstring path;       // the letter case first met
  uint16_t usage = 0;      // module entries with this path (one per process that loads it)
  uint16_t relocated = 0;  // of those, entries whose load address is not the preferred base
};

class ModuleCensus {
 public:
  // fold: the text two paths are compared by (the locale's upper case).
  // imageBase: the preferred image base of a file, 0 when it cannot be read as a PE image; it
  // is asked once per distinct path, however many processes load the file.
  ModuleCensus(std::function<std::wstring(const std::wstring&)> fold,
               std::function<uint32_t(const std::wstring&)> imageBase);

  // One module entry of one process.
  void Add(const std::wstring& path, uint64_t loadAddress);

  // The files in path order (compared by the folded paths).
  std::vector<ModuleFileRow> Rows() const;
  size_t FileCount() const { return files_.size(); }
  // How often the image base was read from a file.
  int ImageBaseReads() const { return reads_; }

 private:
  struct File {
    ModuleFileRow row;
    uint32_t imageBase = 0;
  };
  std::function<std::wstring(const std::wstring&)> fold_;
  std::function<uint32_t(const std::wstring&)> imageBase_;
  std::map<std::wstring, File> files_;
  int reads_ = 0;
};

// The "迁移" cell: the count, or "-" when no entry is relocated.
std::wstring RelocatedText(uint16_t relocated);
// The "模块" cell: the file-name part of the path, lower-cased by `lower` (the locale's rule).
std::wstring ModuleNameOf(const std::wstring& path, const std::function<std::wstring(const std::wstring&)>& lower);

}  // namespace logic
