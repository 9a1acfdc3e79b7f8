// The two ways of listing the running processes: one system query into a buffer kept between
// calls (cheap: one request per list), and the tool-help snapshot as the fallback where that
// query is not available. Both give the same entries.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "logic/process_entry.h"

namespace platform {

// The process list as the system's process-information query gives it. The buffer grows to
// the size the system asks for and is kept, so a steady list costs one query and no
// allocation.
class SystemProcessQuery {
 public:
  // nullopt when the query is unavailable or keeps failing.
  std::optional<std::vector<ProcessEntry>> Snapshot();
  size_t BufferBytes() const { return buffer_.size() * sizeof(uint64_t); }

 private:
  std::vector<uint64_t> buffer_;  // 8-byte aligned, as the records inside need
};

// The tool-help process snapshot.
std::optional<std::vector<ProcessEntry>> ToolHelpProcessSnapshot();

}  // namespace platform
