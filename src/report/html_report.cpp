/*
 * Builds a list's HTML report in the system's ANSI code page and writes it to a file, creating any
 * missing folders first. RunHtmlReportCommand gets an .html path from the shell seam's save
 * dialog, and WriteHtmlReport then passes the folder part of that path to ForceDirectories before
 * writing the whole text in one call.
 */
#include "report/html_report.h"

#include "platform/text_codec.h"
#include "platform/file_write.h"
#include "report/save_dialog.h"

namespace report {

std::string HtmlReportText(const ReportList& list, bool centredHeader) {
  return HtmlReportText(list, centredHeader, platform::SystemEncoding());
}

bool ForceDirectories(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  if (path.empty()) return true;  // the current folder
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // An existing file of that name counts as failure, not as the folder.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t cut = path.find_last_of(L"\\/");
  // The parent is created first by recursion, top down; the recursion stops at a drive prefix such
  // as "C:" (a colon just before the cut).
  if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' && !ForceDirectories(path.substr(0, cut)))
    return false;
  // Under a drive prefix the root, e.g. "C:\", must exist, else nothing is created.
  if (cut != std::wstring::npos && cut > 0 && path[cut - 1] == L':' &&
      ::GetFileAttributesW(path.substr(0, cut + 1).c_str()) == INVALID_FILE_ATTRIBUTES)
    return false;  // no such drive
  // ERROR_ALREADY_EXISTS also succeeds, covering a folder made by someone else after the attribute
  // check.
  return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteHtmlReport(const ReportList& list, const std::wstring& path, bool centredHeader) {
  const size_t cut = path.find_last_of(L"\\/");
  // The folder part keeps its trailing slash, which ForceDirectories trims; a bare file name has
  // no separator and goes into the current folder.
  if (cut != std::wstring::npos && !ForceDirectories(path.substr(0, cut + 1))) return false;
  return platform::WriteWholeFile(path, HtmlReportText(list, centredHeader)).error == 0;
}

void RunHtmlReportCommand(platform::ShellExecApi& dialogs, HWND owner, const ReportList& list) {
  FileSaveDialog dialog;
  dialog.Title = L"保存报告日志文件";
  dialog.Filter = L"html|*.html";
  dialog.DefaultExt = L"html";
  dialog.FilterIndex = 1;
  if (!dialogs.SaveFileDialog(owner, dialog)) return;
  // The result is dropped, so a failed write shows nothing.
  WriteHtmlReport(list, dialog.FileName, true);
}

}  // namespace report
