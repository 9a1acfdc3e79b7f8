// The message loop with registered filters and idle updates, over a real message-only window.
#include "ui/message_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the messages from WM_APP upward that reached the window procedure, which are the ones no
// filter handled.
std::vector<UINT> g_dispatched;
int g_timers = 0;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The third tick ends the loop with exit code 3, which the timer test expects from Run.
  if (msg == WM_TIMER && ++g_timers == 3) {
    ::KillTimer(hwnd, 1);
    ::PostQuitMessage(3);
  }
  // Only the application range is recorded, so system messages sent to the window do not disturb
  // the comparison.
  if (msg >= WM_APP) g_dispatched.push_back(msg);
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

struct MessageLoopTest : testing::Test {
  void SetUp() override {
    g_dispatched.clear();
    g_timers = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Vantorel.MessageLoopTest";
    ::RegisterClassW(&wc);
    // HWND_MESSAGE gives a message-only window that is never shown but still receives posted
    // messages and timers.
    window = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { ::DestroyWindow(window); }

  HWND window = nullptr;
  std::vector<std::string> log;
};

// Trace: WM_APP is logged by the first filter, which returns true, so the second filter and
// dispatch are skipped. WM_APP+1 passes both filters and is dispatched. With the queue empty, the
// idle updates run in the order added, and the second one posts quit with code 7.
TEST_F(MessageLoopTest, FiltersSeeMessagesInOrderAHandledOneGoesNoFurtherIdleUpdatesRunInOrder) {
  ui::MessageLoop loop;
  loop.AddFilter([&](MSG& msg) {
    if (msg.message >= WM_APP) log.push_back("first " + std::to_string(msg.message - WM_APP));
    return msg.message == WM_APP;
  });
  loop.AddFilter([&](MSG& msg) {
    if (msg.message >= WM_APP) log.push_back("second " + std::to_string(msg.message - WM_APP));
    return false;
  });
  loop.AddIdleUpdate([&] { log.push_back("idle main"); });
  loop.AddIdleUpdate([&] {
    log.push_back("idle views");
    ::PostQuitMessage(7);
  });
  ::PostMessageW(window, WM_APP, 0, 0);
  ::PostMessageW(window, WM_APP + 1, 0, 0);

  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"first 0", "first 1", "second 1", "idle main", "idle views"}));
  EXPECT_EQ(g_dispatched, std::vector<UINT>{WM_APP + 1});
}

TEST_F(MessageLoopTest, BareTimerMessagesDoNotRunTheIdleUpdates) {
  ui::MessageLoop loop;
  int updates = 0;
  loop.AddIdleUpdate([&] { ++updates; });
  ::SetTimer(window, 1, 10, nullptr);
  EXPECT_EQ(loop.Run(), 3);
  EXPECT_EQ(g_timers, 3);
  EXPECT_EQ(updates, 1) << "only the first idle moment";
}

}  // namespace
