/*
 * Sends each report of a stopped exception to the innermost living expectation, or fails the
 * running test when there is none.
 */
#include "GuardReports.h"

#include <gtest/gtest.h>

#include "platform/BoundaryGuard.h"

namespace halvane::test {
namespace {
ExpectGuardReports* expectation = nullptr;
}  // namespace

void failTestsOnGuardReports() {
  platform::setGuardReporter(
      [](const platform::GuardReport& report) { takeGuardReport(report.where + " stopped " + report.what); });
}

void takeGuardReport(const std::string& report) {
  if (expectation)
    expectation->reports_.push_back(report);
  else
    ADD_FAILURE() << "a boundary guard stopped an exception the test did not expect: " << report;
}

// Expectations nest: each remembers the one it covers and its destructor puts that back, so they
// must end in reverse order.
ExpectGuardReports::ExpectGuardReports() : outer_(expectation) { expectation = this; }

ExpectGuardReports::~ExpectGuardReports() {
  expectation = outer_;
  EXPECT_FALSE(reports_.empty()) << "no boundary guard stopped an exception";
}

}  // namespace halvane::test
