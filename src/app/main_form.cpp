#include "app/main_form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "app/about_form.h"
#include "app/close_dialog.h"
#include "app/command_ids.h"
#include "app/main_form_services.h"
#include "process/process_facts.h"
#include "report/global_module.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace app {
namespace {

constexpr int kFirstListId = kProcessListViewId;
constexpr int kSplitterHeight = 3;
constexpr int kClientWidth = 817;
constexpr int kClientHeight = 643;

struct TabSpec {
  const wchar_t* caption;
  const wchar_t* controlName;
  bool bottomPanel;
};
constexpr TabSpec kTabs[kTabCount] = {
    {L"进程", L"ProcessListView", true}, {L"应用", L"ListView1", false},  {L"启动管理", L"LV", true},
    {L"启动服务", L"lsmain", true},      {L"驱动列表", L"drives", false}, {L"加载的DLL", L"ListView2", false},
    {L"Hosts编辑器", L"Memo1", false},
};

HICON AppIcon(bool small) {
  return static_cast<HICON>(::LoadImageW(ui::Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON),
                                         ::GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON), LR_SHARED));
}

}  // namespace

void TMainForm::Create(int showCommand) {
  CreateActions();
  CreateWindowOf(L"Vantorel.TMainForm", ui::ApplicationTitle(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT,
                 CW_USEDEFAULT, kClientWidth, kClientHeight, nullptr, nullptr, AppIcon(false));
  if (!hwnd()) return;
  ::ShowWindow(hwnd(), showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE ? SW_SHOWMINIMIZED : SW_SHOW);
  ::UpdateWindow(hwnd());
}

void TMainForm::FormCreate() {
  ui::SetMainWindow(hwnd());
  ui::SetTerminating(false);
  ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(AppIcon(true)));
  CreateMenus();
  ui::SetClientSize(hwnd(), kClientWidth, kClientHeight);
  ui::CenterOnScreen(hwnd());
  CreateToolbar();
  CreateTabs();
  bottomPanel_.Create(hwnd(), kBottomPanelId);
  CreateStatusBar();
  timers_ = {};
  SetTimerEnabled(kTimer1, true);
  SetTimerEnabled(kTimer2, true);
  SetTimerEnabled(kTimer3, true);
  LayoutControls();

  // 1. Caption from the computer and user names.
  ui::SetText(hwnd(), L"Vantorel  -  [" + process::ComputerName(*services_.system) + L"/" +
                          process::CurrentUserName(*services_.system) + L"]");
  // 2. Tray icon visible from the start.
  if (services_.trayIcon) trayIcon_.Show(hwnd(), kTrayMessage, AppIcon(true), ui::ApplicationTitle());
  // 3-5. The startup manager's registry access, the application-window tracker and the
  // status-bar gauges are set up by their tabs and meters when they exist.
  // 6. The debug privilege, so other users' processes can be opened.
  services_.processes->SetPrivilege(L"SeDebugPrivilege", true);
  // 7. Info tips: handlers attached to the lists; the option itself stays out of sight.
  if (ui::Action* infoTip = actions_.Find(kInfoTip1)) infoTip->SetVisible(false);
  // The tool button bound to the action goes out of sight with it.
  ::SendMessageW(toolbar_, TB_HIDEBUTTON, kInfoTip1, MAKELONG(TRUE, 0));
  ApplyListOptions();
  // 8. The refresh timer.
  ::SetTimer(hwnd(), kRefreshTimer, 2000, nullptr);
  // 9. System icons for the lists that show file icons.
  for (HWND list : {lists_[0], lists_[1], lists_[3]}) process::AttachSystemImageList(list, *services_.processes);
  // 10. The first fill of the process list.
  CreateProcessList();
  RefreshProcessList(false);
  // 11. The startup list is filled by its tab.
  UpdateActionsNow();
}

void TMainForm::CreateTabs() {
  tabs_ = ui::CreateControl(WC_TABCONTROLW, L"", WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE, 0, 0, 100, 100, hwnd(),
                            kTabsId);
  ui::SetControlName(tabs_, L"PageControl1");
  ::SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(report::GlobalModule().ToolbarImagesList()));
  for (int i = 0; i < kTabCount; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<wchar_t*>(kTabs[i].caption);
    item.iImage = report::images::kTabProcesses + i;
    ::SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  for (int i = 0; i < kTabCount; ++i) {
    const bool isMemo = i == static_cast<int>(Tab::Hosts);
    HWND control = isMemo
                       ? ui::CreateControl(L"EDIT", L"",
                                           WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                               ES_AUTOHSCROLL | ES_WANTRETURN,
                                           0, 0, 100, 100, hwnd(), kFirstListId + i)
                       : ui::CreateControl(WC_LISTVIEWW, L"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                                           0, 0, 100, 100, hwnd(), kFirstListId + i);
    ui::SetControlName(control, kTabs[i].controlName);
    if (!isMemo) ListView_SetExtendedListViewStyle(control, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    ::SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    lists_[i] = control;
  }
  ::ShowWindow(lists_[0], SW_SHOW);
}

void TMainForm::CreateStatusBar() {
  statusBar_ = ui::CreateControl(STATUSCLASSNAMEW, L"", WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd(), kStatusBarId);
  const int widths[4] = {85, 85 + 170, 85 + 170 + 230, 85 + 170 + 230 + 100};
  ::SendMessageW(statusBar_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(widths));
}

void TMainForm::LayoutControls() {
  if (!tabs_) return;
  RECT client;
  ::GetClientRect(hwnd(), &client);
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  ::SendMessageW(statusBar_, WM_SIZE, 0, 0);
  RECT r;
  ::GetWindowRect(toolbar_, &r);
  const int top = r.bottom - r.top;
  ::GetWindowRect(statusBar_, &r);
  int bottom = client.bottom - (r.bottom - r.top);
  splitter_ = RECT{};
  if (bottomPanelVisible_) {
    bottom -= panelHeight_;
    ::MoveWindow(bottomPanel_.hwnd(), 0, bottom, client.right, panelHeight_, TRUE);
    bottom -= kSplitterHeight;
    splitter_ = RECT{0, bottom, client.right, bottom + kSplitterHeight};
  }
  ::ShowWindow(bottomPanel_.hwnd(), bottomPanelVisible_ ? SW_SHOW : SW_HIDE);
  ::MoveWindow(tabs_, 0, top, client.right, bottom - top > 0 ? bottom - top : 0, TRUE);
  RECT page{0, top, client.right, bottom};
  ::SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  for (HWND control : lists_)
    ::MoveWindow(control, page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
}

bool TMainForm::OnSplitterMouse(UINT msg, LPARAM lp) {
  const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (!::PtInRect(&splitter_, at)) return false;
      splitterDragging_ = true;
      splitterGrab_ = at.y - splitter_.top;
      ::SetCapture(hwnd());
      return true;
    case WM_MOUSEMOVE: {
      if (!splitterDragging_) return false;
      RECT client, status, bar;
      ::GetClientRect(hwnd(), &client);
      ::GetWindowRect(statusBar_, &status);
      ::GetWindowRect(toolbar_, &bar);
      // Keep at least a sliver of the panel and room for the tabs above it.
      const int panelBottom = client.bottom - (status.bottom - status.top);
      const int height = panelBottom - (at.y - splitterGrab_) - kSplitterHeight;
      const int maxHeight = panelBottom - (bar.bottom - bar.top) - kSplitterHeight - 120;
      panelHeight_ = std::clamp(height, 20, std::max(20, maxHeight));
      LayoutControls();
      return true;
    }
    case WM_LBUTTONUP:
      if (!splitterDragging_) return false;
      splitterDragging_ = false;
      ::ReleaseCapture();
      return true;
  }
  return false;
}

void TMainForm::ShowTab(Tab tab) {
  ::SendMessageW(tabs_, TCM_SETCURSEL, static_cast<int>(tab), 0);
  OnTabChanged();
}

void TMainForm::OnTabChanged() {
  const int index = static_cast<int>(::SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
  if (index < 0 || index >= kTabCount) return;
  activeTab_ = static_cast<Tab>(index);
  for (int i = 0; i < kTabCount; ++i) ::ShowWindow(lists_[i], i == index ? SW_SHOW : SW_HIDE);
  bottomPanelVisible_ = kTabs[index].bottomPanel;
  if (activeTab_ == Tab::Processes) bottomPanel_.ClearForProcessTab();
  LayoutControls();
  UpdateActionsNow();
}

// ---- Timers ----

void TMainForm::SetTimerEnabled(UINT_PTR id, bool enabled) {
  const int number = static_cast<int>(id - kTimer1) + 1;
  timers_[number] = enabled;
  if (enabled)
    ::SetTimer(hwnd(), id, 1000, nullptr);
  else
    ::KillTimer(hwnd(), id);
}

bool TMainForm::TimerEnabled(UINT_PTR id) const {
  if (id == kRefreshTimer) return true;
  return timers_[static_cast<int>(id - kTimer1) + 1];
}

void TMainForm::Timer2Timer() {
  ScrollProcessListToEnd();
  SetTimerEnabled(kTimer2, false);
}

// ---- Tray and closing ----

void TMainForm::HideToTray() {
  SetTimerEnabled(kTimer3, false);
  SetTimerEnabled(kTimer4, true);
  if (services_.trayIcon) trayIcon_.Show(hwnd(), kTrayMessage, AppIcon(true), ui::ApplicationTitle());
  ::ShowWindow(hwnd(), SW_HIDE);
}

void TMainForm::ShowFromTray() {
  SetTimerEnabled(kTimer3, true);
  SetTimerEnabled(kTimer4, false);
  if (services_.trayIcon) trayIcon_.Show(hwnd(), kTrayMessage, AppIcon(true), ui::ApplicationTitle());
  if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
  ::ShowWindow(hwnd(), SW_SHOW);
  ::SetForegroundWindow(hwnd());
}

void TMainForm::FormClose() {
  const INT_PTR answer = closeQuestion_ ? closeQuestion_(hwnd()) : IDYES;
  if (answer == IDYES) {
    ::DestroyWindow(hwnd());
    return;
  }
  HideToTray();
}

void TMainForm::FormHide() {
  SetTimerEnabled(kTimer3, false);
  SetTimerEnabled(kTimer4, true);
}

void TMainForm::SetCloseDialog(TCloseDlg* dialog) {
  closeQuestion_ = [dialog](HWND owner) { return dialog->Ask(owner); };
}

void TMainForm::FormDestroy() {
  FormHide();
  ::KillTimer(hwnd(), kRefreshTimer);
  for (UINT_PTR id : {kTimer1, kTimer2, kTimer3, kTimer4}) ::KillTimer(hwnd(), id);
  trayIcon_.Hide();
  // Message boxes and reports shown from here on must not name a destroyed window as owner
  // (the system refuses such a box).
  if (ui::MainWindow() == hwnd()) ui::SetMainWindow(nullptr);
  ui::SetTerminating();
  ::PostQuitMessage(0);
}

// ---- Options ----

void TMainForm::AlwaysOnTopClick() {
  alwaysOnTop_ = !alwaysOnTop_;
  ::CheckMenuItem(mainMenu_, kAlwaysOnTop1, MF_BYCOMMAND | (alwaysOnTop_ ? MF_CHECKED : MF_UNCHECKED));
  ::SetWindowPos(hwnd(), alwaysOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

bool TMainForm::SoundOn() const {
  const ui::Action* beep = const_cast<ui::ActionList&>(actions_).Find(kBeepOnChange1);
  return beep && beep->Checked();
}

void TMainForm::ApplyListOptions() {
  const bool hotTrack = actions_.Find(kHotTrack1)->Checked();
  const bool infoTip = actions_.Find(kInfoTip1)->Checked();
  for (HWND list : {lists_[0], bottomPanel_.ModulesListView()}) {
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_TRACKSELECT, hotTrack ? LVS_EX_TRACKSELECT : 0);
    ListView_SetExtendedListViewStyleEx(list, LVS_EX_INFOTIP, infoTip ? LVS_EX_INFOTIP : 0);
  }
}

HWND TMainForm::FocusedList() const {
  HWND focus = ::GetFocus();
  for (HWND list : lists_)
    if (focus == list && list != lists_[static_cast<int>(Tab::Hosts)]) return list;
  return nullptr;
}

// ---- Messages ----

LRESULT TMainForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      // A window that could not be built must not run half-made: the error is reported and the
      // creation fails, so start-up ends instead of going on without a working main window.
      bool built = false;
      ui::Guarded([&] {
        FormCreate();
        built = true;
      });
      return built ? 0 : -1;
    }
    case WM_SIZE:
      if (wp == SIZE_MINIMIZED) {
        // Minimising puts the program in the tray instead of the taskbar.
        HideToTray();
        return 0;
      }
      LayoutControls();
      return 0;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wp) == hwnd() && LOWORD(lp) == HTCLIENT) {
        POINT at;
        ::GetCursorPos(&at);
        ::ScreenToClient(hwnd(), &at);
        if (::PtInRect(&splitter_, at)) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
          return TRUE;
        }
      }
      return DefaultHandling(msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (OnSplitterMouse(msg, lp)) return 0;
      return DefaultHandling(msg, wp, lp);
    case WM_CAPTURECHANGED:
      splitterDragging_ = false;
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{400, 300};
      return 0;
    case WM_TIMER:
      switch (wp) {
        case kRefreshTimer:
          RefreshTimerTick();
          return 0;
        case kTimer2:
          Timer2Timer();
          return 0;
        case kTimer1:
        case kTimer3:
        case kTimer4:
          return 0;  // the load meters draw here when they exist
      }
      return DefaultHandling(msg, wp, lp);
    case WM_COMMAND:
      ExecuteCommand(LOWORD(wp));
      return 0;
    case WM_NOTIFY: {
      LRESULT result = 0;
      OnNotify(reinterpret_cast<NMHDR*>(lp), result);
      return result;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wp) == lists_[0]) {
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ShowProcessPopup(lists_[0], at);
        return 0;
      }
      return DefaultHandling(msg, wp, lp);
    case WM_INITMENUPOPUP:
      actions_.UpdateAll();
      actions_.SyncMenu(reinterpret_cast<HMENU>(wp));
      return 0;
    case WM_MENUCHAR: {
      const LRESULT result = DefaultHandling(msg, wp, lp);
      if (result == 0) ::PostMessageW(hwnd(), kBringToFrontMessage, 0, 0);
      return result;
    }
    case kBringToFrontMessage:
      ::SetForegroundWindow(hwnd());
      ::BringWindowToTop(hwnd());
      return 0;
    case kTrayMessage:
      if (lp == WM_LBUTTONUP || lp == WM_LBUTTONDBLCLK) ShowFromTray();
      if (lp == WM_RBUTTONUP) ShowTrayMenu();
      return 0;
    case WM_SYSCOMMAND:
      // Restoring a window that sits in the tray (a second copy of the program asks this) shows it.
      if ((wp & 0xFFF0) == SC_RESTORE && !::IsWindowVisible(hwnd())) {
        ShowFromTray();
        return 0;
      }
      return DefaultHandling(msg, wp, lp);
    case WM_SHOWWINDOW:
      if (!wp) FormHide();
      return DefaultHandling(msg, wp, lp);
    case WM_CLOSE:
      FormClose();
      return 0;
    case WM_DESTROY:
      FormDestroy();
      return 0;
  }
  if (msg == ::RegisterWindowMessageW(L"TaskbarCreated") && services_.trayIcon) {
    trayIcon_.Show(hwnd(), kTrayMessage, AppIcon(true), ui::ApplicationTitle());
    return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

void TMainForm::OnNotify(NMHDR* header, LRESULT& result) {
  if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
    OnTabChanged();
    return;
  }
  if (header->code == TTN_GETDISPINFOW && header->hwndFrom != nullptr) {
    // Tool-button tips come from the actions' hints.
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    if (const ui::Action* action = actions_.Find(static_cast<int>(header->idFrom))) {
      tipText_ = action->Hint();
      info->lpszText = tipText_.data();
    } else if (header->idFrom == kPropertyButton) {
      tipText_ = actions_.Find(kFileProperties1)->Hint();
      info->lpszText = tipText_.data();
    }
    return;
  }
  if (header->hwndFrom == lists_[0]) OnProcessListNotify(header, result);
}

void TMainForm::ShowTrayMenu() {
  actions_.UpdateAll();
  actions_.SyncMenu(trayMenu_.get());
  POINT at;
  ::GetCursorPos(&at);
  ::SetForegroundWindow(hwnd());
  ::TrackPopupMenu(trayMenu_.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
  ::PostMessageW(hwnd(), WM_NULL, 0, 0);
}

void TMainForm::ShowProcessPopup(HWND list, POINT at) {
  if (at.x == -1 && at.y == -1) {
    // Opened from the keyboard: under the focused row, or at the list's corner.
    RECT r{};
    const int row = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
    if (row < 0 || !ListView_GetItemRect(list, row, &r, LVIR_LABEL)) r = RECT{0, 0, 0, 0};
    at = POINT{r.left, r.bottom};
    ::ClientToScreen(list, &at);
  }
  actions_.UpdateAll();
  actions_.SyncMenu(processPopup_.get());
  SyncAliasItems(processPopup_.get());
  ::TrackPopupMenu(processPopup_.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
}

}  // namespace app
