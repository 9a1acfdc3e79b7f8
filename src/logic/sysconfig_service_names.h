// Texts of a service's type and state numbers, and the state picture a list row takes from its
// state text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sysconfig {

// The service type bits the names are built from (the values of the system's constants).
inline constexpr uint32_t kTypeKernelDriver = 0x1;
inline constexpr uint32_t kTypeFileSystemDriver = 0x2;
inline constexpr uint32_t kTypeAdapter = 0x4;
inline constexpr uint32_t kTypeRecognizerDriver = 0x8;
inline constexpr uint32_t kTypeOwnProcess = 0x10;
inline constexpr uint32_t kTypeShareProcess = 0x20;
inline constexpr uint32_t kTypeUserService = 0x40;
inline constexpr uint32_t kTypeUserServiceInstance = 0x80;
inline constexpr uint32_t kTypeInteractiveProcess = 0x100;

// The service states.
inline constexpr uint32_t kStateStopped = 1;
inline constexpr uint32_t kStateStartPending = 2;
inline constexpr uint32_t kStateStopPending = 3;
inline constexpr uint32_t kStateRunning = 4;
inline constexpr uint32_t kStateContinuePending = 5;
inline constexpr uint32_t kStatePausePending = 6;
inline constexpr uint32_t kStatePaused = 7;

// "Kernel Driver", "System Driver", "Own Process", "Shared Process" for the four plain types.
// Any other number names its parts ("Own Process, Interactive", "Recognizer Driver"), bits
// without a name in hexadecimal; 0 gives "Unknown".
std::wstring ServiceTypeName(uint32_t type);

// "Stopped" … "Paused" for the states 1 to 7, "Unknown" for any other number.
std::wstring ServiceStateName(uint32_t state);

// The state picture of a list row from its state text (trimmed, letter case ignored): 0 for a
// text starting with "Stopped", 1 for "Running", -1 (no picture) otherwise.
int ServiceStateImage(std::wstring_view stateText);

}  // namespace sysconfig
