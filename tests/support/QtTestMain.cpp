// The main of every test program: a QApplication on the offscreen platform, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "GuardReports.h"
#include "platform/Modal.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::pair<const char*, const char*> folders[] = {{"XDG_CONFIG_HOME", "config"},
                                                         {"XDG_DATA_HOME", "data"},
                                                         {"XDG_CACHE_HOME", "cache"},
                                                         {"XDG_RUNTIME_DIR", "runtime"}};
  for (const auto& [variable, name] : folders) {
    const std::string folder = std::string(HALVANE_TEST_HOME "/") + name;
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);  // the runtime folder must be private
    setenv(variable, folder.c_str(), 0);
  }
  // A temporary folder of this process alone: files named after a document (the viewer's setup spool)
  // would otherwise be shared by the tests that run at once, and by the hosts they start.
  std::string temporary = (std::filesystem::temp_directory_path() / "halvane-test-XXXXXX").string();
  if (!mkdtemp(temporary.data())) return 1;
  setenv("TMPDIR", temporary.c_str(), 1);
  QApplication app(argc, argv);
  // No test may wait for a person: any box a test does not answer itself gets its cancel button.
  halvane::platform::setModalResponder(std::make_shared<halvane::platform::ScriptedResponder>());
  // An exception a boundary guard stops is a fault of the test's command, not a quiet no-op.
  halvane::test::failTestsOnGuardReports();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(temporary, ignored);
  return result;
}
