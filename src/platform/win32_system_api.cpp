// The session's names from the running system.
#include <windows.h>

#include "platform/system_api.h"

namespace platform {
namespace {

class Win32SystemApi final : public SystemApi {
 public:
  std::optional<std::wstring> ComputerName() override {
    wchar_t name[256] = {};
    DWORD length = std::size(name);
    if (!::GetComputerNameW(name, &length)) return std::nullopt;
    return std::wstring(name, std::min<DWORD>(length, std::size(name)));
  }

  std::optional<std::wstring> UserName() override {
    wchar_t name[255] = {};
    DWORD length = std::size(name);
    // The length returned counts the terminating zero.
    if (!::GetUserNameW(name, &length) || length == 0) return std::nullopt;
    return std::wstring(name, std::min<DWORD>(length - 1, std::size(name)));
  }
};

}  // namespace

SystemApi& RealSystemApi() {
  static Win32SystemApi api;
  return api;
}

}  // namespace platform
