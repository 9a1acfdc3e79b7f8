// window_shot <out.bmp> <window class> [tab index] [delay ms]
// Finds the first top-level window of the class, optionally switches its tab control to the
// given tab (as a click would), waits, and saves the window's on-screen pixels as a BMP.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

bool SaveBitmap(const wchar_t* path, HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const int stride = ((width * 3 + 3) / 4) * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
  if (!::GetDIBits(dc, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS))
    return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(path, L"wb");
  if (!out) return false;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&header, sizeof header, 1, out);
  fwrite(pixels.data(), pixels.size(), 1, out);
  fclose(out);
  return true;
}

}  // namespace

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
  if (argc >= 4) {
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
  RECT r;
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::SelectObject(memory, old);
  const bool ok = SaveBitmap(argv[1], memory, bitmap, width, height);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  ::LocalFree(argv);
  return ok ? 0 : 4;
}
