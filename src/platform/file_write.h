// Writing a whole file at once: the one writer for reports, lists and logs written in full.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct WriteResult {
  uint32_t error = 0;    // 0 when every byte was written, else the system error code
  bool created = false;  // the file was created (or replaced) before the failure
};

// Creates or replaces the file at path and writes the bytes in chunks; a write that takes
// nothing fails with ERROR_WRITE_FAULT instead of looping.
WriteResult WriteWholeFile(const std::wstring& path, std::string_view bytes);

}  // namespace platform
