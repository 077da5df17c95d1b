// The whole road of a simulation run on the real engine: the host runs Drevan's
// "RunSimulator" on an example netlist, Drevan starts the ngspice engine, the engine streams
// into the viewer's result document; the saved document shows what a user would see.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "SavedDocument.h"
#include "tests/support/ReadFile.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {
namespace fs = std::filesystem;
using namespace e2e;

// X where the wave first reaches `level`, interpolated between its points (NaN when never).
double firstCrossing(const SavedWave& wave, double level) {
  for (std::size_t i = 1; i < wave.Points.size(); ++i) {
    const double x0 = wave.Points[i - 1][0], y0 = wave.Points[i - 1][1];
    const double x1 = wave.Points[i][0], y1 = wave.Points[i][1];
    if (y0 < level && y1 >= level) return x0 + (level - y0) / (y1 - y0) * (x1 - x0);
  }
  return std::nan("");
}

class WholeRoad : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshTestFolder("wholeroad");
    plugins_ = pluginFolder(folder_, {{"libdrevan.so", DREVAN_PLUGIN}, {"libquarn.so", QUARN_ENGINE}, {"libkorvel.so", KORVEL_PLUGIN}});
  }

  std::string example(const std::string& name) {
    const std::string copy = folder_ + "/" + name + ".nsx";
    fs::copy_file(fs::path(EXAMPLES_DIR) / (name + ".nsx"), copy);
    return copy;
  }
  std::string netlist(const std::string& name, const std::string& text) {
    const std::string file = folder_ + "/" + name + ".nsx";
    std::ofstream(file) << text;
    return file;
  }

  // Runs the script lines in one host and saves the current document afterwards.
  HostRun host(std::vector<std::string> lines, std::vector<std::string> environment = {}) {
    std::vector<std::string> arguments;
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    environment.push_back("XDG_DATA_HOME=" + folder_ + "/data");
    return runHost(arguments, plugins_, environment);
  }
  HostRun simulateAndSave(const std::string& netlistFile) {
    return host({"Sim:RunSimulator|File1=" + netlistFile, "save"});
  }
  SavedDocument result(const std::string& name) { return readDocument(folder_ + "/" + name + ".sdf"); }

  std::string folder_;
  std::string plugins_;
};

// The RC example's output charges with its time constant of 1 ms; the flat input is thinned;
// the reopened document draws its waves.
TEST_F(WholeRoad, TheRcExampleReachesSixtyThreePercentAtOneTimeConstant) {
  const HostRun r = simulateAndSave(example("rc_lowpass"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const SavedDocument doc = result("rc_lowpass");
  ASSERT_THAT(doc.chartNames(), ElementsAre("Transient Analysis"));
  const SavedChart& chart = doc.chart("Transient Analysis");
  const SavedWave& out = chart.wave("V(out)");
  ASSERT_GT(out.Points.size(), 100u);
  EXPECT_FLOAT_EQ(out.Points.back()[0], 0.01f);
  const double final = out.Points.back()[1];
  EXPECT_NEAR(final, 1.0, 0.01);
  EXPECT_NEAR(firstCrossing(out, (1 - std::exp(-1.0)) * final), 1e-3, 0.02 * 1e-3);
  EXPECT_LT(chart.wave("V(in)").Points.size(), 10u);

  const std::string png = folder_ + "/rc_lowpass.png";
  ASSERT_EQ(runHost({"-e", "open " + folder_ + "/rc_lowpass.sdf", "-e", "png " + png}, plugins_).exitCode, 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  int blue = 0;  // the second wave's colour
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) blue += image.pixel(x, y) == qRgb(0, 0, 255);
  EXPECT_GT(blue, 200);
}

// The RLC example's AC sweep arrives as complex waves over frequency; the magnitude of the
// output peaks at the resonance 1 / (2 pi sqrt(L C)).
TEST_F(WholeRoad, TheAcExamplePeaksAtItsResonanceFrequency) {
  const HostRun r = simulateAndSave(example("rlc_resonance"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const SavedDocument doc = result("rlc_resonance");
  ASSERT_THAT(doc.chartNames(), ElementsAre("AC Analysis"));
  const SavedWave& out = doc.chart("AC Analysis").wave("V(out)");
  ASSERT_GT(out.Points.size(), 100u);
  ASSERT_EQ(out.Points.front().size(), 3u);  // real X, complex Y
  double peakFrequency = 0, peak = -1;
  for (const auto& point : out.Points)
    if (const double magnitude = std::hypot(point[1], point[2]); magnitude > peak) {
      peak = magnitude;
      peakFrequency = point[0];
    }
  const double resonance = 1 / (2 * M_PI * std::sqrt(10e-3 * 1e-6));
  EXPECT_NEAR(peakFrequency, resonance, 0.02 * resonance);
  EXPECT_NEAR(peak, 1.0, 0.01);  // at resonance only R1 is left
}

// A netlist error is only text in ngspice's output; the run still ends with the question
// whether to see the errors, and "Yes" shows the error file.
TEST_F(WholeRoad, ANetlistErrorAsksToShowTheErrorFile) {
  const std::string bad = netlist("bad", "Broken\nV1 a 0 DC 1\nX1 a 0 nosuch\n.tran 1u 1m\n.end\n");
  const HostRun r = host({"answer Yes", "Sim:RunSimulator|File1=" + bad});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err,
              HasSubstr("Confirm: Errors occured during simulation. Do you want to view the errors now?"));
  EXPECT_THAT(readWholeFile(folder_ + "/bad.err"), HasSubstr("unknown subckt"));
}

// "StopSimulator" arriving while a long transient streams ends the run early; the document
// holds what arrived, saves and opens again.
TEST_F(WholeRoad, AStopInTheMiddleOfALongTransientLeavesAValidDocument) {
  const std::string longRun =
      netlist("long", "Long transient\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n.tran 10u 100 0 10u\n.end\n");
  const HostRun r = host({"at-pump 3 Sim:StopSimulator", "Sim:RunSimulator|File1=" + longRun, "save"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, Not(HasSubstr("Halvane Error")));
  const SavedDocument doc = result("long");
  ASSERT_THAT(doc.chartNames(), ElementsAre("Transient Analysis"));
  const SavedWave& out = doc.chart("Transient Analysis").wave("V(out)");
  ASSERT_GT(out.Points.size(), 10u);
  EXPECT_LT(out.Points.back()[0], 50.0f);
  EXPECT_THAT(readWholeFile(folder_ + "/long.sim"), HasSubstr("stop requested"));
  const HostRun reopened = runHost({"-e", "open " + folder_ + "/long.sdf", "-e", "png " + folder_ + "/long.png"}, plugins_);
  EXPECT_EQ(reopened.exitCode, 0) << reopened.err;
}

// A crash of the simulator ends its run, not the host: the run's errors are offered, the error
// file names the signal, and the next run in the same host gives the whole result. The
// worker crashes while loading a circuit whose title holds the text the test names.
TEST_F(WholeRoad, ASimulatorCrashEndsTheRunAndTheHostRunsTheNextOne) {
  const std::string crashing = netlist("crashing", "crash while loading\nV1 a 0 DC 1\nR1 a 0 1k\n.tran 1u 1m\n.end\n");
  const HostRun r = host(
      {"answer No", "Sim:RunSimulator|File1=" + crashing, "Sim:RunSimulator|File1=" + example("rc_lowpass"), "save"},
      {"QUARN_WORKER_TEST_CRASH=crash while loading"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Confirm: Errors occured during simulation. Do you want to view the errors now?"));
  EXPECT_THAT(readWholeFile(folder_ + "/crashing.err"),
              HasSubstr("the simulator stopped unexpectedly with signal 11 (Segmentation fault)"));
  const SavedDocument doc = result("rc_lowpass");
  EXPECT_FLOAT_EQ(doc.chart("Transient Analysis").wave("V(out)").Points.back()[0], 0.01f);
}

// Ten runs in a row in one host, each replacing the result document's charts; whatever a run
// leaves behind is caught by the leak checker of the sanitised run.
TEST_F(WholeRoad, TenRunsInARowEachGiveTheWholeResult) {
  const std::string rc = example("rc_lowpass");
  std::vector<std::string> lines;
  for (int run = 0; run < 10; ++run) lines.push_back("Sim:RunSimulator|File1=" + rc);
  lines.push_back("save");
  const HostRun r = host(lines);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const SavedDocument doc = result("rc_lowpass");
  ASSERT_THAT(doc.chartNames(), ElementsAre("Transient Analysis"));
  const SavedWave& out = doc.chart("Transient Analysis").wave("V(out)");
  EXPECT_FLOAT_EQ(out.Points.front()[0], 0.0f);
  EXPECT_FLOAT_EQ(out.Points.back()[0], 0.01f);
}

}  // namespace
