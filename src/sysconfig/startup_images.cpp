/*
 * Draws the startup tab's state pictures into one 80 × 16 strip of five 16-pixel cells and adds
 * the strip to a masked image list. Cells 0 to 2 stay in the magenta key colour and so are empty;
 * cell 3 gets the registry blocks and cell 4 the folder.
 */
#include "sysconfig/startup_images.h"

namespace sysconfig {
namespace {

constexpr int kSize = 16;
constexpr int kCount = 5;
constexpr COLORREF kKey = RGB(255, 0, 255);  // transparent

void Fill(HDC dc, int l, int t, int r, int b, COLORREF color) {
  RECT rc{l, t, r, b};
  platform::UniqueBrush brush(::CreateSolidBrush(color));
  ::FillRect(dc, &rc, brush.get());
}

void Box(HDC dc, int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
  // The edge colour fills the whole box and the fill covers it one pixel in, which leaves a
  // one-pixel border. FillRect leaves out the right and bottom edges, so Box(1, 1, 8, 8) covers
  // pixels 1 to 7.
  Fill(dc, l, t, r, b, edge);
  Fill(dc, l + 1, t + 1, r - 1, b - 1, fill);
}

// Four coloured blocks, as registry pictures usually show.
void DrawRegistry(HDC dc, int x) {
  Box(dc, x + 1, 1, x + 8, 8, RGB(0x3C, 0x8D, 0xDE), RGB(0x1C, 0x4C, 0x8C));
  Box(dc, x + 8, 1, x + 15, 8, RGB(0xE5, 0x4B, 0x3C), RGB(0x8C, 0x22, 0x1A));
  Box(dc, x + 1, 8, x + 8, 15, RGB(0x4C, 0xB0, 0x50), RGB(0x23, 0x6B, 0x27));
  Box(dc, x + 8, 8, x + 15, 15, RGB(0xF2, 0xC1, 0x2E), RGB(0x8C, 0x6A, 0x10));
}

// A yellow folder.
void DrawFolder(HDC dc, int x) {
  const COLORREF edge = RGB(0x9C, 0x74, 0x10);
  Box(dc, x + 1, 3, x + 7, 6, RGB(0xF5, 0xD0, 0x6A), edge);
  Box(dc, x + 1, 5, x + 15, 14, RGB(0xF8, 0xD8, 0x78), edge);
  Fill(dc, x + 2, 6, x + 14, 7, RGB(0xFF, 0xEE, 0xB0));
}

}  // namespace

platform::UniqueImageList CreatePriorityImagesList() {
  platform::UniqueImageList list(::ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, kCount, 0));
  if (!list) return list;
  platform::WindowDC screen(nullptr);
  platform::UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
  platform::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), kSize * kCount, kSize));
  // Without a DC or bitmap, the list is returned with no pictures rather than empty.
  if (!dc || !bitmap) return list;
  {
    platform::SelectObjectScope select(dc.get(), bitmap.get());
    Fill(dc.get(), 0, 0, kSize * kCount, kSize, kKey);
    DrawRegistry(dc.get(), 3 * kSize);
    DrawFolder(dc.get(), 4 * kSize);
  }
  ::ImageList_AddMasked(list.get(), bitmap.get(), kKey);
  return list;
}

}  // namespace sysconfig
