// UTF-8 bytes of the program's wide text, the same on 16-bit (Windows) and 32-bit wchar_t.
#pragma once
#include <string>
#include <string_view>

namespace logic {

// A UTF-16 surrogate pair becomes one 4-byte sequence; a lone surrogate or a value beyond
// U+10FFFF becomes U+FFFD, as the system's converter does.
std::string ToUtf8(std::wstring_view text);

}  // namespace logic
