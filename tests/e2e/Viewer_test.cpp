#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "HostRun.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// A plug-in folder holding the viewer alone, as the host finds it installed; one per test,
// since the tests run side by side.
std::string viewerPluginFolder(const std::string& test) {
  const std::string folder = freshFolder(test + "-plugins");
  std::filesystem::copy_file(KORVEL_PLUGIN, folder + "/libkorvel.so");
  return folder;
}

// The viewer, with the simulator's and its controller's servers standing by.
HostRun runViewer(const std::string& test, std::vector<std::string> arguments) {
  for (const char* probe : {SIM_PROBE_PLUGIN, TOLLIVER_PROBE_PLUGIN}) arguments.insert(arguments.begin(), {"--plugin", probe});
  return runHost(arguments, viewerPluginFolder(test));
}

}  // namespace

TEST(Viewer, OpensAnSdfFileAsADocumentWithTheDataWindowAsItsMainView) {
  const std::string folder = freshFolder("viewer-open");
  const std::string file = folder + "/result.sdf";
  std::ofstream(file) << "";
  const HostRun run = runViewer("viewer-open", {"-e", "open " + file, "-e", "Echo:Where", "-e", "png " + folder + "/window.png", "-e",
                                 "Korvel:Zoom|Action=InAtCenter", "-e", "Korvel:SetupScaling|Anything=1", "-e", "close"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Where SimData SimData " + file));
  EXPECT_FALSE(QImage(QString::fromStdString(folder + "/window.png")).isNull());
}

TEST(Viewer, AbortSimulationStopsTheSimulatorThenItsControllerWithOrWithoutADocument) {
  const std::string folder = freshFolder("viewer-abort");
  const std::string file = folder + "/run.sdf";
  std::ofstream(file) << "";
  const HostRun run = runViewer("viewer-abort", {"-e", "Korvel:AbortSimulation|Ignored=1", "-e", "open " + file, "-e",
                                 "korvel:abortsimulation"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Sim:StopSimulator ran [] view=none\nTolliver:AbortSimulation ran [] view=none\n"
                                 "Sim:StopSimulator ran [] view=SimData\nTolliver:AbortSimulation ran [] view=SimData\n"));
}

TEST(Viewer, AbortSimulationWithoutTheOtherServersReportsNothing) {
  const HostRun run = runHost({"-e", "Korvel:AbortSimulation"}, viewerPluginFolder("viewer-abort-alone"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
}
