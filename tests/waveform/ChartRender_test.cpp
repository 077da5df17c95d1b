// Charts rendered into bitmaps, kept as PNG files in the build folder and checked by their
// pixel statistics.

#include <filesystem>
#include <map>

#include "ChartDrawFixture.h"

using namespace korvel;
using halvane::platform::Bitmap;
using halvane::platform::Color;

namespace {

// Puts the pictures in a folder beside the test home rather than inside it. create_directories
// accepts a folder that is already there, so each render may call this.
std::string RenderPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(HALVANE_TEST_HOME).parent_path() / "chart-renders";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

// How many pixels of the bitmap have each colour.
std::map<Color, int> ColourCounts(const Bitmap& bitmap) {
  // Colours that no pixel has get no entry at all, which is why CountOf looks them up instead of
  // indexing.
  std::map<Color, int> counts;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) ++counts[bitmap.pixel(x, y)];
  return counts;
}

class ChartRender : public ChartDrawTest {
 public:
  // The pixel thresholds in the tests below are tuned to this size of 691200 pixels; another size
  // needs other thresholds.
  Bitmap bitmap{960, 720};

  // Draws the fixture's chart, saves the picture and returns its colour counts. The file is
  // written before any count is checked, so a failing test still leaves its picture to look at. A
  // failed save is reported without stopping the test.
  std::map<Color, int> Render(const std::string& name) {
    // The canvas stays open: the checks measure texts on it.
    DrawOn(bitmap.freshCanvas());
    EXPECT_TRUE(bitmap.savePng(RenderPath(name)));
    return ColourCounts(bitmap);
  }
  int CountOf(const std::map<Color, int>& counts, TColor color) const {
    const auto it = counts.find(static_cast<Color>(color));
    return it == counts.end() ? 0 : it->second;
  }
};

TEST_F(ChartRender, StackedChartShowsEveryWaveInItsPlot) {
  chart.SetTitle("Transient analysis");
  AddOnNewPlot(Sampled("V(out)", 2000, 0, 2e-3, [](double x) { return Sine(x * 1e3); }));
  // Two kilohertz over two milliseconds: four full periods.
  AddOnNewPlot(Sampled("V(in)", 2000, 0, 2e-3, [](double x) { return 0.5 * std::cos(2 * M_PI * x * 2e3); }));
  AddOnNewPlot(Sampled(
      "I(R1)", 2000, 0, 2e-3, [](double x) { return 1e-3 * x * 1e3; }, "A"));
  chart.XUnitStr = "s";
  chart.FitX();
  chart.CursorA = {0, 0, 0.5e-3, 0, 'a', chart.Cells[0]->FirstWave(), false};
  chart.CursorB = {0, 0, 1.6e-3, 0, 'b', chart.Cells[1]->FirstWave(), true};
  // The cursors were given only an X value. Y is read from the cursor's own wave, so both values
  // describe one point of the curve.
  chart.CursorA.YVal = chart.CursorA.Wave->ValueAt(chart.CursorA.XVal);
  chart.CursorB.YVal = chart.CursorB.Wave->ValueAt(chart.CursorB.XVal);
  chart.ActiveCell = chart.Cells[1].get();
  chart.ActiveWave = chart.Cells[1]->FirstWave();
  const auto counts = Render("stacked");
  // More than half of the picture, 345600 pixels, has to stay background.
  EXPECT_GT(CountOf(counts, chart.BackgroundColor), 960 * 720 / 2);
  for (const auto& cell : chart.Cells)
    EXPECT_GT(CountOf(counts, cell->FirstWave()->Color), 300) << cell->FirstWave()->Name;
  EXPECT_GT(CountOf(counts, chart.GridColor), 500);
}

TEST_F(ChartRender, PagedChartWithTwoYAxes) {
  TWaveCell* first = AddOnNewPlot(Sampled("V(out)", 500, 0, 1e-3, [](double x) { return 5 * Sine(x * 2e3); }));
  // The plot is made active before the current is added, because that wave asks for no new plot
  // and is meant to share this one.
  chart.ActiveCell = first;
  chart.AddWave(Sampled(
                    "I(L1)", 500, 0, 1e-3, [](double x) { return 2e-3 * std::cos(2 * M_PI * x * 2e3); }, "A"),
                false, true, false);
  first->SetTitle("Output stage");
  AddOnNewPlot(Sampled("V(ctl)", 500, 0, 1e-3, [](double x) { return x * 1e3; }));
  chart.XLabel = "Time";
  chart.XUnitStr = "s";
  chart.FitX();
  chart.SetVisiblePlotCount(2);
  chart.ActiveCell = first;
  chart.CursorA = {0, 0, 0.3e-3, 0, 'a', first->FirstWave(), false};
  chart.CursorA.YVal = chart.CursorA.Wave->ValueAt(chart.CursorA.XVal);
  const auto counts = Render("paged-two-axes");
  // Room for two axes: each takes the label width, 200 mils and one text height, and the 150 is
  // added once. The sum is measured after rendering, with the font of the pass still set.
  EXPECT_EQ(chart.LeftMargin, 2 * (chart.YLabelWidth() + 200 + chart.TextHeight("1")) + 150);
  for (const auto& cell : chart.Cells)
    for (TPlottedWave* wave : cell->GetWaves()) EXPECT_GT(CountOf(counts, wave->Color), 300) << wave->Name;
  EXPECT_GT(CountOf(counts, chart.ForegroundColor), 400);
}

TEST_F(ChartRender, LogarithmicXChart) {
  // A first-order low pass from 10 Hz to 1 MHz: five decades.
  AddOnNewPlot(Sampled(
      "mag", 400, 1, 6, [](double e) { return -10 * std::log10(1 + std::pow(10.0, 2 * (e - 3))); }, "dB"));
  // The samples were taken at evenly spaced exponents from 1 to 6. Raising ten to them gives
  // frequencies evenly spread over the decades, while Y keeps the value computed from the
  // exponent: at 3, or 1 kHz, about -3 dB.
  TSourceWave* source = chart.Waves.back().get();
  for (std::int32_t i = 0; i < source->Points.Count(); ++i)
    source->Points[i][0] = static_cast<float>(std::pow(10.0, source->Points[i][0]));
  // The source points were changed in place, so the plotted wave has to be computed again from
  // them.
  chart.Cells.back()->FirstWave()->Recalculate();
  chart.Cells.back()->Height = 3000;
  chart.XUnitStr = "Hz";
  chart.XScaleMode = 1;
  chart.XMin = 10;
  chart.XMax = 1e6;
  chart.SetLogXScale(10);
  const auto counts = Render("log-x");
  // One division per decade: 1e6 / 10 is 1e5.
  EXPECT_EQ(chart.XDivisions, 5);
  EXPECT_GT(CountOf(counts, chart.Cells.back()->FirstWave()->Color), 500);
  EXPECT_GT(CountOf(counts, chart.GridColor), 1000);
}

TEST_F(ChartRender, TableView) {
  chart.IsTable = true;
  chart.SetTitle("Operating point");
  const char* names[] = {"V(out)", "V(in)", "I(R1)", "V(output_stage.bias_network.divider_midpoint)"};
  for (int i = 0; i < 4; ++i)
    chart.AddWave(Sampled(names[i], 1, 0, 0, [i](double) { return 1.5 * (i + 1); }), false, false, false);
  chart.ActiveWave = chart.TableWaves[1].get();
  const auto counts = Render("table");
  // 6.0 is the value of the fourth row, 1.5 * 4. The table has to reach at least far enough for
  // that text with its unit.
  EXPECT_GE(chart.TableRight, 1555 + chart.TextWidth(FormatEngineering(6.0) + "V"));
  EXPECT_GT(CountOf(counts, chart.ForegroundColor), 150);
  EXPECT_GT(CountOf(counts, chart.BackgroundColor), 960 * 720 * 9 / 10);
}

}  // namespace
