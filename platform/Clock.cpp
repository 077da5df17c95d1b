#include "Clock.h"

#include <time.h>

namespace halvane::platform {
namespace {
std::function<std::int64_t()>& override() {
  static std::function<std::int64_t()> clock;
  return clock;
}
}  // namespace

std::int64_t monotonicMs() {
  if (const auto& clock = override()) return clock();
  // The coarse clock is a fraction of the precise one's cost and a few milliseconds coarse,
  // which no throttle of a tenth of a second notices; streaming reads it at every step.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void setClockForTesting(std::function<std::int64_t()> clock) { override() = std::move(clock); }

}  // namespace halvane::platform
