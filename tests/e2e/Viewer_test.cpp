#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostRun.h"
#include "SampleDocument.h"
#include "SavedDocument.h"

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
  for (const char* probe : {SIM_PROBE_PLUGIN, TOLLIVER_PROBE_PLUGIN})
    arguments.insert(arguments.begin(), {"--plugin", probe});
  return runHost(arguments, viewerPluginFolder(test));
}

}  // namespace

TEST(Viewer, OpensAnSdfFileAsADocumentWithTheDataWindowAsItsMainView) {
  const std::string folder = freshFolder("viewer-open");
  const std::string file = folder + "/result.sdf";
  std::ofstream(file) << "";
  const HostRun run = runViewer(
      "viewer-open", {"-e", "open " + file, "-e", "Echo:Where", "-e", "png " + folder + "/window.png", "-e",
                      "Korvel:Zoom|Action=InAtCenter", "-e", "Korvel:SetupScaling|Anything=1", "-e", "close"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Where SimData SimData " + file));
  EXPECT_FALSE(QImage(QString::fromStdString(folder + "/window.png")).isNull());
}

TEST(Viewer, AbortSimulationStopsTheSimulatorThenItsControllerWithOrWithoutADocument) {
  const std::string folder = freshFolder("viewer-abort");
  const std::string file = folder + "/run.sdf";
  std::ofstream(file) << "";
  const HostRun run = runViewer(
      "viewer-abort", {"-e", "Korvel:AbortSimulation|Ignored=1", "-e", "open " + file, "-e", "korvel:abortsimulation"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out,
              HasSubstr("Sim:StopSimulator ran [] view=none\nTolliver:AbortSimulation ran [] view=none\n"
                        "Sim:StopSimulator ran [] view=SimData\nTolliver:AbortSimulation ran [] view=SimData\n"));
}

TEST(Viewer, AbortSimulationWithoutTheOtherServersReportsNothing) {
  const HostRun run = runHost({"-e", "Korvel:AbortSimulation"}, viewerPluginFolder("viewer-abort-alone"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
}

TEST(Viewer, OpensASavedDocumentShowsItsChartAndSavesItAgainThroughTheHost) {
  const std::string folder = freshFolder("viewer-document");
  const std::string file = folder + "/filter.sdf";
  const std::string copy = folder + "/copy.sdf";
  std::ofstream(file, std::ios::binary) << e2e::sampleDocument();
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

// ---- Viewer commands run as host processes on the current document ------------------------------

namespace {

class ViewerCommands : public testing::Test {
 protected:
  void SetUp() override { folder_ = freshTestFolder("viewer-commands"); }

  // The sample document under a name in the test's folder.
  std::string document(const std::string& name, const std::string& transientState = "") {
    const std::string file = folder_ + "/" + name;
    std::ofstream(file, std::ios::binary) << e2e::sampleDocument(transientState);
    return file;
  }
  HostRun host(const std::vector<std::string>& lines) {
    std::vector<std::string> arguments;
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    return runViewer(folder_.substr(folder_.rfind('/') + 1), arguments);
  }

  std::string folder_;
};

}  // namespace

// The X range a chart's saved setups show: [start, end].
std::pair<double, double> visibleX(const std::string& setups) {
  const auto number = [&](const std::string& key) {
    const auto at = setups.find("\n" + key);
    if (at == std::string::npos) throw std::runtime_error("no " + key);
    return std::stod(setups.substr(at + key.size() + 1, setups.find('\n', at + 1) - at - key.size() - 1));
  };
  const double start = number("ChartXMin: ") + number("ChartXOffset: ");
  return {start, start + number("ChartXDivisions: ") * number("ChartXDivSize: ")};
}

TEST_F(ViewerCommands, ChangeTheCurrentDocumentAsTheirBodiesSayAndTheChangesAreSaved) {
  const std::string saved = folder_ + "/saved.sdf";
  // V(out), the first wave of the second plot, is the active wave.
  const HostRun run = host({"open " + document("filter.sdf", "ChartActiveCellIndex: 1\nChartActiveWaveId: 1\n"),
                            "Korvel:CreateFFTChart", "Korvel:SetCurrentAnalysis|Action=Next",
                            "Korvel:Zoom|Action=InAtCenter", "Korvel:CursorB", "save " + saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
  const e2e::SavedDocument doc = e2e::readDocument(saved);
  ASSERT_THAT(doc.chartNames(), testing::ElementsAre("Transient", "AC", "Transient_FFT"));
  EXPECT_THAT(doc.Setups, HasSubstr("ActiveChartName: Transient\n"));

  // The FFT chart holds the spectra of both waves; the 1 kHz sine peaks at 1 kHz.
  EXPECT_THAT(doc.setupsOf("Transient_FFT"), HasSubstr("ChartFourier: TRUE"));
  const e2e::SavedWave& spectrum = doc.chart("Transient_FFT").wave("V(in)");
  ASSERT_EQ(spectrum.Points.size(), 64u);
  EXPECT_EQ(doc.chart("Transient_FFT").wave("V(out)").Points.size(), 64u);
  std::size_t peak = 0;
  for (std::size_t i = 1; i < spectrum.Points.size(); ++i)
    if (spectrum.Points[i][1] > spectrum.Points[peak][1]) peak = i;
  EXPECT_NEAR(spectrum.Points[peak][0], 1e3, 250);

  // Zoomed in at the centre: half of 0 .. 2 ms around 1 ms, kept as the chart's own X.
  const std::string transient = doc.setupsOf("Transient");
  EXPECT_THAT(transient, HasSubstr("ChartUseXDefaults: FALSE"));
  const auto [start, end] = visibleX(transient);
  EXPECT_NEAR(start, 0.5e-3, 1e-9);
  EXPECT_NEAR(end, 1.5e-3, 1e-9);
  // Cursor B sits on the active wave (id 1) inside the visible range.
  EXPECT_THAT(transient, HasSubstr("ChartCursorBWaveId: 1\n"));
  EXPECT_THAT(transient, HasSubstr("ChartCursorBXVal: 5.00000000000000E-004\n"));
  EXPECT_THAT(transient, Not(HasSubstr("ChartCursorAWaveId")));
}

// The document options typed by a script: a number of plots that is none of the list's items
// shows all plots stacked.
TEST_F(ViewerCommands, DocumentOptionsTakeTheNumberOfPlotsAScriptTypes) {
  const std::string saved = folder_ + "/options.sdf";
  const HostRun run = host({"open " + document("options-source.sdf", "ChartView: 2\n"), "fill NumChartsCombo 7",
                            "answer OK", "Korvel:SetupDocumentOptions", "save " + saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("has no text field")));
  EXPECT_THAT(e2e::readDocument(saved).setupsOf("Transient"), HasSubstr("ChartView: 0\n"));
}

// One plot per page: scrolling down shows the second plot, also once the page is drawn, and the
// document is saved showing it.
TEST_F(ViewerCommands, ScrollingThePagedViewShowsTheNextPlotAndItIsSavedShowingIt) {
  const std::string saved = folder_ + "/paged.sdf";
  const HostRun run =
      host({"open " + document("paged-source.sdf", "ChartView: 1\n"), "Korvel:Scroll|Direction=Vertical|StepType=Down",
            "png " + folder_ + "/paged.png", "save " + saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string transient = e2e::readDocument(saved).setupsOf("Transient");
  EXPECT_THAT(transient, HasSubstr("ChartView: 1\n"));
  EXPECT_THAT(transient, HasSubstr("ChartTopCellIndex: 1"));
  EXPECT_THAT(transient, HasSubstr("ChartActiveCellIndex: 1\n")) << "the active plot is the one on the page";
}

TEST_F(ViewerCommands, APlotCopiedInOneDocumentIsPastedIntoAnotherWithItsDataRenamed) {
  const std::string source = document("source.sdf", "ChartActiveCellIndex: 1\n");
  const std::string target = document("target.sdf");
  const HostRun run = host({"open " + source, "Korvel:Copy", "open " + target, "Korvel:Paste", "save", "Korvel:Paste",
                            "open " + source, "save"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));

  // The target already had a V(out): the pasted copy and the plot showing it are V(out)_1.
  const e2e::SavedDocument pasted = e2e::readDocument(target);
  const e2e::SavedChart& chart = pasted.chart("Transient");
  ASSERT_EQ(chart.Waves.size(), 3u);
  EXPECT_EQ(chart.Waves[2].Name, "V(out)_1");
  EXPECT_EQ(chart.Waves[2].Points, chart.wave("V(out)").Points);
  const std::string setups = pasted.setupsOf("Transient");
  EXPECT_THAT(setups, HasSubstr("Cell: 2\n"));
  EXPECT_THAT(setups, HasSubstr("WaveName: V(out)_1\nWaveEq: V(out)_1\n"));
  EXPECT_THAT(setups, Not(HasSubstr("Cell: 3\n"))) << "the second paste found the buffer empty";

  // The source document keeps its plot and gains nothing.
  const e2e::SavedDocument kept = e2e::readDocument(source);
  EXPECT_EQ(kept.chart("Transient").Waves.size(), 2u);
  EXPECT_THAT(kept.setupsOf("Transient"), Not(HasSubstr("Cell: 2\n")));
}

TEST_F(ViewerCommands, ExportChartWritesTheFileTheScriptChoosesAndACancelWritesNone) {
  const std::string csv = folder_ + "/chart.csv";
  const HostRun run =
      host({"open " + document("filter.sdf"), "Korvel:ExportChart", "answer-file " + csv, "Korvel:ExportChart"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Both dialogs were shown, proposing the chart's name; the first was cancelled.
  std::size_t shown = 0;
  for (auto at = run.err.find("Export Selected Waveforms: Transient.csv\n"); at != std::string::npos;
       at = run.err.find("Export Selected Waveforms: Transient.csv\n", at + 1))
    ++shown;
  EXPECT_EQ(shown, 2u) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/Transient.csv"));
  std::ifstream in(csv);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 200u);
  EXPECT_THAT(lines[0], HasSubstr("V(in)"));
  EXPECT_THAT(lines[0], HasSubstr("V(out)"));
}

// ---- Damaged documents --------------------------------------------------------------------------

namespace {

// A chart of two waves, V(a) and V(b) (ten points each), shown in two plots through the
// expressions "V(a)" and "V(b)".
std::string twoWaveDocument() {
  std::string text =
      "SDF: 1.0\nTotalPoints: 20\n#ChartSetupsBegin\nChart: Tran\nChartUseXDefaults: TRUE\n"
      "Cell: 0\nWaveName: V(a)\nWaveEq: V(a)\nCell: 1\nWaveName: V(b)\nWaveEq: V(b)\n"
      "ActiveChartName: Tran\n#ChartSetupsEnd\nChart: Tran\n";
  for (const char* name : {"V(a)", "V(b)"}) {
    text += std::string("Wave: ") + name + "\nWaveYUnitStr: V\nWavePoints: 10\nWaveDataStart\n";
    for (int i = 0; i < 10; ++i) {
      e2e::appendFloat(text, static_cast<float>(i));
      e2e::appendFloat(text, static_cast<float>(i * i));
    }
    text += "\n";
  }
  return text;
}

}  // namespace

// A document cut off in its data shows one box: the damage, naming the plotted waves whose
// source data was lost, instead of an expression error for each of them first. An intact
// document whose setups name a wave it does not hold still reports that expression.
TEST(Viewer, ADamagedDocumentNamesTheWavesItLostInItsDamageMessageAlone) {
  const std::string folder = freshFolder("viewer-damaged");
  const std::string intact = twoWaveDocument();
  const std::size_t cut = intact.find("Wave: V(a)") + 120;  // inside V(a)'s points
  std::string missingWave = intact;
  missingWave.replace(missingWave.find("WaveEq: V(b)"), 12, "WaveEq: V(c)");
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> boxes;
  } cases[] = {
      {"cut",
       intact.substr(0, cut),
       {"Halvane Error: The file " + folder +
        "/cut.sdf is damaged; what could be read is shown.\\n"
        "The point data of wave V(a) ends early.\\nThese waves lost their data and are not shown: V(b)."}},
      {"missing",
       missingWave,
       {"Halvane Error: c : unknown function or waveform.\\nV : unknown function or waveform.\\n"}},
  };
  for (const auto& c : cases) {
    const std::string file = folder + "/" + c.name + ".sdf";
    std::ofstream(file, std::ios::binary) << c.bytes;
    const HostRun run = runViewer(std::string("viewer-damaged-") + c.name,
                                  {"-e", "open " + file, "-e", "png " + folder + "/" + c.name + ".png"});
    EXPECT_EQ(run.exitCode, kErrorBoxShown) << run.err;
    std::vector<std::string> boxes;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
      if (line.find("Error: ") != std::string::npos) boxes.push_back(line);
    EXPECT_EQ(boxes, c.boxes) << c.name;
  }
}
