// The file-system calls the program makes on files it shows (deleting a process's file).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class FileApi {
 public:
  virtual ~FileApi() = default;
  // Deletes one file; 0 on success, else the system's error code.
  virtual uint32_t Delete(const std::wstring& path) = 0;
};

// The files of the running system.
FileApi& RealFileApi();

}  // namespace platform
