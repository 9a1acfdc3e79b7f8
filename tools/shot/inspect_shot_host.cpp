// Shows the module list window, the loaded-DLL tab in a bare frame and the find dialog, filled
// from the running system, and waits; window_shot.exe then takes their pictures.
#include <windows.h>
#include <commctrl.h>

#include "inspect/find_text_form.h"
#include "inspect/modules_dump_form.h"
#include "platform/file_api.h"
#include "platform/folder_api.h"
#include "platform/load_api.h"
#include "platform/memory_api.h"
#include "platform/process_api.h"
#include "platform/registry_api.h"
#include "platform/service_api.h"
#include "platform/services.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"
#include "platform/system_api.h"
#include "platform/top_windows_api.h"
#include "platform/windows_api.h"
#include "sysconfig/dlls_page.h"
#include "ui/action.h"
#include "ui/bottom_panel.h"
#include "ui/page.h"
#include "ui/status_bar.h"

namespace {
// A timer service that ignores every enable request and reports every timer as off, so the page
// gets no running timer from it.
class NoTimers final : public ui::TimerService {
 public:
  void SetTimerEnabled(UINT_PTR, bool) override {}
  bool TimerEnabled(UINT_PTR) const override { return false; }
};
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  ::InitCommonControlsEx(&icc);
  platform::Win32ShellExec shell(platform::RealShellApi());
  inspect::TModulesDumpForm modules(nullptr, platform::RealProcessApi(), shell);
  // The window title is passed to Create; the form has no owner window.
  modules.Create(L"模块列表");
  ::SetWindowPos(modules.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  modules.Show();
  // Filling is requested after the window is shown. The pump loop below gives posted work the
  // chance to run.
  modules.PostFill();

  // A plain STATIC window stands in for the main form as parent of the panel, status bar and
  // sheet. WS_CLIPCHILDREN keeps it from painting over them.
  HWND frame = ::CreateWindowExW(0, L"STATIC", L"加载的DLL", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 520,
                                 20, 760, 420, nullptr, nullptr, nullptr, nullptr);
  ui::BottomPanel panel;
  // The page context needs a bottom panel, but the picture shows only the tab, so the panel is
  // hidden.
  panel.Create(frame, 2);
  ::ShowWindow(panel.hwnd(), SW_HIDE);
  ui::StatusBar status;
  status.Create(frame, 3, {100});
  NoTimers timers;
  ui::BusyMark busy;
  ui::ActionList actions;
  // The initializer follows the order of the members that platform::Services declares, so the
  // arguments must stay in that order.
  platform::Services services{platform::RealProcessApi(), platform::RealShellApi(),    shell,
                              platform::RealSystemApi(),  platform::RealServiceApi(),  platform::RealTopWindowsApi(),
                              platform::RealLoadApi(),    platform::RealFileApi(), platform::RealRegistryApi(), platform::RealFolderApi(),
                              platform::RealWindowsApi(), platform::RealMemoryApi()};
  // The frame goes last, as the window the page's sheet belongs to.
  ui::PageContext context{services, panel, status, timers, busy, actions, frame};
  sysconfig::DllsPage page(context);
  page.Create(frame, 4);
  ::MoveWindow(page.Sheet(), 0, 0, 744, 360, TRUE);
  page.Show();

  MSG msg;
  // Fifty rounds of 20 ms give about one second for the fill and the page to settle before the
  // find dialog is opened over the list.
  for (int i = 0; i < 50; ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    ::Sleep(20);
  }
  inspect::TFindTextForm find;
  // The find dialog is tied to the modules list view, so its search runs over that list.
  find.PrepareFind(*modules.ViewList(modules.ModulesListView));
  find.CreateModeless(modules.hwnd());
  ::SetWindowPos(find.hwnd(), nullptr, 60, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::SetWindowTextW(find.SearchTextEdit, L"kernel32");
  ::ShowWindow(find.hwnd(), SW_SHOW);
  // The windows stay up for 20 seconds for window_shot.exe to capture.
  const DWORD end = ::GetTickCount() + 20000;
  while (::GetTickCount() < end) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // IsDialogMessageW gives the modeless find dialog its keyboard handling, such as Tab between
      // fields; only other messages are dispatched normally.
      if (!::IsDialogMessageW(find.hwnd(), &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
    }
    ::Sleep(20);
  }
  // The page is destroyed before the frame that holds its sheet.
  page.Destroy();
  ::DestroyWindow(frame);
  return 0;
}
