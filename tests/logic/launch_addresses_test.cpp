/*
 * Checks the text rules behind launching: the directory part of a path, search and wiki addresses
 * with percent-encoded UTF-8, the quoting of the uploader's parameter, and what the UTF-8
 * converter gives for valid and broken UTF-16. Each test walks a table of input and expected text
 * and names the failing input in its message.
 */
#include "logic/launch_addresses.h"

#include <gtest/gtest.h>

#include "logic/text_utf8.h"

namespace {

// Drive and leading-backslash roots keep their separator, a plain name gives an empty directory,
// and a doubled separator before the file name is kept whole, as the last Latin case shows.
TEST(DirectoryPart, KeepsRootsDropsOtherTrailingSeparators) {
  struct Case {
    const wchar_t* path;
    const wchar_t* dir;
  } cases[] = {
      {L"C:\\Windows\\System32\\notepad.exe", L"C:\\Windows\\System32"},
      {L"C:\\boot.ini", L"C:\\"},
      {L"notepad.exe", L""},
      {L"", L""},
      {L"\\\\server\\share\\tool.exe", L"\\\\server\\share"},
      {L"\\\\server\\tool.exe", L"\\\\server"},
      {L"C:\\Program Files\\App\\", L"C:\\Program Files\\App"},
      {L"C:\\", L"C:\\"},
      {L"C:tool.exe", L"C:"},
      {L"\\tool.exe", L"\\"},
      {L"C:\\dir\\\\file", L"C:\\dir\\\\"},
      {L"D:\\程序\\记事本.exe", L"D:\\程序"},
  };
  for (const auto& c : cases) EXPECT_EQ(launch::DirectoryPart(c.path), c.dir) << c.path;
}

// Space, &, #, ?, =, /, % and + are encoded, while letters, digits and dots stay; 记 becomes its
// three UTF-8 bytes E8 AE B0.
TEST(WebAddresses, TextIsPercentEncodedAsUtf8) {
  struct Case {
    const wchar_t* text;
    const wchar_t* encoded;
  } cases[] = {
      {L"svchost.exe", L"svchost.exe"},
      {L"my app.exe", L"my%20app.exe"},
      {L"记事本.exe", L"%E8%AE%B0%E4%BA%8B%E6%9C%AC.exe"},
      {L"a&b#c?d=e/f", L"a%26b%23c%3Fd%3De%2Ff"},
      {L"100%+x", L"100%25%2Bx"},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(launch::SearchAddress(c.text), std::wstring(launch::kSearchSite) + L"search?q=" + c.encoded) << c.text;
    EXPECT_EQ(launch::WikiAddress(c.text), std::wstring(launch::kWikiSite) + L"/wiki/index.php/" + c.encoded) << c.text;
  }
}

// A path with a blank is wrapped in quotes, a path that is already quoted is left as is, and an
// empty path stays empty.
TEST(Uploader, PathWithBlanksStaysOneWord) {
  struct Case {
    const wchar_t* path;
    const wchar_t* parameters;
  } cases[] = {
      {L"C:\\tools\\a.exe", L"C:\\tools\\a.exe"},
      {L"C:\\Program Files\\App\\a b.exe", L"\"C:\\Program Files\\App\\a b.exe\""},
      {L"\"C:\\Program Files\\a.exe\"", L"\"C:\\Program Files\\a.exe\""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(launch::UploaderParameters(c.path), c.parameters) << c.path;
}

// What the system's converter gives for every kind of input, including broken UTF-16.
TEST(ToUtf8, SurrogatePairsAndReplacements) {
  EXPECT_EQ(logic::ToUtf8(L"a\u00e9\u8bb0"), "a\xC3\xA9\xE8\xAE\xB0");
  std::wstring pair;  // U+1F600 as a UTF-16 pair, built by hand so 32-bit wchar_t sees it too
  pair += static_cast<wchar_t>(0xD83D);
  pair += static_cast<wchar_t>(0xDE00);
  EXPECT_EQ(logic::ToUtf8(pair), "\xF0\x9F\x98\x80");
  // A lone high surrogate becomes U+FFFD (EF BF BD) and the following 'x' is still converted; a
  // lone low surrogate is replaced in the same way.
  EXPECT_EQ(logic::ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD83D)) + L"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(logic::ToUtf8(std::wstring(1, static_cast<wchar_t>(0xDE00))), "\xEF\xBF\xBD");
  EXPECT_EQ(logic::ToUtf8(L""), "");
}

}  // namespace
