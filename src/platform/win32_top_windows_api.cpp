// The top-level windows of the running desktop.
#include <windows.h>

#include "platform/top_windows_api.h"

namespace platform {
namespace {

// Handles kept as uint64_t come back to HWND through uintptr_t, the reverse of how AddWindow
// stores them.
HWND ToHwnd(uint64_t handle) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)); }

std::wstring ReadText(HWND hwnd, bool className) {
  wchar_t text[260] = {};
  const int n = className ? ::GetClassNameW(hwnd, text, 260) : ::GetWindowTextW(hwnd, text, 260);
  // Both calls return 0 on failure or for empty text, which gives an empty string here; at most
  // 259 characters fit beside the terminator.
  return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}

// EnumWindows callback. param is the vector that EnumerateTopLevel passes in, and each top-level
// window is appended with its facts.
BOOL CALLBACK AddWindow(HWND hwnd, LPARAM param) {
  auto& list = *reinterpret_cast<std::vector<logic::TopWindowFacts>*>(param);
  logic::TopWindowFacts w;
  w.handle = reinterpret_cast<uintptr_t>(hwnd);
  w.visible = ::IsWindowVisible(hwnd) != FALSE;
  w.hasOwner = ::GetWindow(hwnd, GW_OWNER) != nullptr;
  w.hasParent = ::GetParent(hwnd) != nullptr;
  w.exStyle = static_cast<uint32_t>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
  // Texts only of the windows the list takes.
  if (logic::IsApplicationWindow(w)) {
    w.title = ReadText(hwnd, false);
    w.className = ReadText(hwnd, true);
  }
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  w.processId = pid;
  list.push_back(std::move(w));
  return TRUE;  // always to the end
}

class Win32TopWindowsApi final : public TopWindowsApi {
 public:
  std::vector<logic::TopWindowFacts> EnumerateTopLevel() override {
    std::vector<logic::TopWindowFacts> windows;
    ::EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
  }

  // A handle value can be reused by a later window. Requiring the same process id as before keeps
  // a different program's window from counting as the same one.
  bool IsSameWindow(uint64_t handle, uint32_t processId) override {
    const HWND hwnd = ToHwnd(handle);
    if (!hwnd || !::IsWindow(hwnd)) return false;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    return pid == processId;
  }

  // ShowWindow's result is dropped, and a stale handle is not checked here.
  void Show(uint64_t handle, int command) override { ::ShowWindow(ToHwnd(handle), command); }
};

}  // namespace

TopWindowsApi& RealTopWindowsApi() {
  static Win32TopWindowsApi api;
  return api;
}

}  // namespace platform
