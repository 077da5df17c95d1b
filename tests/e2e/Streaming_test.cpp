// Streaming into the real viewer: Drevan runs the scripted engine, which binds the viewer's
// streaming functions by name and plays the run's calls into the result document; the saved
// document shows what arrived. A driver plug-in plays handles no engine script can make.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostRun.h"
#include "SavedDocument.h"
#include "tests/support/ReadFile.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {
namespace fs = std::filesystem;

using namespace e2e;

// These tests run the host as a separate process and judge it by its exit code, its output and the
// document it saved. Data comes in one of two ways: netlist() writes a script that simulate() has
// the engine play, or a test opens an empty document and runs a driver process on it. Both leave
// NAME.sdf in the test's folder, where result() reads it back. The netlist has to be written
// before simulate() is called with the same name. Every test gets its own folder, so no run sees
// another's documents.
class Streaming : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshTestFolder("streaming");
    plugins_ = pluginFolder(folder_, {{"libdrevan.so", DREVAN_PLUGIN},
                                      {"libquarn.so", SCRIPTED_ENGINE},
                                      {"libkorvel.so", KORVEL_PLUGIN},
                                      {"libstreamdriver.so", STREAM_DRIVER_PLUGIN}});
  }

  // A netlist whose comment lines hold the engine's script; the run's document is "NAME.sdf".
  std::string netlist(const std::string& name, const std::vector<std::string>& script) {
    const std::string file = folder_ + "/" + name + ".nsx";
    // The stream closes when the function returns, so the file is complete before a host process
    // reads it.
    std::ofstream out(file);
    out << "* " << name << "\nV1 in 0 1\n";
    for (const auto& line : script) out << "*# " << line << "\n";
    out << ".end\n";
    return file;
  }

  // Runs the netlist's script (after `before`, with the run's other `options`) and saves the
  // result document.
  HostRun simulate(const std::string& name, const std::vector<std::string>& before = {},
                   const std::string& options = "") {
    std::vector<std::string> arguments;
    // The host takes each script line as its own "-e" argument and runs them in order, so `before`
    // comes ahead of the simulation.
    for (const auto& line : before) arguments.insert(arguments.end(), {"-e", line});
    // The options are pasted in directly after the command and must bring their own leading bar:
    // "|RegressionTest=True" gives "Sim:RunSimulator|RegressionTest=True|File1=...".
    for (const std::string& line :
         {"Sim:RunSimulator" + options + "|File1=" + folder_ + "/" + name + ".nsx", std::string("save")})
      arguments.insert(arguments.end(), {"-e", line});
    // Pointing the data folder into the test's folder keeps the run away from the user's own
    // files.
    return runHost(arguments, plugins_, {"XDG_DATA_HOME=" + folder_ + "/data"});
  }

  SavedDocument result(const std::string& name) { return readDocument(folder_ + "/" + name + ".sdf"); }

  std::string folder_;
  std::string plugins_;
};

// A step line gives X and then one value for each wave in the order they were declared: "step 0 0
// 1 5 7" puts 0 in out, 1 in in, 5 in hid and 7 in own, all at X 0. A complex value is written as
// real:imaginary.
TEST_F(Streaming, ChartsWavesComplexWavesAndXAxesArriveAndEmptyChartsAreDropped) {
  netlist("run", {"chart Tran",
                  "xaxis Time s 0 0 2",
                  "wave out V",
                  "wave in V group=out",
                  "wave hid V hidden",
                  "wave own V group=own",
                  "hint 0 \"the output\"",
                  "step 0 0 1 5 7",
                  "step 1 0.5 2 5 8",
                  "step 2 0.25 3 5 9",
                  "update",
                  "chart AC",
                  "xaxis Freq Hz 1 1 1000",
                  "wave i A ycomplex",
                  "step 1 0.5:-0.25",
                  "step 10 0.25:-0.5",
                  "update",
                  "chart Octaves plots=9",
                  "xaxis F Hz 2 1 64",
                  "wave o V",
                  "step 1 1",
                  "step 64 2",
                  "newchart Empty s",
                  "active AC"});
  const HostRun r = simulate("run");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const SavedDocument doc = result("run");
  // The chart "Empty" was created last and got no data, so it must be missing here.
  EXPECT_THAT(doc.chartNames(), ElementsAre("Tran", "AC", "Octaves"));

  const SavedChart& tran = doc.chart("Tran");
  ASSERT_EQ(tran.Waves.size(), 4u);
  EXPECT_EQ(tran.Waves[0].Name, "out");
  EXPECT_EQ(tran.Waves[0].Units, "V");
  EXPECT_THAT(tran.Waves[0].Points, ElementsAre(ElementsAre(0, 0), ElementsAre(1, 0.5f), ElementsAre(2, 0.25f)));
  EXPECT_EQ(tran.Waves[2].Name, "hid");
  // A hidden wave keeps its data and is left out of the setups only. Its values are flat, but
  // thinning drops nothing before a fourth point, so all three remain.
  EXPECT_EQ(tran.Waves[2].Points.size(), 3u);
  // "in" joins the plot of "out"; "hid" is not shown; "own" names itself and gets a plot.
  const std::string tranSetups = doc.setupsOf("Tran");
  EXPECT_THAT(tranSetups, HasSubstr("ChartXLabel: Time\n"));
  EXPECT_THAT(tranSetups, HasSubstr("ChartXScaleMode: 0\n"));
  EXPECT_THAT(tranSetups, HasSubstr("WaveName: out\nWaveEq: out\n"));
  EXPECT_THAT(tranSetups, HasSubstr("Cell: 0\n"));
  EXPECT_THAT(tranSetups, HasSubstr("Cell: 1\n"));
  // Four waves give two plots: out and in share the first, own has the second, and hid gets none.
  EXPECT_THAT(tranSetups, Not(HasSubstr("Cell: 2\n")));
  EXPECT_THAT(tranSetups, Not(HasSubstr("WaveName: hid\n")));
  // The setups list a plot's waves after its "Cell:" line, so a wave's position relative to "Cell:
  // 1" tells which plot it is in.
  EXPECT_LT(tranSetups.find("WaveName: in\n"), tranSetups.find("Cell: 1\n"));
  EXPECT_GT(tranSetups.find("WaveName: own\n"), tranSetups.find("Cell: 1\n"));
  EXPECT_THAT(readWholeFile(folder_ + "/run.sdf"), HasSubstr("WaveHint: the output\n"));

  const SavedChart& ac = doc.chart("AC");
  ASSERT_EQ(ac.Waves.size(), 1u);
  EXPECT_THAT(ac.Waves[0].Points, ElementsAre(ElementsAre(1, 0.5f, -0.25f), ElementsAre(10, 0.25f, -0.5f)));
  // The first number after the unit in an xaxis line picks the scale: 0 gave mode 0 for Tran, 1
  // gives a logarithmic axis with base 10, and 2 gives one with base 2.
  EXPECT_THAT(doc.setupsOf("AC"), HasSubstr("ChartXScaleMode: 1\nChartXScaleLogBase: 10\n"));
  EXPECT_THAT(doc.setupsOf("AC"), HasSubstr("ChartPrimaryYDataType: 2\n"));
  EXPECT_THAT(doc.setupsOf("Octaves"), HasSubstr("ChartXScaleMode: 1\nChartXScaleLogBase: 2\n"));
  EXPECT_THAT(doc.setupsOf("Octaves"), HasSubstr("ChartView: 4\n"));  // at most 4 plots a page
  EXPECT_THAT(doc.setupsOf("Tran"), HasSubstr("ChartView: -1\n"));
  // AC was chosen explicitly and must stay active although Octaves and Empty were created after
  // it.
  EXPECT_THAT(doc.Setups, HasSubstr("ActiveChartName: AC\n"));
}

// In a regression run the engine streams through Drevan's forwarders, which reach the same
// functions by name.
TEST_F(Streaming, ARegressionRunStreamsThroughTheSimulatorsForwarders) {
  // The same kinds of calls as in a normal run, including an empty chart, so the result can be
  // held to the same rules.
  netlist("regression", {"chart Tran", "xaxis Time s 0 0 2", "wave out V", "step 0 0", "step 1 0.5", "step 2 0.25",
                         "update", "newchart Empty s"});
  ASSERT_EQ(simulate("regression", {}, "|RegressionTest=True").exitCode, 0);
  const SavedDocument doc = result("regression");
  ASSERT_THAT(doc.chartNames(), ElementsAre("Tran"));
  EXPECT_THAT(doc.chart("Tran").Waves.at(0).Points,
              ElementsAre(ElementsAre(0, 0), ElementsAre(1, 0.5f), ElementsAre(2, 0.25f)));
}

// Each case streams its points into a real wave of a chart of its own (complex: Y complex).
struct ThinningCase {
  // Also used as the name of the case's chart, so it must be unique and free of spaces.
  const char* Name;
  std::vector<std::pair<float, float>> Points;
  // The points the saved document must hold after thinning.
  std::vector<std::pair<float, float>> Stored;
  bool Complex = false;
};

TEST_F(Streaming, APointPumpsOnlyWhenItsXDiffersFromThePreviousPointOfItsChart) {
  // The temporary stream closes at the end of the statement, so the document is on disk before the
  // host opens it. Without points or charts it serves only to give the driver a current window.
  std::ofstream(folder_ + "/steps.sdf") << "SDF: 1.0\nTotalPoints: 0\n";
  const HostRun r = runHost({"-e", "open " + folder_ + "/steps.sdf SimData", "-e", "Driver:Steps"}, plugins_);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A: first point, same step, new step, same step; B: its first point; A: back to a smaller
  // X; B: the same X again, a new X.
  EXPECT_THAT(r.out, HasSubstr("Driver: pumps --P--P-P\n"));
}

TEST_F(Streaming, DataCompleteKeepsTheActiveChartWhenARecreatedChartKeptItsOldTab) {
  std::ofstream(folder_ + "/tabs.sdf") << "SDF: 1.0\nTotalPoints: 0\n";
  const HostRun r =
      runHost({"-e", "open " + folder_ + "/tabs.sdf SimData", "-e", "Driver:Tabs", "-e", "save"}, plugins_);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const SavedDocument doc = result("tabs");
  // The tabs are in the order A, B but the charts in the order B, A. Using the first tab's
  // position as an index into the charts would make B active instead of A.
  EXPECT_THAT(doc.chartNames(), ElementsAre("B", "A"));
  EXPECT_THAT(doc.Setups, HasSubstr("ActiveChartName: A\n"));
}

TEST_F(Streaming, CollinearPointsOfRealWavesAreThinnedAsTheyArrive) {
  // Once three points are stored, a new point in line with the last two replaces the last one. In
  // "flat", (3, 1) replaces (2, 1) while the first two points stay. In "back" the fourth point is
  // on the line but returns to a smaller X, so it is kept, and a complex wave is not thinned at
  // all.
  const std::vector<ThinningCase> cases = {
      {"flat", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {3, 1}}},
      {"slope", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {1, 1}, {3, 3}}},
      {"vertical", {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}, {{0, 0}, {1, 0}, {1, 3}}},
      {"corner", {{0, 0}, {1, 1}, {2, 2}, {3, 0}}, {{0, 0}, {1, 1}, {2, 2}, {3, 0}}},
      {"back", {{0, 0}, {1, 1}, {2, 2}, {0.5f, 0.5f}}, {{0, 0}, {1, 1}, {2, 2}, {0.5f, 0.5f}}},
      {"complex", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, true},
  };
  std::vector<std::string> script;
  for (const auto& c : cases) {
    script.push_back(std::string("chart ") + c.Name);
    script.push_back(std::string("wave w V") + (c.Complex ? " ycomplex" : ""));
    // The leading 0 is the wave's index. Unlike a step, a point line feeds a single wave.
    for (const auto& [x, y] : c.Points) script.push_back("point 0 " + std::to_string(x) + " " + std::to_string(y));
    script.push_back("update");
  }
  netlist("thin", script);
  ASSERT_EQ(simulate("thin").exitCode, 0);
  const SavedDocument doc = result("thin");
  for (const auto& c : cases) {
    std::vector<std::pair<float, float>> stored;
    // Only X and the first Y value are compared, so the complex case can use the same pairs as the
    // real ones.
    for (const auto& p : doc.chart(c.Name).Waves.at(0).Points) stored.emplace_back(p.front(), p[1]);
    EXPECT_EQ(stored, c.Stored) << c.Name;
  }
}

// Turns the automatic minimum of the first axis of each chart off in the document's setups.
void editSetups(const std::string& file, const std::vector<std::string>& charts) {
  std::string text = readWholeFile(file);
  for (const auto& chart : charts) {
    // The inner search finds the chart's setups, which precede the data in the file, and the outer
    // one takes the first axis after them. The newline in the key stops "Tran" from matching a
    // longer name such as "Transient".
    const auto at = text.find("CellAxisAutoMin: TRUE", text.find("Chart: " + chart + "\n"));
    // 21 is the length of "CellAxisAutoMin: TRUE". If the text was not found, replace throws and
    // the test fails instead of going on with an unedited file.
    text.replace(at, 21, "CellAxisAutoMin: FALSE");
  }
  // The file also holds point data as raw bytes, which have to be written back unchanged.
  std::ofstream(file, std::ios::binary) << text;
}

TEST_F(Streaming, ARerunGetsPlotsAxesAndExpressionWavesBackForEveryChart) {
  // Two charts are needed because setups that came back for the first one only would otherwise go
  // unnoticed.
  const std::vector<std::string> charts = {"chart Tran", "wave out V", "step 0 1", "step 1 2", "update",
                                           "chart AC",   "wave i A",   "step 1 3", "step 2 4", "update"};
  netlist("again", charts);
  // The first run creates the document, so there are saved setups to edit.
  ASSERT_EQ(simulate("again").exitCode, 0);
  // The user changes both charts: an axis of each, and an expression wave in the first.
  editSetups(folder_ + "/again.sdf", {"Tran", "AC"});
  const std::string outWave = "WaveName: out\nWaveEq: out\n";
  std::string text = readWholeFile(folder_ + "/again.sdf");
  // Only Tran has a wave "out", so the expression wave lands in that chart's first plot, ahead of
  // "out".
  text.insert(text.find(outWave), "WaveName: twice\nWaveEq: out*2\n");
  std::ofstream(folder_ + "/again.sdf", std::ios::binary) << text;

  netlist("again", charts);
  // The second run writes to the same again.sdf, so the edits survive only if the viewer carries
  // them over to the recreated charts.
  ASSERT_EQ(simulate("again").exitCode, 0);
  const SavedDocument doc = result("again");
  EXPECT_THAT(doc.chartNames(), ElementsAre("Tran", "AC"));
  for (const char* chart : {"Tran", "AC"})
    EXPECT_THAT(doc.setupsOf(chart), HasSubstr("CellAxisAutoMin: FALSE")) << chart;
  EXPECT_THAT(doc.setupsOf("Tran"), HasSubstr("WaveName: twice\nWaveEq: out*2\n"));
  // The data is the new run's.
  EXPECT_THAT(doc.chart("AC").Waves.at(0).Points, ElementsAre(ElementsAre(1, 3), ElementsAre(2, 4)));
}

// A chart created but not yet updated when the next chart rewrites the spool keeps its setups.
TEST_F(Streaming, ChartsCreatedBeforeTheirFirstUpdateStillGetTheirSetupsBack) {
  const std::string file = folder_ + "/interleaved.sdf";
  std::ofstream(file) << "SDF: 1.0\nTotalPoints: 0\n";
  // The same command line serves both runs: the first one saves setups that can be edited, and the
  // second has to bring the edits back.
  const std::vector<std::string> run = {"-e", "open " + file + " SimData", "-e", "Driver:Interleaved", "-e", "save"};
  ASSERT_EQ(runHost(run, plugins_).exitCode, 0);
  editSetups(file, {"A", "B"});
  ASSERT_EQ(runHost(run, plugins_).exitCode, 0);
  const SavedDocument doc = result("interleaved");
  EXPECT_THAT(doc.chartNames(), ElementsAre("A", "B"));
  // Both charts are checked because B's setups are the ones at risk when A's update comes first.
  for (const char* chart : {"A", "B"}) EXPECT_THAT(doc.setupsOf(chart), HasSubstr("CellAxisAutoMin: FALSE")) << chart;
}

TEST_F(Streaming, ClosingTheDocumentDuringARunStopsTheSimulator) {
  // The sweep has to be long enough for a third pump to occur while points are still arriving.
  netlist("closing", {"chart Tran", "wave out V", "sweep 50 0 1 progress", "update", "listing done"});
  const HostRun r = runHost(
      {"-e", "at-pump 3 close", "-e", "Sim:RunSimulator|File1=" + folder_ + "/closing.nsx", "-e", "Driver:Handles"},
      plugins_, {"XDG_DATA_HOME=" + folder_ + "/data"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The engine's own listing shows that it was told to stop, so it did not simply run to its end.
  EXPECT_THAT(readWholeFile(folder_ + "/closing.sim"), HasSubstr("stop requested after"));
  EXPECT_THAT(r.out, HasSubstr("Driver: window none"));
}

TEST_F(Streaming, CallsAfterTheDocumentClosedInsideAPumpAreIgnored) {
  std::ofstream(folder_ + "/closing.sdf") << "SDF: 1.0\nTotalPoints: 0\n";
  // "at-pump 2 close" is given before the driver runs and takes effect inside its point calls. The
  // second "Driver:Close" starts with no document open.
  const HostRun r = runHost({"-e", "open " + folder_ + "/closing.sdf SimData", "-e", "at-pump 2 close", "-e",
                             "Driver:Close", "-e", "Driver:Close"},
                            plugins_, {"XDG_DATA_HOME=" + folder_ + "/data"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Both lines are matched as one text, so the window must be gone directly after the refused
  // calls.
  EXPECT_THAT(r.out, HasSubstr("Driver: after close -1 [] 0\nDriver: window now none\n"));
}

TEST_F(Streaming, NullForeignAndStaleHandlesDoNothing) {
  // The simulation is needed only for the document it leaves open, which becomes the driver's
  // current window.
  netlist("handles", {"result 0"});
  std::vector<std::string> arguments = {
      "-e", "Sim:RunSimulator|File1=" + folder_ + "/handles.nsx", "-e", "Driver:Handles", "-e", "save"};
  const HostRun r = runHost(arguments, plugins_, {"XDG_DATA_HOME=" + folder_ + "/data"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Driver: window given\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: names A|a|V|||0\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: long name 255\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: foreign window -1 0\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: foreign chart -1 []\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: null -1 -1 []\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: stale -1 -1 [|]\n"));
  EXPECT_THAT(r.out, HasSubstr("Driver: after B 0\n"));
  const SavedDocument doc = result("handles");
  // A and the chart with the long name went with the second flush, and the calls with foreign or
  // null handles must have added nothing.
  EXPECT_THAT(doc.chartNames(), ElementsAre("B"));
  EXPECT_THAT(doc.chart("B").Waves.at(0).Points, ElementsAre(ElementsAre(0, 2)));
}

}  // namespace
