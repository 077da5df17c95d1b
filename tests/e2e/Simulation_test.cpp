// Simulation runs through the headless host: Drevan runs the scripted engine (linked into the
// plug-in folder as its default engine "quarn.dll" and under its own name), with or without a
// stand-in viewer, and the boxes, documents and files of each run are checked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "tests/support/ReadFile.h"

using testing::HasSubstr;
using testing::Not;

namespace {
namespace fs = std::filesystem;

class Simulation : public testing::Test {
 protected:
  // The folder carries the name of the running test, so two tests do not meet each other's result
  // files. The helpers build their paths from folder_ and need this to have run first.
  void SetUp() override {
    folder_ = freshFolder(std::string("simulation-") + testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // A plug-in folder holding Drevan, the scripted engine (as the default engine and under its
  // own name), an engine without a stop entry and, when asked, the viewer.
  std::string plugins(bool withViewer) {
    // The two set-ups get different folder names, so one test can use both without a viewer link
    // left in the wrong one.
    const fs::path dir = fs::path(folder_) / (withViewer ? "plugins" : "plugins-without-viewer");
    // Tests call run() several times. The folder of the first call is used again, because
    // create_symlink throws when the link exists already.
    if (fs::exists(dir)) return dir.string();
    fs::create_directories(dir);
    fs::create_symlink(DREVAN_PLUGIN, dir / "libdrevan.so");
    // The links have Linux library names, while the commands say "quarn.dll" or
    // "quarn_scripted.dll"; the tests count on the one being found under the other. Both links
    // lead to the same library, so a difference in behaviour comes from how the engine was chosen.
    fs::create_symlink(SCRIPTED_ENGINE, dir / "libquarn.so");
    fs::create_symlink(SCRIPTED_ENGINE, dir / "libquarn_scripted.so");
    fs::create_symlink(ENGINE_WITHOUT_STOP, dir / "libnostop.so");
    if (withViewer) fs::create_symlink(FAKE_KORVEL, dir / "libkorvel.so");
    return dir.string();
  }

  // A netlist whose comment lines hold the engine's script.
  std::string netlist(const std::string& name, const std::vector<std::string>& script) {
    // The name may contain folders, but they must exist already, since opening the stream creates
    // none. An earlier netlist of the same name is overwritten, which the loops below use to start
    // afresh.
    const std::string file = folder_ + "/" + name;
    std::ofstream out(file);
    // A source and a resistor make up the circuit; the script goes in between them and ".end". For
    // example, {"result 8"} adds the single line "*# result 8", which SPICE reads as a comment
    // because it starts with "*".
    out << "* " << name << "\nV1 in 0 1\nR1 in out 1k\n";
    for (const auto& line : script) out << "*# " << line << "\n";
    out << ".end\n";
    return file;
  }

  // Uses the standard plug-in folder, with the viewer unless told otherwise. A test that needs
  // another set of plug-ins builds its folder and calls runIn() directly.
  HostRun run(const std::vector<std::string>& lines, bool withViewer = true,
              std::vector<std::string> environment = {}) {
    return runIn(plugins(withViewer), lines, std::move(environment));
  }

  HostRun runIn(const std::string& pluginFolder, const std::vector<std::string>& lines,
                std::vector<std::string> environment = {}) {
    std::vector<std::string> arguments;
    // A command becomes two arguments, so {"Sim:RunSimulator", "Echo:Where"} turns into "-e",
    // "Sim:RunSimulator", "-e", "Echo:Where". The order is kept, and the tests depend on it: a
    // query after a run sees the state which that run left.
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    // Each test has its own settings folder, which holds "Drevan.ini".
    environment.push_back("XDG_DATA_HOME=" + folder_ + "/data");
    return runHost(arguments, pluginFolder, environment);
  }

  // Call this before run(). The path must match the data folder that runIn() passes in
  // XDG_DATA_HOME, or the host would not see the setting.
  void alwaysLoadErrorFile() {
    fs::create_directories(folder_ + "/data/Ostrel");
    std::ofstream(folder_ + "/data/Ostrel/Drevan.ini") << "[Ferrow]\nAlwaysLoadErrorFile=1\n";
  }

  // Absolute or not as freshFolder returns it, without a slash at the end; the paths below add
  // their own.
  std::string folder_;
};

// Compared as literal text with the error output, so the wording here must stay letter for letter
// what the host shows.
const std::string kErrors = "Confirm: Errors occured during simulation. Do you want to view the errors now?";

// Seven codes must bring up a box and eight must stay quiet. Both groups run the default engine,
// since no QuarnDllName is given; a named engine reports differently, as a later test shows.
TEST_F(Simulation, EveryResultCodeOfTheDefaultEngineGetsItsBox) {
  const std::vector<std::pair<int, std::string>> boxes = {
      {1, "Quarn could not locate Drevan.dll"},         {5, "Quarn could not allocate required memory"},
      {8, "Quarn could not locate the netlist file"},   {9, "Quarn could not open the netlist file"},
      {10, "Quarn could not open the sim output file"}, {11, "Quarn could not open the error output file"},
      {16, "Quarn could not locate Korvel server"},
  };
  for (const auto& [code, message] : boxes) {
    // The code is part of the file name, as in code8.nsx, so files left by one pass cannot satisfy
    // the checks of another.
    const std::string net = netlist("code" + std::to_string(code) + ".nsx", {"result " + std::to_string(code)});
    const HostRun r = run({"Sim:RunSimulator|File1=" + net});
    EXPECT_EQ(r.exitCode, kErrorBoxShown) << r.err;
    // The line break at the end makes sure that nothing follows the message, such as a path or a
    // number.
    EXPECT_THAT(r.err, HasSubstr("Halvane Error: " + message + "\n")) << code;
  }
  // Stopped, no result window, or no errors to show: nothing after the run.
  for (int code : {0, 2, 3, 12, 13, 14, 17, -4}) {
    const std::string net = netlist("quiet" + std::to_string(code) + ".nsx", {"result " + std::to_string(code)});
    const HostRun r = run({"Sim:RunSimulator|File1=" + net, "Echo:Where"});
    EXPECT_EQ(r.exitCode, 0) << code;
    EXPECT_THAT(r.err, Not(HasSubstr("Halvane Error"))) << code;
    EXPECT_THAT(r.err, Not(HasSubstr("Confirm"))) << code;
    // The result document takes the path of the netlist with another extension, so quiet0.nsx
    // gives quiet0.sdf. It must still be the current document, which shows that neither a listing
    // nor an error file came in front of it.
    EXPECT_THAT(r.out,
                HasSubstr("Echo:Where SimDataWindow SimData " + folder_ + "/quiet" + std::to_string(code) + ".sdf"));
  }
}

TEST_F(Simulation, TheViewerOpensTheResultDocumentAndTheEngineStreamsIntoIt) {
  // A step gives the x value first and then one value for each wave. With one wave and two steps
  // the viewer must therefore report two points named "out".
  const std::string net = netlist("rc.nsx", {"chart Tran", "wave out V", "step 0 0", "step 1 0.5", "update"});
  const HostRun r = run({"Sim:RunSimulator|File1=" + net});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The expected lines form one unbroken piece of text, so their order is checked too: the
  // document is open and has its window before the engine sends the first chart. "complete" comes
  // last although the script has no line for it.
  EXPECT_THAT(r.out,
              HasSubstr("Korvel: opened " + folder_ + "/rc.sdf\nKorvel: window " + folder_ +
                        "/rc.sdf\nKorvel: document rc.nsx\nKorvel: chart Tran\nKorvel: point out\nKorvel: point out\n"
                        "Korvel: complete\n"));
  // The listing file is written even when the script has no "listing" line.
  EXPECT_TRUE(fs::exists(folder_ + "/rc.sim"));
}

TEST_F(Simulation, ALongNetlistPathReachesTheEngineWhole) {
  std::string deep = "netlists";
  // The length is spread over several folders because file systems limit a single name. "netlists"
  // has 8 characters and a round adds 31, so the loop ends after ten rounds with 318.
  for (int i = 0; deep.size() < 300; ++i) deep += "/folder-of-the-project-number-" + std::to_string(i);
  fs::create_directories(folder_ + "/" + deep);
  const std::string net = netlist(deep + "/rc.nsx", {"listing the whole path", "result 15"});
  // Guards the test itself: if the folder names were shortened, the run would pass without trying
  // a long path.
  ASSERT_GT(net.size(), 300u);
  const HostRun r = run({"Sim:RunSimulator|File1=" + net, "Echo:Where"});
  // The path is checked at two places that could cut it separately: the listing that was opened
  // and the document that the viewer got.
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/" + deep + "/rc.sim"));
  EXPECT_THAT(r.out, HasSubstr("Korvel: opened " + folder_ + "/" + deep + "/rc.sdf"));
}

TEST_F(Simulation, WithoutTheViewerTheResultDocumentCannotOpenAndTheEngineFindsNoViewer) {
  const std::string net = netlist("rc.nsx", {"chart Tran", "wave out V", "step 0 0"});
  // The last argument selects the plug-in folder without the viewer. The script still tries to
  // stream, which is what makes the engine look for it.
  const HostRun r = run({"Sim:RunSimulator|File1=" + net, "Echo:Where"}, false);
  EXPECT_EQ(r.exitCode, kErrorBoxShown) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Halvane Error: Quarn could not locate Korvel server\n"));
  // Nothing can open a .sdf file here, so the run leaves no current document behind.
  EXPECT_THAT(r.out, HasSubstr("Echo:Where none"));
}

TEST_F(Simulation, AListingOnlyRunShowsTheListing) {
  // Result 15 is the code after which the listing is brought to the front. With result 0 the .sdf
  // document would be current instead.
  const std::string net = netlist("op.nsx", {"listing operating point", "result 15"});
  const HostRun r = run({"Sim:RunSimulator|File1=" + net, "Echo:Where", "Echo:Text"});
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/op.sim"));
  EXPECT_THAT(r.out, HasSubstr("operating point"));
}

// The listing a first run left open shows the second run's listing after it.
TEST_F(Simulation, ASecondRunShowsItsOwnListingInTheListingLeftOpen) {
  const std::string net = netlist("op.nsx", {"listing first listing", "result 15"});
  const std::string changed = netlist("changed.nsx", {"listing second listing", "result 15"});
  // Saving changed.nsx over op.nsx gives the second run a new script under the old name. Both runs
  // therefore write op.sim, which the first one has left open in an editor.
  const HostRun r = run({"Sim:RunSimulator|File1=" + net, "open " + changed, "save " + net,
                         "Sim:RunSimulator|File1=" + net, "Echo:Where", "Echo:Text"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The bracket stands directly before the new text, so the editor must have dropped the first
  // listing and not just added to it.
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/op.sim\nEcho:Text [second listing"));
}

TEST_F(Simulation, AnErrorFileIsOfferedAndShownOnlyWhenTheUserSaysYes) {
  const std::string net = netlist("bad.nsx", {"error R1 has no value"});
  // The answer has to be given before the run, because the question comes up while the run command
  // is still being carried out.
  const HostRun yes = run({"answer Yes", "Sim:RunSimulator|File1=" + net, "Echo:Where", "Echo:Text"});
  EXPECT_THAT(yes.err, HasSubstr(kErrors));
  // An error file opened by the run has the kind "TEXT", while one opened by an "open" command
  // shows up as "Text". The comparison heeds case, so these checks also tell which of the two
  // happened.
  EXPECT_THAT(yes.out, HasSubstr("Echo:Where TextEditor TEXT " + folder_ + "/bad.err"));
  EXPECT_THAT(yes.out, HasSubstr("R1 has no value"));

  const HostRun no = run({"answer No", "Sim:RunSimulator|File1=" + net, "Echo:Where"});
  EXPECT_THAT(no.err, HasSubstr(kErrors));
  // After No the question has been shown, but the result document stays in front.
  EXPECT_THAT(no.out, HasSubstr("Echo:Where SimDataWindow SimData " + folder_ + "/bad.sdf"));
}

TEST_F(Simulation, TheSettingShowsTheErrorFileWithoutAskingAndLoadsAnOpenOneAgain) {
  alwaysLoadErrorFile();
  const std::string net = netlist("bad.nsx", {"error new error text"});
  // The old text must be on disk and open in an editor before the run, so that showing the file
  // again without reading it would be noticed.
  std::ofstream(folder_ + "/bad.err") << "old error text";
  const HostRun r =
      run({"open " + folder_ + "/bad.err Text", "Sim:RunSimulator|File1=" + net, "Echo:Where", "Echo:Text"});
  EXPECT_THAT(r.err, Not(HasSubstr("Confirm")));
  // The kind is still the "Text" of the open command, so the editor that was open already is used
  // and no second one is made.
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/bad.err"));
  EXPECT_THAT(r.out, HasSubstr("new error text"));
  EXPECT_THAT(r.out, Not(HasSubstr("old error text")));
}

// The menu shows what the last run wrote, also when an older error file is open already.
TEST_F(Simulation, ViewErrorsShowsTheErrorOutputOfTheCurrentNetlistAndIsOffWithoutOne) {
  const std::string net = netlist("bad.nsx", {"error R1 has no value"});
  std::ofstream(folder_ + "/bad.err") << "old error text";
  const HostRun r =
      run({"open " + folder_ + "/bad.err", "open " + net, "Sim:RunSimulator|File1=" + netlist("clean.nsx", {}),
           "menu-state Simulate/View Errors", "answer No", "Sim:RunSimulator|File1=" + net,
           "menu-state Simulate/View Errors", "menu Simulate/View Errors", "Echo:Where", "Echo:Text"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto off = r.out.find("menu-state Simulate/View Errors: disabled\n");  // on clean.sdf
  EXPECT_LT(off, r.out.find("menu-state Simulate/View Errors: enabled\n", off)) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/bad.err"));
  EXPECT_THAT(r.out, HasSubstr("R1 has no value"));
  EXPECT_THAT(r.out, Not(HasSubstr("old error text")));
}

TEST_F(Simulation, ARegressionRunShowsNoListingNoQuestionAndNoErrorFileButStillItsBoxes) {
  // With this setting an error file would be shown without a question, so its absence below is due
  // to the regression run alone.
  alwaysLoadErrorFile();
  // Two spellings show that upper and lower case do not matter in the value.
  for (const std::string value : {"True", "tRUE"}) {
    const std::string errors = netlist("bad.nsx", {"error R1 has no value"});
    const std::string listing = netlist("op.nsx", {"result 15"});
    const HostRun r = run({"Sim:RunSimulator|RegressionTest=" + value + "|File1=" + errors,
                           "Sim:RunSimulator|RegressionTest=" + value + "|File1=" + listing, "Echo:Where"});
    EXPECT_THAT(r.err, Not(HasSubstr("Confirm")));
    // This run ended with result 15, which otherwise brings op.sim to the front, as the last check
    // of this test shows.
    EXPECT_THAT(r.out, HasSubstr("Echo:Where SimDataWindow SimData " + folder_ + "/op.sdf"));
    const HostRun boxes =
        run({"Sim:RunSimulator|RegressionTest=" + value + "|File1=" + netlist("n.nsx", {"result 8"})});
    EXPECT_THAT(boxes.err, HasSubstr("Halvane Error: Quarn could not locate the netlist file"));
  }
  // Any other value is no regression run.
  const HostRun r =
      run({"Sim:RunSimulator|RegressionTest=yes|File1=" + netlist("op.nsx", {"result 15"}), "Echo:Where"});
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text " + folder_ + "/op.sim"));
}

// A netlist saved into the host's own storage runs from the real file behind its name; its
// listing and dump lie in that file's folder, where the host finds them under the stored name.
TEST_F(Simulation, ANetlistHeldByTheHostRunsFromTheFileBehindItsName) {
  const std::string store = (fs::temp_directory_path() / "halvane-store").string();
  // The store lies outside the test's own folder and outlives it, so outputs of an earlier run are
  // removed first. A missing file is no error for fs::remove.
  for (const char* output : {"/held.sim", "/held.txt"}) fs::remove(store + output);
  const std::string net =
      netlist("held.nsx", {"chart Tran", "wave out V", "step 0 0", "update", "listing stored", "result 15"});
  // The first run names no file and so takes the current document, which the save has just put
  // under its vfs name; being a regression run, it writes the dump. The second names the same
  // netlist and is an ordinary run, so it shows the listing.
  const HostRun r = run({"open " + net, "save vfs:/held.nsx", "Sim:RunSimulator|RegressionTest=True",
                         "Sim:RunSimulator|File1=vfs:/held.nsx", "Echo:Where", "Echo:Text"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The dump is read from the real folder, while the next two checks expect the vfs name. Its
  // header has the file name in capitals, and its lines end with a carriage return and a line
  // feed.
  EXPECT_THAT(readWholeFile(store + "/held.txt"), HasSubstr("Dump For: HELD.NSX\r\nKorvelAPI_NewChart -> Chart:Tran"));
  EXPECT_THAT(r.out, HasSubstr("Korvel: opened vfs:/held.sdf\n"));
  EXPECT_THAT(r.out, HasSubstr("Echo:Where TextEditor Text vfs:/held.sim\nEcho:Text [stored"));
}

// The dump writes its numbers with "." also when the user's locale has a decimal comma.
TEST_F(Simulation, ARegressionRunDumpsTheStreamingCallsItForwardsToTheViewer) {
  // The two waves are numbered 0 and 1 in the order of their lines. "step 0.001 -2 1.5" thus
  // becomes two dump lines with RX 1.0000000E-03: RY -2.0000000E+00 for "out" and RY 1.5000000E+00
  // for "in".
  const std::string net = netlist("rc.nsx", {"document rc.sdf", "chart Tran", "xaxis Time s 0 0 0.002", "wave out V",
                                             "wave in A", "step 0.001 -2 1.5", "step 0.002 -0.00025 0", "update"});
  // The empty entry leaves the environment as it is. The comma locale is added only where its
  // files were built; elsewhere the loop runs once and the test still passes.
  std::vector<std::vector<std::string>> locales = {{}};
  if (fs::exists(TEST_LOCALES_DIR "/de_DE.UTF-8/LC_NUMERIC"))
    locales.push_back({"LOCPATH=" TEST_LOCALES_DIR, "LC_ALL=de_DE.UTF-8"});
  for (const auto& locale : locales) {
    const HostRun r = run({"Sim:RunSimulator|RegressionTest=true|File1=" + net}, true, locale);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Korvel: point in\n"));  // forwarded to the viewer as well
    // The whole file is compared, so an extra line fails as much as a missing one. The second pass
    // writes to the same rc.txt and must therefore replace the dump of the first. Numbers have
    // seven decimals and an exponent: -0.00025 becomes -2.5000000E-04.
    EXPECT_EQ(readWholeFile(folder_ + "/rc.txt"),
              "Dump For: RC.SDF\r\n"
              "KorvelAPI_NewChart -> Chart:Tran\r\n"
              "KorvelAPI_InitializeXAxis -> Chart:Tran\r\n"
              "KorvelAPI_NewWaveform -> WaveName:out Chart:Tran\r\n"
              "KorvelAPI_NewWaveform -> WaveName:in Chart:Tran\r\n"
              "KorvelAPI_NewDataPoint (V) -> RX:1.0000000E-03 IX:0.0000000E+00 RY:-2.0000000E+00 IY:0.0000000E+00 "
              "WaveIndex:0 WaveName:out Chart:Tran\r\n"
              "KorvelAPI_NewDataPoint (A) -> RX:1.0000000E-03 IX:0.0000000E+00 RY:1.5000000E+00 IY:0.0000000E+00 "
              "WaveIndex:1 WaveName:in Chart:Tran\r\n"
              "KorvelAPI_NewDataPoint (V) -> RX:2.0000000E-03 IX:0.0000000E+00 RY:-2.5000000E-04 IY:0.0000000E+00 "
              "WaveIndex:0 WaveName:out Chart:Tran\r\n"
              "KorvelAPI_NewDataPoint (A) -> RX:2.0000000E-03 IX:0.0000000E+00 RY:0.0000000E+00 IY:0.0000000E+00 "
              "WaveIndex:1 WaveName:in Chart:Tran\r\n"
              "KorvelAPI_UpdateChart -> Chart:Tran\r\n"
              "KorvelAPI_DataComplete\r\n")
        << (locale.empty() ? "default locale" : "comma locale");
  }
}

// An engine that finds the viewer and the plug-in only as the modules loaded from the paths it is
// given streams into the viewer, or through the plug-in's dump in regression mode.
TEST_F(Simulation, AnEngineFindsThePluginsAtThePathsItIsGiven) {
  const std::string dir = pluginFolder(folder_ + "/path-bound", {{"libdrevan.so", DREVAN_PLUGIN},
                                                                 {"libkorvel.so", FAKE_KORVEL},
                                                                 {"libquarn.so", PATH_BOUND_ENGINE},
                                                                 {"libpathbound.so", PATH_BOUND_ENGINE}});
  // The same lines are expected in both modes, since the dump does not take the place of the
  // viewer.
  const std::string streamed = "Korvel: document rc.nsx\nKorvel: chart Tran\nKorvel: point out\nKorvel: point out\n";
  for (const std::string engine : {"quarn.dll", "pathbound.dll"}) {
    for (const std::string regression : {"False", "True"}) {
      // The netlist has no script, so the points checked here are the engine's own.
      const std::string net = netlist("rc.nsx", {});
      // The four passes share one netlist name. Without this, the dump from the "True" pass of the
      // first engine would still be there in the "False" pass of the second, where no dump may
      // exist.
      fs::remove(folder_ + "/rc.txt");
      const HostRun r =
          runIn(dir, {"Sim:RunSimulator|QuarnDllName=" + engine + "|RegressionTest=" + regression + "|File1=" + net});
      const std::string label = engine + " regression " + regression;
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_THAT(r.err, Not(HasSubstr("Halvane Error"))) << label;
      EXPECT_THAT(r.out, HasSubstr(streamed)) << label;
      if (regression == "True")
        EXPECT_THAT(readWholeFile(folder_ + "/rc.txt"),
                    HasSubstr("KorvelAPI_NewDataPoint (V) -> RX:2.0000000E-03 IX:0.0000000E+00 RY:-2.5000000E-04 "
                              "IY:0.0000000E+00 WaveIndex:0 WaveName:out Chart:Tran\r\n"))
            << label;
      else
        EXPECT_FALSE(fs::exists(folder_ + "/rc.txt")) << label;
    }
  }
}

TEST_F(Simulation, ANamedEngineThatCannotBeUsedIsRefusedWithItsPath) {
  const std::string net = netlist("rc.nsx", {"result 0"});
  // This must stay the folder that plugins(true) makes, because the expected messages contain the
  // full path.
  const std::string dir = folder_ + "/plugins/";
  // The first name has no file behind it, the second loads but lacks the stop entry, and the last
  // two contain a path. A name is repeated in the message as it was given; the last one stands
  // there without the plug-in folder in front.
  const std::vector<std::pair<std::string, std::string>> refusals = {
      {"nothere.dll", "Could not load " + dir + "nothere.dll. Simulation cannot proceed."},
      {"nostop.dll", "Could not obtain the necessary addresses from " + dir + "nostop.dll. Simulation cannot proceed."},
      // A parameter string may not choose code outside the plug-in folder.
      {"sub/../quarn_scripted.dll", "Could not load " + dir + "sub/../quarn_scripted.dll. Simulation cannot proceed."},
      {SCRIPTED_ENGINE, "Could not load " + std::string(SCRIPTED_ENGINE) + ". Simulation cannot proceed."},
  };
  for (const auto& [engine, message] : refusals) {
    const HostRun r = run({"Sim:RunSimulator|QuarnDllName=" + engine + "|File1=" + net});
    EXPECT_EQ(r.exitCode, kErrorBoxShown) << r.err;
    EXPECT_THAT(r.err, HasSubstr("Halvane Error: " + message + "\n")) << engine;
    // The listing is written by a run, so its absence shows that no other engine stepped in for
    // the refused one.
    EXPECT_FALSE(fs::exists(folder_ + "/rc.sim")) << engine;
  }
}

TEST_F(Simulation, ADefaultEngineThatCouldNotBeLoadedIsSaidAtEveryRun) {
  // Built by hand because plugins() links the engines in both of its forms.
  const fs::path dir = fs::path(folder_) / "plugins-without-engine";
  fs::create_directories(dir);
  fs::create_symlink(DREVAN_PLUGIN, dir / "libdrevan.so");
  fs::create_symlink(FAKE_KORVEL, dir / "libkorvel.so");
  const std::string net = netlist("rc.nsx", {"result 0"});
  const std::string box = "Halvane Error: Could not load " + dir.string() + "/quarn.dll. Simulation cannot proceed.\n";
  // The empty entry is an ordinary run. The other adds its pair after File1, where other tests put
  // it before, and the box must come up in both.
  for (const std::string regression : {"", "|RegressionTest=True"}) {
    const HostRun r = runIn(dir.string(), {"Sim:RunSimulator|File1=" + net + regression, "Echo:Where"});
    EXPECT_EQ(r.exitCode, kErrorBoxShown) << r.err;
    EXPECT_THAT(r.err, HasSubstr(box)) << regression;
    // The rest of the run is as before: the result document is open, and empty.
    EXPECT_THAT(r.out, HasSubstr("Echo:Where SimDataWindow SimData " + folder_ + "/rc.sdf")) << regression;
  }
}

TEST_F(Simulation, ANamedEngineRunsWithItsOwnReportOfTheResult) {
  const std::string errors = netlist("bad.nsx", {"error R1 has no value"});
  // No answer is prepared and the setting is off, yet the error file comes to the front; the
  // default engine would ask first.
  const HostRun shown = run({"Sim:RunSimulator|QuarnDllName=quarn_scripted.dll|File1=" + errors, "Echo:Where"});
  EXPECT_THAT(shown.out, HasSubstr("Korvel: opened " + folder_ + "/bad.sdf"));
  EXPECT_THAT(shown.err, Not(HasSubstr("Confirm")));  // shown at once
  EXPECT_THAT(shown.out, HasSubstr("Echo:Where TextEditor TEXT " + folder_ + "/bad.err"));

  // The capitals in the name must not keep the engine from being found. Result 8 has a box for a
  // named engine too.
  const HostRun missing =
      run({"Sim:RunSimulator|QuarnDllName=Quarn_Scripted.dll|File1=" + netlist("n.nsx", {"result 8"})});
  EXPECT_THAT(missing.err, HasSubstr("Halvane Error: Quarn could not locate the netlist file"));
  const HostRun other =
      run({"Sim:RunSimulator|QuarnDllName=quarn_scripted.dll|File1=" + netlist("m.nsx", {"result 9"})});
  // Result 9 brings up a box with the default engine but none with a named one.
  EXPECT_THAT(other.err, Not(HasSubstr("Halvane Error")));

  // The result document is opened under the whole file name of a netlist given relatively.
  const std::string relative = fs::relative(netlist("rel.nsx", {"result 0"})).string();
  // The relative path is worked out from the working directory of the test, so it is right only
  // while the host starts in that same directory.
  const HostRun whole = run({"Sim:RunSimulator|QuarnDllName=quarn_scripted.dll|File1=" + relative});
  EXPECT_THAT(whole.out, HasSubstr("Korvel: opened " + folder_ + "/rel.sdf\n"));
}

// A netlist named relatively and then by its whole path gives one result document, reused.
TEST_F(Simulation, ANetlistNamedRelativelyAndWhollyHasOneResultDocument) {
  const std::string net = netlist("twice.nsx", {"chart Tran", "wave out V", "step 0 0", "update"});
  const HostRun r =
      run({"Sim:RunSimulator|File1=" + fs::relative(net).string(), "Sim:RunSimulator|File1=" + net, "Echo:Where"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Korvel: opened " + folder_ + "/twice.sdf\n"));
  // The first and the last match are at the same place, so the document was opened once. The check
  // above has already made sure that there is a match.
  EXPECT_EQ(r.out.find("Korvel: opened "), r.out.rfind("Korvel: opened ")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Echo:Where SimDataWindow SimData " + folder_ + "/twice.sdf"));
}

TEST_F(Simulation, StopSimulatorDuringARunReachesTheEngineThatRuns) {
  for (const std::string engine : {"quarn.dll", "quarn_scripted.dll"}) {
    const std::string net = netlist("sweep.nsx", {"chart Tran", "wave out V", "sweep 100 0 1 progress"});
    // "at-pump" must come before the run: it sets a command aside, which is carried out while the
    // run is under way. The sweep is long enough, with 100 steps, to be still going at the third
    // pump.
    const HostRun r = run({"at-pump 3 Sim:StopSimulator", "Sim:RunSimulator|QuarnDllName=" + engine + "|File1=" + net});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The count proves that the stop arrived in the middle: 3 of 100 steps were done.
    EXPECT_THAT(readWholeFile(folder_ + "/sweep.sim"), HasSubstr("stop requested after 3 steps")) << engine;
    EXPECT_THAT(r.err, Not(HasSubstr("Halvane Error"))) << engine;  // 13: nothing to say
  }
}

TEST_F(Simulation, TheResultDocumentMayCloseDuringTheRun) {
  const std::string net = netlist("sweep.nsx", {"chart Tran", "wave out V", "sweep 20 0 1 progress", "listing done"});
  // The close hits the result document, which is the current one while the engine is still sending
  // points to it.
  const HostRun r = run({"at-pump 2 close", "Sim:RunSimulator|File1=" + net, "Echo:Where"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // "listing done" is the last script line, so finding its text means that the engine went on to
  // the end after the document had gone.
  EXPECT_THAT(readWholeFile(folder_ + "/sweep.sim"), HasSubstr("done"));
  // The run must not open the closed document again when it finishes.
  EXPECT_THAT(r.out, HasSubstr("Echo:Where none"));
}

TEST_F(Simulation, ARunArrivingDuringARunIsRefused) {
  const std::string inner = netlist("inner.nsx", {"result 0"});
  // The percent lines give the outer run a progress display, during which the waiting inner
  // command gets its turn.
  const std::string outer = netlist("outer.nsx", {"percent-init 10", "percent-update 1", "percent-finish"});
  const HostRun r = run({"at-pump 1 Sim:RunSimulator|File1=" + inner, "Sim:RunSimulator|File1=" + outer});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The doubled backslash stands for a backslash and an "n" in the output: a line break inside a
  // box text is printed that way, so a box takes up one line.
  EXPECT_THAT(
      r.err,
      HasSubstr("Halvane Information: A simulation is currently in progress.\\nStop the simulation and try again.\n"));
  // The inner run left no listing and the outer one did, so the refusal did not disturb the run in
  // progress.
  EXPECT_FALSE(fs::exists(folder_ + "/inner.sim"));
  EXPECT_TRUE(fs::exists(folder_ + "/outer.sim"));
}

TEST_F(Simulation, TheCurrentNetlistDocumentSavesItselfAndRuns) {
  const std::string net = netlist("edit.nsx", {"listing from the document", "result 15"});
  // Without File1 the netlist comes from the document that was opened just before.
  const HostRun r = run({"open " + net, "Sim:RunSimulator", "Echo:Text"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("from the document"));
}

TEST_F(Simulation, TheSimulateMenuRunsTheCurrentNetlistAndIsOffForOtherDocuments) {
  const std::string net = netlist("menu.nsx", {"listing from the menu", "result 15"});
  // The state is asked three times: with no document, with a schematic and with a netlist. The
  // menu command comes last, when the entry is enabled.
  const HostRun r = run({"menu-state Simulate/Run Simulation", "open " + std::string(EXAMPLES_DIR) + "/rc_filter.sch",
                         "menu-state Simulate/Run Simulation", "open " + net, "menu-state Simulate/Run Simulation",
                         "menu Simulate/Run Simulation", "Echo:Text"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // One unbroken text fixes which answer belongs to which document, since the three lines differ
  // only in their last word.
  EXPECT_THAT(r.out, HasSubstr("menu-state Simulate/Run Simulation: disabled\n"
                               "menu-state Simulate/Run Simulation: disabled\n"
                               "menu-state Simulate/Run Simulation: enabled\n"));
  EXPECT_THAT(r.out, HasSubstr("from the menu"));
}

TEST_F(Simulation, OnlyNetlistDocumentsOfTheNetlistEditorRun) {
  const std::string schematic = std::string(EXAMPLES_DIR) + "/rc_filter.sch";
  // The schematic is the current document and no File1 is given, so the editor is what gets
  // checked.
  const HostRun wrongEditor = run({"open " + schematic, "Sim:RunSimulator"});
  EXPECT_THAT(wrongEditor.err, HasSubstr("Halvane Error: Cannot run simulation\\nWrong editor: Schematic\n"));

  const std::string text = folder_ + "/netlist.txt";
  std::ofstream(text) << "*# result 15\n";
  // The kind after the path opens the text file in the netlist editor. That gets it past the
  // editor check, so the extension alone is left to refuse it.
  const HostRun wrongExtension = run({"open " + text + " NSX", "Sim:RunSimulator"});
  EXPECT_THAT(wrongExtension.err,
              HasSubstr("Halvane Error: Simulations can only be run on SPICE netlists\\nwith the .nsx "
                        "file extension.\n"));
  EXPECT_FALSE(fs::exists(folder_ + "/netlist.sim"));

  // Without a document there is nothing to run and nothing to say; a stop with no run is harmless.
  const HostRun nothing = run({"Sim:RunSimulator", "Sim:StopSimulator"});
  EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
  // The bare name covers error and information boxes alike.
  EXPECT_THAT(nothing.err, Not(HasSubstr("Halvane")));
}

TEST_F(Simulation, AProjectPathMustNameAnOpenProject) {
  const std::string schematic = std::string(EXAMPLES_DIR) + "/rc_filter.sch";
  const std::string net = netlist("rc.nsx", {"result 15"});
  // The netlist itself exists and could run; the unknown project path is the sole reason for the
  // run to end.
  const HostRun unknown = run({"open " + schematic, "Sim:RunSimulator|ProjectFullPath=/no/such.sch|File1=" + net});
  EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
  // This has to be checked before the next run, which writes the same file.
  EXPECT_FALSE(fs::exists(folder_ + "/rc.sim"));  // ended quietly before the engine ran
  EXPECT_THAT(unknown.err, Not(HasSubstr("Halvane Error")));

  // The schematic is opened first, which makes its path that of an open project.
  const HostRun known = run({"open " + schematic, "Sim:RunSimulator|ProjectFullPath=" + schematic + "|File1=" + net});
  EXPECT_TRUE(fs::exists(folder_ + "/rc.sim"));
}

TEST_F(Simulation, ViewErrorOpensTheSchematicAndRunsTheProcessWithTheRemainingPairs) {
  const std::string schematic = std::string(EXAMPLES_DIR) + "/rc_filter.sch";
  // FullDocumentPath and DoCommand are used up by the command, and the remaining pairs go on to
  // the named process. The spaces around R1 are there to show that values are passed on untrimmed.
  const HostRun r = run({"Sim:ViewError|FullDocumentPath=" + schematic + "|DoCommand=Echo:Say|Part= R1 |Pin=2",
                         "Sim:ViewError|FullDocumentPath=" + schematic + "|DoCommand=Echo:Where"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Echo:Say [Part= R1 |Pin=2]"));
  EXPECT_THAT(r.out, HasSubstr("Echo:Where SchematicComponents SCH " + schematic));

  // A schematic that cannot be opened leaves the process to the current view.
  const std::string net = netlist("rc.nsx", {});
  // The netlist is opened first so that there is a current view to fall back on; the answer then
  // names it and not the schematic.
  const HostRun fallback = run({"open " + net, "Sim:ViewError|FullDocumentPath=/no/such.sch|DoCommand=Echo:Where"});
  EXPECT_THAT(fallback.out, HasSubstr("Echo:Where TextEditor NSX " + net));
  // Without "DoCommand" the schematic is only shown.
  const HostRun shown = run({"Sim:ViewError|FullDocumentPath=" + schematic, "Echo:Where"});
  EXPECT_THAT(shown.out, HasSubstr("Echo:Where SchematicComponents SCH " + schematic));
}

}  // namespace
