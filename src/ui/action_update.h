// When the actions' enabling rules are read again, and the keyboard focus they read, asked of
// the system once per update pass.
#pragma once
#include <windows.h>

namespace ui {

// A pass made by a timer changed what the rules read (rows added, removed or selected): the
// next idle moment runs the update pass although only timer messages came.
void RequestActionUpdate();

// Decides in the message loop when the idle update pass runs: after input, commands and any
// message but a bare timer or paint message, or after a request. Painting changes nothing the
// rules read, and the meters repaint their gauges and panels every second.
class IdleUpdateGate {
 public:
  void Took(const MSG& msg) {
    if (!Inert(msg.message)) due_ = true;
  }
  // At idle: whether the pass is due now; the gate is closed again until the next cause.
  bool TakeDue();

 private:
  static bool Inert(UINT message) {
    constexpr UINT kSystemTimer = 0x0118;  // the caret's blink, posted by the system
    return message == WM_TIMER || message == kSystemTimer || message == WM_PAINT || message == WM_NCPAINT;
  }
  bool due_ = true;  // the first idle moment updates
};

// The focused window. Inside an UpdatePass every caller gets the one value asked when the
// pass began; outside it asks the system.
HWND CurrentFocus();

// Scope of one update pass of the actions.
class UpdatePass {
 public:
  UpdatePass();
  UpdatePass(const UpdatePass&) = delete;
  UpdatePass& operator=(const UpdatePass&) = delete;
  ~UpdatePass();
};

// How often CurrentFocus asked the system so far (to check the cost of a pass).
int FocusQueryCount();

}  // namespace ui
