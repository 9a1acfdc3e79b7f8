/*
 * Keeps the shared list of instance PIDs. Registration compacts the table, dropping stale entries,
 * and then appends our PID; removal compacts our PID out. Listing reads only up to the clamped
 * count. PostWithRetry is a bounded retry loop whose post, liveness check and pause are passed in.
 */
#include "logic/app_instance_table.h"

#include <algorithm>

namespace app {
namespace {

size_t ClampedCount(const InstanceTable& table) { return std::min<size_t>(table.count, kInstanceSlots); }

}  // namespace

TableRegistration RegisterInTable(InstanceTable& table, uint32_t ownId,
                                  const std::function<bool(uint32_t)>& isRunning) {
  // A maximum of 0 becomes 1 and 500 becomes 257, so the table always allows at least one
  // instance.
  if (table.maxCount == 0) table.maxCount = 1;
  table.maxCount = static_cast<uint16_t>(std::min<size_t>(table.maxCount, kInstanceSlots));

  const size_t stored = ClampedCount(table);
  size_t kept = 0;
  for (size_t i = 0; i < stored; ++i) {
    const uint32_t id = table.slots[i];
    if (id != 0 && id != ownId && isRunning(id)) table.slots[kept++] = id;
  }
  // Zeroes every slot past the live entries, so no stale PID lingers beyond the count.
  std::fill(table.slots.begin() + kept, table.slots.end(), 0u);

  TableRegistration result;
  // Decided before our PID goes in: with a maximum of 1 and one live other instance, kept is 1,
  // which is not below 1, so the result is false.
  result.onlyInstance = kept < table.maxCount;
  if (kept < kInstanceSlots) {
    table.slots[kept++] = ownId;
    result.registered = true;
  }
  table.count = static_cast<uint16_t>(kept);
  // When no other instance is listed, this is our own PID.
  result.firstInstance = table.slots[0];
  return result;
}

bool RemoveFromTable(InstanceTable& table, uint32_t ownId) {
  const size_t stored = ClampedCount(table);
  size_t kept = 0;
  for (size_t i = 0; i < stored; ++i) {
    if (table.slots[i] != ownId) table.slots[kept++] = table.slots[i];
  }
  // Only the slots vacated within the old count are zeroed.
  std::fill(table.slots.begin() + kept, table.slots.begin() + stored, 0u);
  table.count = static_cast<uint16_t>(kept);
  return kept != stored;
}

std::vector<uint32_t> ListedInstances(const InstanceTable& table) {
  return {table.slots.begin(), table.slots.begin() + ClampedCount(table)};
}

bool PostWithRetry(const std::function<bool()>& post, const std::function<bool()>& threadAlive,
                   const std::function<void()>& pause, int maxAttempts) {
  for (int attempt = 0; attempt < maxAttempts; ++attempt) {
    if (post()) return true;
    // A vanished receiver ends the retries at once; a maxAttempts of zero or less returns false
    // without posting.
    if (!threadAlive()) return false;
    pause();
  }
  return false;
}

}  // namespace app
