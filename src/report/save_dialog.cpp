/*
 * Runs the Win32 save-file dialog for a FileSaveDialog settings object through a replaceable
 * runner. Execute calls whatever runner is stored; SetSaveDialogRunner puts in another one, such
 * as a test's, and ResetSaveDialogRunner restores the system dialog.
 */
#include "report/save_dialog.h"

#include <commdlg.h>

#include <vector>

#include "logic/dialog_filter.h"

namespace report {
namespace {

bool RunSystemDialog(FileSaveDialog& dialog, HWND owner) {
  // The settings' filter text is turned into the lpstrFilter string by logic::DialogFilter.
  const std::wstring filter = logic::DialogFilter(dialog.Filter);

  // The buffer holds 32768 characters; the copy stops one short of it, so the name always ends in
  // a zero.
  std::vector<wchar_t> file(32768, L'\0');
  dialog.FileName.copy(file.data(), std::min(dialog.FileName.size(), file.size() - 1));

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = dialog.Title.empty() ? nullptr : dialog.Title.c_str();
  ofn.lpstrDefExt = dialog.DefaultExt.empty() ? nullptr : dialog.DefaultExt.c_str();
  // The settings' own Options are added to the fixed flags.
  ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_HIDEREADONLY | dialog.Options;
  if (!::GetSaveFileNameW(&ofn)) return false;
  // The name and filter index change only on success; cancel or error leaves the settings as they
  // were.
  dialog.FileName = file.data();
  dialog.FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

SaveDialogRunner& Runner() {
  // A function-local static, set to the system dialog on first use.
  static SaveDialogRunner runner = RunSystemDialog;
  return runner;
}

}  // namespace

bool FileSaveDialog::Execute(HWND owner) { return Runner()(*this, owner); }

void SetSaveDialogRunner(SaveDialogRunner runner) { Runner() = std::move(runner); }
void ResetSaveDialogRunner() { Runner() = RunSystemDialog; }

}  // namespace report
