#pragma once
// The clock behind every throttle of the system ("at most every 0.1 s"): monotonic
// milliseconds that tests can drive by hand.

#include <cstdint>
#include <functional>

#include "PlatformApi.h"

namespace halvane::platform {

HALVANE_PLATFORM_API std::int64_t monotonicMs();

// Replaces the clock (tests); an empty function restores the real one.
HALVANE_PLATFORM_API void setClockForTesting(std::function<std::int64_t()> clock);

}  // namespace halvane::platform
