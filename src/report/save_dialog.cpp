#include "report/save_dialog.h"

#include <commdlg.h>

#include <vector>

namespace report {
namespace {

bool RunSystemDialog(FileSaveDialog& dialog, HWND owner) {
  // The common dialog wants pairs separated by NULs and a double NUL at the end.
  std::wstring filter = dialog.Filter;
  for (auto& c : filter)
    if (c == L'|') c = L'\0';
  filter.append(2, L'\0');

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
  ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_HIDEREADONLY | dialog.Options;
  if (!::GetSaveFileNameW(&ofn)) return false;
  dialog.FileName = file.data();
  dialog.FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

SaveDialogRunner& Runner() {
  static SaveDialogRunner runner = RunSystemDialog;
  return runner;
}

}  // namespace

bool FileSaveDialog::Execute(HWND owner) { return Runner()(*this, owner); }

void SetSaveDialogRunner(SaveDialogRunner runner) { Runner() = std::move(runner); }
void ResetSaveDialogRunner() { Runner() = RunSystemDialog; }

}  // namespace report
