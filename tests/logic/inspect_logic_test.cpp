// Pure rules of the inspection windows: Views numbering, the find search, the module census.
#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "logic/inspect_find.h"
#include "logic/inspect_module_census.h"
#include "logic/inspect_views.h"

namespace {

// Case fold passed to the find search and the census; it runs towupper on each character, so the
// result depends on the current locale.
std::wstring AsciiUpper(const std::wstring& s) {
  std::wstring out = s;
  for (auto& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}
std::wstring AsciiLower(const std::wstring& s) {
  std::wstring out = s;
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
  return out;
}

// Ten windows are registered, but only the first nine get digits 1 to 9; the tenth gets 0, and
// WindowOfDigit(0) finds nothing, so 0 means no digit.
TEST(InspectViewsTest, FirstNineNumberedAndRenumberedOnRemoval) {
  logic::ViewList views;
  for (uint64_t w = 1; w <= 10; ++w) views.Register(w, L"v" + std::to_wstring(w));
  ASSERT_EQ(views.Entries().size(), 10u);
  EXPECT_EQ(views.Entries()[8].digit, 9);
  EXPECT_EQ(views.Entries()[9].digit, 0);
  EXPECT_EQ(views.WindowOfDigit(1), 1u);
  // Removing window 1 moves each later entry up one place and renumbers: window 2 takes digit 1,
  // and window 10 becomes ninth with digit 9.
  EXPECT_TRUE(views.Unregister(1));
  EXPECT_EQ(views.WindowOfDigit(1), 2u);
  EXPECT_EQ(views.Entries()[8].window, 10u);
  EXPECT_EQ(views.Entries()[8].digit, 9);
  EXPECT_FALSE(views.Unregister(1));
  EXPECT_FALSE(views.WindowOfDigit(0).has_value());
  // A window registered twice leaves one entry per unregistration, the first one first.
  views.Register(3, L"again");
  EXPECT_TRUE(views.Unregister(3));
  EXPECT_EQ(views.Entries().back().caption, L"again");
  for (uint64_t w = 2; w <= 10; ++w)
    if (w != 3) views.Unregister(w);
  // Visible holds while any entry is left and turns false once the last one is removed.
  EXPECT_TRUE(views.Visible());
  views.Unregister(3);
  EXPECT_FALSE(views.Visible());
}

TEST(InspectFindTest, StepsEveryTwentiethRowAndTestsAllColumns) {
  std::vector<std::vector<std::wstring>> rows(100, {L"a", L"b"});
  rows[75][1] = L"needle";
  int steps = 0;
  std::map<int, int> reads;
  logic::FindSource source{100, 2,
                           [&](int r, int c) {
                             ++reads[r];
                             return rows[r][c];
                           },
                           AsciiUpper, [&] { ++steps; }};
  // Column -1 tests every column; the search begins at row 11 (both of its cells read) and calls
  // the step callback at rows 20, 40 and 60 before it matches at 75.
  EXPECT_EQ(logic::FindNextRow(source, 10, {L"NEEDLE", -1, true, false}), 75);
  EXPECT_EQ(steps, 3);  // rows 20, 40, 60
  EXPECT_EQ(reads[11], 2);
  // Column 0 holds only "a", so searching that single column finds no row.
  EXPECT_EQ(logic::FindNextRow(source, 10, {L"needle", 0, true, false}), -1);
  EXPECT_EQ(logic::FindNextRow(source, 10, {L"needle", 5, true, false}), -1) << "a column the list lacks";
  // Starting at the row of the only match finds nothing after it and does not go back to row 0.
  EXPECT_EQ(logic::FindNextRow(source, 75, {L"needle", -1, true, false}), -1) << "no wrap-around";
  EXPECT_TRUE(logic::CellMatches(L"", L"", true));
  EXPECT_FALSE(logic::CellMatches(L"x", L"", false));
}

TEST(InspectCensusTest, MergesByFoldedPathAndReadsEachFileOnce) {
  std::map<std::wstring, int> reads;
  // The reader counts reads per folded path, and a path containing "bad" reports image base 0.
  logic::ModuleCensus census(AsciiUpper, [&](const std::wstring& path) {
    ++reads[AsciiUpper(path)];
    return path.find(L"bad") != std::wstring::npos ? 0u : 0x10000000u;
  });
  // The three spellings fold to one key, so the first spelling is kept with usage 3; only the load
  // at 0x20000000 differs from the file base 0x10000000, so one relocation. bad.dll has base 0, so
  // both of its loads count as moved. The image base is read once per folded path, two reads in
  // all.
  census.Add(L"C:\\Lib\\A.dll", 0x10000000);
  census.Add(L"c:\\lib\\a.DLL", 0x10000000);
  census.Add(L"C:\\LIB\\A.DLL", 0x20000000);
  census.Add(L"C:\\x\\bad.dll", 0x10000000);  // unreadable: base 0, always moved
  census.Add(L"C:\\x\\bad.dll", 0x10000000);
  const auto rows = census.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].path, L"C:\\Lib\\A.dll") << "the first spelling stays";
  EXPECT_EQ(rows[0].usage, 3);
  EXPECT_EQ(rows[0].relocated, 1);
  EXPECT_EQ(rows[1].usage, 2);
  EXPECT_EQ(rows[1].relocated, 2);
  EXPECT_EQ(census.ImageBaseReads(), 2);
  for (const auto& [path, n] : reads) EXPECT_EQ(n, 1) << path;
}

TEST(InspectCensusTest, CountersStopAtTheirLargestValue) {
  logic::ModuleCensus census(AsciiUpper, [](const std::wstring&) { return 1u; });
  // The reader's base 1 never equals load address 2, so every add counts as moved, and both
  // counters stop at 65535 instead of wrapping.
  for (int i = 0; i < 70000; ++i) census.Add(L"c:\\many.dll", 2);
  EXPECT_EQ(census.Rows()[0].usage, 65535);
  EXPECT_EQ(census.Rows()[0].relocated, 65535);
}

TEST(InspectCensusTest, CellTexts) {
  // A relocation count of zero shows as "-".
  EXPECT_EQ(logic::RelocatedText(0), L"-");
  EXPECT_EQ(logic::RelocatedText(12), L"12");
  // The name is the text after the last backslash, passed through the given fold; a path without a
  // backslash is folded whole.
  EXPECT_EQ(logic::ModuleNameOf(L"C:\\Windows\\System32\\KERNEL32.DLL", AsciiLower), L"kernel32.dll");
  EXPECT_EQ(logic::ModuleNameOf(L"plain.EXE", AsciiLower), L"plain.exe");
}

}  // namespace
