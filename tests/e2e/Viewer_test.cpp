#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <cmath>
#include <cstring>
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

namespace {

void appendFloat(std::string& bytes, float value) {
  char raw[4];
  std::memcpy(raw, &value, 4);  // the file's byte order is the machine's (least significant first)
  bytes.append(raw, 4);
}

// A document as the viewer stores it: a transient chart with two plots (a sine and a damped
// sine, each on an axis from -1.5 to 1.5) and an AC chart with a complex wave.
std::string sampleDocument() {
  const int n = 200;
  std::string text =
      "SDF: 1.0\nTotalPoints: 410\n#ChartSetupsBegin\n"
      "Chart: Transient\nChartTitle: RC filter\nChartXUnitStr: s\nChartUseXDefaults: TRUE\n"
      "Cell: 0\nWave: V(in)\nWaveYDivSize: 0.375\nWaveYOffset: -1.5\n"
      "Cell: 1\nWave: V(out)\nWaveYDivSize: 0.375\nWaveYOffset: -1.5\n"
      "Chart: AC\nChartUseXDefaults: TRUE\nCell: 0\nWave: I(R1)\n"
      "ActiveChartName: Transient\n#ChartSetupsEnd\n"
      "Chart: Transient\n";
  for (const char* name : {"V(in)", "V(out)"}) {
    text += std::string("Wave: ") + name + "\nWaveYUnitStr: V\nWavePoints: 200\nWaveIsXComplex: FALSE\n"
            "WaveIsYComplex: FALSE\nWaveType: 0\nWaveDataStart\n";
    for (int i = 0; i < n; ++i) {
      const double t = i * 1e-5;
      const double y = name[2] == 'i' ? std::sin(2 * M_PI * 1e3 * t) : std::exp(-t / 1e-3) * std::sin(2 * M_PI * 2e3 * t);
      appendFloat(text, static_cast<float>(t));
      appendFloat(text, static_cast<float>(y));
    }
    text += "\n";
  }
  text += "Chart: AC\nWave: I(R1)\nWaveYUnitStr: A\nWavePoints: 10\nWaveIsYComplex: TRUE\nWaveDataStart\n";
  for (int i = 0; i < 10; ++i)
    for (float v : {std::pow(10.0f, static_cast<float>(i)), 1e-3f / (1 + i), -1e-4f * i}) appendFloat(text, v);
  return text + "\n";
}

}  // namespace

TEST(Viewer, OpensASavedDocumentShowsItsChartAndSavesItAgainThroughTheHost) {
  const std::string folder = freshFolder("viewer-document");
  const std::string file = folder + "/filter.sdf";
  const std::string copy = folder + "/copy.sdf";
  std::ofstream(file, std::ios::binary) << sampleDocument();
  const std::string script = folder + "/show.txt";
  std::ofstream(script) << "# show a saved document, save it under another name, show that one\n"
                        << "open " << file << "\npng " << folder << "/first.png\nsave " << copy << "\nclose\n"
                        << "open " << copy << "\npng " << folder << "/again.png\nclose\n";
  const HostRun run = runViewer("viewer-document", {"--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
  const QImage first(QString::fromStdString(folder + "/first.png"));
  const QImage again(QString::fromStdString(folder + "/again.png"));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(again.isNull());
  // The first plot shows its sine: dark pixels between the axes (the grid is grey).
  int dark = 0;
  for (int y = 56; y < 100; ++y)
    for (int x = 60; x < 1100; ++x) dark += qGray(first.pixel(x, y)) < 64;
  EXPECT_GT(dark, 500);
  std::ifstream saved(copy, std::ios::binary);
  std::string head(40, '\0');
  saved.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, std::string("SDF: 1.0\nTotalPoints: 410\n#ChartSetupsBegin\n").substr(0, head.size()));
}
