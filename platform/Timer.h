#pragma once
// A window timer of the user-interface thread. Tests can switch every timer to a driven clock
// and advance it by hand, so that repeat timings are checked without waiting.

#include <cstdint>
#include <functional>
#include <memory>

#include "PlatformApi.h"

namespace halvane::platform {

class HALVANE_PLATFORM_API Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void setOnTimeout(std::function<void()> handler);
  // Takes effect from now: a running timer starts its interval again.
  void setInterval(int ms);
  int interval() const;
  void start();
  void stop();
  bool isActive() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// From now on timers fire only from advanceTimersForTesting (true) or from the event loop.
HALVANE_PLATFORM_API void driveTimersForTesting(bool driven);
// Moves the driven clock on by ms, firing every timer that falls due, in time order.
HALVANE_PLATFORM_API void advanceTimersForTesting(std::int64_t ms);

}  // namespace halvane::platform
