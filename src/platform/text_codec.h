// Conversions between the program's UTF-16 text and the byte encodings files and widths use.
#pragma once
#include <string>
#include <string_view>

#include "logic/text_encoding.h"

namespace platform {

// The system ANSI code page (936 on a Chinese workstation).
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// Length of the text in bytes of the ANSI code page: a double-byte character counts 2.
size_t AnsiLength(std::wstring_view text);

// The system's rules for the pure code: the ANSI code page and the locale's lower case.
const logic::TextEncoding& SystemEncoding();

}  // namespace platform
