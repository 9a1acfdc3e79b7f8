// Where a version string sits inside a version resource.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace process {

// "\StringFileInfo\080404b0\CompanyName" for translation 0x04B00804 and that key.
std::wstring VersionStringPath(uint32_t translation, std::wstring_view key);

}  // namespace process
