// Pixels for tests: a bitmap's pixels as RGB values, and a window's on-screen picture saved as
// a BMP into the folder named by VANTOREL_PICTURES (nothing when it is not set).
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "support/page_host.h"

namespace testing_support {

// The bitmap's pixels, top row first, as 0x00RRGGBB.
inline std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int& width, int& height) {
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  width = info.bmWidth;
  height = info.bmHeight;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = width;
  header.bmiHeader.biHeight = -height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  platform::WindowDC screen(nullptr);
  ::GetDIBits(screen.get(), bitmap, 0, height, pixels.data(), &header, DIB_RGB_COLORS);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

inline bool SaveBitmapFile(const std::wstring& path, HBITMAP bitmap) {
  int width = 0, height = 0;
  const std::vector<uint32_t> pixels = BitmapPixels(bitmap, width, height);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size() * 4);
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&header, sizeof header, 1, out);
  fwrite(pixels.data(), pixels.size() * 4, 1, out);
  fclose(out);
  return true;
}

// Saves the window's screen area as <VANTOREL_PICTURES>\<name>.bmp; false when not asked for.
inline bool SaveWindowPicture(HWND hwnd, const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(L"VANTOREL_PICTURES", folder, MAX_PATH)) return false;
  // Let the window come up on the screen and paint before its pixels are read.
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  for (int i = 0; i < 10; ++i) {
    PumpMessages();
    ::Sleep(30);
  }
  RECT r;
  ::GetWindowRect(hwnd, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  platform::WindowDC screen(nullptr);
  platform::UniqueMemoryDC memory(::CreateCompatibleDC(screen.get()));
  platform::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  {
    platform::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
  }
  return SaveBitmapFile(std::wstring(folder) + L"\\" + name + L".bmp", bitmap.get());
}

}  // namespace testing_support
