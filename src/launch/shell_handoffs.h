// Operations that hand a path or a text to the shell or to another program: properties sheet, containing folder, web
// search, wiki lookup, the external uploader, shut down / restart / log off. None reports a shell failure to the
// user.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/shell_exec.h"

namespace launch {

// The folder part of a path: up to the last backslash or colon, without that backslash unless it ends a root ("C:\",
// "\", "\\"). A bare name gives an empty text.
std::wstring DirectoryPart(std::wstring_view path);

// UTF-8 percent-encoding of everything but the unreserved characters, so a name with blanks, '&', '#' or Chinese
// characters reaches the web page as typed.
std::wstring PercentEncode(std::wstring_view text);

std::wstring SearchAddress(std::wstring_view text);
std::wstring WikiAddress(std::wstring_view text);
// Program Files + "\Vantorel\VirusTotalUpload.exe"; rooted at "\Vantorel\" when the look-up fails.
std::wstring UploaderPath(platform::ShellExecApi& shell);
// The uploader's parameters for a file: quoted when the path holds blanks, so it stays one word.
std::wstring UploaderParameters(std::wstring_view path);

inline constexpr wchar_t kUploadFilter[] =
    L"Exe File|*.exe|Bat File|*.bat|Scr File|*.scr|Pif File|*.pif|Com "
    L"File|*.com|bin File|*.bin|sys File|*.sys|"
    L"all exstesion File|*";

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
