/*
 * Turns a MenuItem description into a Windows menu. Hidden items are skipped, children are built
 * recursively as popup submenus, and empty captions and shortcut text come from the action with
 * the item's id.
 */
#include "ui/menu.h"

namespace ui {
namespace {

void Append(HMENU menu, const MenuItem& item, const ActionList& actions) {
  if (!item.visible) return;
  if (item.separator) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  if (!item.children.empty()) {
    HMENU sub = BuildMenu(item.children, actions, true);
    ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), item.caption.c_str());
    return;
  }
  const Action* action = const_cast<ActionList&>(actions).Find(item.id);
  std::wstring text = item.caption;
  if (action) {
    if (text.empty()) text = action->Caption();
    const std::wstring shortcut = action->GetShortcut().Text();
    // Text after a tab is drawn right-aligned in the menu, which places the shortcut in its own
    // column.
    if (!shortcut.empty()) text += L"\t" + shortcut;
  }
  ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.id), text.c_str());
  if (item.isDefault) ::SetMenuDefaultItem(menu, static_cast<UINT>(item.id), FALSE);
}

}  // namespace

HMENU BuildMenu(const std::vector<MenuItem>& items, const ActionList& actions, bool popup) {
  HMENU menu = popup ? ::CreatePopupMenu() : ::CreateMenu();
  // A separator shows only between two shown items: one after another separator (the block
  // between them all hidden) or at the end of the menu is left out.
  bool afterSeparator = false;
  for (size_t k = 0; k < items.size(); ++k) {
    const MenuItem& item = items[k];
    if (!item.visible) continue;
    if (item.separator) {
      if (afterSeparator) continue;
      bool shownFollows = false;
      for (size_t n = k + 1; n < items.size() && !shownFollows; ++n)
        shownFollows = items[n].visible && !items[n].separator;
      // Example: A, separator, hidden B, separator, C gives A, separator, C. The first separator
      // sees C ahead and is kept; the second follows it with nothing shown in between and is
      // skipped.
      if (!shownFollows) continue;
      afterSeparator = true;
    } else {
      afterSeparator = false;
    }
    Append(menu, item, actions);
  }
  return menu;
}

}  // namespace ui
