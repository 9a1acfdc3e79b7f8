// Finding, raising and typing into other programs' windows on the running system.
#include <vector>

#include "platform/unique_handle.h"
#include "platform/windows_api.h"

namespace platform {
namespace {

// The buffer is zero-filled, and the comparison is exact and case-sensitive. A class name longer
// than 255 characters is cut short and so never matches.
bool HasClass(HWND window, const std::wstring& className) {
  wchar_t name[256] = {};
  return ::GetClassNameW(window, name, 256) > 0 && className == name;
}

// Each level is searched in two passes: first every direct child, then the subtree of each child.
// A direct child therefore beats a grandchild that comes earlier in z-order. depth 0 is parent's
// children, and nothing is searched below depth 32.
HWND FindIn(HWND parent, const std::wstring& className, int depth) {
  // Deep trees are not what a main window holds; the bound keeps a cyclic answer from looping.
  if (depth > 32) return nullptr;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (HasClass(child, className)) return child;
  }
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (HWND found = FindIn(child, className, depth + 1)) return found;
  }
  return nullptr;
}

class Win32WindowsApi final : public WindowsApi {
 public:
  HWND FindTopWindow(const std::wstring& className) override { return ::FindWindowW(className.c_str(), nullptr); }
  HWND FindDescendant(HWND parent, const std::wstring& className) override {
    // A null parent gives null without walking anything.
    return parent ? FindIn(parent, className, 0) : nullptr;
  }
  void Show(HWND window, int command) override { ::ShowWindow(window, command); }
  void SetForeground(HWND window) override { ::SetForegroundWindow(window); }
  void SetFocus(HWND window) override { ::SetFocus(window); }
  // lParam 1 sets a repeat count of 1; SendMessageW returns only after the window has handled the
  // message.
  void SendKeyDown(HWND window, uint32_t virtualKey) override { ::SendMessageW(window, WM_KEYDOWN, virtualKey, 1); }
  void SendChar(HWND window, wchar_t character) override { ::SendMessageW(window, WM_CHAR, character, 1); }
  void Pause(uint32_t milliseconds) override { ::Sleep(milliseconds); }

  bool StartAndWaitIdle(const std::wstring& commandLine, uint32_t waitMs) override {
    // CreateProcessW may write into the command line, so it gets a writable copy that ends in a
    // zero.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                          nullptr, nullptr, &start, &info))
      return false;
    // Both handles are closed when the function returns; the started program keeps running.
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    ::WaitForInputIdle(process.get(), waitMs);
    return true;
  }
};

}  // namespace

WindowsApi& RealWindowsApi() {
  static Win32WindowsApi api;
  return api;
}

}  // namespace platform
