/*
 * Tests the formatting that turns one module's facts into a nine-cell row plus a relocation tag.
 * The Kernel32 fixture supplies the facts. BuildModuleRow takes them with an optional preferred
 * image base and a thousands separator. FormatHex8 and FormatThousands, the column formats the row
 * shows, are also checked on their own.
 */
#include "logic/process_module_rows.h"

#include <gtest/gtest.h>

namespace {

using logic::BuildModuleRow;
using logic::ModuleFacts;

// The facts are chosen so each column format shows: the size needs a separator, the 16-bit global
// usage prints unsigned as 65535 while the process usage prints signed, and the handle equals the
// load address.
ModuleFacts Kernel32() {
  ModuleFacts m;
  m.name = L"kernel32.dll";
  m.moduleId = 1;
  m.loadAddress = 0x7B800000;
  m.size = 4096;
  m.globalUsage = 0xFFFF;
  m.processUsage = 0xFFFFFFFF;  // the system's "pinned" count reads as -1
  m.moduleHandle = 0x7B800000;
  m.path = L"C:\\windows\\system32\\kernel32.dll";
  return m;
}

TEST(ModuleRow, EveryColumnInItsFormat) {
  const auto row = BuildModuleRow(Kernel32(), std::nullopt, L",");
  const std::array<std::wstring, 9> expected = {L"kernel32.dll", L"00000001", L"",
                                                L"7B800000",     L"4,096",    L"65535",
                                                L"-1",           L"7B800000", L"C:\\windows\\system32\\kernel32.dll"};
  EXPECT_EQ(row.cells, expected);
  EXPECT_EQ(row.relocatedTag, 0u);
}

TEST(ModuleRow, ImageBaseCheck) {
  struct Case {
    std::optional<uint32_t> preferred;  // nullopt: option off
    const wchar_t* text;
    uint32_t tag;
  };
  // Only a preferred base that is non-zero and differs from the load address sets the tag; a zero
  // base is printed but left untagged.
  const Case cases[] = {
      {std::nullopt, L"", 0},                 // option off: empty, no tag
      {0x7B800000, L"[base]", 0},             // at its preferred base
      {0x10000000, L"10000000", 0x10000000},  // relocated: the preferred base, tagged
      {0, L"00000000", 0},                    // unreadable header: eight zeros
  };
  for (const Case& c : cases) {
    const auto row = BuildModuleRow(Kernel32(), c.preferred, L",");
    EXPECT_EQ(row.cells[2], c.text);
    EXPECT_EQ(row.relocatedTag, c.tag);
  }
}

TEST(ModuleRow, HexIsUpperCaseAndPadded) {
  EXPECT_EQ(logic::FormatHex8(0xabc), L"00000ABC");
  EXPECT_EQ(logic::FormatHex8(0xFFFFFFFF), L"FFFFFFFF");
}

TEST(ModuleRow, ThousandsWithTheLocaleSeparator) {
  struct Case {
    uint64_t value;
    const wchar_t* separator;
    const wchar_t* text;
  };
  // An empty separator gives no grouping at all, and the largest 32-bit value needs three
  // separators.
  const Case cases[] = {{0, L",", L"0"},
                        {999, L",", L"999"},
                        {1000, L",", L"1,000"},
                        {4096, L".", L"4.096"},
                        {1234567, L"\u00A0", L"1\u00A0234\u00A0567"},
                        {4096, L"", L"4096"},
                        {4294967295u, L",", L"4,294,967,295"}};
  for (const Case& c : cases) EXPECT_EQ(logic::FormatThousands(c.value, c.separator), c.text) << c.value;
}

}  // namespace
