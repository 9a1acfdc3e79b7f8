/*
 * Helpers shared by the program's windows: one-time class registration keyed by class name, sizing
 * a window by its client area, centring it on the primary screen, and moving it into or out of the
 * topmost band.
 */
#include "ui/window.h"

#include <set>

namespace ui {

const wchar_t* RegisterWindowClass(const wchar_t* className, WNDPROC proc, HICON icon, HBRUSH background) {
  // Holds the names already registered in this process. A second call with the same name registers
  // nothing, so the first call's procedure, icon and brush stay in force.
  static std::set<std::wstring> registered;
  if (registered.insert(className).second) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    // Without an explicit icon the class takes icon resource 1 of the executable.
    wc.hIcon = icon ? icon : ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    ::RegisterClassExW(&wc);
  }
  return className;
}

void SetClientSize(HWND hwnd, int width, int height) {
  // AdjustWindowRectEx grows this client rectangle by the frame of the window's current styles. It
  // adds a menu bar only for a non-child window that has a menu.
  RECT r{0, 0, width, height};
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
  ::AdjustWindowRectEx(&r, style, ::GetMenu(hwnd) != nullptr && !(style & WS_CHILD), exStyle);
  ::SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterOnScreen(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Both sizes come from the primary screen, so a 400-pixel-wide window on a 1920-pixel screen
  // lands at x 760.
  const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  ::SetWindowPos(hwnd, nullptr, (sw - w) / 2, (sh - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTopmost(HWND hwnd, bool topmost) {
  constexpr UINT kKeepPlace = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
  ::SetWindowPos(hwnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
  const bool stayed = (::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  // Only a request to leave the band, on an owned window that stayed topmost anyway, goes on to
  // the unowned step.
  if (topmost || !stayed || !owner) return;
  // Some window managers (Wine's among them) keep an owned window topmost for good; it leaves
  // the band while briefly unowned, then gets its owner back.
  ::SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, 0);
  ::SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
  ::SetWindowLongPtrW(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

}  // namespace ui
