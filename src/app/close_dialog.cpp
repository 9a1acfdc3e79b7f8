/*
 * Builds the modal close question with two buttons whose ids are the dialog's result;
 * HandleMessage ends the dialog on either id and ignores other messages.
 */
#include "app/close_dialog.h"

#include "ui/controls.h"

namespace app {

TCloseDlg::TCloseDlg() {
  dialogCaption_ = L"你要做什么？";
  dialogName_ = L"CloseDlg";
  dialogStyle_ = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

bool TCloseDlg::OnInitDialog() {
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
  ui::CenterOnScreen(hwnd());
  HWND close =
      ui::CreateControl(L"BUTTON", L"关闭", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 32, 20, 75, 25, hwnd(), IDYES);
  ui::CreateControl(L"BUTTON", L"最小化", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 124, 20, 75, 25, hwnd(), IDCANCEL);
  ::SendMessageW(hwnd(), DM_SETDEFID, IDYES, 0);
  ::SetFocus(close);
  // False because focus was placed on the close button by hand; true would let the dialog manager
  // choose its own control.
  return false;
}

INT_PTR TCloseDlg::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && (LOWORD(wp) == IDYES || LOWORD(wp) == IDCANCEL)) {
    ::EndDialog(hwnd(), LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

}  // namespace app
