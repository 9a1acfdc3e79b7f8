// The list of running instances kept in the shared block: its layout and the operations on it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace app {

// The shared block, byte for byte: every instance of every build must agree on it.
inline constexpr size_t kInstanceSlots = 257;
struct InstanceTable {
  uint16_t maxCount = 0;
  uint16_t count = 0;
  std::array<uint32_t, kInstanceSlots> slots{};
};
static_assert(sizeof(InstanceTable) == 1032);
static_assert(offsetof(InstanceTable, count) == 2 && offsetof(InstanceTable, slots) == 4);

struct TableRegistration {
  bool registered = false;     // our PID went into a slot
  bool onlyInstance = true;    // no other instance was listed before us
  uint32_t firstInstance = 0;  // the PID in slot 0 afterwards
};

// The block is writable by any process of the session, so both operations first repair it:
// the count is clamped to the slots, the maximum to [1, slots], and entries that are 0, our own
// PID or not a running process are dropped (later slots move up). A full table leaves us out.
TableRegistration RegisterInTable(InstanceTable& table, uint32_t ownId, const std::function<bool(uint32_t)>& isRunning);
// Takes every occurrence of the PID out (later slots move up); gives whether one was listed.
bool RemoveFromTable(InstanceTable& table, uint32_t ownId);
// The listed PIDs in slot order, within the slots whatever the stored count says.
std::vector<uint32_t> ListedInstances(const InstanceTable& table);

// Posts until the post succeeds, the receiving thread is gone or the attempts run out (a full or
// wedged queue must not keep us waiting forever). Gives whether the message was posted.
bool PostWithRetry(const std::function<bool()>& post, const std::function<bool()>& threadAlive,
                   const std::function<void()>& pause, int maxAttempts);

}  // namespace app
