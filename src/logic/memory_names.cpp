/*
 * Gives the memory map's cells their texts. Known protection, state and type values get fixed
 * names. Other values and all addresses go through UpperHex. Sizes are written as decimal digits
 * grouped by a separator the caller supplies.
 */
#include "logic/memory_names.h"

#include <array>
#include <utility>

namespace logic {
namespace {

std::wstring UpperHex(uint32_t value, int minDigits) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  // The do-while emits at least one digit, so 0 gives "0". Digits are prepended from the low
  // nibble up: 0x1A3 becomes "3", then "A3", then "1A3".
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  // Padding is only added on the left and a longer value is never cut: 0x1000 with eight digits
  // gives "00001000".
  if (static_cast<int>(text.size()) < minDigits) text.insert(0, minDigits - text.size(), L'0');
  return text;
}

}  // namespace

std::wstring ProtectionName(uint32_t protect) {
  static constexpr std::array<std::pair<uint32_t, const wchar_t*>, 10> kNames{{
      {0x01, L"NoAccess"},
      {0x02, L"ReadOnly"},
      {0x04, L"ReadWrite"},
      {0x08, L"WriteCopy"},
      {0x10, L"Exec"},
      {0x20, L"ExecRead"},
      {0x40, L"ExecReadWrite"},
      {0x80, L"ExecWriteCopy"},
      {0x100, L"Guard"},
      {0x200, L"NoCache"},
  }};
  // Comparison is exact, so combined flags such as 0x104 match no entry and give the empty text.
  for (const auto& [value, name] : kNames)
    if (value == protect) return name;
  return {};
}

std::wstring StateName(uint32_t state) {
  switch (state) {
    case kMemCommit:
      return L"Commit";
    case kMemReserve:
      return L"Reserve";
    case kMemFree:
      return L"Free";
    default:
      return UpperHex(state, 1);
  }
}

std::wstring TypeName(uint32_t type) {
  switch (type) {
    case 0x20000:
      return L"Private";
    case 0x40000:
      return L"Mapped";
    case 0x1000000:
      return L"Image";
    default:
      return UpperHex(type, 1);
  }
}

std::wstring HexAddress(uint32_t address) { return UpperHex(address, 8); }

std::wstring GroupThousands(uint64_t value, std::wstring_view separator) {
  std::wstring digits = std::to_wstring(value);
  std::wstring text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before digit i when the digits left from i are a multiple of three. For
    // 1048576 (7 digits) that is before indexes 1 and 4, giving 1,048,576.
    if (i != 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text;
}

}  // namespace logic
