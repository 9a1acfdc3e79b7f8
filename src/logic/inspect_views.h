// The Views menu's bookkeeping: one entry per open inspection window, in opening order, the
// first nine numbered 1-9 for the Alt+digit shortcuts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace logic {

struct ViewEntry {
  uint64_t window = 0;   // the window the entry refers to (its handle as a number)
  std::wstring caption;  // the caption when it registered; later caption changes are not followed
  int digit = 0;         // 1-9: the entry's Alt+digit shortcut; 0: none (tenth entry on)
};

class ViewList {
 public:
  // Appends an entry and renumbers.
  void Register(uint64_t window, std::wstring caption);
  // Removes the first entry that refers to the window and renumbers; false when there was none.
  bool Unregister(uint64_t window);

  const std::vector<ViewEntry>& Entries() const { return entries_; }
  // The menu is shown exactly when it has an entry.
  bool Visible() const { return !entries_.empty(); }
  // The window of the entry numbered with this digit, if any.
  std::optional<uint64_t> WindowOfDigit(int digit) const;

 private:
  void Renumber();
  std::vector<ViewEntry> entries_;
};

}  // namespace logic
