// One entry of a process snapshot, as the snapshot reports it.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct ProcessEntry {
  uint32_t pid = 0;
  uint32_t parentPid = 0;
  uint32_t threadCount = 0;
  int32_t basePriority = 0;
  std::wstring exeFile;  // szExeFile: the file name, at most 260 characters
};

}  // namespace platform
