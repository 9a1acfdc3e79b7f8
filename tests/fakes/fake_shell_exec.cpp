/*
 * Records each shell call in the class's public vectors and answers from its scripted fields. The
 * open and save dialogs share one dialogAnswers queue, so a test scripts their answers in the
 * order the dialogs appear.
 */
#include "fakes/fake_shell_exec.h"

#include <shlobj.h>

namespace fakes {

intptr_t FakeShellExec::Execute(HWND owner, const std::wstring& verb, const std::wstring& file,
                                const std::wstring& parameters, const std::wstring& directory, int show) {
  executes.push_back({owner, verb, file, parameters, directory, show});
  return executeResult;
}

platform::ShellExecOutcome FakeShellExec::ExecuteEx(const platform::ShellExecRecord& record) {
  executeExs.push_back(record);
  return executeExOutcome;
}

std::optional<std::wstring> FakeShellExec::OpenFileDialog(HWND owner, const std::wstring& filter,
                                                          const std::wstring& initialDirectory) {
  fileDialogs.push_back({owner, filter, initialDirectory});
  if (dialogAnswers.empty()) return std::nullopt;
  auto answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  return answer;
}

bool FakeShellExec::SaveFileDialog(HWND, platform::FileSaveDialog& dialog) {
  // Recorded before FileName is set, so saveDialogs keeps the caller's settings, not the answer.
  saveDialogs.push_back(dialog);
  if (dialogAnswers.empty()) return false;
  const auto answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  // A queued nullopt cancels: the entry is used up and FileName is left unchanged.
  if (!answer) return false;
  dialog.FileName = *answer;
  return true;
}

void FakeShellExec::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) {
  messages.push_back({owner, text, caption, flags});
}

std::wstring FakeShellExec::SpecialFolder(int csidl) {
  specialFoldersAsked.push_back(csidl);
  // Every csidl but the program files one gives an empty string.
  return csidl == CSIDL_PROGRAM_FILES ? programFiles : std::wstring();
}

std::wstring FakeShellExec::WindowsDirectory() { return windowsDirectory; }

}  // namespace fakes
