#pragma once
// The one guard at the system's boundaries: no exception leaves an exported function, an
// interface method, a command handler or an engine callback, and each one it stops is reported
// with the place that stopped it and the exception's text.

#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "PlatformApi.h"

namespace halvane::platform {

// An exception a guard stopped.
struct GuardReport {
  std::string where;  // "viewer/API.cpp:119 in <function>"
  std::string what;   // the exception's type and text
};

using GuardReporter = std::function<void(const GuardReport&)>;

// Every line the default reporter writes on standard error starts so; runs of the headless host
// are searched for it.
inline constexpr std::string_view kGuardTracePrefix = "halvane: boundary guard at ";

// Installs a reporter (the test programs' one fails the running test) and returns the previous
// one; an empty one restores the default, which writes each report on standard error while
// tracing is on.
HALVANE_PLATFORM_API GuardReporter setGuardReporter(GuardReporter reporter);

// Tracing is on in debug builds; the headless host turns it on.
HALVANE_PLATFORM_API void setGuardTrace(bool on);

// Reports the exception being handled as stopped at `where`; called only inside a handler.
HALVANE_PLATFORM_API void reportStoppedException(const std::source_location& where) noexcept;

// Runs `body`; an exception it throws is reported and goes no further.
template <class Body>
void guarded(Body&& body, std::source_location where = std::source_location::current()) noexcept {
  try {
    body();
  } catch (...) {
    reportStoppedException(where);
  }
}

// Runs `body` and answers its result; one that throws answers `fallback`, and the exception is
// reported and goes no further.
template <class Body>
auto guarded(Body&& body, std::invoke_result_t<Body&> fallback,
             std::source_location where = std::source_location::current()) noexcept {
  try {
    return body();
  } catch (...) {
    reportStoppedException(where);
    return fallback;
  }
}

}  // namespace halvane::platform
