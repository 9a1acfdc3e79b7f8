#include "ui/action_update.h"

namespace ui {
namespace {

// The user-interface thread's state: the loop, the passes and the pages all run on it.
bool g_requested = false;
int g_passDepth = 0;
HWND g_passFocus = nullptr;
int g_focusQueries = 0;

HWND AskFocus() {
  ++g_focusQueries;
  return ::GetFocus();
}

}  // namespace

void RequestActionUpdate() { g_requested = true; }

bool IdleUpdateGate::TakeDue() {
  const bool due = due_ || g_requested;
  due_ = false;
  g_requested = false;
  return due;
}

HWND CurrentFocus() { return g_passDepth > 0 ? g_passFocus : AskFocus(); }

UpdatePass::UpdatePass() {
  if (g_passDepth++ == 0) g_passFocus = AskFocus();
}

UpdatePass::~UpdatePass() { --g_passDepth; }

int FocusQueryCount() { return g_focusQueries; }

}  // namespace ui
