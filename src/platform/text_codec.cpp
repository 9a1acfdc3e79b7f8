/*
 * Converts between UTF-16 and either the ANSI code page or UTF-8 with the two-pass Win32 calls.
 * Through one shared logic::TextEncoding object it also offers the same ANSI conversion, a
 * case-blind ANSI compare and lower-casing.
 */
#include "platform/text_codec.h"

#include <windows.h>

namespace platform {
namespace {

std::string Narrow(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  // The first call passes no buffer and so returns the needed byte count; a result of 0 means
  // failure and gives an empty string without a second call.
  const int n =
      ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0)
    ::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring Widen(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

}  // namespace

std::string ToAnsi(std::wstring_view text) { return Narrow(CP_ACP, text); }
std::wstring FromAnsi(std::string_view bytes) { return Widen(CP_ACP, bytes); }
std::string ToUtf8(std::wstring_view text) { return Narrow(CP_UTF8, text); }
std::wstring FromUtf8(std::string_view bytes) { return Widen(CP_UTF8, bytes); }
size_t AnsiLength(std::wstring_view text) { return ToAnsi(text).size(); }

namespace {

class Win32Encoding : public logic::TextEncoding {
 public:
  std::string ToAnsi(std::wstring_view text) const override { return Narrow(CP_ACP, text); }
  // CompareStringA returns 1, 2 or 3 for less, equal or greater; subtracting 2 turns these into
  // -1, 0 or 1.
  int CompareAnsi(std::string_view a, std::string_view b) const override {
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                            static_cast<int>(b.size())) -
           2;
  }
  void ToLower(std::wstring& text) const override {
    // Lowers the characters in place; an empty string is skipped so the call is never made with a
    // zero length.
    if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  }
};

}  // namespace

const logic::TextEncoding& SystemEncoding() {
  // A function-local static, built on first use and shared by every caller.
  static const Win32Encoding encoding;
  return encoding;
}

}  // namespace platform
