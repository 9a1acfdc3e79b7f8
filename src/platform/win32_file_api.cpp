// The file calls of the running system.
#include <windows.h>

#include "platform/file_api.h"

namespace platform {
namespace {

class Win32FileApi final : public FileApi {
 public:
  uint32_t Delete(const std::wstring& path) override {
    if (::DeleteFileW(path.c_str())) return 0;
    const DWORD error = ::GetLastError();
    return error == 0 ? ERROR_GEN_FAILURE : error;
  }
};

}  // namespace

FileApi& RealFileApi() {
  static Win32FileApi api;
  return api;
}

}  // namespace platform
