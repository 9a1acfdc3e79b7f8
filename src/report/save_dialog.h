// The standard "save as" dialog with the settings the program's save commands give it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace report {

struct FileSaveDialog {
  std::wstring Title;       // empty: the system's default title
  std::wstring Filter;      // "description|pattern|description|pattern..."
  std::wstring DefaultExt;  // without the dot
  std::wstring FileName;    // suggested before Execute, chosen after it
  int FilterIndex = 1;      // 1-based
  DWORD Options = 0;        // further OFN_ flags (OFN_OVERWRITEPROMPT, OFN_PATHMUSTEXIST, ...)

  // Runs the dialog modally; true with FileName set when the user chose a file.
  bool Execute(HWND owner);
};

// Whatever runs the dialogs; tests answer in place of the user through this.
using SaveDialogRunner = std::function<bool(FileSaveDialog& dialog, HWND owner)>;
void SetSaveDialogRunner(SaveDialogRunner runner);
void ResetSaveDialogRunner();

}  // namespace report
