/*
 * Renders one image-list image onto a menu-coloured bitmap so a menu item can show it in place of
 * its check mark.
 */
#include "ui/menu_images.h"

namespace ui {

platform::UniqueBitmap MenuImageBitmap(HIMAGELIST images, int index) {
  int width = 0, height = 0;
  if (!::ImageList_GetIconSize(images, &width, &height)) return {};
  HDC screen = ::GetDC(nullptr);
  platform::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen, width, height));
  platform::UniqueMemoryDC dc(::CreateCompatibleDC(screen));
  ::ReleaseDC(nullptr, screen);
  if (!bitmap || !dc) return {};
  HGDIOBJ old = ::SelectObject(dc.get(), bitmap.get());
  RECT all{0, 0, width, height};
  ::FillRect(dc.get(), &all, ::GetSysColorBrush(COLOR_MENU));
  ::ImageList_Draw(images, index, dc.get(), 0, 0, ILD_TRANSPARENT);
  ::SelectObject(dc.get(), old);
  return bitmap;
}

void MenuCheckImages::Attach(HMENU menu, UINT id, HIMAGELIST images, int checkedIndex, int uncheckedIndex) {
  checked_ = MenuImageBitmap(images, checkedIndex);
  // SetMenuItemBitmaps takes the unchecked bitmap before the checked one.
  unchecked_ = MenuImageBitmap(images, uncheckedIndex);
  ::SetMenuItemBitmaps(menu, id, MF_BYCOMMAND, unchecked_.get(), checked_.get());
}

}  // namespace ui
