#include "app/application_window.h"

#include "ui/app.h"

namespace app {

void TApplication::Create() {
  const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2, y = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  CreateWindowOf(L"Vantorel.TApplication", ui::ApplicationTitle(),
                 WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, x, y, 0, 0, nullptr);
}

void TApplication::Show() {
  if (hwnd()) ::ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
}

void TApplication::Hide() {
  if (hwnd()) ::ShowWindow(hwnd(), SW_HIDE);
}

void TApplication::PassActivationOn() {
  if (::GetForegroundWindow() != hwnd() && ::GetActiveWindow() != hwnd()) return;
  HWND last = ::GetLastActivePopup(hwnd());
  if (last == hwnd() && main_ && ::IsWindowVisible(main_)) last = main_;
  if (last && last != hwnd() && ::IsWindowVisible(last) && ::IsWindowEnabled(last)) ::SetForegroundWindow(last);
}

LRESULT TApplication::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SYSCOMMAND:
      // The taskbar button's restore, minimise and close (and a second copy's restore) are the
      // main window's.
      switch (wp & 0xFFF0) {
        case SC_RESTORE:
        case SC_MINIMIZE:
        case SC_CLOSE:
          if (main_ && ::IsWindow(main_)) return ::SendMessageW(main_, WM_SYSCOMMAND, wp, lp);
      }
      break;
    case WM_ACTIVATE:
      // Activation passes on to the window the user last worked in (the main window or its
      // running dialog). Deferred: the window system may still be finishing this activation.
      if (LOWORD(wp) != WA_INACTIVE) ::PostMessageW(hwnd(), kPassActivationOn, 0, 0);
      break;
    case kPassActivationOn:
      PassActivationOn();
      return 0;
    case WM_CLOSE:
      if (main_ && ::IsWindow(main_)) ::PostMessageW(main_, WM_CLOSE, 0, 0);
      return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace app
