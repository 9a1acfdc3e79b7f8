/*
 * Turns pipes into NULs; the two appended NULs end the last entry and then the whole list.
 */
#include "logic/dialog_filter.h"

namespace logic {

std::wstring DialogFilter(std::wstring_view pipeSeparated) {
  std::wstring filter(pipeSeparated);
  for (auto& c : filter)
    if (c == L'|') c = L'\0';
  filter.append(2, L'\0');
  return filter;
}

}  // namespace logic
