// The bounded wait of a service start or stop: when to poll again, when to give up, how long to pause.
#include "logic/sysconfig_service_wait.h"

#include <gtest/gtest.h>

namespace {

using sysconfig::WaitStep;

TEST(ServiceWaitTest, DecisionsAfterAStatusRead) {
  constexpr uint32_t kRunning = 4, kStopped = 1, kStartPending = 2, kStopPending = 3, kPaused = 7;
  const struct {
    sysconfig::ServiceProgress status;
    uint32_t awaited;
    std::optional<uint32_t> previousCheckPoint;
    uint64_t elapsed;
    WaitStep step;
  } cases[] = {
      {{kRunning, 0, 0}, kRunning, std::nullopt, 0, WaitStep::Reached},
      {{kStopped, 0, 0}, kStopped, 3, 50000, WaitStep::Reached},
      {{kStartPending, 1, 500}, kRunning, std::nullopt, 0, WaitStep::Poll},
      {{kStartPending, 1, 500}, kRunning, 1, 29999, WaitStep::Poll},    // unchanged check point, within bound
      {{kStartPending, 1, 500}, kRunning, 1, 30000, WaitStep::GiveUp},  // the bound is spent
      {{kStartPending, 2, 500}, kRunning, 5, 100, WaitStep::GiveUp},    // check point went back
      {{kStopped, 0, 0}, kRunning, 1, 100, WaitStep::GiveUp},           // the service gave up starting
      {{kRunning, 0, 0}, kStopped, 1, 100, WaitStep::GiveUp},           // it runs on after the stop
      {{kPaused, 0, 0}, kRunning, std::nullopt, 0, WaitStep::GiveUp},
      {{kStopPending, 4, 0}, kStopped, 3, 1000, WaitStep::Poll},
      {{99, 0, 0}, kRunning, std::nullopt, 0, WaitStep::GiveUp},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sysconfig::NextWaitStep(c.status, c.awaited, c.previousCheckPoint, c.elapsed), c.step)
        << "state " << c.status.currentState << " elapsed " << c.elapsed;
}

TEST(ServiceWaitTest, PauseIsTheClampedWaitHintAndNeverPassesTheBound) {
  EXPECT_EQ(sysconfig::PollPauseMs(0, 0), 100u);
  EXPECT_EQ(sysconfig::PollPauseMs(99, 0), 100u);
  EXPECT_EQ(sysconfig::PollPauseMs(700, 0), 700u);
  EXPECT_EQ(sysconfig::PollPauseMs(3000, 0), 3000u);
  EXPECT_EQ(sysconfig::PollPauseMs(0xFFFFFFFF, 0), 3000u);
  EXPECT_EQ(sysconfig::PollPauseMs(3000, 29000), 1000u);
  EXPECT_EQ(sysconfig::PollPauseMs(3000, 30000), 0u);
}

}  // namespace
