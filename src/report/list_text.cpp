/*
 * Turns a list into header, dash and row lines for the clipboard or an ANSI text file. Copy and
 * save both call ListToLines with selectedOnly set to the list's MultiSelect flag. Save uses the
 * shared GlobalModule SaveDialog, so the filter index chosen in one save is kept for the next.
 */
#include "report/list_text.h"

#include <algorithm>

#include "errors/app_error.h"
#include "platform/text_codec.h"
#include "platform/clipboard.h"
#include "platform/file_write.h"
#include "report/global_module.h"
#include "ui/app.h"

namespace report {

void ListToLines(const ReportList& list, std::vector<std::wstring>& lines, bool selectedOnly, bool withHeader) {
  ListToLines(list, lines, selectedOnly, withHeader, platform::SystemEncoding());
}

void CopyListToClipboard(const ReportList& list, HWND owner) {
  ui::WaitCursor hourglass;
  std::vector<std::wstring> lines;
  ListToLines(list, lines, list.MultiSelect(), true);
  const std::wstring text = JoinLines(lines);
  // The clipboard gets both the Unicode text and its ANSI form.
  const std::string ansi = platform::ToAnsi(text);
  // A nonzero return is an OS error code and is raised; with no owner the main window owns the
  // clipboard.
  if (const uint32_t code = platform::PutTextOnClipboard(owner ? owner : ui::MainWindow(), text, &ansi))
    errors::RaiseOsError(code);
}

void WriteLinesToFile(const std::vector<std::wstring>& lines, const std::wstring& path) {
  const std::string bytes = platform::ToAnsi(JoinLines(lines));
  const platform::WriteResult result = platform::WriteWholeFile(path, bytes);
  if (result.error == 0) return;
  // A file that was never created gives a FileError naming the path; a file that was created but
  // not fully written gives an OS error.
  if (!result.created) throw errors::FileError(errors::FileError::Kind::Create, path, result.error);
  errors::RaiseOsError(result.error);
}

void SaveListToFile(platform::ShellExecApi& dialogs, const ReportList& list, const std::wstring& suggestedName,
                    HWND owner) {
  FileSaveDialog& dialog = GlobalModule().SaveDialog;
  // Each save overwrites the shared dialog's last file name with the suggestion; an empty
  // suggestion clears it.
  dialog.FileName = RemoveLastExtension(suggestedName);
  if (!dialogs.SaveFileDialog(owner ? owner : ui::MainWindow(), dialog)) return;
  // The hourglass starts only after the dialog closes, while the text is built and written.
  ui::WaitCursor hourglass;
  std::vector<std::wstring> lines;
  ListToLines(list, lines, list.MultiSelect(), true);
  WriteLinesToFile(lines, dialog.FileName);
}

}  // namespace report
