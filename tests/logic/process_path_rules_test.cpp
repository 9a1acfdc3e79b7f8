#include "logic/process_path_rules.h"

#include <gtest/gtest.h>

#include "text_encoding_fake.h"

namespace {

struct ExtractCase {
  const wchar_t* text;
  const wchar_t* marker;
  const wchar_t* expected;
};

TEST(ExtractExePath, TurnsCommandLinesIntoLowerCaseExecutablePaths) {
  // Rules read from the cases: the marker is removed only in its exact case, the text is
  // lower-cased, kept up to the first ".exe" plus one character, and trimmed. So "run.exe -x"
  // becomes "run.exe " and then "run.exe"; without ".exe" only four characters are kept.
  const ExtractCase cases[] = {
      {L"C:\\Tools\\run.exe -x", L"\"", L"c:\\tools\\run.exe"},
      {L"\"C:\\Program Files\\App\\App.exe\" /s", L"\"", L"c:\\program files\\app\\app.exe"},
      {L"rundll32 x", L"\"", L"rund"},            // no ".exe": four characters
      {L"c:\\a.exe,1", L"\"", L"c:\\a.exe,"},     // one character after ".exe" stays
      {L"C:\\a.exe.exe", L"\"", L"c:\\a.exe."},   // the first ".exe" counts
      {L"C:\\A.EXE", L"\"", L"c:\\a.exe"},        // nothing after ".exe"
      {L"  C:\\X.EXE\r\n", L"\"", L"c:\\x.exe"},  // blanks and control characters trimmed
      {L" ab", L"\"", L"ab"},                     // shorter than four: all of it, trimmed
      {L"", L"\"", L""},
      {L"\\SystemRoot\\System32\\smss.exe", L"\\SystemRoot\\", L"system32\\smss.exe"},
      {L"\\SYSTEMROOT\\System32\\smss.exe", L"\\SystemRoot\\", L"\\systemroot\\system32\\smss.exe"},
      {L"C:\\Windows\\程序.exe /参数", L"\"", L"c:\\windows\\程序.exe"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(process::ExtractExePath(c.text, c.marker, testing_logic::TestEncoding()), c.expected)
        << "text: " << testing::PrintToString(c.text);
}

TEST(StripDevicePrefix, PathsBeginAtTheirDriveLetter) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"\\??\\C:\\WINDOWS\\system32\\csrss.exe", L"C:\\WINDOWS\\system32\\csrss.exe"},
      {L"\\??\\D:\\data\\x.exe", L"D:\\data\\x.exe"},
      {L"\\\\?\\C:\\x.exe", L"C:\\x.exe"},
      {L"C:\\x.exe", L"C:\\x.exe"},
      {L"\\SystemRoot\\System32\\smss.exe", L"\\SystemRoot\\System32\\smss.exe"},
      {L"\\Device\\HarddiskVolume1\\x.exe", L"\\Device\\HarddiskVolume1\\x.exe"},
      {L":\\x", L":\\x"},
      {L"", L""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(process::StripDevicePrefix(path), expected);
}

// Worked trace for "aaab": it becomes "aab", then "ab", then "b". An empty find returns the text
// unchanged.
TEST(ReplaceAll, ReplacesUntilNoOccurrenceIsLeft) {
  struct Case {
    const wchar_t *text, *find, *replacement, *expected;
  } const cases[] = {
      {L"\"C:\\a b\\x.exe\" -y", L"\"", L"", L"C:\\a b\\x.exe -y"},
      {L"xABxab", L"ab", L"-", L"xABx-"},  // case-sensitive
      {L"aab", L"ab", L"b", L"b"},         // a replacement that makes a new occurrence is replaced too
      {L"aaab", L"ab", L"b", L"b"},
      {L"a.a", L"a", L"aa", L"aa.aa"},  // a replacement containing find ends after one pass
      {L"abc", L"", L"z", L"abc"},      // nothing to find
      {L"", L"a", L"b", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(process::ReplaceAll(c.text, c.find, c.replacement), c.expected);
}

// Both the backslash and the colon of a drive count as separators, so "C:App.exe" gives "App.exe"
// and a trailing backslash gives an empty name.
TEST(FileNamePart, TakesWhatFollowsTheLastSeparator) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"C:\\dir\\App.exe", L"App.exe"},
      {L"App.exe", L"App.exe"},
      {L"C:App.exe", L"App.exe"},
      {L"C:\\dir\\", L""},
      {L"", L""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(process::FileNamePart(path), expected);
}

}  // namespace
