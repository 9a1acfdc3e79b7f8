/*
 * Tests turning a report list into text and writing it out. ListToLines makes a header line, a
 * dash line and one line per row, padded to each column's width. WriteLinesToFile encodes the
 * lines in the ANSI code page with CR LF endings, and SaveListToFile asks a save dialog for a path
 * before writing. The dialog is answered by a FakeShellExec. Widths count ANSI bytes, so a
 * double-byte character takes two places.
 */
#include "report/list_text.h"

#include <gtest/gtest.h>

#include "errors/app_error.h"
#include "report/global_module.h"
#include "logic/report_memory_list.h"
#include "fakes/fake_shell_exec.h"
#include "report/save_dialog.h"
#include "support/temp_folder.h"

namespace report {
namespace {

using Lines = std::vector<std::wstring>;
using testing_support::ReadBytes;
using testing_support::TempFolder;

// Called with the defaults, this gives every row with the header, the form the width test checks.
Lines ToLines(const ReportList& list, bool selectedOnly = false, bool withHeader = true) {
  Lines lines;
  ListToLines(list, lines, selectedOnly, withHeader);
  return lines;
}

// The name column is 14 wide because the long caption has five double-byte characters plus ".exe";
// ID is 4 wide from "1234", so "4" is padded to the right edge and centred text pads like
// right-aligned text. The last column gets no trailing padding, and each dash run matches its
// column's width.
TEST(ListToLines, WidthsCountAnsiBytes) {
  // A four-character Chinese caption is eight bytes wide; a centred column pads like a right one.
  MemoryList list(L"LV", {{L"进程名称", 80, Align::Left}, {L"ID", 40, Align::Center}, {L"说明", 40, Align::Left}});
  list.AddRow(L"a.exe", {L"4", L"文字"});
  list.AddRow(L"长名字程序.exe", {L"1234", L"x"});
  EXPECT_EQ(ToLines(list), (Lines{
                               L"进程名称         ID 说明",
                               L"-------------- ---- ----",
                               L"a.exe             4 文字",
                               L"长名字程序.exe 1234 x",
                           }));
}

TEST(WriteLinesToFile, WritesAnsiWithCrLfAndReportsFailures) {
  TempFolder temp;
  const std::wstring path = temp / L"list.txt";
  // Filling the file with 100 bytes first shows that writing truncates it rather than appending.
  testing_support::WriteBytes(path, std::string(100, 'z'));  // replaced, not appended to
  WriteLinesToFile({L"名称 说明", L"", L"x"}, path);
  // The empty line becomes a bare CR LF, and the last line also ends in one.
  EXPECT_EQ(ReadBytes(path), "\xc3\xfb\xb3\xc6 \xcb\xb5\xc3\xf7\r\n\r\nx\r\n");

  // A path inside a missing folder makes creation fail with a FileError whose message starts with
  // the quoted path and goes on with a reason; rfind(x, 0) == 0 is a starts-with test.
  const std::wstring bad = temp / L"no such folder\\list.txt";
  try {
    WriteLinesToFile({L"x"}, bad);
    ADD_FAILURE() << "no error raised";
  } catch (const errors::FileError& e) {
    EXPECT_EQ(e.Message().rfind(L"Cannot create file \"" + bad + L"\". ", 0), 0u);
  }
}

// Answers the save dialog in place of the user and records what it was shown.
struct DialogAnswer {
  fakes::FakeShellExec shell;
  // When accept is false no answer is queued, which the fake treats as the user cancelling.
  DialogAnswer(bool accept, std::wstring path) {
    if (accept) shell.dialogAnswers.push_back(path);
  }
  int runs() const { return static_cast<int>(shell.saveDialogs.size()); }
  // Only valid after at least one dialog has run, which is why the caller first asserts runs().
  const FileSaveDialog& shown() const { return shell.saveDialogs.back(); }
};

// The suggested name drops the text from the last dot, so "... - explorer.exe" becomes "... -
// explorer". Only the selected row "de" is written: Name is 4 wide from its caption and Count is 5
// wide.
TEST(SaveListToFile, SuggestsTheNameWithoutExtensionAndWritesTheText) {
  TempFolder temp;
  const std::wstring path = temp / L"out.txt";
  MemoryList list(L"LV", {{L"Name", 80, Align::Left}, {L"Count", 50, Align::Right}}, true);
  list.AddRow(L"abc", {L"12"});
  list.AddRow(L"de", {L"3"});
  list.SetSelected(1, true);
  {
    DialogAnswer answer(true, path);
    SaveListToFile(answer.shell, list, L"内存 - explorer.exe");
    ASSERT_EQ(answer.runs(), 1);
    EXPECT_EQ(answer.shown().FileName, L"内存 - explorer");
    EXPECT_EQ(answer.shown().Filter, L"Text file (*.txt)|*.txt");
    EXPECT_EQ(answer.shown().DefaultExt, L"txt");
    EXPECT_EQ(answer.shown().Title, L"");
  }
  // A multi-select list saves its selected rows.
  EXPECT_EQ(ReadBytes(path), "Name Count\r\n---- -----\r\nde       3\r\n");

  // A cancelled dialog writes nothing, even though a path was prepared.
  const std::wstring other = temp / L"cancelled.txt";
  DialogAnswer cancel(false, other);
  SaveListToFile(cancel.shell, list, L"Vantorel process list");
  EXPECT_EQ(cancel.runs(), 1);
  EXPECT_FALSE(testing_support::FileExists(other));
}

}  // namespace
}  // namespace report
