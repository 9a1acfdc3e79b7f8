// Text onto the clipboard: the one writer every copy command uses.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Replaces the clipboard's contents with the text as Unicode and, when `ansi` is given, also as
// ANSI text; `owner` becomes the clipboard owner. Another program may hold the clipboard for a
// moment, so opening it is retried briefly. 0 on success, else the system error code.
uint32_t PutTextOnClipboard(HWND owner, std::wstring_view text, const std::string* ansi = nullptr);

}  // namespace platform
