// Dump rows of the memory map in the byte view and the text view.
#include "logic/memory_dump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small stand-in for code page 936: ASCII, the two characters 中 (D6 D0) and 文 (CE C4), and
// "?" for what it lacks.
logic::CodePage Cp936() {
  logic::CodePage cp;
  cp.toText = [](std::string_view bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<uint8_t>(bytes[i]);
      if (b < 0x80) {
        text += static_cast<wchar_t>(b);
      } else if (i + 1 < bytes.size() && b == 0xD6 && static_cast<uint8_t>(bytes[i + 1]) == 0xD0) {
        text += L'中';
        ++i;
      } else if (i + 1 < bytes.size() && b == 0xCE && static_cast<uint8_t>(bytes[i + 1]) == 0xC4) {
        text += L'文';
        ++i;
      } else {
        text += L'?';
      }
    }
    return text;
  };
  cp.unitToByte = [](char16_t unit) -> std::optional<uint8_t> {
    if (unit < 0x80) return static_cast<uint8_t>(unit);
    if (unit == u'中' || unit == u'文') return std::nullopt;  // two bytes do not fit
    return static_cast<uint8_t>('?');
  };
  return cp;
}

TEST(DumpRow, ByteViewHexAndCharacters) {
  std::vector<uint8_t> bytes = {0x4D, 0x5A, 0x90, 0x00, 0x1F, 0x20, 0x41, 0x7F,
                                0xD6, 0xD0, 0x0A, 0x61, 0x62, 0x63, 0xFF, 0x30};
  const logic::DumpRowTexts row = logic::FormatDumpRow(0x400000, bytes, logic::DumpMode::Bytes, Cp936());
  EXPECT_EQ(row.address, L"00400000");
  EXPECT_EQ(row.data, L"4D 5A 90 00 1F 20 41 7F D6 D0 0A 61 62 63 FF 30 ");
  EXPECT_EQ(row.data.size(), 48u);
  // Control bytes become "."; 0x80-0xFF stand, so D6 D0 reads as one Chinese character.
  EXPECT_EQ(logic::CharBytes(bytes), std::string("MZ\x90..\x20\x41\x7F\xD6\xD0.abc\xFF\x30"));
  EXPECT_EQ(row.chars, L"MZ?.. A\x7F中.abc?0");
}

TEST(DumpRow, TextViewAnsiAndUtf16Cells) {
  std::vector<uint8_t> bytes(64, 0);
  const char16_t units[] = u"Hi\x01中文\xE9";  // H i ctrl-1 中 文 é, then zero units
  for (size_t i = 0; i < 6; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
  }
  const logic::DumpRowTexts row = logic::FormatDumpRow(0x10, bytes, logic::DumpMode::Text, Cp936());
  EXPECT_EQ(row.address, L"00000010");
  ASSERT_EQ(row.data.size(), 64u);  // one character per byte, none of them two-byte pairs here
  EXPECT_EQ(row.data.substr(0, 6), L"H.i...");
  // 32 units: control unit 1 stays, two-byte characters and zero units are ".", é is "?".
  std::wstring expected = L"Hi\x01..?";
  expected.append(26, L'.');
  EXPECT_EQ(row.chars, expected);
}

TEST(DumpRow, UnreadableRowShowsOnlyItsAddress) {
  for (logic::DumpMode mode : {logic::DumpMode::Bytes, logic::DumpMode::Text}) {
    const logic::DumpRowTexts row = logic::FormatDumpRow(0xFFFFFFF0u, std::nullopt, mode, Cp936());
    EXPECT_EQ(row.address, L"FFFFFFF0");
    EXPECT_TRUE(row.data.empty());
    EXPECT_TRUE(row.chars.empty());
  }
}

TEST(DumpRow, RowCountsFollowTheMode) {
  EXPECT_EQ(logic::BytesPerRow(logic::DumpMode::Bytes), 16u);
  EXPECT_EQ(logic::BytesPerRow(logic::DumpMode::Text), 64u);
  EXPECT_EQ(logic::DumpRowCount(0x10000, logic::DumpMode::Bytes), 4096u);
  EXPECT_EQ(logic::DumpRowCount(0x10000, logic::DumpMode::Text), 1024u);
  EXPECT_EQ(logic::DumpRowCount(0x80000000u, logic::DumpMode::Bytes), 0x8000000u);
}

}  // namespace
