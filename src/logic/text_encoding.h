// The text rules pure code needs from the system: ANSI code page bytes, their order, lower case.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace logic {

// Handed in by reference; the program passes the system's rules (platform::SystemEncoding()),
// tests pass their own.
class TextEncoding {
 public:
  virtual ~TextEncoding() = default;
  // The text in the ANSI code page (936 on a Chinese workstation).
  virtual std::string ToAnsi(std::wstring_view text) const = 0;
  // Lower-cases in place, as the system does (locale-aware, also Greek, Cyrillic, full-width).
  virtual void ToLower(std::wstring& text) const = 0;
  // Locale order of two ANSI texts without regard to letter case: -1, 0 or 1.
  virtual int CompareAnsi(std::string_view a, std::string_view b) const = 0;
  // Length in bytes of the ANSI code page: a double-byte character counts 2.
  size_t AnsiLength(std::wstring_view text) const { return ToAnsi(text).size(); }
};

}  // namespace logic
