// Rows of the memory map's dump list: the byte view (16 bytes as hexadecimal and characters)
// and the text view (64 bytes as ANSI text and as UTF-16 text).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace logic {

enum class DumpMode { Bytes, Text };

// Bytes per dump row: 16 in the byte view, 64 in the text view.
inline constexpr uint32_t BytesPerRow(DumpMode mode) { return mode == DumpMode::Text ? 64 : 16; }
// Rows of a region: its size divided by the bytes per row.
inline constexpr uint32_t DumpRowCount(uint32_t regionSize, DumpMode mode) { return regionSize / BytesPerRow(mode); }

// The code-page conversions the cells go through (the system's ANSI code page in the program):
// bytes of the ANSI code page to text, and one UTF-16 unit to the one byte it becomes in that
// code page (nullopt when it becomes nothing or needs two bytes).
struct CodePage {
  std::function<std::wstring(std::string_view bytes)> toText;
  std::function<std::optional<uint8_t>(char16_t unit)> unitToByte;
};

struct DumpRowTexts {
  std::wstring address;
  std::wstring data;   // hexadecimal bytes, or the ANSI text
  std::wstring chars;  // characters of the bytes, or the UTF-16 text
};

// Each byte as two upper-case hexadecimal digits and a blank: "4D 5A 90 00 ".
std::wstring HexBytes(std::span<const uint8_t> bytes);
// One byte per byte: below 0x20 a ".", any other byte as itself (0x80-0xFF included).
std::string CharBytes(std::span<const uint8_t> bytes);
// The bytes as UTF-16 little-endian units, each unit as the one byte it converts to, or ".".
std::string UnitBytes(std::span<const uint8_t> bytes, const CodePage& codePage);

// The row at `address`; `bytes` is nullopt when the row could not be read in full, and the row
// then shows only its address.
DumpRowTexts FormatDumpRow(uint32_t address, std::optional<std::span<const uint8_t>> bytes, DumpMode mode,
                           const CodePage& codePage);

}  // namespace logic
