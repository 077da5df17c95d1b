// The default engine on ngspice, run on the example netlists against the fake modules.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "EngineHarness.h"

namespace enginetest {
namespace {

// The points of one wave of one chart, in the order they arrived.
std::vector<fakehost::DataPoint> wavePoints(std::intptr_t chart, std::int32_t wave) {
  std::vector<fakehost::DataPoint> result;
  for (const auto& p : fakehost::log().points)
    if (p.chart == chart && p.wave == wave) result.push_back(p);
  return result;
}

// Where a rising wave first reaches `level`, interpolated between its points.
double firstCrossing(const std::vector<fakehost::DataPoint>& points, double level) {
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i - 1].yRe < level && points[i].yRe >= level)
      return points[i - 1].xRe +
             (level - points[i - 1].yRe) * (points[i].xRe - points[i - 1].xRe) / (points[i].yRe - points[i - 1].yRe);
  return NAN;
}

// The viewer's index of a wave of a chart, from the order of the engine's calls.
std::int32_t waveIndexOf(const std::string& name, const std::string& chart = "Transient Analysis") {
  std::int32_t index = 0;
  for (const auto& call : callsStartingWith("korvel: KorvelAPI_NewWaveform(" + chart + ", ")) {
    if (call.find(", " + name + ", ") != std::string::npos) return index;
    ++index;
  }
  return -1;
}

// The engine's worker programs: the children of this process.
std::vector<pid_t> childProcesses() {
  std::vector<pid_t> children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (pid_t pid = 0; list >> pid;) children.push_back(pid);
  }
  return children;
}

// Sends `signal` to every worker when the first call starting with `call` is recorded.
void signalWorkersAt(const std::string& call, int signal) {
  fakehost::log().onCall = [call, signal, done = false](const std::string& recorded) mutable {
    if (done || !recorded.starts_with(call)) return;
    done = true;
    for (const pid_t child : childProcesses()) kill(child, signal);
  };
}

// The worker crashes while loading a circuit whose title holds this text.
class CrashWhileLoading {
 public:
  static constexpr const char* kTitle = "crash while loading";
  CrashWhileLoading() { setenv("QUARN_WORKER_TEST_CRASH", kTitle, 1); }
  ~CrashWhileLoading() { unsetenv("QUARN_WORKER_TEST_CRASH"); }
};

const char* const kLongTransient =
    "Long transient\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n.tran 10m 100 0 1u\n.end\n";

class QuarnEngineTest : public EngineTest {
 protected:
  int run(const std::string& startText) { return quarnEngine().start(startText.c_str()); }
};

TEST_F(QuarnEngineTest, RcLowPassStreamsInTheViewersOrderAndRisesWithItsTimeConstant) {
  const std::string netlist = copyExample("rc_lowpass.nsx");
  ASSERT_EQ(run(parameters(netlist)), 0);

  EXPECT_THAT(callSequence(callsStartingWith("korvel: ")),
              testing::ElementsAre("korvel: KorvelAPI_GetCurrentWindow", "korvel: KorvelAPI_SetDocumentName",
                                   "korvel: KorvelAPI_FlushWindow", "korvel: KorvelAPI_Chart_Create",
                                   "korvel: KorvelAPI_Chart_FormatXAxis", "korvel: KorvelAPI_NewWaveform",
                                   "korvel: KorvelAPI_NewDataPoint", "korvel: KorvelAPI_UpdateChart",
                                   "korvel: KorvelAPI_NewDataPoint", "korvel: KorvelAPI_UpdateChart",
                                   "korvel: KorvelAPI_DataComplete", "korvel: KorvelAPI_SetActiveChart"));
  const auto calls = fakehost::log().calls;
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_SetDocumentName(rc_lowpass.nsx)"));
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_FlushWindow(1)"));
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_Chart_Create(Transient Analysis, 0, 0, 1)"));
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_Chart_FormatXAxis(Transient Analysis, Time, s, 0, 0, 0.01)"));
  EXPECT_THAT(callsStartingWith("korvel: KorvelAPI_NewWaveform"),
              testing::UnorderedElementsAre("korvel: KorvelAPI_NewWaveform(Transient Analysis, V(in), , 0, 0, 0, V)",
                                            "korvel: KorvelAPI_NewWaveform(Transient Analysis, V(out), , 0, 0, 0, V)",
                                            "korvel: KorvelAPI_NewWaveform(Transient Analysis, I(V1), , 0, 0, 0, A)"));
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_SetActiveChart(Transient Analysis)"));

  // Step by step: every step gives each of the three waves one point, in order, at one X.
  const auto& points = fakehost::log().points;
  ASSERT_EQ(points.size() % 3, 0u);
  ASSERT_GT(points.size(), 300u);
  for (std::size_t i = 0; i < points.size(); i += 3) {
    ASSERT_EQ(points[i].wave, 0);
    ASSERT_EQ(points[i + 1].wave, 1);
    ASSERT_EQ(points[i + 2].wave, 2);
    ASSERT_EQ(points[i].xRe, points[i + 2].xRe);
    if (i > 0) {
      ASSERT_GT(points[i].xRe, points[i - 3].xRe);
    }
  }

  // V(out) crosses 63 % of its final value at one time constant.
  const auto vout = wavePoints(1, waveIndexOf("V(out)"));
  const double crossing = firstCrossing(vout, 0.632 * vout.back().yRe);
  EXPECT_NEAR(crossing, 1e-3, 0.02e-3);

  // Progress: the status bar saved and restored around one gauge that reaches 100 %.
  const auto drevan = callsStartingWith("drevan: ");
  ASSERT_FALSE(drevan.empty());
  EXPECT_EQ(drevan.front(), "drevan: SimAPI_StatusBar_PushStatus()");
  EXPECT_EQ(drevan.back(), "drevan: SimAPI_StatusBar_PopStatus()");
  EXPECT_THAT(drevan, testing::Contains("drevan: SimAPI_PercentInit(1000)"));
  int units = 0;
  for (const auto& call : callsStartingWith("drevan: SimAPI_PercentUpdate("))
    units += std::stoi(call.substr(call.find('(') + 1));
  EXPECT_EQ(units, 1000);

  EXPECT_THAT(readFile(folder_ + "/rc_lowpass.sim"),
              testing::HasSubstr("Circuit: rc low-pass filter driven by a pulse"));
  EXPECT_FALSE(fileExists(folder_ + "/rc_lowpass.err"));
}

TEST_F(QuarnEngineTest, AcSweepStreamsComplexWavesThatPeakAtResonance) {
  ASSERT_EQ(run(parameters(copyExample("rlc_resonance.nsx"))), 0);
  const auto& calls = fakehost::log().calls;
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_Chart_Create(AC Analysis, 0, 0, 1)"));
  EXPECT_THAT(calls,
              testing::Contains("korvel: KorvelAPI_Chart_FormatXAxis(AC Analysis, Frequency, Hz, 1, 100, 100000)"));
  const auto waves = callsStartingWith("korvel: KorvelAPI_NewWaveform");
  int out = -1;
  for (std::size_t i = 0; i < waves.size(); ++i) {
    EXPECT_THAT(waves[i], testing::HasSubstr(", 0, 0, 1, ")) << "every AC wave is complex";
    if (waves[i].find("V(out)") != std::string::npos) out = static_cast<int>(i);
  }
  ASSERT_GE(out, 0);
  const auto points = wavePoints(1, out);
  auto peak = points.front();
  for (const auto& p : points)
    if (std::hypot(p.yRe, p.yIm) > std::hypot(peak.yRe, peak.yIm)) peak = p;
  const double resonance = 1 / (2 * std::numbers::pi * std::sqrt(10e-3 * 1e-6));
  EXPECT_NEAR(peak.xRe, resonance, 0.02 * resonance);
  EXPECT_NE(peak.yIm, 0.0);
}

TEST_F(QuarnEngineTest, DcSweepIsNamedSoThatTheViewerRecognisesIt) {
  ASSERT_EQ(run(parameters(copyExample("diode_dc_sweep.nsx"))), 0);
  const auto& calls = fakehost::log().calls;
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_Chart_Create(DC Sweep, 0, 0, 1)"));
  EXPECT_THAT(calls, testing::Contains("korvel: KorvelAPI_Chart_FormatXAxis(DC Sweep, V1, V, 0, -1, 2)"));
  const auto& points = fakehost::log().points;
  ASSERT_FALSE(points.empty());
  EXPECT_DOUBLE_EQ(points.front().xRe, -1);
  EXPECT_NEAR(points.back().xRe, 2, 1e-9);
  // V(a), the diode's forward voltage, at 2 V through 100 ohm.
  const auto va = wavePoints(1, waveIndexOf("V(a)", "DC Sweep"));
  ASSERT_FALSE(va.empty());
  EXPECT_GT(va.back().yRe, 0.5);
  EXPECT_LT(va.back().yRe, 1.0);
}

TEST_F(QuarnEngineTest, OperatingPointBecomesAListingBesideTheTransient) {
  ASSERT_EQ(run(parameters(copyExample("transistor_amplifier.nsx"))), 0);
  const auto charts = callsStartingWith("korvel: KorvelAPI_Chart_Create");
  EXPECT_THAT(charts, testing::ElementsAre("korvel: KorvelAPI_Chart_Create(Operating Point, 1, 0, 1)",
                                           "korvel: KorvelAPI_Chart_Create(Transient Analysis, 0, 0, 1)"));
  EXPECT_THAT(fakehost::log().calls, testing::Contains("korvel: KorvelAPI_SetActiveChart(Transient Analysis)"));
  const std::string listing = readFile(folder_ + "/transistor_amplifier.sim");
  EXPECT_THAT(listing, testing::HasSubstr("Operating point:"));
  EXPECT_THAT(listing, testing::HasSubstr("V(b) = 2.05"));
}

// Each wave named and shown as ngspice means it: a transfer function's three values as a
// table under ngspice's names, a code model's port current and numbered nodes in their units.
TEST_F(QuarnEngineTest, ResultsAreNamedAndShownAsTheEngineMeansThem) {
  struct Case {
    const char* netlist;
    const char* chart;
    std::vector<std::string> waves;  // "name, units" of each, in the plot's order
    std::vector<double> values;      // the first point of each wave
    const char* listing;
  } cases[] = {
      {"Divider\nV1 in 0 DC 1\nR1 in out 1k\nR2 out 0 2k\n.tf v(out) v1\n.end\n",
       "Transfer Function",
       {"output_impedance_at_V(out), \316\251", "v1#Input_impedance, \316\251", "Transfer_function, "},
       {2000.0 / 3, 3000, 2.0 / 3},
       "Transfer function:\n  output_impedance_at_V(out) = 666.66"},
      {"Code model\nV1 in 0 DC 1\nR0 in a 1k\naamp %i(a) %v(out) amp\n.model amp gain(gain=2)\nR1 out 0 "
       "1k\n.op\n.end\n",
       "Operating Point",
       {"I(AAMP_1_0), A", "I(AAMP_0_0), A", "I(V1), A", "V(out), V", "V(a), V", "V(in), V"},
       {-2e-6, 1e-3, -1e-3, 2e-3, 0, 1},
       "Operating point:\n  I(AAMP_1_0) = "},
      {"Numbered\nV1 1 0 DC 1\nR1 1 2 1k\nR2 2 0 1k\n.op\n.end\n",
       "Operating Point",
       {"I(V1), A", "V(2), V", "V(1), V"},
       {-0.5e-3, 0.5, 1},
       "  V(2) = 0.5\n"},
  };
  for (const Case& c : cases) {
    fakehost::reset();
    ASSERT_EQ(run(parameters(writeNetlist("named.nsx", c.netlist))), 0) << c.chart;
    EXPECT_THAT(callsStartingWith("korvel: KorvelAPI_Chart_Create"),
                testing::ElementsAre("korvel: KorvelAPI_Chart_Create(" + std::string(c.chart) + ", 1, 0, 1)"));
    const auto waves = callsStartingWith("korvel: KorvelAPI_NewWaveform");
    const auto& points = fakehost::log().points;
    ASSERT_EQ(waves.size(), c.waves.size()) << c.chart;
    ASSERT_EQ(points.size(), c.waves.size()) << c.chart;
    for (std::size_t w = 0; w < c.waves.size(); ++w) {
      const std::string name = c.waves[w].substr(0, c.waves[w].find(','));
      const std::string units = c.waves[w].substr(c.waves[w].find(',') + 2);
      EXPECT_EQ(waves[w],
                "korvel: KorvelAPI_NewWaveform(" + std::string(c.chart) + ", " + name + ", , 0, 0, 0, " + units + ")");
      EXPECT_EQ(points[w].xRe, 0);
      EXPECT_NEAR(points[w].yRe, c.values[w], 1e-9 + 1e-6 * std::abs(c.values[w])) << name;
    }
    EXPECT_THAT(readFile(folder_ + "/named.sim"), testing::HasSubstr(c.listing));
  }
}

// A control block would run the analyses while the circuit loads, and again when the engine
// runs them: it is left out, and the listing says so.
TEST_F(QuarnEngineTest, AControlBlockIsLeftOutAndTheListingSaysSo) {
  const std::string netlist = writeNetlist("control.nsx",
                                           "Control block\nV1 in 0 DC 1\nR1 in out 1k\nC1 out 0 1u\n.tran 10u "
                                           "2m\n.control\nrun\nprint v(out)\n.endc\n.end\n");
  ASSERT_EQ(run(parameters(netlist)), 0);
  EXPECT_THAT(callsStartingWith("korvel: KorvelAPI_Chart_Create"),
              testing::ElementsAre("korvel: KorvelAPI_Chart_Create(Transient Analysis, 0, 0, 1)"));
  const std::string listing = readFile(folder_ + "/control.sim");
  EXPECT_THAT(listing, testing::HasSubstr("Note: the .control block of lines 6 to 9 was left out"));
  EXPECT_THAT(listing, testing::Not(testing::HasSubstr("Index")));  // no output of its print command
  EXPECT_NEAR(fakehost::log().points.back().xRe, 2e-3, 1e-12);
}

TEST_F(QuarnEngineTest, IncludesAreFoundBesideTheNetlist) {
  writeNetlist("models.lib", ".model DFAST D(IS=1n)\n");
  const std::string netlist = writeNetlist(
      "included.nsx", "Included model\n.include models.lib\nV1 a 0 DC 1\nR1 a k 1k\nD1 k 0 DFAST\n.op\n.end\n");
  EXPECT_EQ(run(parameters(netlist)), 0);
  EXPECT_FALSE(fileExists(folder_ + "/included.err"));
}

TEST_F(QuarnEngineTest, ErrorsGoToTheErrorFileWithTheirResultCode) {
  struct Case {
    const char* netlist;
    const char* error;
    bool streamed;  // errors of the netlist itself stop the run before the document is touched
  } cases[] = {
      {"Broken\nV1 a 0 DC 1\nX1 a 0 nosuch\n.tran 1m 2m\n.end\n", "Error: unknown subckt", false},
      {"Unsolvable\nV1 a 0 DC 1\nV2 a 0 DC 2\nR1 a 0 1k\n.tran 1m 2m\n.end\n", "timestep too small", true},
  };
  for (const Case& c : cases) {
    fakehost::reset();
    const std::string netlist = writeNetlist("broken.nsx", c.netlist);
    EXPECT_EQ(run(parameters(netlist)), 2) << c.error;
    EXPECT_THAT(readFile(folder_ + "/broken.err"), testing::HasSubstr(c.error));
    EXPECT_TRUE(fileExists(folder_ + "/broken.sim"));
    if (c.streamed)
      EXPECT_THAT(fakehost::log().calls, testing::Contains("korvel: KorvelAPI_DataComplete(1, broken.nsx)"));
    else
      EXPECT_TRUE(callsStartingWith("korvel: ").empty());
  }
  // The failed circuits are gone: the next run is not disturbed by them.
  fakehost::reset();
  EXPECT_EQ(run(parameters(copyExample("rc_lowpass.nsx"))), 0);
  EXPECT_FALSE(fileExists(folder_ + "/rc_lowpass.err"));
}

TEST_F(QuarnEngineTest, StopFromACallbackEndsALongTransientPromptly) {
  const std::string netlist = writeNetlist(
      "long.nsx", "Long transient\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n.tran 10m 100 0 1u\n.end\n");
  // A stop while the results stream, and one that arrives before ngspice's thread has started.
  for (const std::string stopAt : {"drevan: SimAPI_PercentUpdate", "drevan: SimAPI_StatusBar_SetState(Simulating"}) {
    fakehost::reset();
    bool stopped = false;
    fakehost::log().onCall = [&](const std::string& call) {
      if (call.starts_with(stopAt) && !stopped) {
        stopped = true;
        quarnEngine().stop();
      }
    };
    // How soon the run returns is measured by the engine benchmark (BM_StopToReturn).
    EXPECT_EQ(run(parameters(netlist)), 13) << stopAt;
    // The document is left complete.
    EXPECT_THAT(fakehost::log().calls, testing::Contains("korvel: KorvelAPI_DataComplete(1, long.nsx)")) << stopAt;
    EXPECT_THAT(readFile(folder_ + "/long.sim"), testing::ContainsRegex("stop requested after [0-9]+ steps\n$"));
  }
}

// A worker that dies mid-run, whatever the cause, ends the run as an engine failure: the
// document keeps what arrived and is left complete, and the next run starts a fresh worker.
TEST_F(QuarnEngineTest, AWorkerKilledMidRunIsAnEngineFailureAndTheNextRunGoesToTheEnd) {
  const std::string netlist = writeNetlist("long.nsx", kLongTransient);
  signalWorkersAt("korvel: KorvelAPI_UpdateChart", SIGKILL);  // once the first step has arrived
  ASSERT_EQ(run(parameters(netlist)), 3);
  EXPECT_FALSE(fakehost::log().points.empty());
  const auto sequence = callSequence(callsStartingWith("korvel: "));
  EXPECT_THAT(std::vector(sequence.end() - 3, sequence.end()),
              testing::ElementsAre("korvel: KorvelAPI_UpdateChart", "korvel: KorvelAPI_DataComplete",
                                   "korvel: KorvelAPI_SetActiveChart"));
  EXPECT_EQ(callsStartingWith("drevan: ").back(), "drevan: SimAPI_StatusBar_PopStatus()");
  const std::string failure = "Error: the simulator stopped unexpectedly with signal 9 (Killed).";
  EXPECT_THAT(readFile(folder_ + "/long.err"), testing::StartsWith(failure + "\n"));
  EXPECT_THAT(readFile(folder_ + "/long.sim"), testing::HasSubstr(failure));

  fakehost::reset();
  EXPECT_EQ(run(parameters(copyExample("rc_lowpass.nsx"))), 0);
  EXPECT_NEAR(fakehost::log().points.back().xRe, 0.01, 1e-12);
  EXPECT_TRUE(childProcesses().empty()) << "every worker has been waited for";
}

// The error file names the signal and repeats the simulator's last error lines; a crash
// while loading leaves the document untouched, as any failure to load does.
TEST_F(QuarnEngineTest, AWorkerCrashingWhileLoadingNamesItsSignalAndTheLastErrors) {
  {
    const CrashWhileLoading crash;
    const std::string netlist = writeNetlist(
        "crash.nsx", std::string(CrashWhileLoading::kTitle) + "\nV1 a 0 DC 1\nX1 a 0 nosuch\n.tran 1m 2m\n.end\n");
    ASSERT_EQ(run(parameters(netlist)), 3);
    const std::string errors = readFile(folder_ + "/crash.err");
    EXPECT_THAT(errors, testing::StartsWith(
                            "Error: the simulator stopped unexpectedly with signal 11 (Segmentation fault).\n"));
    EXPECT_THAT(errors, testing::HasSubstr("unknown subckt"));
    EXPECT_TRUE(callsStartingWith("korvel: ").empty());
    // What ngspice printed just before the crash still reaches the listing.
    EXPECT_THAT(readFile(folder_ + "/crash.sim"), testing::HasSubstr("Circuit: crash while loading\n"));
  }
  fakehost::reset();
  EXPECT_EQ(run(parameters(copyExample("rc_lowpass.nsx"))), 0);
  EXPECT_FALSE(fileExists(folder_ + "/rc_lowpass.err"));
}

// A worker that does not answer the halt is ended after a short grace: the run still ends
// as stopped, with what arrived before.
TEST_F(QuarnEngineTest, AStopEndsAWorkerThatNoLongerAnswers) {
  const std::string netlist = writeNetlist("long.nsx", kLongTransient);
  fakehost::log().onCall = [stopped = false](const std::string& call) mutable {
    if (stopped || !call.starts_with("drevan: SimAPI_PercentUpdate")) return;
    stopped = true;
    for (const pid_t child : childProcesses()) kill(child, SIGSTOP);
    quarnEngine().stop();
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(parameters(netlist)), 13);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_THAT(fakehost::log().calls, testing::Contains("korvel: KorvelAPI_DataComplete(1, long.nsx)"));
  EXPECT_FALSE(fileExists(folder_ + "/long.err"));
  EXPECT_TRUE(childProcesses().empty());
}

TEST_F(QuarnEngineTest, StopWhileIdleIsHarmlessAndTheNextRunGoesToTheEnd) {
  quarnEngine().stop();
  EXPECT_EQ(run(parameters(copyExample("rc_lowpass.nsx"))), 0);
  EXPECT_NEAR(fakehost::log().points.back().xRe, 0.01, 1e-12);
}

TEST_F(QuarnEngineTest, AStartArrivingDuringARunIsRefused) {
  const std::string netlist = copyExample("rc_lowpass.nsx");
  int nested = -1;
  fakehost::log().onCall = [&](const std::string& call) {
    if (nested == -1 && call.starts_with("drevan: SimAPI_PercentInit")) nested = run(parameters(netlist));
  };
  EXPECT_EQ(run(parameters(netlist)), 0);
  EXPECT_EQ(nested, 3);
  EXPECT_NEAR(fakehost::log().points.back().xRe, 0.01, 1e-12);
}

TEST_F(QuarnEngineTest, RegressionModeStreamsIntoThePluginsForwarders) {
  const std::string netlist = copyExample("rc_lowpass.nsx");
  ASSERT_EQ(run("KorvelPath=" FAKE_DREVAN "|" + parameters(netlist)), 0);
  EXPECT_TRUE(callsStartingWith("korvel: ").empty());
  EXPECT_THAT(callSequence(callsStartingWith("drevan: KorvelAPI_")).front(), "drevan: KorvelAPI_GetCurrentWindow");
  EXPECT_FALSE(fakehost::log().points.empty());
}

TEST_F(QuarnEngineTest, WithoutAResultWindowNothingIsStreamed) {
  fakehost::log().noWindow = true;
  EXPECT_EQ(run(parameters(copyExample("rc_lowpass.nsx"))), 14);
  EXPECT_THAT(callsStartingWith("korvel: "), testing::ElementsAre("korvel: KorvelAPI_GetCurrentWindow()"));
  EXPECT_TRUE(fileExists(folder_ + "/rc_lowpass.sim"));
}

TEST_F(QuarnEngineTest, NetlistWithoutAnalysesAsksForTheListing) {
  EXPECT_EQ(run(parameters(writeNetlist("quiet.nsx", "No analysis\nR1 a 0 1k\n"))), 15);
}

// Under a comma locale ngspice would print and read numbers with commas; the run holds the C
// numeric locale and gives the caller's back afterwards.
TEST_F(QuarnEngineTest, RunsUnderTheCNumericLocaleAndPutsTheCallersBack) {
  setenv("LOCPATH", TEST_LOCALES_DIR, 1);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no comma locale could be built here";
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const int code = run(parameters(copyExample("transistor_amplifier.nsx")));
  const std::string after = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(after, before);
  EXPECT_THAT(readFile(folder_ + "/transistor_amplifier.sim"),
              testing::HasSubstr("b                                      2.05023"));
  const auto out = wavePoints(2, waveIndexOf("V(out)"));
  ASSERT_FALSE(out.empty());
  EXPECT_NEAR(out.back().xRe, 5e-3, 1e-12);
}

}  // namespace
}  // namespace enginetest
