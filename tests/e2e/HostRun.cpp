/*
 * Starts the host program, waits for it to end and returns its exit code and both output streams.
 * Along the way it scans standard error: sanitizer reports fail the running test, and guard traces
 * are handed to takeGuardReport. The folder helpers prepare what a run needs, and runHost itself
 * uses freshFolder to get an empty plug-in folder when none is named.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>

#include "platform/BoundaryGuard.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GuardReports.h"

HostRun runHost(const std::vector<std::string>& arguments, const std::string& pluginFolder,
                const std::vector<std::string>& environment, std::uint64_t fileSizeLimit) {
  QStringList args{"--headless", "--plugins",
                   QString::fromStdString(pluginFolder.empty() ? freshFolder("no-plugins") : pluginFolder), "--plugin",
                   ECHO_PLUGIN};
  for (const auto& a : arguments) args << QString::fromStdString(a);
  QProcess process;
  QStringList variables = QProcess::systemEnvironment();
  for (const auto& v : environment) variables << QString::fromStdString(v);
  // This replaces the whole environment, so the list starts from the inherited one.
  process.setEnvironment(variables);
  // The modifier runs in the child before the host program starts, so the limit does not touch the
  // test process.
  if (fileSizeLimit) process.setChildProcessModifier([fileSizeLimit] { limitFileSize(fileSizeLimit); });
  process.start(HALVANE_EXECUTABLE, args);
  HostRun run;
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    run.err = "timed out";
    return run;
  }
  // A crash leaves no meaningful exit code, so it is reported as -1.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  // An instrumented host reports memory errors and undefined behaviour on standard error.
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    if (run.err.find(report) != std::string::npos) ADD_FAILURE() << "the host reported:\n" << run.err;
  for (std::size_t at = run.err.find(halvane::platform::kGuardTracePrefix); at != std::string::npos;
       at = run.err.find(halvane::platform::kGuardTracePrefix, at + 1)) {
    // The report runs from behind the prefix to the end of its line; without a line break, substr
    // stops at the end of the text.
    const std::size_t start = at + halvane::platform::kGuardTracePrefix.size();
    halvane::test::takeGuardReport(run.err.substr(start, run.err.find('\n', start) - start));
  }
  return run;
}

std::string freshFolder(const std::string& name) {
  // Asking for the same name again wipes what the earlier call left there.
  const auto folder = std::filesystem::path(TEST_BINARY_DIR) / "work" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

std::string freshTestFolder(const std::string& prefix) {
  return freshFolder(prefix + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
}

std::string pluginFolder(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& links) {
  const auto dir = std::filesystem::path(folder) / "plugins";
  std::filesystem::create_directories(dir);
  // Creating a link throws if the name already exists, so the folder should be a fresh one.
  for (const auto& [name, target] : links) std::filesystem::create_symlink(target, dir / name);
  return dir.string();
}
