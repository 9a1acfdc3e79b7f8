// Drives the system registry editor to a key by typing into its tree.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
class WindowsApi;
}

namespace sysconfig {

inline constexpr wchar_t kRegeditClass[] = L"RegEdit_RegEdit";
// How long a freshly started editor may take to wait for input; the jump goes on after it.
constexpr uint32_t kRegeditIdleWaitMs = 5000;

// Finds the editor's main window (starting "regedit.exe" when there is none), raises it, finds
// the tree among its descendants and sends it the keys of the display path. Nothing happens
// when the editor cannot be started or has no tree. Blocks 750 ms per backslash of the path.
void JumpToRegistryKey(platform::WindowsApi& windows, const std::wstring& displayPath);

}  // namespace sysconfig
