// The run dialog: the user types or browses to a program, folder, document or web address and the shell opens it,
// plainly ("open") or elevated ("runas").
#pragma once
#include <windows.h>

#include <string>

#include "platform/shell_exec.h"
#include "ui/window.h"

namespace launch {

// Opens file with the verb "runas"; raises errors::OsError with the shell's last error when the shell refuses (also
// when the user declines the elevation).
void RunElevated(platform::ShellExecApi& shell, HWND owner, const std::wstring& file, const std::wstring& parameters);

class TRunFrm : public ui::Dialog<TRunFrm> {
 public:
  enum class Mode { Plain, RunAs };

  explicit TRunFrm(platform::ShellExecApi& shell);

  // Creates the window hidden; done when the dialog is first opened, then it is reused.
  void Create(HWND owner);

  // The File menu's two "运行" items: show the dialog modally in plain or run-as mode.
  void NewTaskRun1Click(HWND owner);
  void Runas1Click(HWND owner);

  // Shows the dialog in a mode without waiting for it to close (the modal entries build on it).
  void Open(Mode mode);
  bool IsOpen() const { return open_; }

  // Controls, named as the user knows them.
  HWND Image1 = nullptr, Label1 = nullptr, Label2 = nullptr, Label3 = nullptr, Edit1 = nullptr;
  HWND BitBtn1 = nullptr, BitBtn2 = nullptr, BitBtn3 = nullptr, BitBtn4 = nullptr;

  // Handlers.
  void FormShow();
  void FormClose();
  void Edit1Change();
  void Edit1KeyDown(WPARAM key);
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

  bool OnInitDialog();
  INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

  static constexpr wchar_t kProgramsFilter[] = L"Programs|*.exe|All Files|*.*";

 private:
  void RunModal(HWND owner, Mode mode);
  void Close();
  static LRESULT CALLBACK Edit1Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);

  platform::ShellExecApi& shell_;
  std::wstring initialDirectory_;  // Op's starting folder
  bool open_ = false;
  HWND modalOwner_ = nullptr;
};

}  // namespace launch
