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

  static MenuItem Separator() {
    MenuItem m;
    m.separator = true;
    return m;
  }
};

// An item bound to command id (an action with that id supplies what caption leaves empty).
inline MenuItem MenuEntry(const wchar_t* name, int id, const wchar_t* caption = L"", bool visible = true) {
  MenuItem m;
  m.name = name;
  m.id = id;
  m.caption = caption;
  m.visible = visible;
  return m;
}
// An item that keeps its place in the description but is not shown.
inline MenuItem HiddenEntry(const wchar_t* name, int id, const wchar_t* caption = L"") {
  return MenuEntry(name, id, caption, false);
}
inline MenuItem SubMenu(const wchar_t* caption, std::vector<MenuItem> children, bool visible = true) {
  MenuItem m;
  m.caption = caption;
  m.children = std::move(children);
  m.visible = visible;
  return m;
}

// Builds a menu bar (popup = false) or a popup menu from the description. The caller owns
// the result unless it is given to a window with SetMenu.
HMENU BuildMenu(const std::vector<MenuItem>& items, const ActionList& actions, bool popup);

}  // namespace ui
