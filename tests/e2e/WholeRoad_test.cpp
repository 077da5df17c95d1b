// The whole road of a simulation run on the real engine: the host runs Drevan's
// "RunSimulator" on an example netlist, Drevan starts the ngspice engine, the engine streams
// into the viewer's result document; the saved document shows what a user would see.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <tuple>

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

// The RLC example's series circuit: L1 = 10 mH, C1 = 1 uF, R1 = 10 Ohm, 1 V at the input.
constexpr double kL = 10e-3, kC = 1e-6, kR = 10;
const double kResonance = 1 / (2 * M_PI * std::sqrt(kL * kC));

// The magnitudes of the current and of V(n1) (the voltage across C1 and R1) at `frequency`.
double currentMagnitude(double frequency) {
  const double w = 2 * M_PI * frequency;
  return 1 / std::abs(std::complex<double>(kR, w * kL - 1 / (w * kC)));
}
double n1Magnitude(double frequency) {
  const double w = 2 * M_PI * frequency;
  return std::abs(std::complex<double>(kR, -1 / (w * kC))) * currentMagnitude(frequency);
}

// An exported CSV file: its header's names and its rows of numbers.
struct ExportedTable {
  std::vector<std::string> Names;
  std::vector<std::vector<double>> Rows;

  std::size_t column(const std::string& name) const {
    const auto found = std::find(Names.begin(), Names.end(), name);
    if (found == Names.end()) throw std::runtime_error("no column " + name);
    return static_cast<std::size_t>(found - Names.begin());
  }
};

ExportedTable readExport(const std::string& file) {
  ExportedTable table;
  std::istringstream lines(readWholeFile(file));
  std::string line;
  for (bool header = true; std::getline(lines, line); header = false) {
    std::istringstream cells(line);
    std::vector<double> row;
    for (std::string cell; std::getline(cells, cell, ',');)
      header ? table.Names.push_back(cell) : row.push_back(std::stod(cell));
    if (!header) table.Rows.push_back(row);
  }
  return table;
}

// Where the purple V(n1) curve of a rendered RLC chart is highest, as a frequency: the curve
// spans 100 Hz to 100 kHz on a logarithmic axis from its leftmost to its rightmost pixel.
double drawnPeakFrequency(const QImage& image) {
  const QRgb purple = qRgb(0x77, 0, 0x77);
  // The wave's label shares its colour: the curve lies right of the plots' left frame.
  int frame = 0, frameLength = 0;
  for (int x = 0; x < image.width() / 2; ++x) {
    int length = 0;
    for (int y = 0; y < image.height(); ++y) length += image.pixel(x, y) == qRgb(0, 0, 0);
    if (length > frameLength) std::tie(frame, frameLength) = std::pair(x, length);
  }
  int left = image.width(), right = -1, peakX = -1, peakY = image.height();
  for (int x = frame; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) == purple) {
        left = std::min(left, x);
        right = std::max(right, x);
        if (y < peakY) std::tie(peakX, peakY) = std::pair(x, y);
        break;
      }
  if (right <= left) return std::nan("");
  return 100 * std::pow(1000.0, double(peakX - left) / (right - left));
}

// The exported chart shows every complex wave's magnitude: the current and V(n1) follow the
// circuit's formula over the whole sweep, and V(n1) peaks at the resonance at its height.
void expectMagnitudesExported(const std::string& file) {
  const ExportedTable table = readExport(file);
  ASSERT_GT(table.Rows.size(), 100u) << file;
  const std::size_t current = table.column("I(V1)"), n1 = table.column("V(n1)");
  const auto offFormula = std::ranges::find_if(table.Rows, [&](const auto& row) {
    return std::fabs(row[current] - currentMagnitude(row[0])) > 0.02 * currentMagnitude(row[0]);
  });
  EXPECT_TRUE(offFormula == table.Rows.end()) << file << ": the current differs at " << (*offFormula)[0] << " Hz";
  const auto peak = std::ranges::max_element(table.Rows, {}, [&](const auto& row) { return row[n1]; });
  EXPECT_NEAR((*peak)[0], kResonance, 0.02 * kResonance) << file;
  EXPECT_NEAR((*peak)[n1], n1Magnitude(kResonance), 0.02 * n1Magnitude(kResonance)) << file;
}

class WholeRoad : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshTestFolder("wholeroad");
    plugins_ = pluginFolder(
        folder_, {{"libdrevan.so", DREVAN_PLUGIN}, {"libquarn.so", QUARN_ENGINE}, {"libkorvel.so", KORVEL_PLUGIN}});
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
  EXPECT_NEAR(peakFrequency, kResonance, 0.02 * kResonance);
  EXPECT_NEAR(peak, 1.0, 0.01);  // at resonance only R1 is left
}

// A complex wave without a wrapper shows its magnitude: in the shown window of the run, in
// the window of a re-run over the saved document (setups restored from the document, then
// from the spool of the run before), in the reopened document, and in each one's export.
TEST_F(WholeRoad, TheAcExampleShowsMagnitudesLiveAfterReRunsAndWhenReopened) {
  const std::string rlc = example("rlc_resonance");
  const auto shown = [&](const std::string& name) {
    return std::vector<std::string>{"png " + folder_ + "/" + name + ".png",
                                    "answer-file " + folder_ + "/" + name + ".csv", "Korvel:ExportChart"};
  };
  std::vector<std::string> first = {"Sim:RunSimulator|File1=" + rlc};
  std::ranges::copy(shown("live"), std::back_inserter(first));
  first.push_back("save");
  const HostRun firstRun = host(first);
  ASSERT_EQ(firstRun.exitCode, 0) << firstRun.err;

  std::vector<std::string> rerun;
  for (const char* name : {"rerun-document", "rerun-spool"}) {
    // A run starts from the netlist: it is made current again after the result was shown.
    rerun.insert(rerun.end(), {"open " + rlc, "Sim:RunSimulator"});
    std::ranges::copy(shown(name), std::back_inserter(rerun));
  }
  const HostRun rerunRun = host(rerun);
  ASSERT_EQ(rerunRun.exitCode, 0) << rerunRun.err;

  std::vector<std::string> reopen = {"open " + folder_ + "/rlc_resonance.sdf"};
  std::ranges::copy(shown("reopened"), std::back_inserter(reopen));
  const HostRun reopenRun = host(reopen);
  ASSERT_EQ(reopenRun.exitCode, 0) << reopenRun.err;

  for (const char* name : {"live", "rerun-document", "rerun-spool", "reopened"}) {
    const QImage image(QString::fromStdString(folder_ + "/" + name + ".png"));
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_NEAR(drawnPeakFrequency(image), kResonance, 0.02 * kResonance) << name;
    expectMagnitudesExported(folder_ + "/" + name + ".csv");
  }
}

// A netlist error is only text in ngspice's output; the run still ends with the question
// whether to see the errors, and "Yes" shows the error file.
TEST_F(WholeRoad, ANetlistErrorAsksToShowTheErrorFile) {
  const std::string bad = netlist("bad", "Broken\nV1 a 0 DC 1\nX1 a 0 nosuch\n.tran 1u 1m\n.end\n");
  const HostRun r = host({"answer Yes", "Sim:RunSimulator|File1=" + bad});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Confirm: Errors occured during simulation. Do you want to view the errors now?"));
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
  // How many points arrive before the third pump depends on the machine's load; the run must
  // have streamed some and ended long before its end time.
  ASSERT_FALSE(out.Points.empty());
  EXPECT_LT(out.Points.back()[0], 50.0f);
  EXPECT_THAT(readWholeFile(folder_ + "/long.sim"), HasSubstr("stop requested"));
  const HostRun reopened =
      runHost({"-e", "open " + folder_ + "/long.sdf", "-e", "png " + folder_ + "/long.png"}, plugins_);
  EXPECT_EQ(reopened.exitCode, 0) << reopened.err;
}

// A process's parent and the processor time it has used, in clock ticks, from its status line
// ("PID (NAME) STATE PPID ..."); parent 0 when the process is gone.
struct ProcessStatus {
  std::string name;
  pid_t parent = 0;
  long ticks = 0;
};

ProcessStatus statusOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto open = line.find('('), close = line.rfind(')');
  ProcessStatus status;
  if (open == std::string::npos || close == std::string::npos) return status;
  status.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields(std::istream_iterator<std::string>(rest), {});
  if (fields.size() < 13) return status;
  status.parent = std::stoi(fields[1]);
  status.ticks = std::stol(fields[11]) + std::stol(fields[12]);
  return status;
}

// Kills the engine's worker in the host this test started once it has computed for a while
// (far longer than loading takes), as a crash in the middle of a run ends it.
class WorkerKiller {
 public:
  WorkerKiller() : thread_([this] { watch(); }) {}
  ~WorkerKiller() {
    done_ = true;
    thread_.join();
  }
  bool killed() const { return killed_; }

 private:
  void watch() {
    const long busyTicks = sysconf(_SC_CLK_TCK) / 5;
    while (!done_ && !killed_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& entry : fs::directory_iterator("/proc")) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) continue;
        const ProcessStatus worker = statusOf(pid);
        if (worker.name != "quarn-worker" || statusOf(worker.parent).parent != getpid()) continue;
        if (worker.ticks >= busyTicks) killed_ = kill(pid, SIGKILL) == 0;
      }
    }
  }

  std::atomic<bool> done_{false};
  std::atomic<bool> killed_{false};
  std::thread thread_;
};

// A simulator killed in the middle of a run leaves the points that arrived in the document,
// which saves; the run's errors are offered and the next run in the host goes to its end.
TEST_F(WholeRoad, ASimulatorKilledMidRunLeavesWhatArrivedAndTheHostRunsTheNextOne) {
  const std::string longRun =
      netlist("long", "Long transient\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n.tran 10u 100 0 10u\n.end\n");
  const std::string rc = example("rc_lowpass");
  const WorkerKiller killer;
  const HostRun r =
      host({"answer No", "Sim:RunSimulator|File1=" + longRun, "save", "Sim:RunSimulator|File1=" + rc, "save"});
  ASSERT_TRUE(killer.killed());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Confirm: Errors occured during simulation. Do you want to view the errors now?"));
  EXPECT_THAT(readWholeFile(folder_ + "/long.err"),
              HasSubstr("the simulator stopped unexpectedly with signal 9 (Killed)"));
  const SavedDocument partial = result("long");
  const SavedWave& out = partial.chart("Transient Analysis").wave("V(out)");
  ASSERT_GT(out.Points.size(), 10u);
  EXPECT_LT(out.Points.back()[0], 50.0f);
  const SavedDocument whole = result("rc_lowpass");
  EXPECT_FLOAT_EQ(whole.chart("Transient Analysis").wave("V(out)").Points.back()[0], 0.01f);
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
