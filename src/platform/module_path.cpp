/*
 * Gets a module's path by calling GetModuleFileNameW with a buffer that doubles from MAX_PATH
 * until the path fits.
 */
#include "platform/module_path.h"

namespace platform {

std::wstring ModuleFileName(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    // A count equal to the buffer size means the path was cut short.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) return path;
    path.resize(path.size() * 2);
  }
}

}  // namespace platform
