/*
 * Encodes wide text as UTF-8, one code point at a time. ToUtf8 joins surrogate pairs and replaces
 * lone surrogates and out-of-range values. Append then writes one to four bytes, chosen by the
 * code point's range.
 */
#include "logic/text_utf8.h"

#include <cstdint>

namespace logic {
namespace {

void Append(std::string& out, uint32_t cp) {
  // The callers keep cp at or below 0x10FFFF. For example, U+00E9 takes the two-byte branch and
  // gives 0xC3 0xA9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsHigh(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string ToUtf8(std::wstring_view text) {
  constexpr uint32_t kReplacement = 0xFFFD;
  std::string out;
  // The input length is only a lower bound on the output size.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint32_t c = static_cast<uint32_t>(text[i]);
    if (IsHigh(c) && i + 1 < text.size() && IsLow(static_cast<uint32_t>(text[i + 1]))) {
      // A pair such as D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
      Append(out, 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHigh(c) || IsLow(c) || c > 0x10FFFF) {
      Append(out, kReplacement);
    } else {
      Append(out, c);
    }
  }
  return out;
}

}  // namespace logic
