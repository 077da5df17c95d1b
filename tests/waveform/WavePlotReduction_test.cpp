// The reduced drawing of waves (per-column extremes from the waves' summaries, only the
// visible columns visited) against drawing every point, pixel for pixel with one-pixel pens.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ChartFixture.h"
#include "ChartPass.h"
#include "StreamedChart.h"
#include "platform/CanvasTargets.h"
#include "platform/Clock.h"

using namespace korvel;
using halvane::platform::Bitmap;

namespace {

// Noise of a fixed sequence, in [-0.5, 0.5).
struct TNoise {
  // The fixed start value gives both drawings of a test the same points; with differing noise the
  // pictures could not be compared.
  std::uint32_t state = 12345;
  double operator()() {
    // Unsigned arithmetic wraps at 32 bits, which is well defined and keeps the sequence the same
    // everywhere.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 lie in [0, 1), and the subtraction centres them on zero.
    return double(state >> 8) / double(1u << 24) - 0.5;
  }
};

struct ReductionCase {
  const char* name;
  const char* chartName;
  std::function<void(TWaveChart&)> fill;
};
void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.name; }

// The points are computed before the wave is handed over. The chart owns it afterwards, so the
// returned pointer is good only while the chart keeps the wave.
TPlottedWave* Show(TWaveChart& chart, TSourceWave* source) {
  auto plotted = source->CreatePlottedWave();
  plotted->Recalculate();
  return chart.AddWave(std::move(plotted), true, false, false)->FirstWave();
}

// Two plots of noisy sines far denser than the pixels, with runs of equal values and zeros of
// both signs.
void FillDense(TWaveChart& chart) {
  TNoise noise;
  for (int p = 0; p < 2; ++p) {
    TSourceWave* source = chart.AddSourceWave("V" + std::to_string(p + 1), false, false, "V");
    // Over a picture 1920 pixels wide this is more than 150 points per column.
    constexpr int kPoints = 300'000;
    for (int i = 0; i < kPoints; ++i) {
      const double x = double(i) / (kPoints - 1);
      double y = std::sin(2 * M_PI * (p + 2) * x) + 0.3 * noise();
      if (i % 5000 < 40) y = 0.25;
      // Comes after the run of equal values, so point 0 is a zero and not 0.25. Odd multiples of
      // 7919 give -0.0 and even ones 0.0, which compare equal although their bits differ.
      if (i % 7919 == 0) y = i % 2 ? -0.0 : 0.0;
      source->AddPoint(x, 0, y, 0);
    }
    Show(chart, source);
  }
  chart.FitX();
}

const ReductionCase kCases[] = {
    {"RealWholeRange", "Transient", FillDense},
    {"RealZoomedToOnePercent", "Transient",
     [](TWaveChart& chart) {
       FillDense(chart);
       // About 2940 points remain in view, between one and two per column, so here reduction has
       // little to merge.
       chart.SetXRange(false, 0.4951, 0.5049);
     }},
    {"RealBeyondTheRightEnd", "Transient",
     [](TWaveChart& chart) {
       FillDense(chart);
       // The data ends at 1, which leaves the right three quarters of the range empty.
       chart.SetXRange(false, 0.9, 1.3);
     }},
    {"ZoomedBetweenTwoPoints", "Transient",
     [](TWaveChart& chart) {
       TSourceWave* source = chart.AddSourceWave("V1", false, false, "V");
       for (int i = 0; i < 50; ++i) source->AddPoint(i / 49.0, 0, std::sin(i), 0);
       Show(chart, source);
       // The neighbouring points lie at 10/49 = 0.204 and 11/49 = 0.224, so none is in view, yet
       // the line joining them has to be drawn.
       chart.SetXRange(false, 0.207, 0.221);
     }},
    {"Complex", "AC Analysis",
     [](TWaveChart& chart) {
       TSourceWave* source = chart.AddSourceWave("H", false, true, "V");
       chart.SetPrimaryYDataType(2);
       TNoise noise;
       for (int i = 0; i < 100'000; ++i) {
         const double f = 1 + i;
         // Real and imaginary part of a first-order low-pass with its corner at f = 10000; only
         // the real part carries noise.
         source->AddPoint(f, 0, 1 / (1 + f * f * 1e-8) + 0.01 * noise(), -f * 1e-4 / (1 + f * f * 1e-8));
       }
       Show(chart, source);
       chart.FitX();
     }},
    {"DcSweep", "DC Sweep 1",
     [](TWaveChart& chart) {
       TSourceWave* source = chart.AddSourceWave("V(out)", false, false, "V");
       TNoise noise;
       // X starts again at 0 in each pass, so it does not rise throughout the wave, and one column
       // collects points from three separate stretches.
       for (int pass = 0; pass < 3; ++pass)
         for (int i = 0; i < 20'000; ++i)
           source->AddPoint(i * 1e-4, 0, std::tanh((i * 1e-4 - 1) * (pass + 1)) + 0.05 * noise(), 0);
       Show(chart, source);
       chart.FitX();
     }},
    {"LogX", "AC Analysis",
     [](TWaveChart& chart) {
       TSourceWave* source = chart.AddSourceWave("mag", false, false, "dB");
       TNoise noise;
       for (int i = 0; i < 100'000; ++i) {
         // The exponent grows evenly from 1 to almost 6, which spreads the points evenly over a
         // logarithmic axis from 10 to 1e6.
         const double e = 1 + 5.0 * i / 100'000;
         source->AddPoint(std::pow(10.0, e), 0, -10 * std::log10(1 + std::pow(10.0, 2 * (e - 3))) + noise(), 0);
       }
       Show(chart, source);
       chart.XScaleMode = 1;
       chart.XMin = 10;
       chart.XMax = 1e6;
       chart.SetLogXScale(10);
     }},
};

class TOwner : public IWaveChartOwner {
 public:
  std::int32_t PlotAreaWidth() override { return 10000; }
};

// The two pictures differ in no pixel, and the waves left a mark.
void ExpectSamePicture(const Bitmap& reduced, const Bitmap& everyPoint, TColor waveColor) {
  int differing = 0, waved = 0;
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      differing += reduced.pixel(x, y) != everyPoint.pixel(x, y);
      // Counted so that two empty pictures, which are equal as well, cannot pass.
      waved += everyPoint.pixel(x, y) == static_cast<halvane::platform::Color>(waveColor);
    }
  EXPECT_GT(waved, 500);
  EXPECT_EQ(differing, 0);
}

class WaveReduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(WaveReduction, DrawsWhatEveryPointDraws) {
  // Declared before the chart, which is given its address, so that it is destroyed after it.
  TOwner owner;
  TWaveChart chart(GetParam().chartName, &owner);
  Bitmap reduced(1920, 1080), everyPoint(1920, 1080);
  PrepareChartPass(chart, reduced.canvas());
  GetParam().fill(chart);
  // The cells share the height below CellsTop equally. The cast keeps the division signed, as
  // size() is unsigned.
  for (const auto& cell : chart.Cells) cell->Height = (chart.ChartHeight - chart.CellsTop()) / int(chart.Cells.size());
  PrepareChartPass(chart, reduced.canvas());
  chart.Draw(0);
  // The same chart is drawn again into the other bitmap, so data and scales are identical and only
  // the way of drawing differs.
  chart.DrawEveryPoint = true;
  PrepareChartPass(chart, everyPoint.canvas());
  chart.Draw(0);
  ExpectSamePicture(reduced, everyPoint, chart.Cells[0]->FirstWave()->Color);
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores, and no name may occur twice.
INSTANTIATE_TEST_SUITE_P(Fixtures, WaveReduction, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Points streamed into a shown chart, drawn piece by piece as they come.
TEST(WaveReductionStreamed, DrawsWhatEveryPointDraws) {
  std::int64_t now = 1000;
  // The clock reads the local variable by reference, so time moves only where the test moves it.
  halvane::platform::setClockForTesting([&] { return now; });
  const auto stream = [&](bool everyPoint, Bitmap& screen) {
    TOwner owner;
    TWaveChart chart("Transient", &owner);
    chart.DrawEveryPoint = everyPoint;
    Bitmap buffer(1920, 1080);
    TStreamedChart streamed(chart, &screen.canvas(), &buffer.canvas());
    // A new generator in each run, so both charts receive the same sequence.
    TNoise noise;
    constexpr int kPoints = 200'000;
    for (int i = 0; i < kPoints; ++i) {
      const double x = double(i) / kPoints;
      streamed.Stream(i, x, std::sin(2 * M_PI * 3 * x) + 0.2 * noise());
      // Each thousand points move the clock on by 150, which makes the piecewise drawing
      // repeatable. The second run starts at 31000 instead of 1000, but its steps are the same.
      if (i % 1000 == 0) now += 150;
    }
    // The colour is copied out because the chart and its wave end with this call.
    return streamed.Plotted().Color;
  };
  Bitmap reduced(1920, 1080), everyPoint(1920, 1080);
  const TColor color = stream(false, reduced);
  stream(true, everyPoint);
  // The clock function refers to a local variable and must not outlive this test.
  halvane::platform::setClockForTesting({});
  ExpectSamePicture(reduced, everyPoint, color);
}

}  // namespace
