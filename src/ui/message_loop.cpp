/*
 * Runs the message loop: filters first, modeless dialogs next, then normal dispatch, with idle
 * updates when the queue empties.
 */
#include "ui/message_loop.h"

#include "ui/action_update.h"
#include "ui/app.h"
#include "ui/guard.h"

namespace ui {

bool MessageLoop::Filtered(MSG& msg) {
  for (const Filter& filter : filters_)
    if (Guarded([&] { return filter(msg); }, false)) return true;
  return false;
}

int MessageLoop::Run() {
  MSG msg;
  IdleUpdateGate gate;
  for (;;) {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (gate.TakeDue())
        for (const IdleUpdate& update : idleUpdates_) Guarded([&] { update(); });
      ::WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    gate.Took(msg);
    if (Filtered(msg) || DispatchToModeless(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace ui
