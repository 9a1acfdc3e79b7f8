// The main window as the frame around the tabs: tool bar, page control, splitter, bottom panel,
// status bar, menus, global actions, tray icon, timers, options and the close question. Each
// tab's content is a page (ui::Page) built from the table in main_form_pages.cpp.
#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application_window.h"
#include "app/load_meters.h"
#include "app/tray_icon.h"
#include "inspect/modules_dump_form.h"
#include "inspect/views_menu.h"
#include "platform/unique_handle.h"
#include "ui/action.h"
#include "ui/bottom_panel.h"
#include "ui/menu_images.h"
#include "ui/page.h"
#include "ui/status_bar.h"
#include "ui/window.h"

namespace platform {
struct Services;
}
namespace launch {
class TRunFrm;
}

namespace app {

class TCloseDlg;
class TAboutForm;

// The tabs in display order.
enum class Tab { Processes, Applications, Startup, Services, Drivers, Dlls, Hosts };
inline constexpr int kTabCount = 7;

// Switches of the frame itself (not services of the system).
struct FrameOptions {
  // False in tests that drive the window without a real notification area.
  bool trayIcon = true;
};

class TMainForm : public ui::Window<TMainForm>, public ui::TimerService {
 public:
  explicit TMainForm(platform::Services& services, FrameOptions options = {});
  ~TMainForm() override;

  // Creates the window (FormCreate runs inside) and shows it.
  void Create(int showCommand);
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  // Life cycle.
  void FormCreate();
  void FormClose();
  void FormHide();
  void FormDestroy();

  // Windows created after the main window that its commands open.
  void SetCloseDialog(TCloseDlg* dialog);
  // The close question as a call: IDYES ends the program, anything else keeps it in the tray.
  void SetCloseQuestion(std::function<INT_PTR(HWND)> ask) { closeQuestion_ = std::move(ask); }
  void SetAboutForm(TAboutForm* form) { aboutForm_ = form; }
  void SetRunForm(launch::TRunFrm* form) { runForm_ = form; }

  ui::ActionList& Actions() { return actions_; }
  HMENU MainMenu() const { return mainMenu_; }
  HMENU TrayMenu() const { return trayMenu_.get(); }
  HWND ApplicationWindow() const { return application_.hwnd(); }
  HWND Toolbar() const { return toolbar_; }
  HWND Tabs() const { return tabs_; }
  HWND StatusBar() const { return statusBar_.hwnd(); }
  const ui::BottomPanel& Panel() const { return bottomPanel_; }
  inspect::ModulesWindowHolder& Modules() { return modules_; }

  // Tabs: one page each, in display order.
  Tab ActiveTab() const { return activeTab_; }
  void ShowTab(Tab tab);
  ui::Page* PageAt(Tab tab) const;
  ui::Page* ActivePage() const { return PageAt(activeTab_); }

  // Tray.
  void HideToTray();
  void ShowFromTray();

  // Timers (ui::TimerService): Timer1 … Timer4 switched on and off; the refresh timer always runs.
  void SetTimerEnabled(UINT_PTR id, bool enabled) override;
  bool TimerEnabled(UINT_PTR id) const override;

  // Options.
  void AlwaysOnTopClick();
  bool AlwaysOnTop() const { return alwaysOnTop_; }
  bool SoundOn() const;

  // The handler of every command id (menu item, tool button, accelerator): the global actions
  // first, then the frame's own commands, then the active page.
  void ExecuteCommand(int id);
  // Runs the action whose shortcut the key message is, when it is enabled; true when handled.
  bool HandleShortcut(const MSG& msg);
  // Runs the update handlers and brings the menus and tool bar in line.
  void UpdateActionsNow();

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateTabs();
  void CreatePages();
  void LayoutControls();
  // The splitter above the bottom panel: a drag changes the panel's height.
  bool OnSplitterMouse(UINT msg, LPARAM lp);
  void OnTabChanged();
  void OnNotify(NMHDR* header);
  void OnFrameTimer(UINT_PTR id);
  // The tray chart and its tip while the window is hidden.
  void Timer4Timer();
  // Rows of ProcessListView, for the meters' process count.
  int ProcessRowCount() const;
  // The tray tip: the last text the tray chart wrote, else the application title.
  const std::wstring& TrayTip() const;
  // Shows the tray icon with the program's own icon (the chart comes with the next Timer4).
  void ShowAppIconInTray();
  void ShowTrayMenu();
  void BeepOnChange1Execute();
  void HotTrackOrInfoTipExecute(int id);
  void OptionsChanged();
  void SyncAliasItems(HMENU menu);
  // The Views menu's item on the menu bar: there only while an inspection window is open.
  void ShowViewsMenu(bool visible);
  // The active page's list that has the focus (copy, save), or null.
  report::ReportList* FocusedList() const;
  // Commands of the frame handed to other parts of the program (shell, run dialog); true when taken.
  bool RunCommand(int id);

  platform::Services& services_;
  FrameOptions options_;
  TApplication application_;  // owner of the main window; the taskbar button reads its title
  ui::ActionList actions_;
  ui::MenuCheckImages trayBeepImages_;  // the tray's sound item: images 6 (on) and 4 (off)
  platform::UniqueMenu trayMenu_;
  HMENU mainMenu_ = nullptr;  // owned by the window once set
  HWND toolbar_ = nullptr;
  HWND tabs_ = nullptr;
  ui::StatusBar statusBar_;
  ui::BottomPanel bottomPanel_;
  ui::BusyMark busy_;
  bool bottomPanelVisible_ = true;
  int panelHeight_ = ui::BottomPanel::kHeight;
  RECT splitter_{};  // where the splitter is now, in client coordinates
  bool splitterDragging_ = false;
  int splitterGrab_ = 0;  // where in the splitter the drag began
  Tab activeTab_ = Tab::Processes;
  TrayIcon trayIcon_;
  std::function<INT_PTR(HWND)> closeQuestion_;
  TAboutForm* aboutForm_ = nullptr;
  launch::TRunFrm* runForm_ = nullptr;
  bool alwaysOnTop_ = false;
  std::array<bool, 5> timers_{};  // Timer1..Timer4 by number; [0] unused
  std::wstring tipText_;
  std::unique_ptr<LoadMeters> meters_;
  std::wstring trayTip_;
  // The context outlives the pages, which unbind their actions when they go.
  std::unique_ptr<ui::PageContext> context_;
  std::vector<std::unique_ptr<ui::Page>> pages_;
  // The inspection windows: the Views menu lists them; the popup is owned here, the menu bar
  // only borrows it while it is shown.
  platform::UniqueMenu viewsPopup_;
  bool viewsShown_ = false;
  inspect::ViewsMenu views_;
  inspect::ModulesWindowHolder modules_;
};

}  // namespace app
