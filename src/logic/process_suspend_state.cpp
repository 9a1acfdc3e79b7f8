/*
 * Turns a process's recorded state into its popup item, and keeps one state per process in a map
 * keyed by PID and creation time. The map is pruned when a PID is reused or a process ends.
 */
#include "logic/process_suspend_state.h"

#include <algorithm>

namespace logic {

SuspendMenuItem SuspendMenuItemFor(SuspendState state) {
  switch (state) {
    case SuspendState::Suspended:
      return {L"Resume", true};
    case SuspendState::Resumed:
      return {L"Suspend", false};
    case SuspendState::Untouched:
      break;
  }
  // Untouched falls through to an unchecked item with its own caption, distinct from both Resume
  // and Suspend.
  return {L"暂停", false};
}

SuspendState SuspendStates::StateOf(const ProcessKey& key) const {
  const auto it = states_.find(key);
  return it == states_.end() ? SuspendState::Untouched : it->second;
}

void SuspendStates::Set(const ProcessKey& key, SuspendState state) {
  // A PID given to a new process: the old process's state goes with it.
  std::erase_if(states_, [&](const auto& entry) { return entry.first.pid == key.pid && !(entry.first == key); });
  // After the erase and this insert, the map holds at most one key for this PID.
  states_[key] = state;
}

void SuspendStates::ForgetEnded(const std::vector<ProcessKey>& running) {
  std::erase_if(states_, [&](const auto& entry) {
    return std::find(running.begin(), running.end(), entry.first) == running.end();
  });
}

}  // namespace logic
