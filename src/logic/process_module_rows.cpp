/*
 * Turns one module snapshot entry into the nine text cells of a module-list row. The id, addresses
 * and handle are shown in hex, the size as grouped decimal and the usage counts as signed numbers.
 * The image-base cell compares the file's preferred base with the load address.
 */
#include "logic/process_module_rows.h"

#include <cwchar>

namespace logic {

std::wstring FormatHex8(uint64_t value) {
  wchar_t buffer[24];
  // The precision pads to at least eight digits while wider values keep all their digits; 24
  // characters hold the full 16 digits.
  std::swprintf(buffer, std::size(buffer), L"%.8llX", static_cast<unsigned long long>(value));
  return buffer;
}

std::wstring FormatThousands(uint64_t value, const std::wstring& separator) {
  const std::wstring digits = std::to_wstring(value);
  std::wstring out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit whose count of remaining digits is a multiple of three:
    // 1234567 becomes 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

ImageBaseCell CheckImageBase(bool checked, uint32_t preferredBase, uint64_t loadAddress) {
  if (!checked) return {};
  // Equal bases show "[base]" with tag 0; otherwise the preferred base is shown and also returned
  // as the tag.
  if (preferredBase == loadAddress) return {L"[base]", 0};
  return {FormatHex8(preferredBase), preferredBase};
}

ModuleRowText BuildModuleRow(const ModuleFacts& facts, std::optional<uint32_t> preferredBase,
                             const std::wstring& thousandsSeparator) {
  ModuleRowText row;
  const ImageBaseCell base = CheckImageBase(preferredBase.has_value(), preferredBase.value_or(0), facts.loadAddress);
  row.cells = {facts.name,
               FormatHex8(facts.moduleId),
               base.text,
               FormatHex8(facts.loadAddress),
               FormatThousands(facts.size, thousandsSeparator),
               std::to_wstring(static_cast<int32_t>(facts.globalUsage)),
               std::to_wstring(static_cast<int32_t>(facts.processUsage)),
               FormatHex8(facts.moduleHandle),
               facts.path};
  row.relocatedTag = base.tag;
  return row;
}

}  // namespace logic
