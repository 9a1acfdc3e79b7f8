// The main window's Views menu ("查看"): one item per open inspection window, Alt+1 … Alt+9 on
// the first nine, shown only while it has an item. The frame binds it to its popup menu.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "inspect/view_form.h"
#include "logic/inspect_views.h"

namespace inspect {

class ViewsMenu final : public ViewRegistry {
 public:
  // The items get the command ids firstId, firstId + 1, … in menu order; the frame reserves
  // kMaxItems ids from firstId. menu may be null until the frame has built it.
  static constexpr int kMaxItems = 64;
  explicit ViewsMenu(int firstId, HMENU menu = nullptr) : firstId_(firstId), menu_(menu) {}

  void Bind(HMENU menu);
  HMENU Menu() const { return menu_; }

  void RegisterViewWindow(HWND window, const std::wstring& caption) override;
  void UnregisterViewWindow(HWND window) override;

  // Views1 is visible exactly when it has an item.
  bool Visible() const { return list_.Visible(); }
  const logic::ViewList& Entries() const { return list_; }

  // A click on an item: brings its window to the front. False for ids that are not items.
  bool HandleCommand(int id);
  // Alt+1 … Alt+9 (WM_SYSKEYDOWN with the digit): brings the numbered window to the front.
  bool HandleShortcut(const MSG& msg);

  // Told after every change whether the menu is now visible (the frame shows or hides Views1).
  std::function<void(bool visible)> onVisibleChanged;

 private:
  void Rebuild();
  int firstId_;
  HMENU menu_;
  logic::ViewList list_;
};

// Restores a window if minimised and puts it in front.
void BringViewToFront(HWND window);

}  // namespace inspect
