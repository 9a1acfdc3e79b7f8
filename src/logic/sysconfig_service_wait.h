// How long starting or stopping a service waits for it: each pause follows the service's wait
// hint kept between a tenth of a second and a few seconds, and the whole wait is bounded.
#pragma once
#include <cstdint>
#include <optional>

namespace sysconfig {

inline constexpr uint32_t kMinPollPauseMs = 100;
inline constexpr uint32_t kMaxPollPauseMs = 3000;
inline constexpr uint32_t kMaxServiceWaitMs = 30000;

// The status fields the wait looks at.
struct ServiceProgress {
  uint32_t currentState = 0;
  uint32_t checkPoint = 0;
  uint32_t waitHint = 0;
};

enum class WaitStep {
  Reached,  // the service is in the awaited state
  Poll,     // still on its way: pause, then read the status again
  GiveUp,   // settled in another state, went back, or the bound is spent
};

// True for the states a service passes through on its way (start, stop, continue, pause pending).
bool IsPendingState(uint32_t state);

// The decision after a status was read. previousCheckPoint is the check point of the status
// read before (none for the first); a lower one now means the service started over.
WaitStep NextWaitStep(const ServiceProgress& status, uint32_t awaitedState, std::optional<uint32_t> previousCheckPoint,
                      uint64_t elapsedMs);

// The pause before the next status read: the wait hint clamped to the bounds above, and never
// past the end of the whole wait.
uint32_t PollPauseMs(uint32_t waitHint, uint64_t elapsedMs);

}  // namespace sysconfig
