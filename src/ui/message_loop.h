// The program's one message loop. Windows that need the keyboard before the focused control
// (shortcuts) or want their commands' enabling rules read again when the queue runs dry
// register here; the loop itself knows none of them.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

namespace ui {

class MessageLoop {
 public:
  // Sees each message before it is dispatched, in the order added; true means it was handled
  // and goes no further.
  using Filter = std::function<bool(MSG&)>;
  // Runs at an idle moment after input, commands or a requested update (not after bare timer
  // messages), in the order added.
  using IdleUpdate = std::function<void()>;

  void AddFilter(Filter filter) { filters_.push_back(std::move(filter)); }
  void AddIdleUpdate(IdleUpdate update) { idleUpdates_.push_back(std::move(update)); }

  // Runs until WM_QUIT; returns its exit code. Keys of modeless dialogs go to them after the
  // filters; errors in a filter or an update are reported and the loop goes on.
  int Run();

 private:
  bool Filtered(MSG& msg);

  std::vector<Filter> filters_;
  std::vector<IdleUpdate> idleUpdates_;
};

}  // namespace ui
