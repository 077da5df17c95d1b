// Charts rendered into bitmaps, kept as PNG files in the build folder and checked by their
// pixel statistics.

#include <filesystem>
#include <map>

#include "ChartDrawFixture.h"

using namespace korvel;
using halvane::platform::Bitmap;
using halvane::platform::Color;

namespace {

std::string RenderPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(HALVANE_TEST_HOME).parent_path() / "chart-renders";
  std::filesystem::create_directories(folder);
  return (folder / (name + ".png")).string();
}

// How many pixels of the bitmap have each colour.
std::map<Color, int> ColourCounts(const Bitmap& bitmap) {
  std::map<Color, int> counts;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) ++counts[bitmap.pixel(x, y)];
  return counts;
}

class ChartRender : public ChartDrawTest {
 public:
  Bitmap bitmap{960, 720};

  std::map<Color, int> Render(const std::string& name) {
    DrawOn(bitmap.freshCanvas());
    bitmap.closeCanvas();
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
  AddOnNewPlot(Sampled("V(in)", 2000, 0, 2e-3, [](double x) { return 0.5 * std::cos(2 * M_PI * x * 2e3); }));
  AddOnNewPlot(Sampled("I(R1)", 2000, 0, 2e-3, [](double x) { return 1e-3 * x * 1e3; }, "A"));
  chart.XUnitStr = "s";
  chart.FitX();
  const auto counts = Render("stacked");
  EXPECT_GT(CountOf(counts, chart.BackgroundColor), 960 * 720 / 2);
  for (const auto& cell : chart.Cells) EXPECT_GT(CountOf(counts, cell->FirstWave()->Color), 300) << cell->FirstWave()->Name;
  EXPECT_GT(CountOf(counts, chart.GridColor), 500);
}

}  // namespace
