// Which top-level windows the application list shows, and how its selection is found again
// after a rebuild.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace logic {

inline constexpr uint32_t kToolWindowExStyle = 0x80;  // WS_EX_TOOLWINDOW

// What the enumeration learns about one top-level window.
struct TopWindowFacts {
  uint64_t handle = 0;
  bool visible = false;
  bool hasOwner = false;
  bool hasParent = false;
  uint32_t exStyle = 0;
  std::wstring title;
  std::wstring className;
  uint32_t processId = 0;
};

// Visible, without owner or parent, and not a tool window.
bool IsApplicationWindow(const TopWindowFacts& window);

// The first title equal to `title` (case-sensitive), or −1; an absent selection finds nothing.
int FindTitle(const std::vector<std::wstring>& titles, const std::wstring* title);

}  // namespace logic
