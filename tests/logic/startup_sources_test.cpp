// Hive names, the reload order of the autostart sources and the text of registry values.
#include <gtest/gtest.h>

#include "logic/startup_sources.h"
#include "text_encoding_fake.h"

namespace {

// HiveFromName compares the whole name without case and maps the seven hive names in order to
// 0x80000000 through 0x80000006. Abbreviations, trailing blanks, subkey paths and empty text give
// 0.
TEST(HiveFromName, MapsEveryHiveByPositionIgnoringCase) {
  const struct {
    const wchar_t* name;
    uint32_t root;
  } cases[] = {
      {L"HKEY_CLASSES_ROOT", 0x80000000},
      {L"HKEY_CURRENT_USER", 0x80000001},
      {L"HKEY_LOCAL_MACHINE", 0x80000002},
      {L"HKEY_USERS", 0x80000003},
      {L"HKEY_PERFORMANCE_DATA", 0x80000004},
      {L"HKEY_CURRENT_CONFIG", 0x80000005},
      {L"HKEY_DYN_DATA", 0x80000006},
      {L"hkey_local_machine", 0x80000002},
      {L"Hkey_Current_User", 0x80000001},
      {L"", 0},
      {L"HKCU", 0},
      {L"HKEY_CURRENT_USER ", 0},
      {L"Windows AutoRun", 0},
      {L"HKEY_CURRENT_USER\\Software", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(logic::HiveFromName(c.name), c.root) << c.name;
}

TEST(StartupReloadOrder, RunKeysThenFolderPassesThenTheOtherKeys) {
  // Ten sources in all: the two Run keys, four folder passes, then four more keys. The checks
  // below pin each entry by its index.
  const auto& order = logic::StartupReloadOrder();
  ASSERT_EQ(order.size(), 10u);
  const wchar_t* kCv = L"\\Microsoft\\Windows\\CurrentVersion\\";
  // Checks one registry entry: that it is not a folder, its hive and the matching hive name, the
  // key path used to open it, and the path shown.
  auto key = [&](size_t i, uint32_t hive, std::wstring open, std::wstring display) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(order[i].folder);
    EXPECT_EQ(order[i].hive, hive);
    EXPECT_EQ(order[i].hiveName, hive == logic::kHkeyCurrentUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE");
    EXPECT_EQ(order[i].keyPath, open);
    EXPECT_EQ(order[i].displayPath, display);
  };
  // The two Run keys open one path; the user's is shown with "Software".
  key(0, logic::kHkeyCurrentUser, L"\\SOFTWARE" + std::wstring(kCv) + L"Run",
      L"HKEY_CURRENT_USER\\Software" + std::wstring(kCv) + L"Run");
  // Key paths are compared exactly, so the mix of "SOFTWARE" and "Software" across the entries
  // must be kept as it is.
  key(1, logic::kHkeyLocalMachine, L"\\SOFTWARE" + std::wstring(kCv) + L"Run",
      L"HKEY_LOCAL_MACHINE\\SOFTWARE" + std::wstring(kCv) + L"Run");
  // Each of the folders numbered 7 and 24 is scanned twice, once per pattern, with the pattern
  // order swapped for the second folder.
  const struct {
    int csidl;
    const wchar_t* pattern;
  } passes[] = {{7, L"*.lnk*"}, {7, L"*.exe*"}, {24, L"*.exe*"}, {24, L"*.lnk*"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(order[2 + i].folder);
    EXPECT_EQ(order[2 + i].csidl, passes[i].csidl);
    EXPECT_EQ(order[2 + i].pattern, passes[i].pattern);
  }
  key(6, logic::kHkeyLocalMachine, L"\\Software" + std::wstring(kCv) + L"ShellServiceObjectDelayLoad",
      L"HKEY_LOCAL_MACHINE\\Software" + std::wstring(kCv) + L"ShellServiceObjectDelayLoad");
  key(7, logic::kHkeyCurrentUser, L"\\Software" + std::wstring(kCv) + L"RunOnce",
      L"HKEY_CURRENT_USER\\Software" + std::wstring(kCv) + L"RunOnce");
  key(8, logic::kHkeyLocalMachine, L"\\SOFTWARE" + std::wstring(kCv) + L"RunOnceEx",
      L"HKEY_LOCAL_MACHINE\\SOFTWARE" + std::wstring(kCv) + L"RunOnceEx");
  key(9, logic::kHkeyLocalMachine, L"\\Software" + std::wstring(kCv) + L"RunOnce",
      L"HKEY_LOCAL_MACHINE\\Software" + std::wstring(kCv) + L"RunOnce");
  // Only the ShellServiceObjectDelayLoad entry at index 6 carries the Dll icon; every other
  // registry entry uses CommandPath, and folder entries are not checked here.
  for (size_t i = 0; i < order.size(); ++i) {
    if (!order[i].folder) {
      EXPECT_EQ(order[i].icon, i == 6 ? logic::StartupIcon::Dll : logic::StartupIcon::CommandPath) << i;
    }
  }
}

TEST(StartupPaths, KeyPathLosesLeadingBackslashesAndFoldersGainOne) {
  // KeyPathUnderHive strips every leading backslash, including both in "\\A". FolderWithBackslash
  // adds one only to non-empty text that does not already end with one.
  EXPECT_EQ(logic::KeyPathUnderHive(L"\\SOFTWARE\\Run"), L"SOFTWARE\\Run");
  EXPECT_EQ(logic::KeyPathUnderHive(L"\\\\A"), L"A");
  EXPECT_EQ(logic::KeyPathUnderHive(L"A\\B"), L"A\\B");
  EXPECT_EQ(logic::KeyPathUnderHive(L""), L"");
  EXPECT_EQ(logic::FolderWithBackslash(L"C:\\Startup"), L"C:\\Startup\\");
  EXPECT_EQ(logic::FolderWithBackslash(L"C:\\"), L"C:\\");
  EXPECT_EQ(logic::FolderWithBackslash(L""), L"");
}

// Text as the registry stores it: little-endian UTF-16, then extra zero bytes.
std::vector<uint8_t> Bytes(const std::wstring& text, size_t extraBytes = 0) {
  // Each UTF-16 unit is written low byte first; two extra zero bytes make one terminating NUL
  // character.
  std::vector<uint8_t> data;
  for (wchar_t c : text) {
    data.push_back(static_cast<uint8_t>(c & 0xFF));
    data.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
  }
  data.resize(data.size() + extraBytes, 0);
  return data;
}

TEST(RegistryValueText, StringsUpToTheirNulOtherTypesByName) {
  using logic::RegistryValueText;
  // String types 1 and 2 stop at the first NUL, so the embedded NUL in this 16-character string
  // hides "junk".
  EXPECT_EQ(RegistryValueText(1, Bytes(std::wstring(L"c:\\a.exe -x\0junk", 16), 2)), L"c:\\a.exe -x");
  EXPECT_EQ(RegistryValueText(2, Bytes(L"%SystemRoot%\\x.exe", 2)), L"%SystemRoot%\\x.exe");
  EXPECT_EQ(RegistryValueText(1, {}), L"");
  EXPECT_EQ(RegistryValueText(1, Bytes(L"", 2)), L"");
  // Stored without its NUL, or with a stray odd byte: whole characters only, nothing read past.
  EXPECT_EQ(RegistryValueText(1, Bytes(L"启动")), L"启动");
  // Five bytes hold two whole characters; the odd last byte is dropped rather than read as half a
  // character.
  EXPECT_EQ(RegistryValueText(1, Bytes(L"ab", 1)), L"ab");
  // Other known types come back as their bracketed name; an unknown type is shown as 0x followed
  // by eight upper-case hex digits.
  EXPECT_EQ(RegistryValueText(3, {1, 2, 3}), L"[REG_BINARY]");
  EXPECT_EQ(RegistryValueText(4, {5, 0, 0, 0}), L"[REG_DWORD]");
  EXPECT_EQ(RegistryValueText(7, Bytes(L"a\0b\0", 2)), L"[REG_MULTI_SZ]");
  EXPECT_EQ(RegistryValueText(0, {}), L"[REG_NONE]");
  EXPECT_EQ(RegistryValueText(11, {}), L"[REG_QWORD]");
  EXPECT_EQ(RegistryValueText(0x1234ABCD, {}), L"[0x1234ABCD]");
}

// The command-path rule: quotes are removed, then the text is lower-cased, cut after the first
// ".exe" plus one character, and trimmed. Environment variables stay unexpanded, and a bracketed
// type name falls under the four-character rule.
TEST(CommandPath, QuotesRemovedLowerCasedCutAfterExeTrimmed) {
  const struct {
    const wchar_t* command;
    const wchar_t* path;
  } cases[] = {
      {L"\"C:\\Program Files\\工具\\启动.exe\" -min", L"c:\\program files\\工具\\启动.exe"},
      {L"C:\\Tools\\run.exe -x", L"c:\\tools\\run.exe"},
      {L"c:\\a.exe,1", L"c:\\a.exe,"},
      {L"rundll32 x", L"rund"},
      {L"%SystemRoot%\\system32\\NOTEPAD.EXE", L"%systemroot%\\system32\\notepad.exe"},
      {L"  c:\\b.exe", L"c:\\b.exe"},
      {L"ab", L"ab"},
      {L"", L""},
      {L"[REG_BINARY]", L"[reg"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(logic::StartupCommandPath(c.command, testing_logic::TestEncoding()), c.path) << c.command;
}

}  // namespace
