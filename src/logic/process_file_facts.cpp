/*
 * Caches image-file facts by path in a map that is emptied as a whole once it reaches capacity.
 */
#include "logic/process_file_facts.h"

namespace process {

const ProcessFileFacts* ProcessFileFactsCache::Find(const std::wstring& path) const {
  const auto found = facts_.find(path);
  return found == facts_.end() ? nullptr : &found->second;
}

const ProcessFileFacts& ProcessFileFactsCache::Store(const std::wstring& path, ProcessFileFacts facts) {
  // Overwriting a path already stored never clears the map. A clearing Store leaves earlier Find
  // pointers and Store references dangling.
  if (facts_.size() >= capacity_ && !facts_.contains(path)) facts_.clear();
  return facts_.insert_or_assign(path, std::move(facts)).first->second;
}

}  // namespace process
