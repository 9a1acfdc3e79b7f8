#include "report/list_text.h"

#include <algorithm>
#include <cstring>

#include "errors/app_error.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "report/global_module.h"
#include "ui/app.h"

namespace report {

std::wstring TrimText(std::wstring_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] <= L' ') ++begin;
  while (end > begin && text[end - 1] <= L' ') --end;
  return std::wstring(text.substr(begin, end - begin));
}

bool IsBlank(std::wstring_view text) { return TrimText(text).empty(); }

namespace {

void WriteCell(std::wstring& line, const std::wstring& text, size_t width, Align align) {
  const size_t length = platform::AnsiLength(text);
  if (align == Align::Left) {
    line += text;
    if (length < width + 1) line.append(width + 1 - length, L' ');
  } else {
    if (length < width) line.append(width - length, L' ');
    line += text;
    line += L' ';
  }
}

void AppendTrimmedLine(std::vector<std::wstring>& lines, std::wstring line) {
  while (!line.empty() && line.back() <= L' ') line.pop_back();
  lines.push_back(std::move(line));
}

}  // namespace

void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader) {
  const int columnCount = list.ColumnCount();
  std::vector<Column> columns;
  for (int k = 0; k < columnCount; ++k) columns.push_back(list.GetColumn(k));
  std::vector<size_t> widths(columnCount, 0);
  if (withHeader)
    for (int k = 0; k < columnCount; ++k) widths[k] = platform::AnsiLength(TrimText(columns[k].caption));

  std::vector<int> rows;
  for (int r = 0; r < list.RowCount(); ++r)
    if (!selectedOnly || list.IsSelected(r)) rows.push_back(r);

  // The cells of a row: its caption, then as many sub-items as there are further columns.
  auto cellsOf = [&](int r) {
    std::vector<std::wstring> cells{list.Caption(r)};
    const int subItems = std::min(list.SubItemCount(r), columnCount - 1);
    for (int i = 0; i < subItems; ++i) cells.push_back(list.SubItem(r, i));
    return cells;
  };
  std::vector<std::vector<std::wstring>> cellRows;
  cellRows.reserve(rows.size());
  for (int r : rows) {
    cellRows.push_back(cellsOf(r));
    const auto& cells = cellRows.back();
    for (int k = 0; k < static_cast<int>(cells.size()) && k < columnCount; ++k)
      widths[k] = std::max(widths[k], platform::AnsiLength(TrimText(cells[k])));
  }

  // A list without columns still has its caption column for the text.
  auto columnOf = [&](int k) { return k < columnCount ? columns[k].align : Align::Left; };
  auto widthOf = [&](int k) { return k < columnCount ? widths[k] : size_t{0}; };

  if (withHeader) {
    std::wstring header, dashes;
    for (int k = 0; k < columnCount; ++k) {
      WriteCell(header, columns[k].caption, widths[k], columns[k].align);
      dashes.append(widths[k], L'-');
      dashes += L' ';
    }
    AppendTrimmedLine(lines, std::move(header));
    AppendTrimmedLine(lines, std::move(dashes));
  }
  for (const auto& cells : cellRows) {
    std::wstring line;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) WriteCell(line, cells[k], widthOf(k), columnOf(k));
    AppendTrimmedLine(lines, std::move(line));
  }
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const auto& line : lines) {
    text += line;
    text += L"\r\n";
  }
  return text;
}

namespace {

class ClipboardScope {
 public:
  explicit ClipboardScope(HWND owner) {
    // Another program may hold the clipboard for a moment.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
      open_ = ::OpenClipboard(owner) != FALSE;
      if (!open_) ::Sleep(20);
    }
    if (!open_) errors::RaiseLastOsError();
  }
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
  ~ClipboardScope() {
    if (open_) ::CloseClipboard();
  }

 private:
  bool open_ = false;
};

// Hands a block of bytes to the clipboard; the clipboard owns it once SetClipboardData succeeds.
void PutOnClipboard(UINT format, const void* bytes, size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) errors::RaiseLastOsError();
  void* target = ::GlobalLock(block);
  if (!target) {
    ::GlobalFree(block);
    errors::RaiseLastOsError();
  }
  std::memcpy(target, bytes, size);
  ::GlobalUnlock(block);
  if (!::SetClipboardData(format, block)) {
    const DWORD code = ::GetLastError();
    ::GlobalFree(block);
    errors::RaiseOsError(code);
  }
}

}  // namespace

void CopyListToClipboard(const ReportList& list, HWND owner) {
  ui::WaitCursor hourglass;
  std::vector<std::wstring> lines;
  ListToLines(list, lines, list.MultiSelect(), true);
  const std::wstring text = JoinLines(lines);
  const std::string ansi = platform::ToAnsi(text);
  ClipboardScope clipboard(owner ? owner : ui::MainWindow());
  if (!::EmptyClipboard()) errors::RaiseLastOsError();
  PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  PutOnClipboard(CF_TEXT, ansi.c_str(), ansi.size() + 1);
}

void WriteLinesToFile(const std::vector<std::wstring>& lines, const std::wstring& path) {
  WriteBytesToFile(path, platform::ToAnsi(JoinLines(lines)));
}

void WriteBytesToFile(const std::wstring& path, std::string_view bytes) {
  platform::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw errors::FileError(errors::FileError::Kind::Create, path, ::GetLastError());
  size_t offset = 0;
  while (offset < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file.get(), bytes.data() + offset, chunk, &written, nullptr)) errors::RaiseLastOsError();
    if (written == 0) errors::RaiseOsError(ERROR_WRITE_FAULT);
    offset += written;
  }
}

std::wstring RemoveLastExtension(const std::wstring& name) {
  const size_t nameStart = name.find_last_of(L"\\/:");
  const size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos || (nameStart != std::wstring::npos && dot < nameStart)) return name;
  return name.substr(0, dot);
}

void SaveListToFile(const ReportList& list, const std::wstring& suggestedName, HWND owner) {
  FileSaveDialog& dialog = GlobalModule().SaveDialog;
  dialog.FileName = RemoveLastExtension(suggestedName);
  if (!dialog.Execute(owner ? owner : ui::MainWindow())) return;
  ui::WaitCursor hourglass;
  std::vector<std::wstring> lines;
  ListToLines(list, lines, list.MultiSelect(), true);
  WriteLinesToFile(lines, dialog.FileName);
}

}  // namespace report
