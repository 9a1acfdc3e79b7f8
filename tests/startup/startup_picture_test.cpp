// The tab as a user sees it: registry and startup-folder rows, a selected row's details in the
// bottom panel. The picture is kept as startup_tab.bmp beside the test program for a look.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

#include "real_page.h"
#include "startup_prefix.h"

namespace {

// The screen's pixels of a window's client area, as 24-bit rows (bottom-up, padded to 4 bytes).
std::vector<unsigned char> Capture(HWND window, int& width, int& height, BITMAPINFOHEADER& header) {
  RECT client{};
  ::GetClientRect(window, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  width = client.right;
  height = client.bottom;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  ::SelectObject(memory, old);
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  const int stride = ((width * 3 + 3) / 4) * 4;
  std::vector<unsigned char> pixels(static_cast<size_t>(stride) * height);
  ::GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

void SaveBmp(const std::wstring& path, const BITMAPINFOHEADER& header, const std::vector<unsigned char>& pixels) {
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* out = _wfopen(path.c_str(), L"wb");
  if (!out) return;
  fwrite(&file, sizeof file, 1, out);
  fwrite(&header, sizeof header, 1, out);
  fwrite(pixels.data(), pixels.size(), 1, out);
  fclose(out);
}

TEST(StartupPicture, TabWithBothKindsOfEntriesAndTheFilledPanel) {
  startup_test::StartupPrefix prefix;
  startup_test::RealPage p;
  testing_support::PageHost& host = p.host;
  sysconfig::StartupPage& page = p.page;
  ::SetWindowPos(host.Frame(), HWND_TOP, 0, 0, 840, 560, SWP_SHOWWINDOW);
  RECT client{};
  ::GetClientRect(host.Frame(), &client);
  ::MoveWindow(page.Sheet(), 0, 0, client.right, 400, TRUE);
  ::MoveWindow(host.Panel().hwnd(), 0, 400, client.right, ui::BottomPanel::kHeight, TRUE);
  ::ShowWindow(host.Panel().hwnd(), SW_SHOW);
  ::MoveWindow(host.Status().hwnd(), 0, 400 + ui::BottomPanel::kHeight, client.right, 22, TRUE);
  ::SetFocus(page.List());
  // The machine's Run value names the program with the Chinese version resource.
  const int row = 5;
  ListView_SetItemState(page.List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::RedrawWindow(host.Frame(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (int i = 0; i < 10; ++i) {
    testing_support::PumpMessages();
    ::Sleep(50);
  }
  int width = 0, height = 0;
  BITMAPINFOHEADER header{};
  const std::vector<unsigned char> pixels = Capture(host.Frame(), width, height, header);
  SaveBmp(startup_test::BinFolder() + L"startup_tab.bmp", header, pixels);
  // Text, icons, the selection bar and the panel make many colours; a blank capture has one.
  std::set<unsigned> colours;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    colours.insert(pixels[i] | (pixels[i + 1] << 8) | (pixels[i + 2] << 16));
  EXPECT_GT(colours.size(), 20u);
}

}  // namespace
