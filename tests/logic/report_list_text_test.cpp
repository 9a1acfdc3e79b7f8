/*
 * Tests ListToLines, which writes a ReportList as text: an optional caption line and dash line,
 * then one line per row. Each column is padded to its widest trimmed text, with one blank between
 * columns and trailing blanks cut. MemoryList is the in-memory list it reads, and
 * RemoveLastExtension is tested alongside.
 */
#include "logic/report_list_text.h"

#include <gtest/gtest.h>

#include "logic/report_memory_list.h"
#include "text_encoding_fake.h"

namespace report {
namespace {

using Lines = std::vector<std::wstring>;

Lines ToLines(const ReportList& list, bool selectedOnly = false, bool withHeader = true) {
  Lines lines;
  ListToLines(list, lines, selectedOnly, withHeader, testing_logic::TestEncoding());
  return lines;
}

TEST(ListToLines, AlignsByColumnAndTrimsLineEnds) {
  MemoryList list(L"LV", {{L"Name", 80, Align::Left}, {L"Count", 50, Align::Right}});
  list.AddRow(L"abc", {L"12"});
  list.AddRow(L"de", {L"3"});
  // Widths come from the texts: Name is 4 wide from its caption and Count 5, so "abc" gets one
  // pad, a separator and "12" right-aligned in 5. Without the header the widths fall to 3 and 2.
  EXPECT_EQ(ToLines(list), (Lines{L"Name Count", L"---- -----", L"abc     12", L"de       3"}));
  EXPECT_EQ(ToLines(list, false, false), (Lines{L"abc 12", L"de   3"}));
}

TEST(ListToLines, MissingSubItemsAndUntrimmedCells) {
  MemoryList list(L"LV", {{L"A", 10, Align::Left}, {L"B", 10, Align::Left}, {L"C", 10, Align::Right}});
  list.AddRow(L"one", {L"x", L"100"});
  list.AddRow(L"two");                           // no sub-items: the line ends after the caption
  list.AddRow(L"three", {L"", L"7", L"extra"});  // more sub-items than columns: extra ignored
  list.AddRow(L" 4\t", {L"y"});                  // widths use trimmed texts, cells are written whole
  // Column widths here are 5, 1 and 3. The tab row pads after its whole three-character text, so
  // only three blanks come before "y".
  EXPECT_EQ(ToLines(list), (Lines{
                               L"A     B   C",
                               L"----- - ---",
                               L"one   x 100",
                               L"two",
                               L"three     7",
                               L" 4\t   y",
                           }));
}

TEST(ListToLines, SelectedOnlyTakesWidthsFromTakenRows) {
  MemoryList list(L"LV", {{L"Name", 10, Align::Left}, {L"Size", 10, Align::Right}}, true);
  list.AddRow(L"a-very-long-name", {L"1"});
  list.AddRow(L"b", {L"123456"});
  list.AddRow(L"c", {L"2"});
  list.SetSelected(2, true);
  list.SetSelected(1, true);
  // Rows are written in list order although row 2 was selected first, and the unselected long name
  // does not widen the Name column.
  EXPECT_EQ(ToLines(list, true), (Lines{L"Name   Size", L"---- ------", L"b    123456", L"c         2"}));
}

TEST(ListToLines, LineBreaksInsideACellAreWrittenAsBlanks) {
  // A crafted version resource must not add lines of its own to a saved list.
  MemoryList list(L"LV", {{L"Name", 80, Align::Left}, {L"Company", 80, Align::Left}});
  list.AddRow(L"a\r\nb.exe", {L"x\ry\nz"});
  list.AddRow(L"c.exe", {L"\n"});
  // Each CR or LF becomes one blank, so a CR LF pair leaves two blanks. A cell holding only a line
  // feed becomes a single blank that the line-end trim removes.
  EXPECT_EQ(ToLines(list), (Lines{L"Name     Company", L"-------- -------", L"a  b.exe x y z", L"c.exe"}));
}

TEST(RemoveLastExtension, CutsOnlyInTheFileNamePart) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"Vantorel process list", L"Vantorel process list"},
      {L"模块 - explorer.exe", L"模块 - explorer"},
      {L"a.tar.gz", L"a.tar"},
      {L"C:\\dir.d\\file", L"C:\\dir.d\\file"},
      {L"C:\\dir.d\\file.txt", L"C:\\dir.d\\file"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveLastExtension(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace report
