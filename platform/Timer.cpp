/*
 * Runs repeating timers either from Qt's event loop or from a clock moved by hand, as one flag
 * shared by all timers decides. Each timer enters a common list when built and leaves it when
 * destroyed; the switch re-arms the active ones through that list, and the advance looks there for
 * the next one due.
 */
#include "Timer.h"

#include <QTimer>
#include <algorithm>
#include <vector>

namespace halvane::platform {

namespace {
bool driven = false;
std::int64_t drivenNow = 0;
std::vector<Timer::Impl*> liveTimers;
}  // namespace

struct Timer::Impl {
  QTimer qtTimer;
  std::function<void()> handler;
  int intervalMs = 1000;
  bool active = false;
  std::int64_t dueAt = 0;  // on the driven clock

  void fire() {
    // The next due time is set before the handler runs, so a handler that changes the interval or
    // stops the timer has the last word.
    dueAt = drivenNow + intervalMs;
    if (handler) handler();
  }
  void arm() {
    dueAt = drivenNow + intervalMs;
    if (driven)
      qtTimer.stop();
    else
      qtTimer.start(intervalMs);
  }
};

Timer::Timer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  QObject::connect(&impl->qtTimer, &QTimer::timeout, [impl] {
    if (!driven) impl->fire();
  });
  liveTimers.push_back(impl);
}

Timer::~Timer() { std::erase(liveTimers, impl_.get()); }

void Timer::setOnTimeout(std::function<void()> handler) { impl_->handler = std::move(handler); }

void Timer::setInterval(int ms) {
  // At least 1 ms: with 0 a driven timer would stay due and advanceTimersForTesting would never
  // end.
  impl_->intervalMs = std::max(1, ms);
  if (impl_->active) impl_->arm();
}

int Timer::interval() const { return impl_->intervalMs; }

void Timer::start() {
  impl_->active = true;
  impl_->arm();
}

void Timer::stop() {
  impl_->active = false;
  impl_->qtTimer.stop();
}

bool Timer::isActive() const { return impl_->active; }

void driveTimersForTesting(bool on) {
  driven = on;
  for (Timer::Impl* t : liveTimers)
    if (t->active) t->arm();
}

void advanceTimersForTesting(std::int64_t ms) {
  std::int64_t target = drivenNow + ms;
  while (true) {
    Timer::Impl* next = nullptr;
    // Searched anew after each firing, since a handler may start or stop timers. An interval of
    // 100 advanced by 250 from its start fires at 100 and 200, and the next is due at 300.
    for (Timer::Impl* t : liveTimers)
      if (t->active && t->dueAt <= target && (!next || t->dueAt < next->dueAt)) next = t;
    if (!next) break;
    drivenNow = next->dueAt;
    next->fire();
  }
  drivenNow = target;
}

}  // namespace halvane::platform
