/*
 * Tests the column sorting and selection helpers of report lists on an in-memory list.
 * SortByColumn and CompareListItems keep their state in the list's tag: the sorted column number,
 * with kSortDescending ORed in for the direction. SortBySharedRule instead keeps one
 * SharedSortState for every list, so its test resets that state before and after. The selection
 * tests record onSelectionChanged calls to tell a silent bulk change from a notified single one.
 */
#include "report/list_sort.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "logic/report_memory_list.h"

namespace report {
namespace {

// The results are exactly -1, 0 and 1, not just a sign, and the empty string sorts before any
// nonempty one.
TEST(CompareText, IgnoresCaseAndFollowsLocaleOrder) {
  EXPECT_EQ(CompareText(L"Explorer.EXE", L"explorer.exe"), 0);
  EXPECT_EQ(CompareText(L"abc", L"ABD"), -1);
  EXPECT_EQ(CompareText(L"b", L"A"), 1);
  EXPECT_EQ(CompareText(L"", L"a"), -1);
}

// Collects every row's caption in its current order, so a whole sort result can be compared at
// once.
std::vector<std::wstring> Column0(const ReportList& list) {
  std::vector<std::wstring> out;
  for (int i = 0; i < list.RowCount(); ++i) out.push_back(list.Caption(i));
  return out;
}

// Column numbering counts the caption as column 0, so column 1 is each row's first sub-item text.
std::vector<std::wstring> Column(const ReportList& list, int c) {
  std::vector<std::wstring> out;
  for (int i = 0; i < list.RowCount(); ++i) out.push_back(CellText(list, i, c));
  return out;
}

using Texts = std::vector<std::wstring>;

// The Size and Text columns hold identical strings and differ only in alignment, so the same
// values sort as numbers in one and as text in the other; the mixed-case captions show that case
// is ignored.
MemoryList SizeList() {
  MemoryList list(L"LV", {{L"Name", 80, Align::Left}, {L"Size", 60, Align::Right}, {L"Text", 60, Align::Left}});
  list.AddRow(L"beta", {L"1,024", L"1,024"}, 1);
  list.AddRow(L"Alpha", {L"512", L"512"}, 2);
  list.AddRow(L"gamma", {L"64 K", L"64 K"}, 3);
  return list;
}

TEST(SortByColumn, SameColumnReversesAnotherStartsAscending) {
  MemoryList list = SizeList();
  SortByColumn(list, 0);  // the tag already names column 0: reverses to descending
  EXPECT_EQ(Column0(list), (Texts{L"gamma", L"beta", L"Alpha"}));
  EXPECT_EQ(list.Tag(), kSortDescending);
  SortByColumn(list, 0);
  EXPECT_EQ(Column0(list), (Texts{L"Alpha", L"beta", L"gamma"}));
  // Ascending on column 0 is the bare column number, 0, with no direction bit.
  EXPECT_EQ(list.Tag(), 0u);

  // Moving to column 1 starts ascending, so the tag is plain 1; a second click on it adds the
  // direction bit.
  SortByColumn(list, 1);
  EXPECT_EQ(list.Tag(), 1u);
  SortByColumn(list, 1);
  EXPECT_EQ(list.Tag(), 1u | kSortDescending);
  SortByColumn(list, 2);  // a new column always starts ascending, whatever the direction was
  EXPECT_EQ(list.Tag(), 2u);
}

TEST(SortByColumn, RightAlignedComparesNumbersLeftAlignedText) {
  MemoryList list = SizeList();
  SortByColumn(list, 1);
  // Numeric order puts "64 K" below 512 and 1,024, and the comma in "1,024" does not stop it
  // reading as the largest value.
  EXPECT_EQ(Column(list, 1), (Texts{L"64 K", L"512", L"1,024"}));
  SortByColumn(list, 2);
  // As text the same cells order by their first characters '1', '5', '6'.
  EXPECT_EQ(Column(list, 2), (Texts{L"1,024", L"512", L"64 K"}));
}

// Row b has no Owner cell and sorts first, as an empty text would; row a's data 10, image 5,
// selection and focus must all follow it to index 2.
TEST(SortByColumn, RowsKeepTheirDataSelectionAndMissingCellsSortAsEmpty) {
  MemoryList list(L"LV", {{L"Name", 80, Align::Left}, {L"Owner", 60, Align::Left}});
  list.AddRow(L"a", {L"zed"}, 10, 5);
  list.AddRow(L"b", {}, 20, 6);
  list.AddRow(L"c", {L"Adam"}, 30, 7);
  list.SetSelected(0, true);
  list.SetFocusedRow(0);
  SortByColumn(list, 1);
  EXPECT_EQ(Column0(list), (Texts{L"b", L"c", L"a"}));
  // Data and image travel with the row, not with the index.
  EXPECT_EQ(list.Data(2), 10);
  EXPECT_EQ(list.RowAt(2).image, 5);
  // Selection and focus follow the moved row to its new index.
  EXPECT_EQ(list.SelectedRow(), 2);
  EXPECT_EQ(list.FocusedRow(), 2);
  EXPECT_EQ(list.EnsuredVisibleRow(), 2);  // the selected row is scrolled into view
  // Back at 0, every update bracket the sort opened has been closed.
  EXPECT_EQ(list.UpdateDepth(), 0);
}

// The column and direction come from the tag, not from arguments; setting the direction bit flips
// the sign of the same comparison.
TEST(CompareListItems, FollowsTheTagColumnAndDirection) {
  MemoryList list = SizeList();
  list.SetTag(1);
  EXPECT_GT(CompareListItems(list, 0, 1), 0);  // 1,024 > 512
  list.SetTag(1 | kSortDescending);
  EXPECT_LT(CompareListItems(list, 0, 1), 0);
  list.SetTag(0);
  EXPECT_GT(CompareListItems(list, 0, 1), 0);  // beta > Alpha without regard to case
}

// SharedSort() returns the one shared state; resetting it here keeps earlier tests from changing
// the outcome. This rule sorts right-aligned columns as text too.
TEST(SortBySharedRule, OneStateForAllListsTextOnly) {
  SharedSort() = SharedSortState{};
  MemoryList services = SizeList();
  MemoryList drivers = SizeList();

  SortBySharedRule(services, 0);  // first click on column 0: ascending
  EXPECT_EQ(Column0(services), (Texts{L"Alpha", L"beta", L"gamma"}));

  SortBySharedRule(drivers, 1);  // another column keeps the direction: still ascending, as text
  EXPECT_EQ(Column(drivers, 1), (Texts{L"1,024", L"512", L"64 K"}));

  SortBySharedRule(services, 1);  // the drivers' click made column 1 current: this one flips
  EXPECT_EQ(Column(services, 1), (Texts{L"64 K", L"512", L"1,024"}));
  // After the flip the shared state names column 1 and descending, whichever list was clicked.
  EXPECT_EQ(SharedSort().LastSortColumn, 1);
  EXPECT_FALSE(SharedSort().SortAscending);

  // The reset at the end leaves the shared state clean for later tests.
  SharedSort() = SharedSortState{};
  MemoryList fresh = SizeList();
  SortBySharedRule(fresh, 2);  // from the initial state another column sorts descending
  EXPECT_EQ(Column(fresh, 2), (Texts{L"64 K", L"512", L"1,024"}));
  SharedSort() = SharedSortState{};
}

// SelectAllItems does nothing on a single-select list and on a multi-select one selects every row
// without a callback; SelectFirstItem notifies once for row 0, focuses it and scrolls it into
// view.
TEST(SelectionHelpers, SelectAllIsSilentSelectFirstIsNot) {
  MemoryList list = SizeList();
  std::vector<int> events;
  // Both lists append to the same vector, so the {0} check below also proves that SelectAllItems
  // added nothing.
  list.onSelectionChanged = [&](int row, bool) { events.push_back(row); };

  SelectAllItems(list);  // single-select list: nothing happens
  EXPECT_EQ(list.SelectedRow(), -1);

  list.SetMultiSelect(true);
  SelectAllItems(list);
  for (int i = 0; i < list.RowCount(); ++i) EXPECT_TRUE(list.IsSelected(i));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(list.UpdateDepth(), 0);

  MemoryList other = SizeList();
  other.onSelectionChanged = [&](int row, bool) { events.push_back(row); };
  SelectFirstItem(other);
  EXPECT_EQ(events, std::vector<int>{0});
  EXPECT_EQ(other.FocusedRow(), 0);
  EXPECT_EQ(other.EnsuredVisibleRow(), 0);

  // With no rows, SelectFirstItem leaves the focus at -1.
  MemoryList empty(L"LV", {{L"Name", 80, Align::Left}});
  SelectFirstItem(empty);
  EXPECT_EQ(empty.FocusedRow(), -1);
}

}  // namespace
}  // namespace report
