// Commands of the main window whose work lives elsewhere: the run dialog, the uploader,
// shutdown and the feedback page. Each is one call.
#include <windows.h>

#include "app/command_ids.h"
#include "app/main_form.h"
#include "launch/run_dialog.h"
#include "launch/shell_handoffs.h"
#include "platform/services.h"

namespace app {

bool TMainForm::RunCommand(int id) {
  platform::ShellExecApi& shell = services_.shell;
  switch (id) {
    case kNewTaskRun1:
      if (runForm_) runForm_->NewTaskRun1Click(hwnd());
      return true;
    case kRunas1:
      if (runForm_) runForm_->Runas1Click(hwnd());
      return true;
    case kUploadFile1:
    case kTrayUpload:
      launch::PickAndSendToUploader(shell, hwnd());
      return true;
    case kShutdown2:
      launch::Shutdown2Click(shell, hwnd());
      return true;
    case kRestart1:
      launch::Restart1Click(shell, hwnd());
      return true;
    case kLogoff1:
      launch::Logoff1Click(shell, hwnd());
      return true;
  }
  return false;
}

}  // namespace app
