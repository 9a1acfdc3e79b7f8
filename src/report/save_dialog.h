// The settings of the program's save commands' file dialog; the dialog itself is run by the
// shell seam (platform::ShellExecApi::SaveFileDialog), so tests answer it through their fake.
#pragma once
#include "platform/shell_exec.h"

namespace report {

using FileSaveDialog = platform::FileSaveDialog;

}  // namespace report
