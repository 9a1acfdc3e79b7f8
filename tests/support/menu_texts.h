// The texts of a menu's items as the user sees them, a separator as "-".
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

std::vector<std::wstring> MenuTexts(HMENU menu);

}  // namespace testing_support
