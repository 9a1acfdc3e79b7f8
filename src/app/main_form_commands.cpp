// Commands of the main window whose work lives elsewhere: shell hand-offs, reports, the run
// dialog, shutdown. Each is one call with the row text it needs.
#include <windows.h>
#include <commctrl.h>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "app/main_form_services.h"
#include "launch/run_dialog.h"
#include "launch/shell_handoffs.h"
#include "logic/process_record.h"
#include "report/list_commands.h"

namespace app {

void TMainForm::RunCommand(int id) {
  platform::ShellExecApi& shell = *services_.shell;
  HWND list = lists_[0];
  switch (id) {
    case kNewTaskRun1:
      if (services_.runForm) services_.runForm->NewTaskRun1Click(hwnd());
      break;
    case kRunas1:
      if (services_.runForm) services_.runForm->Runas1Click(hwnd());
      break;
    case kUploadFile1:
    case kTrayUpload:
      launch::PickAndSendToUploader(shell, hwnd());
      break;
    case kShutdown2:
      launch::Shutdown2Click(shell, hwnd());
      break;
    case kRestart1:
      launch::Restart1Click(shell, hwnd());
      break;
    case kLogoff1:
      launch::Logoff1Click(shell, hwnd());
      break;
    case kFeedBack1:
      launch::FeedBack1Click(shell);
      break;
    case kFilePropItem:
    case kPropertyItemP:
    case kPropertyButton:
      // Alt+Enter and the three controls: only while the action allows it.
      actions_.Find(kFileProperties1)->Update();
      if (actions_.Find(kFileProperties1)->Enabled())
        launch::ShowShellProperties(shell, hwnd(), ProcessRowText(process::kProcessPathColumn, LVNI_SELECTED));
      break;
    case kContainingFolder3:
      launch::OpenContainingFolder(shell, list, ProcessRowText(process::kProcessPathColumn, LVNI_SELECTED));
      break;
    case kScanFile1:
      launch::SendToUploader(shell, list, ProcessRowText(process::kProcessPathColumn, LVNI_FOCUSED));
      break;
    case kLookupFileInfo1:
      launch::SearchWeb(shell, list, ProcessRowText(process::kProcessNameColumn, LVNI_SELECTED));
      break;
    case kLookupatWiki1:
      launch::LookUpWiki(shell, list, ProcessRowText(process::kProcessNameColumn, LVNI_SELECTED));
      break;
    case kHtmlReport1:
      report::HtmlReport(hwnd(), list);
      break;
    default:
      // Restart, suspend and delete of a process arrive with the process actions.
      break;
  }
}

}  // namespace app
