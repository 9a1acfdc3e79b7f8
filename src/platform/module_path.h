// The full path of a loaded module, however long it is.
#pragma once
#include <windows.h>

#include <string>

namespace platform {

// The file of `module` (nullptr: the program's own file); empty when the system gives none.
// The buffer grows until the path fits, up to the longest path the system has (32767).
std::wstring ModuleFileName(HMODULE module = nullptr);

}  // namespace platform
