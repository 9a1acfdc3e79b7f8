// The shell calls the launch operations make: execute, execute with a record, the open-file dialog, a plain message
// box and the two folder look-ups they need.
#pragma once
#include <windows.h>
// (needs windows.h first)
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The fields of the shell's execute record that the program fills; everything else is zero. An empty text is passed
// to the shell as "none" (a null pointer).
struct ShellExecRecord {
  uint32_t size = sizeof(SHELLEXECUTEINFOW);
  uint32_t mask = 0;
  HWND owner = nullptr;
  std::wstring verb;
  std::wstring file;
  std::wstring parameters;
  std::wstring directory;
  int show = 0;
};

// The save-file dialog's settings, and after a confirmed dialog the user's choice.
struct FileSaveDialog {
  std::wstring Title;       // empty: the system's default title
  std::wstring Filter;      // "description|pattern|description|pattern..."
  std::wstring DefaultExt;  // without the dot
  std::wstring FileName;    // suggested before the dialog, chosen after it
  int FilterIndex = 1;      // 1-based
  uint32_t Options = 0;     // further OFN_ flags (OFN_OVERWRITEPROMPT, OFN_PATHMUSTEXIST, ...)
};

struct ShellExecOutcome {
  bool ok = false;
  uint32_t lastError = 0;  // the thread's last error right after a failed call
};

class ShellExecApi {
 public:
  virtual ~ShellExecApi() = default;

  // The shell's own result value: greater than 32 on success. Empty texts become null pointers.
  virtual intptr_t Execute(HWND owner, const std::wstring& verb, const std::wstring& file,
                           const std::wstring& parameters, const std::wstring& directory, int show) = 0;
  virtual ShellExecOutcome ExecuteEx(const ShellExecRecord& record) = 0;

  // The open-file dialog. filter is in the "caption|pattern|caption|pattern" form; the chosen file's full path, or
  // nothing when the user cancels.
  virtual std::optional<std::wstring> OpenFileDialog(HWND owner, const std::wstring& filter,
                                                     const std::wstring& initialDirectory) = 0;
  // The save-file dialog, modal: true with FileName and FilterIndex set when the user chose a file.
  virtual bool SaveFileDialog(HWND owner, FileSaveDialog& dialog) = 0;

  virtual void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) = 0;

  // A special folder (CSIDL_*); empty when the look-up fails.
  virtual std::wstring SpecialFolder(int csidl) = 0;
  virtual std::wstring WindowsDirectory() = 0;
};

class ShellApi;

// The real shell. Special folders are read through the shell-information area it is given.
class Win32ShellExec final : public ShellExecApi {
 public:
  explicit Win32ShellExec(ShellApi& shellInfo) : shellInfo_(shellInfo) {}
  intptr_t Execute(HWND owner, const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                   const std::wstring& directory, int show) override;
  ShellExecOutcome ExecuteEx(const ShellExecRecord& record) override;
  std::optional<std::wstring> OpenFileDialog(HWND owner, const std::wstring& filter,
                                             const std::wstring& initialDirectory) override;
  bool SaveFileDialog(HWND owner, FileSaveDialog& dialog) override;
  void ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) override;
  std::wstring SpecialFolder(int csidl) override;
  std::wstring WindowsDirectory() override;

 private:
  ShellApi& shellInfo_;
};

}  // namespace platform
