// Pictures of an image list as a menu item's checked and unchecked marks.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/unique_handle.h"

namespace ui {

// One image of the list drawn on the menu's background.
platform::UniqueBitmap MenuImageBitmap(HIMAGELIST images, int index);

// Keeps the two bitmaps a menu item shows instead of its check mark: checkedIndex while
// checked, uncheckedIndex otherwise. Lives as long as the menu.
class MenuCheckImages {
 public:
  void Attach(HMENU menu, UINT id, HIMAGELIST images, int checkedIndex, int uncheckedIndex);

 private:
  platform::UniqueBitmap checked_, unchecked_;
};

}  // namespace ui
