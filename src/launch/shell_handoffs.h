// Operations that hand a path or a text to the shell or to another program: properties sheet, containing folder, web
// search, wiki lookup, the external uploader, shut down / restart / log off. None reports a shell failure to the
// user.
#pragma once
#include <windows.h>

#include <string>

#include "logic/launch_addresses.h"
#include "platform/shell_exec.h"

namespace launch {

// Program Files + "\Vantorel\VirusTotalUpload.exe"; rooted at "\Vantorel\" when the look-up fails.
std::wstring UploaderPath(platform::ShellExecApi& shell);
// The shell's properties sheet of the file; true when the shell accepted the request.
bool ShowShellProperties(platform::ShellExecApi& shell, HWND owner, const std::wstring& path);
void OpenContainingFolder(platform::ShellExecApi& shell, HWND owner, const std::wstring& path);
void SearchWeb(platform::ShellExecApi& shell, HWND owner, const std::wstring& text);
void LookUpWiki(platform::ShellExecApi& shell, HWND owner, const std::wstring& text);
void SendToUploader(platform::ShellExecApi& shell, HWND owner, const std::wstring& path);
// Asks for a file (owned by the main window), says what was chosen, then starts the uploader.
void PickAndSendToUploader(platform::ShellExecApi& shell, HWND mainWindow);

// Issued at once, without a question; shut down and restart then close the main window through its normal close
// handling.
void Shutdown2Click(platform::ShellExecApi& shell, HWND mainWindow);
void Restart1Click(platform::ShellExecApi& shell, HWND mainWindow);
void Logoff1Click(platform::ShellExecApi& shell, HWND mainWindow);
void FeedBack1Click(platform::ShellExecApi& shell);

}  // namespace launch
