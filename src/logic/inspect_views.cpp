/*
 * Keeps the entries in a vector in registration order. Every Register and Unregister ends in
 * Renumber, so the digits always follow the positions.
 */
#include "logic/inspect_views.h"

namespace logic {

void ViewList::Register(uint64_t window, std::wstring caption) {
  entries_.push_back(ViewEntry{window, std::move(caption), 0});
  Renumber();
}

bool ViewList::Unregister(uint64_t window) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->window != window) continue;
    entries_.erase(it);
    Renumber();
    return true;
  }
  return false;
}

std::optional<uint64_t> ViewList::WindowOfDigit(int digit) const {
  for (const ViewEntry& e : entries_)
    if (e.digit != 0 && e.digit == digit) return e.window;
  return std::nullopt;
}

void ViewList::Renumber() {
  // After removing the second of ten entries, the former tenth entry gets digit 9.
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i].digit = i < 9 ? static_cast<int>(i) + 1 : 0;
}

}  // namespace logic
