// The texts of one module-list row: hexadecimal addresses, sizes with thousands separators and
// the image-base check.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace logic {

// What one module snapshot entry says about a module.
struct ModuleFacts {
  std::wstring name;  // already lower-cased by the caller (that needs the system's locale)
  uint32_t moduleId = 0;
  uint64_t loadAddress = 0;
  uint32_t size = 0;
  uint32_t globalUsage = 0;
  uint32_t processUsage = 0;
  uint64_t moduleHandle = 0;
  std::wstring path;
};

inline constexpr int kModuleColumnCount = 9;

struct ModuleRowText {
  std::array<std::wstring, kModuleColumnCount> cells;  // caption first, then the sub-items
  // The preferred base of a module that does not lie there; 0 otherwise. Non-zero marks a
  // relocated module.
  uint32_t relocatedTag = 0;
};

// At least eight upper-case hexadecimal digits, zero-padded ("%.8x" / "%p" on a 32-bit system).
std::wstring FormatHex8(uint64_t value);

// Decimal digits grouped by three with the given separator, no decimals ("%.0n").
std::wstring FormatThousands(uint64_t value, const std::wstring& separator);

struct ImageBaseCell {
  std::wstring text;
  uint32_t tag = 0;
};

// Column 3. checked: whether the image-base option is on; preferredBase: what the module
// file's header says (0 when it could not be read).
ImageBaseCell CheckImageBase(bool checked, uint32_t preferredBase, uint64_t loadAddress);

// The nine cells. preferredBase is read only when the option is on; pass nullopt when it is off.
ModuleRowText BuildModuleRow(const ModuleFacts& facts, std::optional<uint32_t> preferredBase,
                             const std::wstring& thousandsSeparator);

}  // namespace logic
