/*
 * Formats shortcuts as text, runs actions and keeps the actions of one window together with the
 * menus and tool bars bound to them. Execute reads the enabling rule before it runs anything.
 * ActionList owns each action through a unique_ptr, so the reference that Add returns stays valid
 * as more actions are added. UpdateAll and SyncMenu push each action's enabled and checked state
 * out to the bound tool bars and to a given menu.
 */
#include "ui/action.h"

#include <commctrl.h>

namespace ui {

std::wstring Shortcut::Text() const {
  if (empty()) return {};
  std::wstring text;
  if (modifiers & FCONTROL) text += L"Ctrl+";
  if (modifiers & FSHIFT) text += L"Shift+";
  if (modifiers & FALT) text += L"Alt+";
  // Modifiers always come in the order Ctrl, Shift, Alt. For example VK_F5 gives VK_F5 - VK_F1 + 1
  // = 5, so the text is "F5".
  if (key >= VK_F1 && key <= VK_F24) return text + L"F" + std::to_wstring(key - VK_F1 + 1);
  if (key == VK_RETURN) return text + L"Enter";
  if (key == VK_DELETE) return text + L"Del";
  // Any other key is cast to its character. Letter and digit virtual-key codes equal their
  // upper-case characters, so 'T' with FCONTROL gives "Ctrl+T".
  return text + static_cast<wchar_t>(key);
}

bool Action::Execute() {
  // The update handler runs first, so the enabled test uses the rule's current answer, not the
  // state left by the last pass.
  Update();
  if (!enabled_ || !onExecute) return false;
  onExecute();
  return true;
}

Action& ActionList::Add(int id, std::wstring name, std::wstring caption, std::wstring hint, Shortcut shortcut) {
  actions_.push_back(std::make_unique<Action>(id, std::move(name), std::move(caption), std::move(hint), shortcut));
  return *actions_.back();
}

Action* ActionList::Find(int id) {
  for (auto& a : actions_)
    if (a->Id() == id) return a.get();
  return nullptr;
}

Action* ActionList::FindShortcut(BYTE modifiers, WORD key) {
  for (auto& a : actions_) {
    const Shortcut& s = a->GetShortcut();
    // The modifiers must match exactly: a Ctrl+Shift+T press does not find an action bound to
    // Ctrl+T. When several actions match, the one added first wins.
    if (!s.empty() && s.key == key && s.modifiers == modifiers) return a.get();
  }
  return nullptr;
}

void ActionList::UpdateAll() {
  for (auto& a : actions_) a->Update();
  for (HWND toolbar : toolbars_) {
    for (auto& a : actions_) {
      // TB_COMMANDTOINDEX returns -1 when this tool bar has no button for the id, and such actions
      // are skipped.
      const int index = static_cast<int>(::SendMessageW(toolbar, TB_COMMANDTOINDEX, a->Id(), 0));
      if (index < 0) continue;
      ::SendMessageW(toolbar, TB_ENABLEBUTTON, a->Id(), MAKELONG(a->Enabled(), 0));
      ::SendMessageW(toolbar, TB_CHECKBUTTON, a->Id(), MAKELONG(a->Checked(), 0));
    }
  }
}

void ActionList::SyncMenu(HMENU menu) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const UINT id = ::GetMenuItemID(menu, i);
    if (id == static_cast<UINT>(-1)) continue;  // separator or submenu
    // Menu items with no matching action keep their current state.
    if (Action* a = Find(static_cast<int>(id))) {
      ::EnableMenuItem(menu, id, MF_BYCOMMAND | (a->Enabled() ? MF_ENABLED : MF_GRAYED));
      ::CheckMenuItem(menu, id, MF_BYCOMMAND | (a->Checked() ? MF_CHECKED : MF_UNCHECKED));
    }
  }
}

}  // namespace ui
