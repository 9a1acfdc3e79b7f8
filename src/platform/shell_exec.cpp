/*
 * Carries out the shell operations. ShellExecuteW and ShellExecuteExW get empty texts as null
 * pointers. The open and save dialogs are loaded through CommonDialogs, with filters converted by
 * logic::DialogFilter. There are also a message box and two folder look-ups. Special folders go
 * through the ShellApi given at construction, and the Windows folder comes straight from the
 * system.
 */
#include "platform/shell_exec.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "logic/dialog_filter.h"
#include "platform/lazy_library.h"
#include "platform/shell_api.h"

namespace platform {
namespace {

// Lets callers use an empty string to mean that the shell gets no value for that field.
const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

intptr_t Win32ShellExec::Execute(HWND owner, const std::wstring& verb, const std::wstring& file,
                                 const std::wstring& parameters, const std::wstring& directory, int show) {
  // ShellExecuteW returns an HINSTANCE that carries only a result code, so it is turned into an
  // integer for the caller to compare.
  return reinterpret_cast<intptr_t>(
      ::ShellExecuteW(owner, OrNull(verb), OrNull(file), OrNull(parameters), OrNull(directory), show));
}

ShellExecOutcome Win32ShellExec::ExecuteEx(const ShellExecRecord& record) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = record.size;
  info.fMask = record.mask;
  info.hwnd = record.owner;
  info.lpVerb = OrNull(record.verb);
  info.lpFile = OrNull(record.file);
  info.lpParameters = OrNull(record.parameters);
  info.lpDirectory = OrNull(record.directory);
  info.nShow = record.show;
  ShellExecOutcome outcome;
  outcome.ok = ::ShellExecuteExW(&info) != FALSE;
  // The error is read right after the failed call, before CloseHandle below can change it.
  if (!outcome.ok) outcome.lastError = ::GetLastError();
  // With SEE_MASK_NOCLOSEPROCESS the shell may hand back a process handle we do not use.
  if (info.hProcess) ::CloseHandle(info.hProcess);
  return outcome;
}

std::optional<std::wstring> Win32ShellExec::OpenFileDialog(HWND owner, const std::wstring& filter,
                                                           const std::wstring& initialDirectory) {
  const std::wstring filterText = logic::DialogFilter(filter);
  // 32768 characters hold the longest path the system allows plus its terminator; the buffer
  // starts zeroed so the dialog opens with no file name.
  std::vector<wchar_t> name(32768, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filterText.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = OrNull(initialDirectory);
  ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
  // The dialog function is looked up when needed; if it cannot be found, the call acts like a
  // cancel.
  auto* getOpenFileName = CommonDialogs().Find<decltype(::GetOpenFileNameW)>("GetOpenFileNameW");
  if (!getOpenFileName || !getOpenFileName(&ofn)) return std::nullopt;
  return std::wstring(name.data());
}

bool Win32ShellExec::SaveFileDialog(HWND owner, FileSaveDialog& dialog) {
  const std::wstring filter = logic::DialogFilter(dialog.Filter);
  std::vector<wchar_t> file(32768, L'\0');
  // Copies the suggested name into the zeroed buffer, at most 32767 characters, so a terminator
  // always remains after it.
  dialog.FileName.copy(file.data(), std::min(dialog.FileName.size(), file.size() - 1));

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrTitle = OrNull(dialog.Title);
  ofn.lpstrDefExt = OrNull(dialog.DefaultExt);
  // The caller's Options are added to the three fixed flags.
  ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_HIDEREADONLY | dialog.Options;
  auto* getSaveFileName = CommonDialogs().Find<decltype(::GetSaveFileNameW)>("GetSaveFileNameW");
  if (!getSaveFileName || !getSaveFileName(&ofn)) return false;
  // The chosen path and the filter the user picked are written back only on success; a cancel
  // leaves both as they were.
  dialog.FileName = file.data();
  dialog.FilterIndex = static_cast<int>(ofn.nFilterIndex);
  return true;
}

void Win32ShellExec::ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, unsigned flags) {
  ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

std::wstring Win32ShellExec::SpecialFolder(int csidl) { return shellInfo_.SpecialFolderPath(csidl).value_or(L""); }

std::wstring Win32ShellExec::WindowsDirectory() {
  wchar_t path[MAX_PATH] = {};
  const UINT n = ::GetWindowsDirectoryW(path, MAX_PATH);
  // n is 0 on failure and at least MAX_PATH when the buffer was too small; both cases give an
  // empty string.
  return n && n < MAX_PATH ? std::wstring(path, n) : std::wstring();
}

}  // namespace platform
