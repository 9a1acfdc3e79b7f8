/*
 * Builds the about window on the first Show and keeps it for the rest of the run. Closing it,
 * pressing OK or receiving IDCANCEL only hides it, so hwnd() stays valid and each later Show
 * re-centres and reuses the same window. It is registered as a modeless window when created and
 * unregistered when destroyed.
 */
#include "app/about_form.h"

#include "ui/app.h"
#include "ui/controls.h"

namespace app {

void TAboutForm::Create(HWND owner) {
  CreateWindowOf(L"Vantorel.TAboutForm", L"关于", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                 300, 160, owner);
  // The outer size given above is only a starting point; the client area is then set to 300 × 130
  // so the controls placed below fit inside it.
  ui::SetClientSize(hwnd(), 300, 130);
  HWND icon = ui::CreateControl(L"STATIC", L"", WS_VISIBLE | SS_ICON, 16, 16, 32, 32, hwnd(), 0);
  ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(ui::Instance(), MAKEINTRESOURCEW(1))), 0);
  HWND name = ui::CreateControl(L"STATIC", ui::ApplicationTitle() + L" 1.0", WS_VISIBLE, 64, 16, 220, 18, hwnd(), 0);
  ::SendMessageW(name, WM_SETFONT, reinterpret_cast<WPARAM>(ui::NamedFont(L"Tahoma", -16)), FALSE);
  // __DATE__ is the date this file was compiled, made wide by joining it to L"".
  const std::wstring built = L"构建日期：" + std::wstring(L"" __DATE__);
  ui::CreateControl(L"STATIC", built, WS_VISIBLE, 64, 40, 220, 18, hwnd(), 0);
  ui::CreateControl(L"STATIC", L"进程与启动项管理器", WS_VISIBLE, 64, 60, 220, 18, hwnd(), 0);
  ui::CreateControl(L"BUTTON", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 112, 94, 75, 25, hwnd(), kOkButton);
  ui::RegisterModeless(hwnd());
}

void TAboutForm::Show(HWND owner) {
  // Only the first call creates the window, so owner is used once and ignored afterwards.
  if (!hwnd()) Create(owner);
  ui::CenterOnScreen(hwnd());
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

LRESULT TAboutForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // IDCANCEL is treated like the OK button, and both hide the window rather than destroy it.
      if (LOWORD(wp) == kOkButton || LOWORD(wp) == IDCANCEL) ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_CLOSE:
      ::ShowWindow(hwnd(), SW_HIDE);
      return 0;
    case WM_DESTROY:
      ui::UnregisterModeless(hwnd());
      return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace app
