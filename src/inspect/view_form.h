// The base of the inspection windows: a sizeable tool window with a tool band, the commands
// Copy, Save, Refresh, Select all and Find over the focused list, text labels on the toolbar,
// a Views-menu entry while it is shown, and a posted fill message.
#pragma once
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/action.h"
#include "ui/list_view.h"
#include "ui/status_bar.h"
#include "ui/window.h"

namespace report {
class ReportList;
}

namespace platform {
class ShellExecApi;
}

namespace inspect {

// Posted by PostFill; the window repaints itself, then fills its lists.
constexpr UINT WM_FILLVIEW = 0x500;

// Command ids of the base commands; a derived window numbers its own from kFirstOwnCommand.
enum ViewCommand : int {
  kTextLabels1 = 101,
  kCopy1,
  kSaveToFile1,
  kRefresh1,
  kSelectAll1,
  kFind1,
  kFirstOwnCommand = 200,
};
// A separator in a tool-button list.
constexpr int kToolSeparator = 0;

// Where an inspection window lists itself while it exists (the main window's Views menu).
class ViewRegistry {
 public:
  virtual ~ViewRegistry() = default;
  virtual void RegisterViewWindow(HWND window, const std::wstring& caption) = 0;
  virtual void UnregisterViewWindow(HWND window) = 0;
};

class TViewForm : public ui::Window<TViewForm> {
 public:
  // views may be null (no Views menu, e.g. in tests); dialogs asks where a list is saved.
  TViewForm(ViewRegistry* views, platform::ShellExecApi& dialogs);
  ~TViewForm() override;

  // Creates the window hidden with its tool band, base commands and the derived controls.
  // Client area 340 × 272 unless the derived window sizes itself in CreateControls.
  bool Create(const std::wstring& caption);
  // Shows the window and brings it to the front; the first show registers it in the Views menu.
  void Show();
  // Closes as the user does: unregisters, destroys the window, then tells onClosed.
  void Close();

  // Posts WM_FILLVIEW to the window itself.
  void PostFill();

  // Runs the command of a key of this window (its own shortcuts); true when one ran.
  bool HandleShortcut(const MSG& msg);
  // Runs the update handlers and brings the toolbar and the menus in line.
  void UpdateActions();

  ui::ActionList& Actions() { return actions_; }
  HWND Toolbar() const { return toolbar_; }
  HWND ToolBand() const { return band_; }
  // The status bar (empty until CreateStatusBar).
  ui::StatusBar& Status() { return status_; }
  std::wstring Caption() const;
  bool TextLabels();

  // After the window is gone (closed by the user or by Close). The handler may delete the form:
  // nothing touches it afterwards.
  std::function<void(TViewForm&)> onClosed;

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // The report list behind one of this window's controls, or null when the control is not a
  // list of the window. The base command handlers act through it, so an owner-data list whose
  // rows live in a model can hand out that model. Default: an adapter over any list view.
  virtual report::ReportList* ViewList(HWND control);
  // The list control that has the focus, when ViewList knows it; else null.
  HWND FocusedListControl();

 protected:
  // Creates the window's own commands (numbered from kFirstOwnCommand), controls and tool buttons.
  virtual void CreateControls() = 0;
  // Fills the lists; runs on WM_FILLVIEW. A window that posts the fill message supplies it.
  virtual void FillView() {}
  // Refresh1 (F5); supplied by each window.
  virtual void Refresh1Execute() {}
  // Places the controls in the area below the tool band and above the status bar.
  virtual void LayoutClient(const RECT& area);
  // Notifications of the window's controls.
  virtual LRESULT OnNotify(NMHDR* header);
  // Right click or the menu key on a control of the window (not the tool band).
  virtual void OnContextMenu(HWND /*from*/, POINT /*at*/) {}
  // Any other message; the default handling unless a derived window overrides it.
  virtual LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }
  // Just before the window is destroyed on close (after it left the Views menu).
  virtual void FormClose() {}

  // Puts these commands on the toolbar, in order (kToolSeparator for a separator); each button
  // takes its action's caption, hint and image.
  void SetToolButtons(std::initializer_list<int> commands);
  // The image index of a command's tool button.
  void SetCommandImage(int command, int image) { images_[command] = image; }
  // A status bar with panels of these widths at the bottom of the window.
  void CreateStatusBar(std::initializer_list<int> widths);
  // Shows a popup menu of the actions at a point (screen coordinates; (-1,-1): under the control).
  void TrackPopup(HMENU menu, HWND from, POINT at);
  // Calls LayoutClient again (after a control was added or hidden).
  void Relayout();

  // The base commands (their update handlers follow the enabling rules).
  void TextLabels1Execute();
  void Copy1Execute();
  void SaveToFile1Execute();
  void SelectAll1Execute();
  void Find1Execute();
  void Copy1Update(ui::Action& action);
  void SelectAll1Update(ui::Action& action);
  void Find1Update(ui::Action& action);

 private:
  void CreateBaseActions();
  void CreateToolBand();
  void FitToolBand();
  void ShowToolbarMenu(POINT at);
  void FormShow();
  LRESULT OnSize();

  ViewRegistry* views_;
  platform::ShellExecApi& dialogs_;
  ui::ActionList actions_;
  std::map<int, int> images_;
  HWND band_ = nullptr;
  HWND toolbar_ = nullptr;
  ui::StatusBar status_;
  std::optional<ui::ListViewAdapter> adapter_;
  bool registered_ = false;
};

// Every inspection window that exists, for the message loop: shortcuts go to the window that
// owns the key's target, and the idle update runs every window's update handlers.
bool HandleViewShortcut(const MSG& msg);
void UpdateViewActions();

}  // namespace inspect
