/*
 * Turns one row of memory bytes into its address, data and characters cells. The byte view puts
 * hex pairs beside the bytes as characters. The text view puts the bytes as ANSI text beside their
 * UTF-16 reading. Every character cell goes through the code page's conversions.
 */
#include "logic/memory_dump.h"

#include "logic/memory_names.h"

namespace logic {

std::wstring HexBytes(std::span<const uint8_t> bytes) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  // Three characters per byte: two digits and the blank.
  text.reserve(bytes.size() * 3);
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
    text += L' ';
  }
  return text;
}

std::string CharBytes(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Only control bytes are replaced; bytes 0x80-0xFF stay for the code page to convert.
  for (uint8_t b : bytes) text += b < 0x20 ? '.' : static_cast<char>(b);
  return text;
}

std::string UnitBytes(std::span<const uint8_t> bytes, const CodePage& codePage) {
  std::string text;
  text.reserve(bytes.size() / 2);
  // i + 1 < size takes bytes in pairs, so an odd trailing byte is dropped: 5 bytes give 2 units.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Little-endian: the bytes 41 00 give the unit 0x0041.
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    const std::optional<uint8_t> b = codePage.unitToByte(unit);
    // The converted byte is taken up to its zero: a unit that becomes 0 shows as ".".
    text += b && *b != 0 ? static_cast<char>(*b) : '.';
  }
  return text;
}

DumpRowTexts FormatDumpRow(uint32_t address, std::optional<std::span<const uint8_t>> bytes, DumpMode mode,
                           const CodePage& codePage) {
  DumpRowTexts row;
  row.address = HexAddress(address);
  // Without bytes, data and chars stay empty.
  if (!bytes) return row;
  if (mode == DumpMode::Bytes) {
    row.data = HexBytes(*bytes);
    row.chars = codePage.toText(CharBytes(*bytes));
  } else {
    row.data = codePage.toText(CharBytes(*bytes));
    row.chars = codePage.toText(UnitBytes(*bytes, codePage));
  }
  return row;
}

}  // namespace logic
