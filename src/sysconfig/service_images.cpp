/*
 * Draws the three 16-pixel pictures of the services and drivers lists side by side into one 48 ×
 * 16 bitmap and hands it to a new masked image list. The list cuts the bitmap into images 0, 1 and
 * 2 from left to right, and every pixel left in the magenta mask colour becomes transparent.
 */
#include "sysconfig/service_images.h"

namespace sysconfig {
namespace {

constexpr int kSize = 16;
constexpr int kCount = 3;
constexpr COLORREF kMaskColour = RGB(255, 0, 255);

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  platform::UniqueBrush brush(::CreateSolidBrush(fill));
  platform::UniquePen pen(::CreatePen(PS_SOLID, 1, edge));
  platform::SelectObjectScope useBrush(dc, brush.get());
  platform::SelectObjectScope usePen(dc, pen.get());
  ::Polygon(dc, points, count);
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge) {
  const POINT box[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  FillPolygon(dc, box, 4, fill, edge);
}

// Stopped: a red square with a white bar. Running: a green arrow. Driver: a grey chip with pins.
void DrawPictures(HDC dc) {
  // The whole strip is painted in the mask colour first, so whatever the pictures leave uncovered
  // shows as transparent.
  FillBox(dc, 0, 0, kSize * kCount, kSize, kMaskColour, kMaskColour);

  FillBox(dc, 2, 2, 13, 13, RGB(0xD0, 0x30, 0x30), RGB(0x80, 0x10, 0x10));
  FillBox(dc, 4, 7, 11, 8, RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF));

  const POINT arrow[] = {{kSize + 4, 2}, {kSize + 13, 8}, {kSize + 4, 14}};
  FillPolygon(dc, arrow, 3, RGB(0x30, 0xA8, 0x40), RGB(0x10, 0x60, 0x20));

  const int x = 2 * kSize;
  for (int pin = 0; pin < 4; ++pin) {
    // pin * 2 + pin / 2 spaces the pins two pixels apart with one extra pixel after the second,
    // giving left edges at x + 4, 6, 9 and 11. The chip body drawn next covers their middles, so
    // only their ends show above and below it.
    FillBox(dc, x + 4 + pin * 2 + pin / 2, 1, x + 5 + pin * 2 + pin / 2, 14, RGB(0xA0, 0xA0, 0xA0),
            RGB(0x70, 0x70, 0x70));
  }
  FillBox(dc, x + 2, 4, x + 14, 11, RGB(0x50, 0x50, 0x58), RGB(0x20, 0x20, 0x28));
}

}  // namespace

platform::UniqueImageList CreateServiceImageList() {
  platform::UniqueImageList images(::ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, kCount, 0));
  if (!images) return images;
  platform::WindowDC screen(nullptr);
  platform::UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
  platform::UniqueBitmap strip(::CreateCompatibleBitmap(screen.get(), kSize * kCount, kSize));
  // A failed DC or bitmap gives an empty handle, not a list without pictures.
  if (!dc || !strip) return {};
  {
    platform::SelectObjectScope draw(dc.get(), strip.get());
    DrawPictures(dc.get());
  }
  // The strip must not be selected into a DC while the image list copies it.
  if (::ImageList_AddMasked(images.get(), strip.get(), kMaskColour) < 0) return {};
  return images;
}

}  // namespace sysconfig
