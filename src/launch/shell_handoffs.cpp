#include "launch/shell_handoffs.h"

#include <shlobj.h>

#include "launch/addresses.h"
#include "platform/text_codec.h"
#include "ui/app.h"

namespace launch {

std::wstring DirectoryPart(std::wstring_view path) {
  const size_t last = path.find_last_of(L"\\:");
  if (last == std::wstring_view::npos) return {};
  size_t end = last + 1;
  // Drop the separator unless it belongs to a root: "C:\", a lone "\" or the "\\" of a share.
  if (path[last] == L'\\' && last > 0 && path[last - 1] != L':' && path[last - 1] != L'\\') end = last;
  return std::wstring(path.substr(0, end));
}

std::wstring PercentEncode(std::wstring_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::wstring out;
  for (unsigned char c : platform::ToUtf8(text)) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<wchar_t>(c));
    } else {
      out.push_back(L'%');
      out.push_back(static_cast<wchar_t>(kHex[c >> 4]));
      out.push_back(static_cast<wchar_t>(kHex[c & 15]));
    }
  }
  return out;
}

std::wstring SearchAddress(std::wstring_view text) {
  return std::wstring(kSearchSite) + L"search?q=" + PercentEncode(text);
}

std::wstring WikiAddress(std::wstring_view text) {
  return std::wstring(kWikiSite) + L"/wiki/index.php/" + PercentEncode(text);
}

std::wstring UploaderPath(platform::ShellExecApi& shell) {
  return shell.SpecialFolder(CSIDL_PROGRAM_FILES) + L"\\Vantorel\\" + L"VirusTotalUpload.exe";
}

std::wstring UploaderParameters(std::wstring_view path) {
  const bool quoted = !path.empty() && path.front() == L'"';
  if (quoted || path.find_first_of(L" \t") == std::wstring_view::npos) return std::wstring(path);
  return L"\"" + std::wstring(path) + L"\"";
}

bool ShowShellProperties(platform::ShellExecApi& shell, HWND owner, const std::wstring& path) {
  platform::ShellExecRecord record;
  record.mask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  record.owner = owner;
  record.verb = L"properties";
  record.file = path;
  return shell.ExecuteEx(record).ok;
}

void OpenContainingFolder(platform::ShellExecApi& shell, HWND owner, const std::wstring& path) {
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
  SendToUploader(shell, mainWindow, chosen.value_or(L""));
}

namespace {
void RunShutdown(platform::ShellExecApi& shell, HWND mainWindow, const wchar_t* parameters) {
  shell.Execute(mainWindow, L"Open", L"shutdown", parameters, L"", SW_HIDE);
}
}  // namespace

void Shutdown2Click(platform::ShellExecApi& shell, HWND mainWindow) {
  RunShutdown(shell, mainWindow, L"-s -t 00");
  // Posted, not sent: the menu handler that called us finishes before the window may go.
  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

void Restart1Click(platform::ShellExecApi& shell, HWND mainWindow) {
  RunShutdown(shell, mainWindow, L"-r -t 00");
  ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
}

void Logoff1Click(platform::ShellExecApi& shell, HWND mainWindow) { RunShutdown(shell, mainWindow, L"-l"); }

void FeedBack1Click(platform::ShellExecApi& shell) {
  shell.Execute(nullptr, L"", kFeedbackPage, L"", L"", SW_SHOWNORMAL);
}

}  // namespace launch
