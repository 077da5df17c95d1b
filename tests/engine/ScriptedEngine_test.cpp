// The scripted engine's script features, and the start checks both engines share.

#include <filesystem>

#include "EngineHarness.h"
#include "engine/scripted/Script.h"

namespace enginetest {
namespace {

// Each test hands play() a script and gets back the engine's result code, then judges the run by
// the fake host's call log and by run.sim and run.err in folder_.
class ScriptedEngineTest : public EngineTest {
 protected:
  int play(const std::string& script) {
    netlist_ = writeNetlist("run.nsx", "Scripted run\n" + script + ".end\n");
    return scriptedEngine().start(parameters(netlist_).c_str());
  }
  std::string netlist_;
};

TEST_F(ScriptedEngineTest, PlaysChartsWavesStepsAndProgressInScriptOrder) {
  // A step sends one data point per wave of the current chart, numbered by the wave's index: two
  // waves give NewDataPoint 0 and 1. After newchart the step goes to AC, whose single wave has
  // index 0.
  const int code = play(
      "*# push-status\n"
      "*# status \"Running the script\"\n"
      "*# chart \"Transient Analysis\" plots=2\n"
      "*# xaxis Time s 0 0 2e-3\n"
      "*# wave V(out) V\n"
      "*# wave I(V1) A hidden group=V(out)\n"
      "*# hint 1 \"supply current\"\n"
      "*# percent-init 2\n"
      "*# step 0 0 1e-3\n"
      "*# percent-update 1\n"
      "*# step 1e-3 0.5 -2\n"
      "*# update\n"
      "*# percent-finish\n"
      "*# newchart AC Hz table\n"
      "*# xrange 1 1000\n"
      "*# wave V(out) V xcomplex ycomplex\n"
      "*# step 10:0 0.5:-0.25\n"
      "*# gauge-init\n"
      "*# gauge-update\n"
      "*# message done\n"
      "*# pop-status\n"
      "*# active AC\n"
      "*# listing first line of the listing\n"
      "*# result 15\n");
  EXPECT_EQ(code, 15);
  // ElementsAre compares the complete log, so an extra, lost or reordered host call fails. The
  // first three entries belong to no script line; the document takes the netlist's file name
  // because the script gives none. The chart chosen with active is activated last, after
  // DataComplete.
  EXPECT_THAT(fakehost::log().calls,
              testing::ElementsAre(
                  "korvel: KorvelAPI_GetCurrentWindow()", "korvel: KorvelAPI_SetDocumentName(run.nsx)",
                  "korvel: KorvelAPI_FlushWindow(1)", "drevan: SimAPI_StatusBar_PushStatus()",
                  "drevan: SimAPI_StatusBar_SetState(Running the script)",
                  "korvel: KorvelAPI_Chart_Create(Transient Analysis, 0, 2, 1)",
                  "korvel: KorvelAPI_Chart_FormatXAxis(Transient Analysis, Time, s, 0, 0, 0.002)",
                  "korvel: KorvelAPI_NewWaveform(Transient Analysis, V(out), , 0, 0, 0, V)",
                  "korvel: KorvelAPI_NewWaveform(Transient Analysis, I(V1), V(out), 1, 0, 0, A)",
                  "korvel: KorvelAPI_Wave_SetHint(Transient Analysis, 1, supply current)",
                  "drevan: SimAPI_PercentInit(2)", "korvel: KorvelAPI_NewDataPoint(Transient Analysis, 0)",
                  "korvel: KorvelAPI_NewDataPoint(Transient Analysis, 1)", "drevan: SimAPI_PercentUpdate(1)",
                  "korvel: KorvelAPI_NewDataPoint(Transient Analysis, 0)",
                  "korvel: KorvelAPI_NewDataPoint(Transient Analysis, 1)",
                  "korvel: KorvelAPI_UpdateChart(Transient Analysis)", "drevan: SimAPI_PercentFinish()",
                  "korvel: KorvelAPI_NewChart(AC, Hz, 1, 0)", "korvel: KorvelAPI_InitializeXAxis(AC, 1, 1000)",
                  "korvel: KorvelAPI_NewWaveform(AC, V(out), , 0, 1, 1, V)", "korvel: KorvelAPI_NewDataPoint(AC, 0)",
                  "drevan: PascalEnd_InitializeGauge()", "drevan: PascalEnd_UpdateGauge()",
                  "drevan: PascalEnd_WriteInMessagesListBox(done)", "drevan: SimAPI_StatusBar_PopStatus()",
                  "korvel: KorvelAPI_DataComplete(1, run.nsx)", "korvel: KorvelAPI_SetActiveChart(AC)"));
  const auto& points = fakehost::log().points;
  // Two steps on two waves and one on AC's single wave make 2 * 2 + 1 = 5 points. Point 3 is thus
  // I(V1) at the second step, and point 4 the complex one.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_DOUBLE_EQ(points[3].yRe, -2);
  EXPECT_DOUBLE_EQ(points[4].xRe, 10);
  EXPECT_DOUBLE_EQ(points[4].yRe, 0.5);
  EXPECT_DOUBLE_EQ(points[4].yIm, -0.25);
  EXPECT_EQ(readFile(folder_ + "/run.sim"), "first line of the listing\n");
  EXPECT_FALSE(fileExists(folder_ + "/run.err"));
}

TEST_F(ScriptedEngineTest, DocumentNameFlushFlagAndRawPoints) {
  // The document and flush lines stand last, yet their calls open the log: the script is read to
  // its end before playing begins. The raw point keeps its own index, -1, although the chart has
  // no wave.
  EXPECT_EQ(play("*# chart T\n*# point -1 0 1:2\n*# document \"Custom name\"\n*# flush 0\n"), 0);
  EXPECT_THAT(
      fakehost::log().calls,
      testing::ElementsAre("korvel: KorvelAPI_GetCurrentWindow()", "korvel: KorvelAPI_SetDocumentName(Custom name)",
                           "korvel: KorvelAPI_FlushWindow(0)", "korvel: KorvelAPI_Chart_Create(T, 0, 0, 1)",
                           "korvel: KorvelAPI_NewDataPoint(T, -1)", "korvel: KorvelAPI_DataComplete(1, Custom name)",
                           "korvel: KorvelAPI_SetActiveChart(T)"));
  EXPECT_DOUBLE_EQ(fakehost::log().points.at(0).yIm, 2);
}

TEST_F(ScriptedEngineTest, ErrorLinesMakeTheErrorFile) {
  // Quotes keep the leading blanks of the second text. Error lines fill run.err but leave the
  // result code at 0.
  EXPECT_EQ(play("*# error Error on line 3\n*# error \"  second line\"\n"), 0);
  EXPECT_EQ(readFile(folder_ + "/run.err"), "Error on line 3\n  second line\n");
}

TEST_F(ScriptedEngineTest, StaleErrorFileIsRemoved) {
  writeNetlist("run.err", "old errors\n");
  EXPECT_EQ(play("*# listing fine\n"), 0);
  EXPECT_FALSE(fileExists(folder_ + "/run.err"));
}

TEST_F(ScriptedEngineTest, StopAfterEndsTheRunBeforeTheNextStep) {
  // The sweep asks for ten steps on one wave, and the stop after the third leaves three points.
  // The listing line behind it is not played, but the chart is still activated at the end.
  EXPECT_EQ(play("*# stop-after 3\n*# chart T\n*# xaxis Time s 0 0 1\n*# wave V(a) V\n*# sweep 10 0 0.1\n"
                 "*# listing not reached\n"),
            13);
  EXPECT_EQ(fakehost::log().points.size(), 3u);
  EXPECT_EQ(readFile(folder_ + "/run.sim"), "stop requested after 3 steps\n");
  EXPECT_EQ(callSequence(fakehost::log().calls).back(), "korvel: KorvelAPI_SetActiveChart");
}

TEST_F(ScriptedEngineTest, StopFromACallbackIsHonouredAndResetAtTheNextStart) {
  int updates = 0;
  // stop() is called from inside a host call, while start() is still running. The sweep's progress
  // option sends an update with each step, so the fifth update leaves 5 steps * 2 waves = 10
  // points.
  fakehost::log().onCall = [&](const std::string& call) {
    if (call.starts_with("drevan: SimAPI_PercentUpdate") && ++updates == 5) scriptedEngine().stop();
  };
  const std::string script = "*# chart T\n*# wave V(a) V\n*# wave V(b) V\n*# sweep 100 0 1 progress\n";
  EXPECT_EQ(play(script), 13);
  EXPECT_EQ(fakehost::log().points.size(), 10u);
  EXPECT_EQ(readFile(folder_ + "/run.sim"), "stop requested after 5 steps\n");

  fakehost::reset();
  // The counter is past 5, so no second stop is requested. All 100 steps on two waves arrive only
  // if start() has dropped the old request.
  EXPECT_EQ(play(script), 0);
  EXPECT_EQ(fakehost::log().points.size(), 200u);
  scriptedEngine().stop();  // idle: nothing happens
}

TEST_F(ScriptedEngineTest, WithoutAWindowNothingIsStreamed) {
  fakehost::log().noWindow = true;
  // The progress call in the log shows that the script is still played without a window; just the
  // calls to the viewer are left out, and the result is 14.
  EXPECT_EQ(play("*# chart T\n*# wave V(a) V\n*# step 0 1\n*# percent-update 1\n"), 14);
  EXPECT_THAT(fakehost::log().calls,
              testing::ElementsAre("korvel: KorvelAPI_GetCurrentWindow()", "drevan: SimAPI_PercentUpdate(1)"));
}

TEST_F(ScriptedEngineTest, LinesItDoesNotUnderstandAreReportedAndNothingIsPlayed) {
  // The step gives X and two values while its chart has one wave; the wave on the later line does
  // not count for it. All three faults are gathered before anything is played, so the host is not
  // even asked for its window.
  EXPECT_EQ(play("*# chart T\n*# frobnicate 1\n*# wave V(a) V\n*# step 0 1 2\n*# wave V(b) V bold\n"), 2);
  EXPECT_TRUE(fakehost::log().calls.empty());
  EXPECT_EQ(readFile(folder_ + "/run.err"),
            "script line 3: unknown command: frobnicate\n"
            "script line 5: a step needs X and one value for each of the chart's 1 waves\n"
            "script line 6: unknown option: bold\n");
}

TEST(Script, NumbersAndComplexValues) {
  const auto script = quarn::parseScript({"*# chart C", "*# wave A V", "*# wave B V", "*# step 1e-3 0.5:-0.25 7",
                                          "* an ordinary comment", "*#", "*# result -1"});
  EXPECT_TRUE(script.errors.empty());
  // Seven lines give five commands, as the ordinary comment and the bare marker add none. Index 3
  // is the step; its values start with X, so values[1] belongs to wave A.
  ASSERT_EQ(script.commands.size(), 5u);
  EXPECT_DOUBLE_EQ(script.commands[3].values[1].im, -0.25);
  EXPECT_EQ(script.commands[4].number, -1);
  EXPECT_EQ(quarn::parseScript({"*# sweep 1 0 x"}).errors.size(), 1u);
}

// The checks before a run, the same for both engines.
struct StartCase {
  // Also selects the branch in AnswerTheirResultCode: a name without one there would leave the
  // parameter text empty.
  const char* name;
  int code;
};

class StartChecks : public EngineTest, public testing::WithParamInterface<std::tuple<const char*, StartCase>> {
 protected:
  int start(const std::string& text) { return loadEngine(std::get<0>(GetParam())).start(text.c_str()); }
};

TEST_P(StartChecks, AnswerTheirResultCode) {
  const std::string netlist = writeNetlist("ok.nsx", "Fine\nR1 a 0 1k\n.op\n.end\n");
  const std::string missing = folder_ + "/missing.nsx";
  const std::string name = std::get<1>(GetParam()).name;
  std::string text;
  if (name == "missing netlist") text = parameters(missing);
  if (name == "netlist is a folder") text = parameters(folder_);
  if (name == "no netlist named") text = "KorvelPath=" FAKE_KORVEL;
  // The positional form is a 1 joined to the viewer's path, then the plug-in and the netlist,
  // divided by bars.
  if (name == "viewer not loaded") text = "1/nowhere/Nothing.dll|" FAKE_DREVAN "|" + netlist;
  if (name == "plug-in not loaded") text = "1" FAKE_KORVEL "|/nowhere/Nothing.dll|" + netlist;
  if (name == "viewer lacks exports") text = "1" FAKE_HOST_LOG "|" FAKE_DREVAN "|" + netlist;
  if (name == "viewer named by its module name") text = "1Korvel.dll|" FAKE_DREVAN "|" + netlist;
  if (name == "listing not writable") {
    // A folder in the listing's place makes opening it for writing fail even for a user whom file
    // permissions would not stop.
    std::filesystem::create_directory(folder_ + "/ok.sim");
    text = parameters(netlist);
  }
  if (name == "named line") text = "1" FAKE_KORVEL "|" FAKE_DREVAN "|" + netlist;
  EXPECT_EQ(start(text), std::get<1>(GetParam()).code);
}

const StartCase kStartCases[] = {
    {"missing netlist", 8},       {"netlist is a folder", 8}, {"no netlist named", 8},
    {"viewer not loaded", 16},    {"plug-in not loaded", 1},  {"viewer lacks exports", 16},
    {"listing not writable", 10}, {"named line", 0},          {"viewer named by its module name", 0}};

INSTANTIATE_TEST_SUITE_P(
    Engines, StartChecks,
    testing::Combine(testing::Values(QUARN_ENGINE, SCRIPTED_ENGINE), testing::ValuesIn(kStartCases)),
    [](const auto& info) {
      // The std::string makes this a comparison of text; two const char* would be compared by
      // address.
      std::string name = std::string(std::get<0>(info.param) == std::string(QUARN_ENGINE) ? "quarn_" : "scripted_") +
                         std::get<1>(info.param).name;
      // GoogleTest takes only letters, digits and underscores here: "missing netlist" becomes
      // quarn_missing_netlist. The cast matters because isalnum is undefined for negative char
      // values.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace enginetest
