// The main window: tool bar, seven tabs, bottom panel, status bar, menus, actions, tray icon,
// timers, options and the close question.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>

#include "ui/bottom_panel.h"
#include "app/tray_icon.h"
#include "platform/unique_handle.h"
#include "ui/action.h"
#include "ui/window.h"

namespace app {

class TCloseDlg;
class TAboutForm;
struct MainFormServices;

// The tabs in display order.
enum class Tab { Processes, Applications, Startup, Services, Drivers, Dlls, Hosts };
inline constexpr int kTabCount = 7;

class TMainForm : public ui::Window<TMainForm> {
 public:
  explicit TMainForm(MainFormServices& services);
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

  ui::ActionList& Actions() { return actions_; }
  HMENU MainMenu() const { return mainMenu_; }
  HMENU ProcessPopup() const { return processPopup_.get(); }
  HMENU TrayMenu() const { return trayMenu_.get(); }
  HWND Toolbar() const { return toolbar_; }
  HWND Tabs() const { return tabs_; }
  HWND StatusBar() const { return statusBar_; }
  const ui::BottomPanel& Panel() const { return bottomPanel_; }

  // Process list.
  HWND ProcessListView() const { return lists_[0]; }
  void RefreshTimerTick();
  void RefreshProcessList(bool full);
  void Timer2Timer();
  bool RefreshBusy() const;
  // The first row from the top that lists pid, or -1.
  int FindProcessRow(uint32_t pid) const;

  // Tabs.
  Tab ActiveTab() const { return activeTab_; }
  void ShowTab(Tab tab);
  HWND TabContent(Tab tab) const { return lists_[static_cast<int>(tab)]; }

  // Tray.
  void HideToTray();
  void ShowFromTray();
  bool TimerEnabled(UINT_PTR id) const;

  // Options.
  void AlwaysOnTopClick();
  bool AlwaysOnTop() const { return alwaysOnTop_; }
  bool SoundOn() const;

  // The handler of every command id (menu item, tool button, accelerator).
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
  void CreateStatusBar();
  void LayoutControls();
  // The splitter above the bottom panel: a drag changes the panel's height.
  bool OnSplitterMouse(UINT msg, LPARAM lp);
  void OnTabChanged();
  void OnNotify(NMHDR* header, LRESULT& result);
  void ShowProcessPopup(HWND list, POINT at);
  void ShowTrayMenu();
  void SetTimerEnabled(UINT_PTR id, bool enabled);
  void ApplyListOptions();
  void BeepOnChange1Execute();
  void HotTrackOrInfoTipExecute(int id);
  void Terminate1Update(ui::Action& action);
  void FileProperties1Update(ui::Action& action);
  void SyncAliasItems(HMENU menu);
  HWND FocusedList() const;
  // A column's text of the selected (LVNI_SELECTED) or focused (LVNI_FOCUSED) process row;
  // empty when there is none.
  std::wstring ProcessRowText(int column, UINT which) const;
  void CreateProcessList();
  void ScrollProcessListToEnd();
  void OnProcessListNotify(NMHDR* header, LRESULT& result);
  // Commands handed to other parts of the program (shell, reports, run dialog).
  void RunCommand(int id);

  MainFormServices& services_;
  ui::ActionList actions_;
  platform::UniqueMenu processPopup_;
  platform::UniqueMenu trayMenu_;
  HMENU mainMenu_ = nullptr;  // owned by the window once set
  HWND toolbar_ = nullptr;
  HWND tabs_ = nullptr;
  HWND statusBar_ = nullptr;
  std::array<HWND, kTabCount> lists_{};
  ui::BottomPanel bottomPanel_;
  bool bottomPanelVisible_ = true;
  int panelHeight_ = ui::BottomPanel::kHeight;
  RECT splitter_{};  // where the splitter is now, in client coordinates
  bool splitterDragging_ = false;
  int splitterGrab_ = 0;  // where in the splitter the drag began
  Tab activeTab_ = Tab::Processes;
  TrayIcon trayIcon_;
  std::function<INT_PTR(HWND)> closeQuestion_;
  TAboutForm* aboutForm_ = nullptr;
  bool alwaysOnTop_ = false;
  std::array<bool, 5> timers_{};  // Timer1..Timer4 by number; [0] unused
  std::wstring tipText_;
  struct ProcessListState;
  std::unique_ptr<ProcessListState> processList_;
};

}  // namespace app
