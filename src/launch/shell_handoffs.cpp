/*
 * Hands paths and texts to the shell through the ShellExecApi wrapper, which every function takes
 * so the calls can be replaced as a whole. Folder, search, wiki, uploader and feedback targets
 * come from the launch_addresses helpers and go to the shell's plain "open" request. The uploader
 * functions join UploaderPath to UploaderParameters. Shut down and restart issue the command and
 * then post WM_CLOSE to the main window. The functions drop the result of Execute;
 * ShowShellProperties alone returns whether the request succeeded.
 */
#include "launch/shell_handoffs.h"

#include <shlobj.h>

#include "ui/app.h"

namespace launch {

std::wstring UploaderPath(platform::ShellExecApi& shell) {
  return shell.SpecialFolder(CSIDL_PROGRAM_FILES) + L"\\Vantorel\\" + L"VirusTotalUpload.exe";
}

bool ShowShellProperties(platform::ShellExecApi& shell, HWND owner, const std::wstring& path) {
  platform::ShellExecRecord record;
  // INVOKEIDLIST lets a shell menu verb such as "properties" run without a registered command;
  // FLAG_NO_UI keeps the shell from showing its own error box.
  record.mask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  record.owner = owner;
  record.verb = L"properties";
  record.file = path;
  return shell.ExecuteEx(record).ok;
}

void OpenContainingFolder(platform::ShellExecApi& shell, HWND owner, const std::wstring& path) {
  // Opens the folder holding the file, not the file itself.
  shell.Execute(owner, L"open", DirectoryPart(path), L"", L"", SW_SHOWNORMAL);
}

void SearchWeb(platform::ShellExecApi& shell, HWND owner, const std::wstring& text) {
  shell.Execute(owner, L"open", SearchAddress(text), L"", L"", SW_SHOWNORMAL);
}

void LookUpWiki(platform::ShellExecApi& shell, HWND owner, const std::wstring& text) {
  shell.Execute(owner, L"open", WikiAddress(text), L"", L"", SW_SHOWNORMAL);
}

void SendToUploader(platform::ShellExecApi& shell, HWND owner, const std::wstring& path) {
  shell.Execute(owner, L"open", UploaderPath(shell), UploaderParameters(path), L"", SW_SHOWNORMAL);
}

void PickAndSendToUploader(platform::ShellExecApi& shell, HWND mainWindow) {
  const auto chosen = shell.OpenFileDialog(mainWindow, kUploadFilter, L"");
  shell.ShowMessage(mainWindow, chosen ? L"File : " + *chosen : L"打开文件被取消", ui::ApplicationTitle(), MB_OK);
  // The uploader is started whether or not a file was chosen; a cancelled dialog gives it an empty
  // path.
  SendToUploader(shell, mainWindow, chosen.value_or(L""));
}

namespace {
void RunShutdown(platform::ShellExecApi& shell, HWND mainWindow, const wchar_t* parameters) {
  // SW_HIDE keeps the shutdown command's console window out of sight.
  shell.Execute(mainWindow, L"Open", L"shutdown", parameters, L"", SW_HIDE);
}
}  // namespace

void Shutdown2Click(platform::ShellExecApi& shell, HWND mainWindow) {
  // "-t 00" gives a zero-second delay.
  RunShutdown(shell, mainWindow, L"-s -t 00");
  // Posted, not sent: the menu handler that called us finishes before the window may go.
  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

void Restart1Click(platform::ShellExecApi& shell, HWND mainWindow) {
  RunShutdown(shell, mainWindow, L"-r -t 00");
  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

// Log off leaves the main window open, unlike shut down and restart.
void Logoff1Click(platform::ShellExecApi& shell, HWND mainWindow) { RunShutdown(shell, mainWindow, L"-l"); }

void FeedBack1Click(platform::ShellExecApi& shell) {
  // No owner window, so nothing ties the opened page to the main window.
  shell.Execute(nullptr, L"", kFeedbackPage, L"", L"", SW_SHOWNORMAL);
}

}  // namespace launch
