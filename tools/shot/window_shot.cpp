// window_shot <out.bmp> <window class> [tab index] [delay ms] [command id] [capture title]
// Finds the first top-level window of the class, optionally switches its tab control to the
// given tab (as a click would) or sends it a command (a negative id sends WM_CLOSE), waits, and
// saves the on-screen pixels of the window captioned <capture title> (the first window when no
// title is given) as a BMP.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "save_bitmap.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argc < 3) return 2;
  HWND window = nullptr;
  for (int i = 0; i < 100 && !window; ++i) {
    window = ::FindWindowW(argv[2], nullptr);
    if (!window) ::Sleep(100);
  }
  if (!window) return 3;
  if (argc >= 6) {
    const int command = _wtoi(argv[5]);
    if (command < 0)
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    else
      ::PostMessageW(window, WM_COMMAND, command, 0);
  }
  if (argc >= 4 && argv[3][0] != L'-') {
    const int tab = _wtoi(argv[3]);
    // Messages carrying pointers do not cross processes, so step onto the tab with an arrow
    // key from its neighbour: the tab control then notifies its window itself.
    if (HWND tabs = ::FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr)) {
      const bool first = tab == 0;
      ::SendMessageW(tabs, TCM_SETCURSEL, first ? 1 : tab - 1, 0);
      ::SendMessageW(tabs, WM_KEYDOWN, first ? VK_LEFT : VK_RIGHT, 1);
    }
  }
  ::Sleep(argc >= 5 ? _wtoi(argv[4]) : 800);
  if (argc >= 7) {
    window = nullptr;
    for (int i = 0; i < 50 && !window; ++i) {
      window = ::FindWindowW(nullptr, argv[6]);
      if (!window) ::Sleep(100);
    }
    if (!window) return 5;
  }
  const bool ok = shot::SaveWindowPixels(argv[1], window);
  ::LocalFree(argv);
  return ok ? 0 : 4;
}
