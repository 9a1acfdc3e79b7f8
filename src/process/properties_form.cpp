#include "process/properties_form.h"

namespace process {

void TForm1::Create(HWND owner) {
  // Fixed single border with only the close box; the caption is replaced at each opening.
  CreateWindowOf(L"Vantorel.TForm1", L"Form1", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOPMOST, CW_USEDEFAULT,
                 CW_USEDEFAULT, kClientWidth, kClientHeight, owner, nullptr);
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
}

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    ::ShowWindow(hwnd(), SW_HIDE);
    return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

}  // namespace process
