#include "inspect/locale_text.h"

#include <windows.h>

#include "platform/text_codec.h"

namespace inspect {

std::wstring UserThousandsSeparator() {
  wchar_t separator[8] = {};
  const int n = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
  return n > 1 ? std::wstring(separator, n - 1) : std::wstring(L",");
}

const logic::CodePage& SystemCodePage() {
  static const logic::CodePage codePage{
      [](std::string_view bytes) { return platform::FromAnsi(bytes); },
      [](char16_t unit) -> std::optional<uint8_t> {
        const wchar_t wide = static_cast<wchar_t>(unit);
        char byte = 0;
        // One unit into a one-byte buffer: a character of two bytes does not fit and gives nothing.
        if (::WideCharToMultiByte(CP_ACP, 0, &wide, 1, &byte, 1, nullptr, nullptr) != 1) return std::nullopt;
        return static_cast<uint8_t>(byte);
      }};
  return codePage;
}

}  // namespace inspect
