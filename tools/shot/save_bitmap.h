// Saves the on-screen pixels of a window as a 24-bit BMP file (for the screenshot tools).
#pragma once
#include <windows.h>

#include <cstdio>
#include <vector>

namespace shot {

// Writes the file header, the info header and then the pixel rows in the order GetDIBits returns
// them.
inline bool SaveBitmap(const wchar_t* path, HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // A positive height asks for bottom-up rows, the order a BMP stores them in.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Each row is padded to a multiple of 4 bytes; for example, width 101 gives 303 bytes, rounded
  // up to 304.
  const int stride = ((width * 3 + 3) / 4) * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
  // At 24 bits there is no color table, so the bare header can serve as the BITMAPINFO. A return
  // of 0 means no rows were read.
  if (!::GetDIBits(dc, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS))
    return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // Pixels start right after the two headers, at 14 + 40 = 54 bytes.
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

// The pixels of the window's rectangle on the screen.
inline bool SaveWindowPixels(const wchar_t* path, HWND window) {
  RECT r;
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  // The copy is taken from the screen, so anything lying over the window is captured as well.
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, because a fresh memory DC would give a
  // monochrome one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::SelectObject(memory, old);
  // The bitmap is read only after it is deselected from the memory DC, as GetDIBits requires.
  const bool ok = SaveBitmap(path, memory, bitmap, width, height);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace shot
