#include "app/startup.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <optional>

#include "app/about_form.h"
#include "app/close_dialog.h"
#include "app/main_form.h"
#include "app/os_gate.h"
#include "app/single_instance.h"
#include "errors/exception_dialog.h"
#include "inspect/pe_viewer.h"
#include "inspect/view_form.h"
#include "launch/run_dialog.h"
#include "platform/file_api.h"
#include "platform/folder_api.h"
#include "platform/process_api.h"
#include "platform/registry_api.h"
#include "platform/service_api.h"
#include "platform/services.h"
#include "platform/shell_api.h"
#include "platform/shell_exec.h"
#include "platform/system_api.h"
#include "platform/load_api.h"
#include "platform/memory_api.h"
#include "platform/top_windows_api.h"
#include "process/process_page.h"
#include "platform/windows_api.h"
#include "process/properties_form.h"
#include "report/global_module.h"
#include "ui/app.h"
#include "ui/guard.h"
#include "ui/message_loop.h"

namespace app {
namespace {

// The windows of one run, in creation order; destroyed in reverse.
struct Windows {
  explicit Windows(platform::Services& services) : main(services), properties(services.processes) {}
  TMainForm main;
  process::TForm1 properties;
  TAboutForm about;
  TCloseDlg closeDialog;
  std::unique_ptr<launch::TRunFrm> runForm;
};

// The one message loop, with the shortcuts and idle updates of the main window first, then
// those of the inspection windows.
int RunMessageLoop(TMainForm& main) {
  ui::MessageLoop loop;
  loop.AddFilter([&main](MSG& msg) { return main.hwnd() && main.HandleShortcut(msg); });
  loop.AddFilter([](MSG& msg) { return inspect::HandleViewShortcut(msg); });
  loop.AddIdleUpdate([&main] {
    if (main.hwnd()) main.UpdateActionsNow();
  });
  loop.AddIdleUpdate([] { inspect::UpdateViewActions(); });
  return loop.Run();
}

}  // namespace

int RunApplication(int showCommand) {
  if (!PassesOsGate()) return 0;
  std::optional<SingleInstance> instance = SingleInstance::Acquire();
  if (!instance) return 0;

  ui::SetApplicationTitle(L"Vantorel");
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&icc);
  errors::InstallExceptionHandler();

  int exitCode = 0;
  bool started = false;
  ui::Guarded([&] {
    report::CreateGlobalModule();
    report::GlobalModule().ZoVarazaAvailable = inspect::IsZoVarazaRegistered();
    // The one set of services of the run: every window and page gets these references.
    platform::ShellApi& shellInfo = platform::RealShellApi();
    platform::Win32ShellExec shell(shellInfo);
    platform::Services services{platform::RealProcessApi(),
                                shellInfo,
                                shell,
                                platform::RealSystemApi(),
                                platform::RealServiceApi(),
                                platform::RealTopWindowsApi(),
                                platform::RealLoadApi(),
                                platform::RealFileApi(),
                                platform::RealRegistryApi(),
                                platform::RealFolderApi(),
                                platform::RealWindowsApi(),
                                platform::RealMemoryApi()};
    Windows windows(services);
    windows.runForm = std::make_unique<launch::TRunFrm>(services.shell);
    windows.main.SetRunForm(windows.runForm.get());
    windows.main.SetCloseDialog(&windows.closeDialog);
    windows.main.SetAboutForm(&windows.about);
    windows.main.Create(showCommand);
    // Without a main window nothing would ever end the message loop.
    if (!windows.main.hwnd()) return;
    windows.properties.CreateOnFirstOpen(windows.main.hwnd());
    // A double-click on a process row opens it; its buttons act on the process list.
    if (auto* processes = dynamic_cast<process::ProcessPage*>(windows.main.PageAt(Tab::Processes)))
      processes->SetPropertiesForm(&windows.properties);
    started = true;
    exitCode = RunMessageLoop(windows.main);
  });
  errors::RemoveExceptionHandler();
  return started ? exitCode : 1;
}

}  // namespace app
