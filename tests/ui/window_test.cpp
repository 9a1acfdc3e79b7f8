#include "ui/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records every message that reaches the handler once the dialog object has begun to go away.
// The record lives outside the object, so reading it stays defined even when the fault checked
// for (messages routed to a destroyed object) happens.
struct LateMessages {
  bool objectGone = false;
  std::vector<UINT> messages;
};
LateMessages g_late;

class ProbeDialog : public ui::Dialog<ProbeDialog> {
 public:
  ~ProbeDialog() override { g_late.objectGone = true; }

  bool OnInitDialog() { return false; }
  INT_PTR HandleMessage(UINT msg, WPARAM, LPARAM) {
    if (g_late.objectGone) g_late.messages.push_back(msg);
    return FALSE;
  }
};

TEST(Dialog, AModelessDialogDestroyedWithItsObjectRoutesNoMessageToTheGoneObject) {
  g_late = {};
  {
    ProbeDialog dialog;
    ASSERT_NE(dialog.CreateModeless(nullptr), nullptr);
  }
  EXPECT_TRUE(g_late.objectGone);
  EXPECT_TRUE(g_late.messages.empty()) << "first late message: "
                                       << (g_late.messages.empty() ? 0u : g_late.messages.front());
}

}  // namespace
