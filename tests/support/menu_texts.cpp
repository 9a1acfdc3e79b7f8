/*
 * Reads each menu item by position into a fixed buffer, giving "-" for a separator and the item's
 * text otherwise.
 */
#include "support/menu_texts.h"

namespace testing_support {

std::vector<std::wstring> MenuTexts(HMENU menu) {
  std::vector<std::wstring> texts;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    // Starts empty, so a failed read gives an empty string.
    wchar_t text[256] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 256;
    ::GetMenuItemInfoW(menu, i, TRUE, &info);
    texts.push_back(info.fType & MFT_SEPARATOR ? L"-" : text);
  }
  return texts;
}

}  // namespace testing_support
