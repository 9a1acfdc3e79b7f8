// The filter list of the file dialogs, from the "caption|pattern|..." form the program writes.
#pragma once
#include <string>
#include <string_view>

namespace logic {

// "a|b|c|d" → "a\0b\0c\0d\0\0", the form the file dialogs read.
std::wstring DialogFilter(std::wstring_view pipeSeparated);

}  // namespace logic
