// Text rules for the pure code's tests, the same on every compiler: ASCII is one byte, every other
// character two (as Chinese text is in code page 936); order and lower case by ASCII letters.
#pragma once
#include <algorithm>
#include <string>

#include "logic/text_encoding.h"

namespace testing_logic {

class FakeTextEncoding : public logic::TextEncoding {
 public:
  std::string ToAnsi(std::wstring_view text) const override {
    std::string out;
    for (wchar_t c : text) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        out += static_cast<char>(0x80 | ((c >> 8) & 0x7F));
        out += static_cast<char>(0x80 | (c & 0x7F));
      }
    }
    return out;
  }
  int CompareAnsi(std::string_view a, std::string_view b) const override {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::string x(a), y(b);
    std::transform(x.begin(), x.end(), x.begin(), lower);
    std::transform(y.begin(), y.end(), y.begin(), lower);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  void ToLower(std::wstring& text) const override {
    for (auto& c : text)
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
};

inline const logic::TextEncoding& TestEncoding() {
  static const FakeTextEncoding encoding;
  return encoding;
}

}  // namespace testing_logic
