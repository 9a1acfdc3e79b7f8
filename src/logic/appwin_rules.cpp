/*
 * Picks out the top-level windows the application list shows, and finds a remembered selection
 * again by its exact title.
 */
#include "logic/appwin_rules.h"

namespace logic {

bool IsApplicationWindow(const TopWindowFacts& window) {
  return window.visible && !window.hasOwner && !window.hasParent && (window.exStyle & kToolWindowExStyle) == 0;
}

// Returns the first match, so with duplicate titles the earliest row is chosen.
int FindTitle(const std::vector<std::wstring>& titles, const std::wstring* title) {
  if (!title) return -1;
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == *title) return static_cast<int>(i);
  return -1;
}

}  // namespace logic
