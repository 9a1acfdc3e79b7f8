// Saves what a window shows on screen as a BMP file, for the pictures reviewers look at.
#pragma once
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/unique_handle.h"

namespace testing_support {

// The folder pictures go to (VANTOREL_PICTURES), or empty when no pictures are wanted.
inline std::wstring PictureFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD n = ::GetEnvironmentVariableW(L"VANTOREL_PICTURES", folder, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(folder, n) : std::wstring();
}

// Copies the window's screen pixels (it must be shown and painted) to <folder>\<name>.bmp.
inline bool SaveWindowPicture(HWND window, const std::wstring& name) {
  const std::wstring folder = PictureFolder();
  if (folder.empty()) return false;
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  RECT r{};
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  platform::WindowDC screen(nullptr);
  platform::UniqueMemoryDC memory(::CreateCompatibleDC(screen.get()));
  platform::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  {
    platform::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, screen.get(), r.left, r.top, SRCCOPY);
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const int stride = ((width * 3 + 3) / 4) * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
  if (!::GetDIBits(memory.get(), bitmap.get(), 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                   DIB_RGB_COLORS))
    return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen((folder + L"\\" + name + L".bmp").c_str(), L"wb");
  if (!out) return false;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&header, sizeof header, 1, out);
  fwrite(pixels.data(), pixels.size(), 1, out);
  fclose(out);
  return true;
}

}  // namespace testing_support
