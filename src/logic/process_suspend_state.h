// Which processes the user suspended from the process list: one state per process, keyed by
// PID and creation time so that a new process given an old PID starts untouched.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace logic {

struct ProcessKey {
  uint32_t pid = 0;
  uint64_t creationTime = 0;  // 100-ns ticks; 0 when it could not be read
  auto operator<=>(const ProcessKey&) const = default;
};

enum class SuspendState { Untouched, Suspended, Resumed };

// The suspend item as the popup menu shows it for one process.
struct SuspendMenuItem {
  std::wstring caption;
  bool checked = false;
};

SuspendMenuItem SuspendMenuItemFor(SuspendState state);

class SuspendStates {
 public:
  SuspendState StateOf(const ProcessKey& key) const;
  // What the menu item does next for this process: true suspends, false resumes.
  bool NextIsSuspend(const ProcessKey& key) const { return StateOf(key) != SuspendState::Suspended; }
  void Set(const ProcessKey& key, SuspendState state);
  // Forgets every process whose PID is not running any more and every older process that had
  // one of the running PIDs before.
  void ForgetEnded(const std::vector<ProcessKey>& running);
  std::size_t Size() const { return states_.size(); }

 private:
  std::map<ProcessKey, SuspendState> states_;
};

}  // namespace logic
