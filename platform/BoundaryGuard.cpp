#include "BoundaryGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <typeinfo>

namespace halvane::platform {
namespace {

#ifdef NDEBUG
bool traceOn = false;
#else
bool traceOn = true;
#endif

GuardReporter& installedReporter() {
  static GuardReporter reporter;
  return reporter;
}

// The folder the sources were built from: this file's path less "platform/BoundaryGuard.cpp".
std::string_view sourceRoot() {
  constexpr std::string_view self = __FILE__;
  constexpr std::string_view tail = "platform/BoundaryGuard.cpp";
  return self.ends_with(tail) ? self.substr(0, self.size() - tail.size()) : std::string_view();
}

std::string describePlace(const GuardPlace& where) {
  std::string_view file = where.file;
  const std::string_view root = sourceRoot();
  if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
  return std::string(file) + ":" + std::to_string(where.line) + " in " + where.function;
}

std::string typeName(const std::type_info* type) {
  if (!type) return "an unknown exception";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type->name();
  std::free(demangled);
  return name;
}

// The type of the exception being handled and, for a standard exception, its text.
std::string describeException() {
  std::string text = typeName(abi::__cxa_current_exception_type());
  try {
    throw;
  } catch (const std::exception& error) {
    text += ": ";
    text += error.what();
  } catch (...) {
    // Nothing more to say of an exception that is not a standard one than its type.
  }
  return text;
}

void traceOnStandardError(const GuardReport& report) {
  if (traceOn) std::cerr << kGuardTracePrefix << report.where << " stopped " << report.what << "\n";
}

}  // namespace

GuardReporter setGuardReporter(GuardReporter reporter) {
  GuardReporter previous = std::move(installedReporter());
  installedReporter() = std::move(reporter);
  return previous;
}

void setGuardTrace(bool on) { traceOn = on; }

void reportStoppedException(const GuardPlace& where) noexcept {
  try {
    const GuardReport report{describePlace(where), describeException()};
    if (const GuardReporter& reporter = installedReporter())
      reporter(report);
    else
      traceOnStandardError(report);
  } catch (...) {
    // A report that cannot be made (no memory left) must not end the guarded call.
  }
}

}  // namespace halvane::platform
