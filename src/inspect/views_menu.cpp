/*
 * Keeps the Views menu in step with the open inspection windows. Registering or unregistering a
 * window updates a list keyed by its handle, and Rebuild then empties the bound popup, refills it
 * with at most kMaxItems items and reports visibility to onVisibleChanged. Menu clicks and
 * Alt+digit keys map back to a handle and bring that window forward.
 */
#include "inspect/views_menu.h"

namespace inspect {
namespace {

// Handles are stored as 64-bit keys, so the logic list needs no Windows types; uintptr_t fits in
// uint64_t, so the round trip keeps the handle intact.
HWND WindowOf(uint64_t key) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(key)); }
uint64_t KeyOf(HWND window) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window)); }

}  // namespace

void BringViewToFront(HWND window) {
  // A handle whose window has already been destroyed is ignored.
  if (!::IsWindow(window)) return;
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::BringWindowToTop(window);
}

void ViewsMenu::Bind(HMENU menu) {
  menu_ = menu;
  // Rebuilding on bind makes windows registered before the menu existed appear at once.
  Rebuild();
}

void ViewsMenu::RegisterViewWindow(HWND window, const std::wstring& caption) {
  list_.Register(KeyOf(window), caption);
  Rebuild();
}

void ViewsMenu::UnregisterViewWindow(HWND window) {
  // Only an actual removal rebuilds, so unregistering an unknown window leaves the menu and
  // onVisibleChanged untouched.
  if (list_.Unregister(KeyOf(window))) Rebuild();
}

bool ViewsMenu::HandleCommand(int id) {
  const int index = id - firstId_;
  const auto& entries = list_.Entries();
  // With firstId 500, id 503 gives index 3, which is accepted only if at least four entries exist;
  // any other id returns false so the frame can handle it elsewhere.
  if (index < 0 || index >= kMaxItems || index >= static_cast<int>(entries.size())) return false;
  BringViewToFront(WindowOf(entries[index].window));
  return true;
}

bool ViewsMenu::HandleShortcut(const MSG& msg) {
  if (msg.message != WM_SYSKEYDOWN && msg.message != WM_KEYDOWN) return false;
  // GetKeyState is negative while a key is down, so this requires Alt held and neither Ctrl nor
  // Shift.
  if (::GetKeyState(VK_MENU) >= 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_SHIFT) < 0) return false;
  if (msg.wParam < '1' || msg.wParam > '9') return false;
  // For the top-row digit keys the virtual-key code equals the character, so '3' becomes 3.
  const auto window = list_.WindowOfDigit(static_cast<int>(msg.wParam - '0'));
  if (!window) return false;
  BringViewToFront(WindowOf(*window));
  return true;
}

void ViewsMenu::Rebuild() {
  if (menu_) {
    while (::GetMenuItemCount(menu_) > 0) ::DeleteMenu(menu_, 0, MF_BYPOSITION);
    int index = 0;
    for (const logic::ViewEntry& entry : list_.Entries()) {
      if (index >= kMaxItems) break;
      std::wstring text = entry.caption;
      // Digit 0 means no shortcut; the tab puts the accelerator text in the menu's right-hand
      // column.
      if (entry.digit != 0) text += L"\tAlt+" + std::to_wstring(entry.digit);
      ::AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(firstId_ + index), text.c_str());
      ++index;
    }
  }
  // This runs even with no bound menu, so the frame can still show or hide Views1.
  if (onVisibleChanged) onVisibleChanged(list_.Visible());
}

}  // namespace inspect
