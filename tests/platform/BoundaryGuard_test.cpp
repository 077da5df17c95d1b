/*
 * Checks that a guarded call stops an exception, returns the fallback, and reports the exception's
 * type, text and place to the current reporter. That reporter is shared by the whole program, so a
 * test that replaces it puts the previous one back. The last test keeps the test program's own
 * reporter and checks how it fails a test.
 */
#include "platform/BoundaryGuard.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/GuardReports.h"

using halvane::platform::guarded;
using halvane::platform::GuardReport;
using testing::HasSubstr;

namespace {

// Takes every report while it lives, in place of the test program's reporter.
struct CapturedReports {
  // This member must stay ahead of previous, whose initialiser installs the reporter that fills
  // it. The reporter captures this, so the object has to stay where it was built.
  std::vector<GuardReport> reports;
  halvane::platform::GuardReporter previous =
      halvane::platform::setGuardReporter([this](const GuardReport& report) { reports.push_back(report); });
  ~CapturedReports() { halvane::platform::setGuardReporter(previous); }
};

struct Throwing {
  const char* name;
  std::function<int()> body;
  const char* what;  // empty: no report
};

}  // namespace

TEST(BoundaryGuard, AnswersTheFallbackAndReportsTheExceptionsTypeAndText) {
  const Throwing cases[] = {
      {"standard", [] { return std::stoi("x"); }, "std::invalid_argument: stoi"},
      {"derived", []() -> int { throw std::out_of_range("row 7"); }, "std::out_of_range: row 7"},
      {"not standard", []() -> int { throw 42; }, "int"},
      {"none", [] { return 5; }, ""},
  };
  for (const Throwing& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedReports captured;
    const int result = guarded(c.body, -1);
    // An empty text marks the body that doesn't throw: its own 5 must come back, not the fallback.
    // For a thrown int there is no message, so the report holds only the type's name.
    if (*c.what) {
      EXPECT_EQ(result, -1);
      ASSERT_EQ(captured.reports.size(), 1u);
      EXPECT_EQ(captured.reports[0].what, c.what);
    } else {
      EXPECT_EQ(result, 5);
      EXPECT_TRUE(captured.reports.empty());
    }
  }
}

TEST(BoundaryGuard, NamesTheFileLineAndFunctionOfTheGuardedCall) {
  CapturedReports captured;
  // The guarded call has to stay on the very next line, or the expected number is wrong.
  const int line = __LINE__ + 1;
  guarded([] { throw std::runtime_error("lost"); });
  ASSERT_EQ(captured.reports.size(), 1u);
  EXPECT_THAT(captured.reports[0].where,
              testing::StartsWith("tests/platform/BoundaryGuard_test.cpp:" + std::to_string(line) + " in "));
  EXPECT_THAT(captured.reports[0].where, HasSubstr("NamesTheFileLineAndFunctionOfTheGuardedCall"));
}

TEST(BoundaryGuard, TracesOnStandardErrorOnlyWhileTracingIsOn) {
  // An empty reporter keeps the test program's own from failing this test over the two exceptions.
  const halvane::platform::GuardReporter previous = halvane::platform::setGuardReporter({});
  std::ostringstream err;
  std::streambuf* const standardError = std::cerr.rdbuf(err.rdbuf());
  halvane::platform::setGuardTrace(false);
  guarded([] { throw std::runtime_error("quiet"); });
  halvane::platform::setGuardTrace(true);
  guarded([] { throw std::runtime_error("told"); });
  // The old buffer goes back before err is destroyed, as std::cerr would otherwise write into a
  // dead stream.
  std::cerr.rdbuf(standardError);
  halvane::platform::setGuardReporter(previous);
  EXPECT_THAT(err.str(), testing::StartsWith(std::string(halvane::platform::kGuardTracePrefix) +
                                             "tests/platform/BoundaryGuard_test.cpp:"));
  EXPECT_THAT(err.str(), testing::EndsWith(" stopped std::runtime_error: told\n"));
  EXPECT_THAT(err.str(), testing::Not(HasSubstr("quiet")));
}

// The test programs' reporter: an exception a test did not declare fails it, and a declared one
// that never came fails it too.
TEST(BoundaryGuard, FailsATestWhoseGuardsStopWhatItDidNotExpect) {
  EXPECT_NONFATAL_FAILURE(guarded([] { throw std::runtime_error("unexpected"); }), "unexpected");
  // The failure comes when expected goes out of scope at the closing brace with no report
  // received, so the whole statement sits in a block.
  EXPECT_NONFATAL_FAILURE({ halvane::test::ExpectGuardReports expected; }, "no boundary guard stopped");
  halvane::test::ExpectGuardReports expected;
  guarded([] { throw std::runtime_error("declared"); });
  EXPECT_THAT(expected.reports(), testing::ElementsAre(HasSubstr("declared")));
}
