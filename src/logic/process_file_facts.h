// What a process row takes from its image file alone, kept per path so a process of a file
// seen before costs only its own facts.
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

namespace process {

// The row's facts that depend only on the image file.
struct ProcessFileFacts {
  std::wstring CompanyName, FileDescription, FileVersion, ProductName;
  int IconIndex = -1;
};

// Facts by image path. Bounded: when full, it starts over (the files running now come back in
// the next passes), so a long run of distinct files cannot grow it for good.
class ProcessFileFactsCache {
 public:
  explicit ProcessFileFactsCache(size_t capacity = 512) : capacity_(capacity) {}

  // The facts stored for path, or null.
  const ProcessFileFacts* Find(const std::wstring& path) const;
  // Stores the facts of path and returns the stored copy.
  const ProcessFileFacts& Store(const std::wstring& path, ProcessFileFacts facts);
  size_t Size() const { return facts_.size(); }

 private:
  size_t capacity_;
  std::unordered_map<std::wstring, ProcessFileFacts> facts_;
};

}  // namespace process
