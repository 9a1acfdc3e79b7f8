/*
 * Creates or truncates a file and writes the bytes in chunks through a UniqueHandle, which closes
 * the file on every return. The first failure is reported as a system code.
 */
#include "platform/file_write.h"

#include <windows.h>

#include <algorithm>

#include "platform/unique_handle.h"

namespace platform {
namespace {

// A failure always carries a code, so no caller can take it for success.
uint32_t LastErrorOr(uint32_t fallback) {
  const DWORD code = ::GetLastError();
  // A zero last error becomes the fallback, so a failure is never reported as 0.
  return code != 0 ? code : fallback;
}

}  // namespace

WriteResult WriteWholeFile(const std::wstring& path, std::string_view bytes) {
  WriteResult result;
  UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    result.error = LastErrorOr(ERROR_GEN_FAILURE);
    return result;
  }
  // This is set before any write, so a caller knows the old contents are already gone even when
  // writing fails.
  result.created = true;
  size_t offset = 0;
  while (offset < bytes.size()) {
    // Each chunk is at most 1 MiB, which keeps it within a DWORD; 3 MiB takes three writes.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data() + offset, chunk, &written, nullptr)) {
      result.error = LastErrorOr(ERROR_GEN_FAILURE);
      return result;
    }
    // A zero-byte write would leave the offset unchanged and loop forever.
    if (written == 0) {
      result.error = ERROR_WRITE_FAULT;
      return result;
    }
    offset += written;
  }
  return result;
}

}  // namespace platform
