// The desktop's top-level windows: enumerating them with the facts the application list
// needs, and showing, hiding or sizing one of them.
#pragma once
#include <cstdint>
#include <vector>

#include "logic/appwin_rules.h"

namespace platform {

class TopWindowsApi {
 public:
  virtual ~TopWindowsApi() = default;
  // Every top-level window in enumeration order (texts read up to 260 characters).
  virtual std::vector<logic::TopWindowFacts> EnumerateTopLevel() = 0;
  // True while the window exists and still belongs to the process: a handle may be reused by
  // another program's window once the first one is gone.
  virtual bool IsSameWindow(uint64_t handle, uint32_t processId) = 0;
  // ShowWindow with the show command (SW_HIDE, SW_MINIMIZE, SW_SHOWMAXIMIZED, ...).
  virtual void Show(uint64_t handle, int command) = 0;
};

TopWindowsApi& RealTopWindowsApi();

}  // namespace platform
