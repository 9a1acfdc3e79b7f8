// Menus described as data: hidden items keep their place in the description but are not
// inserted, so what the user sees matches the description's visible items.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "ui/action.h"

namespace ui {

struct MenuItem {
  std::wstring name;     // the item's name in code, e.g. L"ContainingFolder3"
  std::wstring caption;  // empty: the bound action's caption
  int id = 0;            // command id; an action with this id supplies caption, shortcut, state
  bool visible = true;
  bool separator = false;
  bool isDefault = false;
  std::vector<MenuItem> children;

  // An item bound to a command: caption, shortcut and state come from its action.
  static MenuItem Command(std::wstring name, int id) {
    MenuItem m;
    m.name = std::move(name);
    m.id = id;
    return m;
  }
  static MenuItem Separator() {
    MenuItem m;
    m.separator = true;
    return m;
  }
};

// Builds a menu bar (popup = false) or a popup menu from the description. The caller owns
// the result unless it is given to a window with SetMenu.
HMENU BuildMenu(const std::vector<MenuItem>& items, const ActionList& actions, bool popup);

}  // namespace ui
