/*
 * Tests WriteHtmlReport and RunHtmlReportCommand. WriteHtmlReport writes a list's column captions
 * and rows as one HTML table under a title that ends with the list's name. RunHtmlReportCommand
 * asks for a target file through a save dialog and then writes there. Report writes to a temporary
 * folder and returns the raw bytes. Tests therefore compare exact output, including every CRLF and
 * the byte form of non-ASCII captions.
 */
#include "report/html_report.h"

#include <gtest/gtest.h>

#include "logic/report_memory_list.h"
#include "fakes/fake_shell_exec.h"
#include "report/save_dialog.h"
#include "support/temp_folder.h"

namespace report {
namespace {

using testing_support::ReadBytes;
using testing_support::TempFolder;

// Every report starts with this head; only the list name after the colon changes between lists.
const std::string kHead =
    "<html>\r\n<head>\r\n<title>Report Log Vantorel V1.0: ProcessListView</title>\r\n</head>\r\n"
    "<table border=\"1\" bordercolor=\"#000000\">\r\n<tr>\r\n";

// With centred set, header captions are wrapped in center tags. The one-column test turns it off
// and gets plain bold captions.
std::string Report(const ReportList& list, bool centred = true) {
  TempFolder temp;
  const std::wstring path = temp / L"r.html";
  EXPECT_TRUE(WriteHtmlReport(list, path, centred));
  return ReadBytes(path);
}

TEST(WriteHtmlReport, EmptyListHasHeaderRowAndTableEnd) {
  MemoryList list(L"ProcessListView", {{L"进程名称", 150, Align::Left}, {L"PID", 70, Align::Left}});
  EXPECT_EQ(Report(list), kHead +
                              "<td><b><center>\xbd\xf8\xb3\xcc\xc3\xfb\xb3\xc6</center></b></td>\r\n"
                              "<td><b><center>PID</center></b></td>\r\n"
                              "</tr>\r\n</table>\r\n</html>\r\n");
}

TEST(WriteHtmlReport, OneColumnRowsShareLinesWithTheNextRow) {
  MemoryList list(L"ProcessListView", {{L"Name", 150, Align::Left}});
  list.AddRow(L"a");
  list.AddRow(L"");
  list.AddRow(L"b");
  list.SetSelected(2, true);  // selection plays no part
  // The header row ends with CRLF after its closing tr. Each data row's closing tr is followed
  // directly by the next tr or the table end.
  EXPECT_EQ(Report(list, false), kHead +
                                     "<td><b>Name</b></td>\r\n"
                                     "</tr>\r\n"
                                     "<tr>\r\n<td>a</td>\r\n</tr>"
                                     "<tr>\r\n<td></td>\r\n</tr>"
                                     "<tr>\r\n<td>b</td>\r\n</tr>"
                                     "</table>\r\n</html>\r\n");
}

TEST(WriteHtmlReport, ProcessShapedListWithEmptyMissingAndMarkupCells) {
  MemoryList list(L"ProcessListView", {{L"进程名称", 150, Align::Left},
                                       {L"说明", 150, Align::Left},
                                       {L"PID", 70, Align::Left},
                                       {L"路径", 300, Align::Left}});
  // The first cell ends its line with CRLF. The sub-item cells after it run on one line up to the
  // closing tr.
  list.AddRow(L"explorer.exe", {L"内存", L"1234", L"C:\\windows\\explorer.exe"});
  list.AddRow(L"<script>x</script>", {L"", L"8"});  // empty and missing sub-items become "-"
  // Ampersand, double quote and greater-than are escaped. Single quotes are written unchanged.
  list.AddRow(L"a&b", {L"say \"hi\" > 'x'"});
  const std::string expected = kHead +
                               "<td><b><center>\xbd\xf8\xb3\xcc\xc3\xfb\xb3\xc6</center></b></td>\r\n"
                               "<td><b><center>\xcb\xb5\xc3\xf7</center></b></td>\r\n"
                               "<td><b><center>PID</center></b></td>\r\n"
                               "<td><b><center>\xc2\xb7\xbe\xb6</center></b></td>\r\n"
                               "</tr>\r\n"
                               "<tr>\r\n<td>explorer.exe</td>\r\n"
                               "<td>\xc4\xda\xb4\xe6</td><td>1234</td><td>C:\\windows\\explorer.exe</td></tr>"
                               "<tr>\r\n<td>&lt;script&gt;x&lt;/script&gt;</td>\r\n"
                               "<td>-</td><td>8</td><td>-</td></tr>"
                               "<tr>\r\n<td>a&amp;b</td>\r\n"
                               "<td>say &quot;hi&quot; &gt; 'x'</td><td>-</td><td>-</td></tr>"
                               "</table>\r\n</html>\r\n";
  EXPECT_EQ(Report(list), expected);
}

TEST(WriteHtmlReport, CreatesFoldersReplacesFilesAndFailsSoundly) {
  TempFolder temp;
  MemoryList list(L"lsmain", {{L"Name", 150, Align::Left}});
  list.AddRow(L"x");

  // None of the folders on this path exist yet; the write must create all three.
  const std::wstring deep = temp / L"新建\\a\\b\\report.html";
  EXPECT_TRUE(WriteHtmlReport(list, deep, true));
  const std::string first = ReadBytes(deep);
  EXPECT_NE(first.find("<title>Report Log Vantorel V1.0: lsmain</title>"), std::string::npos);

  list.AddRow(L"y");
  // A second write to the same path succeeds, and the file gets longer with the added row.
  EXPECT_TRUE(WriteHtmlReport(list, deep, true));
  EXPECT_GT(ReadBytes(deep).size(), first.size());

  // A file where a folder is needed, and a folder where the file should go.
  testing_support::WriteBytes(temp / L"plain", "x");
  // Three failures follow: a file is in the way of a needed folder, an existing folder takes the
  // place of the file, and the drive does not exist.
  EXPECT_FALSE(WriteHtmlReport(list, temp / L"plain\\report.html", true));
  EXPECT_FALSE(WriteHtmlReport(list, temp / L"新建", true));
  EXPECT_FALSE(WriteHtmlReport(list, L"Q:\\no-such-drive\\report.html", true));
}

TEST(RunHtmlReportCommand, AsksForAnHtmlFileAndWritesThere) {
  TempFolder temp;
  MemoryList list(L"drives", {{L"Name", 150, Align::Left}});
  list.AddRow(L"x");
  const std::wstring path = temp / L"r.html";
  fakes::FakeShellExec shell;  // the first dialog is cancelled
  RunHtmlReportCommand(shell, nullptr, list);
  EXPECT_FALSE(testing_support::FileExists(path));
  // The dialog's settings are checked on the cancelled call: its title, the html filter, the
  // default extension, an empty file name and the first filter.
  ASSERT_EQ(shell.saveDialogs.size(), 1u);
  const FileSaveDialog& shown = shell.saveDialogs[0];
  EXPECT_EQ(shown.Title, L"保存报告日志文件");
  EXPECT_EQ(shown.Filter, L"html|*.html");
  EXPECT_EQ(shown.DefaultExt, L"html");
  EXPECT_EQ(shown.FileName, L"");
  EXPECT_EQ(shown.FilterIndex, 1);
  // The queued answer becomes the path chosen in the next dialog, so this run writes to r.html.
  shell.dialogAnswers.push_back(path);
  RunHtmlReportCommand(shell, nullptr, list);
  EXPECT_NE(ReadBytes(path).find("<td>x</td>"), std::string::npos);
}

}  // namespace
}  // namespace report
