/*
 * Checks the KorvelAPI functions, which pass waveform calls on to a viewer library and also write
 * them to a text dump. BindKorvelApi finds the viewer among the loaded modules, so it has to run
 * after loadModule; without a viewer the forwarders answer null or 0. KorvelAPI_SetDocumentName
 * opens the dump at a path derived from the netlist of the global Simulator, and
 * KorvelAPI_DataComplete closes it. The bindings, the dump and Simulator are shared by the
 * process, so the fixture sets Simulator for each test and clears up the dump and the pointer
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostDoubles.h"
#include "framework/DecimalSeparator.h"
#include "platform/Modules.h"
#include "simulation/KorvelAPI.h"
#include "simulation/QuarnTest.h"
#include "simulation/SimInterface.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadFile.h"

extern "C" {
// These declarations must match the definitions by hand: names with C linkage carry no parameter
// types, so the linker would not notice a difference.
void* KorvelAPI_GetCurrentWindow();
void KorvelAPI_SetDocumentName(void* window, const char* name);
void* KorvelAPI_Chart_Create(void* window, const char* name, std::int32_t table, std::int32_t plots,
                             std::int32_t restore);
std::int32_t KorvelAPI_NewWaveform(void* window, void* chart, const char* name, const char* group, std::int32_t hidden,
                                   std::int32_t xComplex, std::int32_t yComplex, const char* units);
std::int32_t KorvelAPI_GetWaveformIndex(void* window, void* chart, const char* name);
void KorvelAPI_NewDataPoint(void* window, void* chart, std::int32_t wave, double xr, double xi, double yr, double yi);
void KorvelAPI_UpdateChart(void* window, void* chart);
void KorvelAPI_DataComplete(void* window, std::int32_t flag, const char* name);
}

namespace {
namespace fs = std::filesystem;

TEST(DumpNumbers, AreEightDigitExponentsWithThePlugInsSeparator) {
  // Seven decimals follow the first digit, so 6.02214076 is rounded to 6.0221408. The exponent has
  // at least two digits and grows to three when needed, as in E+123.
  const std::vector<std::pair<double, std::string>> cases = {
      {1.5, "1.5000000E+00"}, {-0.00025, "-2.5000000E-04"}, {0.001, "1.0000000E-03"},
      {0.0, "0.0000000E+00"}, {-2.0, "-2.0000000E+00"},     {6.02214076e123, "6.0221408E+123"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(drevan::FormatDumpReal(value), text);
  rt::TDecimalSeparatorScope comma(',');
  EXPECT_EQ(drevan::FormatDumpReal(1.5), "1,5000000E+00");
}

TEST(DumpPath, LiesBesideTheNetlistOrInTheExternalFolderOfAHostHeldOne) {
  EXPECT_EQ(drevan::RegressionDumpPath("/work/rc.nsx"), "/work/rc.txt");
  // A vfs: name is no folder on disk, so the dump goes below the store folder with the rest of the
  // path kept.
  EXPECT_EQ(drevan::RegressionDumpPath("vfs:/project/rc.nsx"), kStoreFolder + "/project/rc.txt");
}

// The forwarders with a simulator whose netlist names where the dump goes.
class Forwarders : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(TEST_OUTPUT_DIR);
    // Naming the netlist after the running test gives each test a dump file of its own.
    simulator_.NetlistFileName =
        std::string(TEST_OUTPUT_DIR) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".nsx";
    drevan::Simulator = &simulator_;
  }
  void TearDown() override {
    // A test that stopped early can leave its dump open, and it must not carry over into the next
    // test. The pointer is cleared because simulator_ ends with the fixture.
    drevan::CloseDump();
    drevan::Simulator = nullptr;
  }
  std::string dump() const { return readWholeFile(drevan::RegressionDumpPath(simulator_.NetlistFileName)); }

  drevan::TSimulator simulator_;
};

TEST_F(Forwarders, WithoutTheViewerAnswerNothingAndStillDumpTheirLines) {
  drevan::BindKorvelApi();  // the viewer is not loaded
  EXPECT_EQ(KorvelAPI_GetCurrentWindow(), nullptr);
  KorvelAPI_SetDocumentName(nullptr, "Tran.sdf");
  void* chart = KorvelAPI_Chart_Create(nullptr, "Tran", 0, 0, 1);
  EXPECT_EQ(chart, nullptr);
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, chart, "out", "", 0, 0, 0, "V"), 0);
  EXPECT_EQ(KorvelAPI_GetWaveformIndex(nullptr, chart, "out"), 0);
  KorvelAPI_NewDataPoint(nullptr, chart, 0, 0.001, 0, -2, 0);
  KorvelAPI_DataComplete(nullptr, 1, "");
  KorvelAPI_UpdateChart(nullptr, chart);  // after the dump closed: forwarded only
  // The wave name, unit and chart name of a data point are looked up in the viewer, so they are
  // blank here, while the numbers come from the call itself. The document name is written in
  // capitals, and lines end with a carriage return and a newline.
  EXPECT_EQ(dump(),
            "Dump For: TRAN.SDF\r\n"
            "KorvelAPI_NewChart -> Chart:Tran\r\n"
            "KorvelAPI_NewWaveform -> WaveName:out Chart:\r\n"
            "KorvelAPI_NewDataPoint () -> RX:1.0000000E-03 IX:0.0000000E+00 RY:-2.0000000E+00 IY:0.0000000E+00 "
            "WaveIndex:0 WaveName: Chart:\r\n"
            "KorvelAPI_DataComplete\r\n");
}

TEST_F(Forwarders, GiveTheViewersAnswersBackUnchanged) {
  void* viewer = halvane::platform::loadModule(FAKE_KORVEL);
  ASSERT_NE(viewer, nullptr) << halvane::platform::lastModuleError();
  drevan::BindKorvelApi();
  EXPECT_NE(drevan::KorvelApi().GetChartName, nullptr);
  void* chart = KorvelAPI_Chart_Create(nullptr, "AC", 0, 0, 1);
  EXPECT_NE(chart, nullptr);
  // The viewer numbers the waves of a chart from 0, so gain is 0 and phase is 1. For a chart it
  // does not know it answers -1, which has to come through as it is.
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, chart, "gain", "", 0, 0, 1, "dB"), 0);
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, chart, "phase", "", 0, 0, 1, "deg"), 1);
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, reinterpret_cast<void*>(999), "lost", "", 0, 0, 0, ""), -1);
  // A second document name closes the first dump and starts afresh.
  KorvelAPI_SetDocumentName(nullptr, "first");
  KorvelAPI_SetDocumentName(nullptr, "second");
  KorvelAPI_NewDataPoint(nullptr, chart, 1, 10, 0, 0.5, -0.25);
  KorvelAPI_DataComplete(nullptr, 1, "");
  // Both documents write to the same path, so only the second heading remains. Wave index 1 now
  // brings in phase, its unit deg and the chart name AC.
  EXPECT_EQ(dump(),
            "Dump For: SECOND\r\n"
            "KorvelAPI_NewDataPoint (deg) -> RX:1.0000000E+01 IX:0.0000000E+00 RY:5.0000000E-01 IY:-2.5000000E-01 "
            "WaveIndex:1 WaveName:phase Chart:AC\r\n"
            "KorvelAPI_DataComplete\r\n");
  drevan::BindKorvelApi();
}

TEST_F(Forwarders, ADumpThatCannotBeWrittenWhollyLeavesThePreviousDumpAsItWas) {
  drevan::BindKorvelApi();
  // A folder of its own lets the listing below show a leftover temporary file, which the shared
  // output folder would hide among other files.
  const fs::path folder = fs::path(TEST_OUTPUT_DIR) / "dump-of-its-own";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // This replaces the name given in SetUp and works because the dump path is derived only when the
  // dump is opened.
  simulator_.NetlistFileName = (folder / "rc.nsx").string();
  std::ofstream(folder / "rc.txt", std::ios::binary) << "the previous dump\r\n";
  const auto run = [] {
    KorvelAPI_SetDocumentName(nullptr, "rc");
    for (int i = 0; i < 100; ++i) KorvelAPI_NewDataPoint(nullptr, nullptr, 0, i, 0, i, 0);
    KorvelAPI_DataComplete(nullptr, 1, "");
  };
  {
    // Each data point takes more than 100 bytes in the dump, so 100 of them pass 10000 bytes
    // against a limit of 1000.
    const FileSizeLimit nearlyFullDisk(1000);
    run();
  }
  EXPECT_EQ(dump(), "the previous dump\r\n");
  EXPECT_THAT(folderEntries(folder.string()), testing::ElementsAre("rc.txt"));
  run();
  // The heading with its line end takes 14 characters, so the last two of these 16 show that the
  // next line follows it directly. This run succeeds because the limit ended with the block above.
  EXPECT_EQ(dump().substr(0, 16), "Dump For: RC\r\nKo");
}

TEST_F(Forwarders, ADumpThatCannotBeCreatedLeavesTheForwardingGoingOn) {
  ASSERT_NE(halvane::platform::loadModule(FAKE_KORVEL), nullptr) << halvane::platform::lastModuleError();
  drevan::BindKorvelApi();
  simulator_.NetlistFileName = "/no/such/folder/rc.nsx";
  KorvelAPI_SetDocumentName(nullptr, "rc");
  EXPECT_FALSE(drevan::DumpIsOpen());
  void* chart = KorvelAPI_Chart_Create(nullptr, "Tran", 0, 0, 1);
  // An index of 0 alone would not prove that the call was passed on, because a forwarder without a
  // viewer answers 0 as well; the -1 below settles it.
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, chart, "out", "", 0, 0, 0, "V"), 0);
  EXPECT_EQ(KorvelAPI_NewWaveform(nullptr, nullptr, "out", "", 0, 0, 0, "V"), -1);  // the viewer's own answer
  drevan::BindKorvelApi();
}

}  // namespace
