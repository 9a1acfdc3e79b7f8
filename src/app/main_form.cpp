#include "app/main_form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "app/about_form.h"
#include "app/close_dialog.h"
#include "app/command_ids.h"
#include "platform/process_api.h"
#include "platform/services.h"
#include "process/process_facts.h"
#include "inspect/process_views.h"
#include "process/process_page.h"
#include "report/global_module.h"
#include "report/list_commands.h"
#include "sysconfig/startup_page.h"
#include "ui/app.h"
#include "ui/controls.h"

namespace app {
namespace {

constexpr int kSplitterHeight = 3;
constexpr int kClientWidth = 817;
constexpr int kClientHeight = 643;

HICON AppIcon(bool small) {
  return static_cast<HICON>(::LoadImageW(ui::Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         ::GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON),
                                         ::GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON), LR_SHARED));
}

}  // namespace

TMainForm::TMainForm(platform::Services& services, FrameOptions options)
    : services_(services),
      options_(options),
      views_(kViewsFirst),
      modules_(&views_, services.processes, services.shell) {}

TMainForm::~TMainForm() {
  if (ui::MainWindow() == hwnd() && hwnd()) ui::SetMainWindow(nullptr);
  DestroyDetached();
}

void TMainForm::Create(int showCommand) {
  CreateActions();
  application_.Create();
  CreateWindowOf(L"Vantorel.TMainForm", ui::ApplicationTitle(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT,
                 CW_USEDEFAULT, kClientWidth, kClientHeight, application_.hwnd(), nullptr, AppIcon(false));
  if (!hwnd()) return;
  application_.SetMainForm(hwnd());
  application_.Show();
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
  statusBar_.Create(hwnd(), kStatusBarId, {85, 170, 230, 100});
  // 5. The load meters: the gauges inside the status bar beside their panels' fixed texts.
  meters_ = std::make_unique<LoadMeters>(services_.load, statusBar_, *this, kTimer3, kTimer4);
  meters_->PlaceGauges();
  statusBar_.SetText(1, L"CPU使用率：");
  statusBar_.SetText(2, L"内存使用：");
  timers_ = {};
  SetTimerEnabled(kTimer1, true);
  SetTimerEnabled(kTimer2, true);
  SetTimerEnabled(kTimer3, true);
  LayoutControls();

  // 1. Caption from the computer and user names.
  ui::SetText(hwnd(), L"Vantorel  -  [" + process::ComputerName(services_.system) + L"/" +
                          process::CurrentUserName(services_.system) + L"]");
  // 2. Tray icon visible from the start.
  if (options_.trayIcon) ShowAppIconInTray();
  // 3-5. The startup manager's registry access, the application-window tracker and the
  // status-bar gauges are set up by their tabs and meters when they exist.
  // 6. The debug privilege, so other users' processes can be opened.
  services_.processes.SetPrivilege(L"SeDebugPrivilege", true);
  // 7. Info tips: handlers attached to the lists; the option itself stays out of sight.
  if (ui::Action* infoTip = actions_.Find(kInfoTip1)) infoTip->SetVisible(false);
  // The tool button bound to the action goes out of sight with it.
  ::SendMessageW(toolbar_, TB_HIDEBUTTON, kInfoTip1, MAKELONG(TRUE, 0));
  // 8. The refresh timer.
  ::SetTimer(hwnd(), kRefreshTimer, 2000, nullptr);
  // 9. The pages: each attaches the system icons to its list (ProcessListView, ListView1, lsmain).
  CreatePages();
  OptionsChanged();
  OnTabChanged();
  // 10. The first fill of the process list: the process page does it as it is built.
  // 11. The startup list: filled once now; its tab fills it afresh whenever it is shown.
  if (auto* startup = dynamic_cast<sysconfig::StartupPage*>(PageAt(Tab::Startup))) startup->ReloadStartupList();
  // The memory-map and heap windows list themselves in the frame's Views menu.
  if (auto* processes = dynamic_cast<process::ProcessPage*>(PageAt(Tab::Processes)))
    if (processes->ViewWindows()) processes->ViewWindows()->SetViews(&views_);
  UpdateActionsNow();
}

void TMainForm::LayoutControls() {
  if (!tabs_) return;
  RECT client;
  ::GetClientRect(hwnd(), &client);
  ::SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
  ::SendMessageW(statusBar_.hwnd(), WM_SIZE, 0, 0);
  RECT r;
  ::GetWindowRect(toolbar_, &r);
  const int top = r.bottom - r.top;
  ::GetWindowRect(statusBar_.hwnd(), &r);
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
  for (const auto& p : pages_)
    ::MoveWindow(p->Sheet(), page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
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
      ::GetWindowRect(statusBar_.hwnd(), &status);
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

// ---- Timers ----

void TMainForm::SetTimerEnabled(UINT_PTR id, bool enabled) {
  const int number = static_cast<int>(id - kTimer1) + 1;
  timers_[number] = enabled;
  // Timer1 and Timer3 tick together: one system timer serves both, so the program wakes once a
  // second for them instead of twice.
  const bool shared = id == kTimer1 || id == kTimer3;
  const UINT_PTR systemTimer = shared ? kTimer1 : id;
  const bool wanted = shared ? (timers_[1] || timers_[3]) : enabled;
  if (wanted)
    ::SetTimer(hwnd(), systemTimer, 1000, nullptr);
  else
    ::KillTimer(hwnd(), systemTimer);
}

bool TMainForm::TimerEnabled(UINT_PTR id) const {
  if (id == kRefreshTimer) return true;
  return timers_[static_cast<int>(id - kTimer1) + 1];
}

void TMainForm::OnFrameTimer(UINT_PTR id) {
  // The meters' timers.
  switch (id) {
    case kTimer1:  // the wake Timer1 and Timer3 share
      if (meters_ && timers_[1]) meters_->Timer1Timer(ProcessRowCount());
      if (meters_ && timers_[3]) meters_->Timer3Timer();
      return;
    case kTimer4:
      Timer4Timer();
      return;
  }
  // The pages do the work of the timers they own (the refresh pass, the scroll of Timer2).
  for (const auto& page : pages_)
    if (page->OnFrameTimer(id)) return;
}

void TMainForm::Timer4Timer() {
  if (!meters_) return;
  const LoadMeters::TrayUpdate update = meters_->Timer4Timer(ProcessRowCount());
  const bool tipChanged = update.tip && *update.tip != trayTip_;
  if (update.tip) trayTip_ = *update.tip;
  if (!options_.trayIcon) return;
  // The tray takes its own copy of the icon; ours goes with `update`. No icon: the chart is
  // the one the tray shows already.
  if (update.icon) {
    if (trayIcon_.Visible())
      trayIcon_.SetIcon(update.icon.get());
    else
      trayIcon_.Show(hwnd(), kTrayMessage, update.icon.get(), TrayTip());
  }
  if (tipChanged && trayIcon_.Visible()) trayIcon_.SetTip(trayTip_);
}

void TMainForm::ShowAppIconInTray() {
  if (meters_) meters_->ForgetTrayChart();  // the next chart is drawn over the program's icon
  trayIcon_.Show(hwnd(), kTrayMessage, AppIcon(true), TrayTip());
}

int TMainForm::ProcessRowCount() const {
  const auto* page = dynamic_cast<const process::ProcessPage*>(PageAt(Tab::Processes));
  return page ? ListView_GetItemCount(page->ProcessListView()) : 0;
}

const std::wstring& TMainForm::TrayTip() const { return trayTip_.empty() ? ui::ApplicationTitle() : trayTip_; }

// ---- Tray and closing ----

void TMainForm::HideToTray() {
  SetTimerEnabled(kTimer3, false);
  SetTimerEnabled(kTimer4, true);
  if (options_.trayIcon) ShowAppIconInTray();
  ::ShowWindow(hwnd(), SW_HIDE);
  application_.Hide();
}

void TMainForm::ShowFromTray() {
  SetTimerEnabled(kTimer3, true);
  SetTimerEnabled(kTimer4, false);
  if (options_.trayIcon) ShowAppIconInTray();
  application_.Show();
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
  if (meters_) meters_->StopCpuSampling();
  trayIcon_.Hide();
  application_.Hide();  // the taskbar button goes with the window
  // The menu bar goes with the window; the Views popup is ours and must not go with it.
  ShowViewsMenu(false);
  views_.onVisibleChanged = nullptr;
  // The pages' sheets go before the frame's own children they lean on (panel, status bar).
  for (const auto& page : pages_) page->Destroy();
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
  ui::SetTopmost(hwnd(), alwaysOnTop_);
}

bool TMainForm::SoundOn() const {
  const ui::Action* beep = const_cast<ui::ActionList&>(actions_).Find(kBeepOnChange1);
  return beep && beep->Checked();
}

void TMainForm::OptionsChanged() {
  for (const auto& page : pages_) page->OnOptionsChanged();
}

report::ReportList* TMainForm::FocusedList() const {
  ui::Page* page = ActivePage();
  return page ? page->FocusedList() : nullptr;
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
        case kTimer1:
        case kTimer2:
        case kTimer4:
          OnFrameTimer(wp);
          return 0;
      }
      return DefaultHandling(msg, wp, lp);
    case WM_COMMAND:
      ExecuteCommand(LOWORD(wp));
      return 0;
    case WM_NOTIFY:
      OnNotify(reinterpret_cast<NMHDR*>(lp));
      return 0;
    case WM_INITMENUPOPUP:
      // The menu bar's menus and the pages' popups, which the frame owns while they are open.
      actions_.UpdateAll();
      actions_.SyncMenu(reinterpret_cast<HMENU>(wp));
      SyncAliasItems(reinterpret_cast<HMENU>(wp));
      return 0;
    case WM_SETFOCUS:
      // Back to the active page's control when the window is activated again.
      if (ui::Page* page = ActivePage(); page && page->DefaultFocus()) ::SetFocus(page->DefaultFocus());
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
  if (msg == ::RegisterWindowMessageW(L"TaskbarCreated") && options_.trayIcon) {
    ShowAppIconInTray();
    return 0;
  }
  return DefaultHandling(msg, wp, lp);
}

void TMainForm::OnNotify(NMHDR* header) {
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

}  // namespace app
