// One tab of the main window: a child window (TabSheet1 … TabSheet7) that parents the tab's
// controls and receives their notifications, with the tab's show/hide handlers, its focused
// list, its commands, popup menus and timers. The main window is only the frame around pages.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct Services;
}
namespace report {
class ReportList;
}

namespace ui {

class Action;
class ActionList;
class BottomPanel;
class StatusBar;

// Set while a long pass runs (the process refresh, building a memory map or heap walk): a
// refresh pass started meanwhile returns at once.
struct BusyMark {
  bool busy = false;
};

// Marks busy for a scope; does nothing when the mark was already set by an outer scope.
class BusyScope {
 public:
  explicit BusyScope(BusyMark& mark) : mark_(mark), owner_(!mark.busy) { mark_.busy = true; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() {
    if (owner_) mark_.busy = false;
  }

 private:
  BusyMark& mark_;
  bool owner_;
};

// The main window's timers that pages switch on and off (the one-shot scroll, the meters).
class TimerService {
 public:
  virtual ~TimerService() = default;
  virtual void SetTimerEnabled(UINT_PTR id, bool enabled) = 0;
  virtual bool TimerEnabled(UINT_PTR id) const = 0;
};

// What the frame lends every page. All references outlive the pages.
struct PageContext {
  platform::Services& services;
  BottomPanel& panel;
  StatusBar& statusBar;
  TimerService& timers;
  BusyMark& busy;
  ActionList& actions;   // the frame's global actions (shortcuts, options such as the sound)
  HWND owner = nullptr;  // the main window: owner of message boxes, dialogs and popup menus
};

// Which parts of the bottom panel a page shows while it is active.
enum class PanelMode {
  Hidden,  // the whole panel is hidden
  Shown,   // the panel is shown; the page writes its icon and labels
};

class Page {
 public:
  // sheetName: "TabSheet1" … "TabSheet7", the child window's control name.
  Page(PageContext& context, std::wstring sheetName);
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  virtual ~Page();

  // Creates the sheet as a hidden child of parent with this control id, then the page's
  // controls (CreateControls). Destroy() takes the window down before the object goes.
  void Create(HWND parent, int id);
  void Destroy();
  HWND Sheet() const { return sheet_; }
  const std::wstring& SheetName() const { return sheetName_; }
  PageContext& Context() const { return context_; }

  // Shows or hides the sheet and runs the tab's show or hide handler.
  void Show();
  void Hide();
  bool Visible() const;

  // Whether the bottom panel shows while this page is active.
  virtual PanelMode Panel() const { return PanelMode::Hidden; }
  // The list of this page that has the keyboard focus (copy, save, select all, find), or null.
  virtual report::ReportList* FocusedList() { return nullptr; }
  // The control to focus when the tab is shown or the window is activated again.
  virtual HWND DefaultFocus() const { return nullptr; }
  // A command that no global action of the frame took (menu items of the page's popups, the
  // bottom panel's link buttons); true when the page handled it.
  virtual bool OnCommand(int /*id*/) { return false; }
  // Idle update of the page's own actions and menus.
  virtual void UpdateActions() {}
  // A tick of one of the main window's timers (ui::ids::TimerId: the refresh timer, Timer2 …).
  // Every page hears every tick, shown or not; true when the page did the tick's work.
  virtual bool OnFrameTimer(UINT_PTR /*id*/) { return false; }
  // The frame's list options (HotTrack1, InfoTip1: the checked state of those actions) changed.
  virtual void OnOptionsChanged() {}

  // Installs this page's handlers on one of the frame's global actions (ui::ids, e.g.
  // kTerminate1): the update handler decides the enabled state from the page's own state (its
  // list has the focus, a row is focused), so a hidden page's binding disables the action. An
  // empty handler leaves that side as it was. One page binds an action; the binding holds until
  // the page goes. Returns false when the frame has no action with that id.
  bool BindAction(int id, std::function<void(Action&)> onUpdate, std::function<void()> onExecute = {});

 protected:
  // Creates the page's controls as children of Sheet().
  virtual void CreateControls() = 0;
  // TabSheetNShow / TabSheetNHide.
  virtual void OnShow() {}
  virtual void OnHide() {}
  // The sheet got a new client size; the default stretches every child over the whole sheet.
  virtual void OnSize(int width, int height);
  // Notifications of the page's controls (WM_NOTIFY); the result goes back to the control.
  virtual LRESULT OnNotify(NMHDR* /*header*/) { return 0; }
  // Right click or the menu key on a control of the page; `at` is (-1,-1) from the keyboard.
  virtual void OnContextMenu(HWND /*from*/, POINT /*at*/) {}
  // Timers the page set on its sheet window (::SetTimer(Sheet(), id, ...)).
  virtual void OnTimer(UINT_PTR /*id*/) {}
  // Any other message of the sheet; the default handling unless a page overrides it.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);

 private:
  class SheetWindow;
  friend class SheetWindow;
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);

  PageContext& context_;
  std::vector<int> boundActions_;
  std::wstring sheetName_;
  std::unique_ptr<SheetWindow> window_;
  HWND sheet_ = nullptr;
};

}  // namespace ui
