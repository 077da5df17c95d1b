#pragma once
// The one guard at the system's boundaries: no exception leaves an exported function, an
// interface method, a command handler or an engine callback, and each one it stops is reported
// with the place that stopped it and the exception's text.

#include <functional>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif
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

// Where a guard stands, taken at the guarded call. A compiler without std::source_location (the
// fuzzing build's) gives the built-ins' plain function name instead of the whole signature.
struct GuardPlace {
  const char* file;
  unsigned line;
  const char* function;
#if defined(__cpp_lib_source_location)
  static constexpr GuardPlace here(std::source_location place = std::source_location::current()) noexcept {
    return {place.file_name(), place.line(), place.function_name()};
  }
#else
  static constexpr GuardPlace here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                   const char* function = __builtin_FUNCTION()) noexcept {
    return {file, line, function};
  }
#endif
};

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
HALVANE_PLATFORM_API void reportStoppedException(const GuardPlace& where) noexcept;

// Runs `body`; an exception it throws is reported and goes no further.
template <class Body>
void guarded(Body&& body, GuardPlace where = GuardPlace::here()) noexcept {
  try {
    body();
  } catch (...) {
    reportStoppedException(where);
  }
}

// Runs `body` and answers its result; one that throws answers `fallback`, and the exception is
// reported and goes no further.
template <class Body>
auto guarded(Body&& body, std::invoke_result_t<Body&> fallback, GuardPlace where = GuardPlace::here()) noexcept {
  try {
    return body();
  } catch (...) {
    reportStoppedException(where);
    return fallback;
  }
}

}  // namespace halvane::platform
