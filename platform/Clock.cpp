#include "Clock.h"

#include <chrono>

namespace halvane::platform {
namespace {
std::function<std::int64_t()>& override() {
  static std::function<std::int64_t()> clock;
  return clock;
}
}  // namespace

std::int64_t monotonicMs() {
  if (const auto& clock = override()) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setClockForTesting(std::function<std::int64_t()> clock) { override() = std::move(clock); }

}  // namespace halvane::platform
