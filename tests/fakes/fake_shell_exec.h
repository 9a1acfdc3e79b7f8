// A shell that records every call and answers from a script: no test starts a browser, opens a folder window, shows a
// dialog or shuts anything down.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell_exec.h"

namespace fakes {

struct ExecuteCall {
  HWND owner = nullptr;
  std::wstring verb, file, parameters, directory;
  int show = -1;
};

struct FileDialogCall {
  HWND owner = nullptr;
  std::wstring filter, initialDirectory;
};

struct MessageCall {
  HWND owner = nullptr;
  std::wstring text, caption;
  unsigned flags = 0;
};

class FakeShellExec final : public platform::ShellExecApi {
 public:
  // What the calls record.
  std::vector<ExecuteCall> executes;
  std::vector<platform::ShellExecRecord> executeExs;
  std::vector<FileDialogCall> fileDialogs;
  std::vector<platform::FileSaveDialog> saveDialogs;  // the settings each save dialog was shown with
  std::vector<MessageCall> messages;

  // What they answer.
  intptr_t executeResult = 42;
  platform::ShellExecOutcome executeExOutcome{true, 0};
  // The open and save dialogs' answers in turn: a path, or nothing for cancel; an empty queue
  // cancels too.
  std::deque<std::optional<std::wstring>> dialogAnswers;
  std::wstring programFiles = L"C:\\Program Files";  // empty: the folder look-up fails
  std::wstring windowsDirectory = L"C:\\windows";
  std::vector<int> specialFoldersAsked;

  intptr_t Execute(HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                   const std::wstring& directory, int show) override;
  platform::ShellExecOutcome ExecuteEx(const platform::ShellExecRecord& record) override;
  std::optional<std::wstring> OpenFileDialog(HWND owner, const std::wstring& filter,
                                             const std::wstring& initialDirectory) override;
  bool SaveFileDialog(HWND owner, platform::FileSaveDialog& dialog) override;
  void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) override;
  std::wstring SpecialFolder(int csidl) override;
  std::wstring WindowsDirectory() override;
};

}  // namespace fakes
