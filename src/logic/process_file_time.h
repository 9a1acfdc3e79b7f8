// The text form of a FILETIME that the process list shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace process {

struct CalendarTime {
  int year, month, day, hour, minute, second, milliseconds;
};

// Splits 100-ns ticks since 1601-01-01 into calendar fields, without a time-zone change.
// nullopt for values the system cannot split either (at or above 2^63).
std::optional<CalendarTime> SplitFileTime(uint64_t ticks);

// "yyyy-mm-dd: hh:mm:ss" where hh is the split hour plus one, and 24 shows as 00 without
// advancing the date. Empty when the time cannot be split.
std::wstring FormatFileTime(uint64_t ticks);

}  // namespace process
