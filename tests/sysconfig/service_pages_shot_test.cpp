// Pictures of the services and drivers tabs over the prefix's real manager, for a look at them:
// written only when VANTOREL_SHOTS names a folder (window_shot.exe must be built).
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/file_api.h"
#include "platform/load_api.h"
#include "platform/top_windows_api.h"

#include "platform/process_api.h"
#include "platform/service_api.h"
#include "platform/services.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"
#include "platform/system_api.h"
#include "platform/sleeper_child.h"
#include "support/page_host.h"
#include "sysconfig/drivers_page.h"
#include "sysconfig/service_control.h"
#include "sysconfig/services_page.h"
#include "sysconfig/test_services.h"
#include "ui/list_view.h"

namespace {

// The title is set on the host frame and passed to window_shot, so both refer to the same window.
constexpr wchar_t kShotTitle[] = L"Vantorel service tabs";

// Runs window_shot on the host's frame while this thread keeps painting it.
bool Shoot(const std::wstring& file) {
  // window_shot.exe is expected in the test program folder.
  const std::wstring program = testing_support::TestProgramFolder() + L"window_shot.exe";
  std::wstring commandLine = L"\"" + program + L"\" \"" + file + L"\" Static - 600 0 \"" + kShotTitle + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // commandLine.data() gives CreateProcessW the writable command-line buffer it requires.
  if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  platform::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  // Polls at most 300 times with 50 ms sleeps, about 15 s in all. Pumping messages in between
  // keeps the frame painted while it is being captured.
  for (int i = 0; i < 300 && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT; ++i) {
    testing_support::PumpMessages();
    ::Sleep(50);
  }
  // Starts at 1 so a failed exit-code read counts as failure. A process still running after the
  // polls reports STILL_ACTIVE, which is also nonzero.
  DWORD code = 1;
  ::GetExitCodeProcess(process.get(), &code);
  return code == 0;
}

// Selects and focuses every row whose caption is name and scrolls it into view; with no match
// nothing changes.
void Select(HWND list, const std::wstring& name) {
  const ui::ListViewAdapter adapter(list);
  for (int i = 0; i < adapter.RowCount(); ++i) {
    if (adapter.Caption(i) != name) continue;
    ListView_SetItemState(list, i, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ListView_EnsureVisible(list, i, FALSE);
  }
}

TEST(ServicePagesShotTest, PicturesOfBothTabs) {
  const char* folder = std::getenv("VANTOREL_SHOTS");
  // Without a folder the test is skipped, not failed.
  if (!folder || !*folder) GTEST_SKIP() << "VANTOREL_SHOTS not set";
  // Widens each byte to one wchar_t, which keeps plain ASCII folder names as they are.
  const std::wstring out(folder, folder + std::strlen(folder));

  // Clears test services left from an earlier run before these are created.
  testing_support::TestServices::RemoveLeftovers();
  testing_support::TestServices installed;
  ASSERT_TRUE(installed.Create(L"VantorelTestShot", L"Vantorel 测试服务", SERVICE_WIN32_OWN_PROCESS,
                               testing_support::TestServices::ServiceProgram(L"VantorelTestShot")));
  // Listed only, never started: its program carries a Chinese version resource for the panel.
  ASSERT_TRUE(installed.Create(L"VantorelTestShotInfo", L"Vantorel 版本信息", SERVICE_WIN32_OWN_PROCESS,
                               L"\"" + testing_support::TestProgramFolder() + L"sleeper.exe\" -service"));
  ASSERT_TRUE(installed.Create(L"VantorelTestShotDrv", L"Vantorel 测试驱动", SERVICE_KERNEL_DRIVER,
                               L"\\SystemRoot\\System32\\drivers\\vantoreltest.sys"));
  platform::ServiceApi& api = platform::RealServiceApi();
  // Started so that the services tab shows at least one running row.
  ASSERT_TRUE(sysconfig::StartServiceAndWait(api, L"VantorelTestShot"));

  testing_support::PageHost host;
  // The real shell too, so the rows and the panel show the icons the system gives.
  platform::Win32ShellExec shellExec(platform::RealShellApi());
  // Real process, shell, system, service, top-window, load and file APIs, combined with the host's
  // fakes for registry, folders, windows and memory.
  platform::Services real{platform::RealProcessApi(),
                          platform::RealShellApi(),
                          shellExec,
                          platform::RealSystemApi(),
                          api,
                          platform::RealTopWindowsApi(),
                          platform::RealLoadApi(),
                          platform::RealFileApi(),
                          host.fake.registry,
                          host.fake.folders,
                          host.fake.windows,
                          host.fake.memory};
  ui::BusyMark busy;
  // The page context is built on the real services bundle in place of host.Context().
  ui::PageContext context{real, host.Panel(), host.Status(), host, busy, host.Actions(), host.Frame()};
  ::SetWindowTextW(host.Frame(), kShotTitle);
  ::MoveWindow(host.Frame(), 0, 0, 840, 600, TRUE);
  RECT client;
  ::GetClientRect(host.Frame(), &client);
  // The page takes the client height above the bottom panel, and the panel is placed right under
  // it.
  const int pageHeight = client.bottom - ui::BottomPanel::kHeight;
  ::ShowWindow(host.Frame(), SW_SHOW);

  sysconfig::ServicesPage services(context);
  host.Place(services);
  ::MoveWindow(services.Sheet(), 0, 0, client.right, pageHeight, TRUE);
  ::MoveWindow(host.Panel().hwnd(), 0, pageHeight, client.right, ui::BottomPanel::kHeight, TRUE);
  Select(services.List(), L"VantorelTestShotInfo");
  ::SetFocus(services.List());
  // Each picture is written into the folder named by VANTOREL_SHOTS.
  EXPECT_TRUE(Shoot(out + L"\\services_tab.bmp"));

  // Hidden so that only the drivers tab is captured next.
  services.Hide();
  sysconfig::DriversPage drivers(context);
  host.Place(drivers);
  ::ShowWindow(host.Panel().hwnd(), SW_HIDE);
  ::MoveWindow(drivers.Sheet(), 0, 0, client.right, client.bottom, TRUE);
  // The drivers tab has no panel, so its sheet was given the full client area.
  Select(drivers.List(), L"VantorelTestShotDrv");
  ::SetFocus(drivers.List());
  EXPECT_TRUE(Shoot(out + L"\\drivers_tab.bmp"));
}

}  // namespace
