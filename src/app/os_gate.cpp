#include "app/os_gate.h"

#include <windows.h>

namespace app {

bool IsSupportedSystem(uint32_t platformId, uint32_t majorVersion, uint32_t minorVersion) {
  return !(platformId == VER_PLATFORM_WIN32_NT && majorVersion == 4 && minorVersion == 0);
}

bool PassesOsGate() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // A system that will not even say its version is not the old one we refuse.
  if (!::GetVersionExW(&version)) return true;
  if (IsSupportedSystem(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion)) return true;
  ::MessageBoxW(nullptr, L"", nullptr, MB_ICONERROR);
  return false;
}

}  // namespace app
