#pragma once
// The test programs' side of the boundary guard: an exception a guard stops fails the running
// test, unless the test declared that it makes a guarded call throw.

#include <string>
#include <vector>

namespace halvane::test {

// Installed by the test main.
void failTestsOnGuardReports();

// A report that came from another process (a line of the headless host's standard error).
void takeGuardReport(const std::string& report);

// While one lives, reports are collected instead of failing the test; by its end at least one
// must have come.
class ExpectGuardReports {
 public:
  ExpectGuardReports();
  ~ExpectGuardReports();
  ExpectGuardReports(const ExpectGuardReports&) = delete;
  ExpectGuardReports& operator=(const ExpectGuardReports&) = delete;

  const std::vector<std::string>& reports() const { return reports_; }

 private:
  friend void takeGuardReport(const std::string& report);
  std::vector<std::string> reports_;
  ExpectGuardReports* outer_;
};

}  // namespace halvane::test
