/*
 * Gives each tab a child sheet window whose procedure routes every message into Page::Dispatch.
 * Dispatch turns size, notify, context-menu, timer and command messages into the page's virtual
 * handlers and hands the rest to OnMessage, which falls back to the default window procedure.
 * Create must run before Show, Hide or Visible do anything: it builds the SheetWindow, records its
 * handle in sheet_, names it, and only then calls CreateControls. BindAction writes the page's
 * handlers into the frame's shared ActionList and records the id. The destructor uses those ids to
 * clear the handlers again, because the actions outlive the page.
 */
#include "ui/page.h"

#include <commctrl.h>
#include <windowsx.h>

#include "ui/action.h"
#include "ui/action_update.h"
#include "ui/controls.h"
#include "ui/window.h"

namespace ui {

// The sheet's window procedure forwards everything to the page.
class Page::SheetWindow : public Window<SheetWindow> {
 public:
  explicit SheetWindow(Page& page) : page_(page) {}
  // Detaches before destroying, so messages sent while the window is being destroyed never reach
  // page_ during teardown.
  ~SheetWindow() override { DestroyDetached(); }

  bool Create(HWND parent, int id) {
    return CreateWindowOf(L"Vantorel.TabSheet", L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, 0,
                          parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
  }
  void Destroy() { DestroyDetached(); }
  // Every message the sheet gets after WM_NCCREATE goes to Page::Dispatch, so page_ must stay
  // alive as long as this window exists.
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return page_.Dispatch(msg, wp, lp); }
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }

 private:
  Page& page_;
};

Page::Page(PageContext& context, std::wstring sheetName) : context_(context), sheetName_(std::move(sheetName)) {}

Page::~Page() {
  // The sheet goes first, so no message reaches the page's handlers while they are being unhooked
  // below.
  Destroy();
  // The frame's actions outlive the page: they must not call into it any more.
  for (int id : boundActions_) {
    if (Action* action = context_.actions.Find(id)) {
      action->onUpdate = nullptr;
      action->onExecute = nullptr;
    }
  }
}

bool Page::BindAction(int id, std::function<void(Action&)> onUpdate, std::function<void()> onExecute) {
  Action* action = context_.actions.Find(id);
  if (!action) return false;
  // An empty function leaves the previous handler on that side in place, but the id is still
  // recorded. The destructor therefore clears both sides, not just the one set here.
  if (onUpdate) action->onUpdate = std::move(onUpdate);
  if (onExecute) action->onExecute = std::move(onExecute);
  boundActions_.push_back(id);
  return true;
}

void Page::Create(HWND parent, int id) {
  window_ = std::make_unique<SheetWindow>(*this);
  // On failure sheet_ stays null, so Show, Hide and Visible do nothing and no controls are
  // created.
  if (!window_->Create(parent, id)) return;
  sheet_ = window_->hwnd();
  SetControlName(sheet_, sheetName_.c_str());
  CreateControls();
}

void Page::Destroy() {
  if (window_) window_->Destroy();
  sheet_ = nullptr;
}

void Page::Show() {
  if (!sheet_) return;
  ::ShowWindow(sheet_, SW_SHOW);
  OnShow();
}

void Page::Hide() {
  if (!sheet_) return;
  ::ShowWindow(sheet_, SW_HIDE);
  OnHide();
}

bool Page::Visible() const { return sheet_ && (::GetWindowLongPtrW(sheet_, GWL_STYLE) & WS_VISIBLE) != 0; }

void Page::OnSize(int width, int height) {
  // Each direct child gets the full client size at origin (0, 0), so a sheet with one list makes
  // that list fill the tab.
  for (HWND child = ::GetWindow(sheet_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::MoveWindow(child, 0, 0, width, height, TRUE);
}

LRESULT Page::OnMessage(UINT msg, WPARAM wp, LPARAM lp) { return window_->Default(msg, wp, lp); }

LRESULT Page::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      // WM_SIZE packs the new client width in the low word of lp and the height in the high word.
      OnSize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_NOTIFY: {
      // Rows added, removed or selected change what the actions read, even in a timer's pass.
      const UINT code = reinterpret_cast<NMHDR*>(lp)->code;
      if (code == LVN_INSERTITEM || code == LVN_DELETEITEM || code == LVN_DELETEALLITEMS || code == LVN_ITEMCHANGED)
        RequestActionUpdate();
      return OnNotify(reinterpret_cast<NMHDR*>(lp));
    }
    case WM_CONTEXTMENU:
      OnContextMenu(reinterpret_cast<HWND>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_TIMER:
      OnTimer(wp);
      return 0;
    case WM_COMMAND:
      // Commands of the page's own controls; menu items reach the frame, which hands the
      // ones it does not take to the active page.
      if (lp != 0 && OnCommand(LOWORD(wp))) return 0;
      // Only a control's WM_COMMAND carries its handle in lp. An lp of zero means a menu item or
      // accelerator, which is sent on to the owner window, and that result is returned.
      if (lp == 0) return ::SendMessageW(context_.owner, msg, wp, lp);
      // A control command the page did not take falls through to OnMessage.
      break;
  }
  return OnMessage(msg, wp, lp);
}

}  // namespace ui
