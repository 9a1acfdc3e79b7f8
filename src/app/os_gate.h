// The start-up refusal of the one system the program does not run on.
#pragma once
#include <cstdint>

namespace app {

// False for Windows NT 4.0 (platform id VER_PLATFORM_WIN32_NT, version 4.0), true otherwise.
bool IsSupportedSystem(uint32_t platformId, uint32_t majorVersion, uint32_t minorVersion);

// Checks the running system; on the refused one shows an empty error box and gives false, and the
// caller ends with exit code 0 before anything else starts.
bool PassesOsGate();

}  // namespace app
