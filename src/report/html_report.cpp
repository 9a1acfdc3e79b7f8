#include "report/html_report.h"

#include <algorithm>

#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "report/save_dialog.h"

namespace report {

std::wstring HtmlEscape(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'&':
        out += L"&amp;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlReportText(const ReportList& list, bool centredHeader) {
  std::wstring t;
  t += L"<html>\r\n<head>\r\n";
  t += L"<title>Report Log Vantorel V1.0: " + HtmlEscape(list.Name()) + L"</title>\r\n";
  t += L"</head>\r\n";
  t += L"<table border=\"1\" bordercolor=\"#000000\">\r\n";
  t += L"<tr>\r\n";
  const int columns = list.ColumnCount();
  for (int k = 0; k < columns; ++k) {
    const std::wstring caption = HtmlEscape(list.GetColumn(k).caption);
    t += centredHeader ? L"<td><b><center>" + caption + L"</center></b></td>\r\n"
                       : L"<td><b>" + caption + L"</b></td>\r\n";
  }
  t += L"</tr>\r\n";
  // Cells after the first and the row's closing tag share a line with what follows.
  for (int r = 0; r < list.RowCount(); ++r) {
    t += L"<tr>\r\n";
    t += L"<td>" + HtmlEscape(list.Caption(r)) + L"</td>\r\n";
    for (int k = 1; k < columns; ++k) {
      const std::wstring cell = CellText(list, r, k);
      t += cell.empty() ? std::wstring(L"<td>-</td>") : L"<td>" + HtmlEscape(cell) + L"</td>";
    }
    t += L"</tr>";
  }
  t += L"</table>\r\n</html>\r\n";
  return platform::ToAnsi(t);
}

bool ForceDirectories(const std::wstring& folder) {
  std::wstring path = folder;
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  if (path.empty()) return true;  // the current folder
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const size_t cut = path.find_last_of(L"\\/");
  if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':' && !ForceDirectories(path.substr(0, cut)))
    return false;
  if (cut != std::wstring::npos && cut > 0 && path[cut - 1] == L':' &&
      ::GetFileAttributesW(path.substr(0, cut + 1).c_str()) == INVALID_FILE_ATTRIBUTES)
    return false;  // no such drive
  return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteHtmlReport(const ReportList& list, const std::wstring& path, bool centredHeader) {
  const size_t cut = path.find_last_of(L"\\/");
  if (cut != std::wstring::npos && !ForceDirectories(path.substr(0, cut + 1))) return false;
  const std::string bytes = HtmlReportText(list, centredHeader);
  platform::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  size_t offset = 0;
  while (offset < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data() + offset, chunk, &written, nullptr) || written == 0) return false;
    offset += written;
  }
  return true;
}

void RunHtmlReportCommand(platform::ShellExecApi& dialogs, HWND owner, const ReportList& list) {
  FileSaveDialog dialog;
  dialog.Title = L"保存报告日志文件";
  dialog.Filter = L"html|*.html";
  dialog.DefaultExt = L"html";
  dialog.FilterIndex = 1;
  if (!dialogs.SaveFileDialog(owner, dialog)) return;
  WriteHtmlReport(list, dialog.FileName, true);
}

}  // namespace report
