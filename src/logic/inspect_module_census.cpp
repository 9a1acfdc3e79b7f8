/*
 * Counts module entries per file. Add folds each path to its comparison key, creates the file's
 * record the first time that key is seen, then bumps its usage and relocation counters. Rows
 * copies the records out in key order. The fold and image-base callbacks come in through the
 * constructor, and the image base is read only when a record is created.
 */
#include "logic/inspect_module_census.h"

#include <limits>

namespace logic {
namespace {

// The counters are 16-bit; they stop at their largest value instead of wrapping to 0.
void Increment(uint16_t& counter) {
  if (counter < std::numeric_limits<uint16_t>::max()) ++counter;
}

}  // namespace

ModuleCensus::ModuleCensus(std::function<std::wstring(const std::wstring&)> fold,
                           std::function<uint32_t(const std::wstring&)> imageBase)
    : fold_(std::move(fold)), imageBase_(std::move(imageBase)) {}

void ModuleCensus::Add(const std::wstring& path, uint64_t loadAddress) {
  // try_emplace leaves an existing record untouched, so "C:\A.DLL" after "c:\a.dll" merges into
  // the same record, which keeps the first spelling.
  auto [it, added] = files_.try_emplace(fold_(path));
  File& file = it->second;
  if (added) {
    file.row.path = path;
    file.imageBase = imageBase_(path);
    ++reads_;
  }
  Increment(file.row.usage);
  if (loadAddress != file.imageBase) Increment(file.row.relocated);
}

std::vector<ModuleFileRow> ModuleCensus::Rows() const {
  std::vector<ModuleFileRow> rows;
  rows.reserve(files_.size());
  for (const auto& [key, file] : files_) rows.push_back(file.row);
  return rows;
}

std::wstring RelocatedText(uint16_t relocated) { return relocated == 0 ? L"-" : std::to_wstring(relocated); }

std::wstring ModuleNameOf(const std::wstring& path, const std::function<std::wstring(const std::wstring&)>& lower) {
  // Backslash, slash and colon all end the folder part: "C:\Dir\A.DLL" and "C:A.DLL" both give
  // "A.DLL" before lowering.
  const size_t slash = path.find_last_of(L"\\/:");
  return lower(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

}  // namespace logic
