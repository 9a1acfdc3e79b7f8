#include "logic/sysconfig_service_wait.h"

#include <algorithm>

#include "logic/sysconfig_service_names.h"

namespace sysconfig {

bool IsPendingState(uint32_t state) {
  return state == kStateStartPending || state == kStateStopPending || state == kStateContinuePending ||
         state == kStatePausePending;
}

WaitStep NextWaitStep(const ServiceProgress& status, uint32_t awaitedState, std::optional<uint32_t> previousCheckPoint,
                      uint64_t elapsedMs) {
  if (status.currentState == awaitedState) return WaitStep::Reached;
  // A service that stopped on its own while starting (or runs on after a refused stop) will
  // not reach the awaited state by waiting longer.
  if (!IsPendingState(status.currentState)) return WaitStep::GiveUp;
  if (previousCheckPoint && status.checkPoint < *previousCheckPoint) return WaitStep::GiveUp;
  if (elapsedMs >= kMaxServiceWaitMs) return WaitStep::GiveUp;
  return WaitStep::Poll;
}

uint32_t PollPauseMs(uint32_t waitHint, uint64_t elapsedMs) {
  const uint32_t pause = std::clamp(waitHint, kMinPollPauseMs, kMaxPollPauseMs);
  if (elapsedMs >= kMaxServiceWaitMs) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(pause, kMaxServiceWaitMs - elapsedMs));
}

}  // namespace sysconfig
