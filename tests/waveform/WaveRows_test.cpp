#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "TestChart.h"
#include "waveform/WaveMath.h"

using namespace korvel;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ---- Summaries against reading every row ------------------------------------------------------

TValueRange Scanned(const TWave& wave, std::int32_t first, std::int32_t end, std::int32_t col) {
  TValueRange range;
  for (std::int32_t i = first; i < end; ++i) range.Add(std::as_const(wave.Points)[i][col]);
  return range;
}

// The first least and greatest Y of the rows, as a scan from the first one finds them.
TRowSummary::TExtremeRows ScannedExtremes(const TWave& wave, std::int32_t first, std::int32_t end) {
  TRowSummary::TExtremeRows at{first, first};
  float low = wave.GetY(std::as_const(wave.Points)[first]), high = low;
  for (std::int32_t i = first + 1; i < end; ++i) {
    const float y = wave.GetY(std::as_const(wave.Points)[i]);
    if (y < low) low = y, at.Low = i;
    if (y > high) high = y, at.High = i;
  }
  return at;
}

void ExpectSummaryMatchesRows(const TWave& wave, std::mt19937& random) {
  const std::int32_t count = wave.Points.Count();
  const TRowSummary& summary = wave.Points.Summary(wave.XCol, wave.YCol);
  std::uniform_int_distribution<std::int32_t> at(0, count), few(0, 6 * TRowSummary::kRowsPerEntry);
  for (int k = 0; k < 600; ++k) {
    // Long ranges, and short ones that a column of a zoomed view holds.
    std::int32_t first = at(random), end = k % 2 ? at(random) : std::min(count, first + few(random));
    if (first > end) std::swap(first, end);
    const TValueRange y = summary.YRange(wave.Points, first, end), x = summary.XRange(wave.Points, first, end);
    const TValueRange yScan = Scanned(wave, first, end, wave.YCol), xScan = Scanned(wave, first, end, wave.XCol);
    ASSERT_EQ(y.Empty(), yScan.Empty()) << first << ".." << end;
    if (first == end) continue;
    EXPECT_EQ(y.Min, yScan.Min);
    EXPECT_EQ(y.Max, yScan.Max);
    EXPECT_EQ(x.Min, xScan.Min);
    EXPECT_EQ(x.Max, xScan.Max);
    const TRowSummary::TExtremeRows extremes = summary.FirstExtremes(wave.Points, first, end);
    const TRowSummary::TExtremeRows scanned = ScannedExtremes(wave, first, end);
    EXPECT_EQ(extremes.Low, scanned.Low) << first << ".." << end;
    EXPECT_EQ(extremes.High, scanned.High) << first << ".." << end;
    // X grows by one a row.
    const float limit = static_cast<float>(at(random));
    EXPECT_EQ(summary.FirstRowWhereX(wave.Points, first, end, [&](float x) { return x > limit; }),
              std::clamp(static_cast<std::int32_t>(limit), first, end));
  }
}

TEST(RowSummary, RangesExtremesAndXSearchesMatchEveryRowAsRowsGrowAndChange) {
  TTestChart chart;
  TSourceWave wave(&chart, "V", false, false);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(-40, 40);
  // Few distinct levels, so that extremes repeat; zeros of both signs and values of no number.
  const auto append = [&](std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
      float* row = wave.Points.Append();
      const int v = level(random);
      row[0] = static_cast<float>(wave.Points.Count());
      row[1] = v == 40 ? kNaN : v == -40 ? -0.0f : static_cast<float>(v % 13);
    }
  };
  append(300'000);
  ExpectSummaryMatchesRows(wave, random);
  append(4'321);  // after a summary was made: it follows
  ExpectSummaryMatchesRows(wave, random);
  wave.Points[70'000][1] = -100;  // a changed row inside summarised blocks
  wave.Points[299'999][1] = 100;
  ExpectSummaryMatchesRows(wave, random);
  EXPECT_EQ(wave.Points.Summary(0, 1).YRange(wave.Points, 0, wave.Points.Count()).Min, -100);
}

TEST(RowSummary, SortedXAndExactCopiesAreKnownWithoutAScanOfTheCaller) {
  struct Case {
    const char* name;
    float x, y;
    bool sorted, exact;
  };
  const Case cases[] = {
      {"plain", 5e5f, 1, true, true},
      {"X falls", 1, 1, false, true},
      {"X no number", kNaN, 1, false, false},
      {"Y no number", 5e5f, kNaN, true, true},
      {"Y -0", 5e5f, -0.0f, true, false},
      {"Y smallest subnormal", 5e5f, std::numeric_limits<float>::denorm_min(), true, false},
      {"Y beyond the largest single", 5e5f, kInf, true, false},
  };
  for (const Case& c : cases)
    // Inside a summarised block at either place of a vector step, a block's first row, and in
    // the tail after the blocks.
    for (const std::int32_t at : {10, 11, 63, 128, 200'000}) {
      TTestChart chart;
      TSourceWave wave(&chart, "V", false, false);
      for (std::int32_t i = 0; i < 200'010; ++i) wave.AddPoint(i, 0, 0.5, 0);
      float* row = wave.Points[at];
      if (c.x != 5e5f) row[0] = c.x;
      row[1] = c.y;
      const TRowSummary& summary = wave.Points.Summary(0, 1);
      EXPECT_EQ(summary.XSorted(wave.Points), c.sorted) << c.name << " at " << at;
      EXPECT_EQ(summary.CopiesExactly(wave.Points), c.exact) << c.name << " at " << at;
    }
}

// Runs of singles of every kind, narrowed together, hold what NarrowToSingle makes of each;
// a NaN keeps its bits, a signalling one too, as a document's points always kept them.
TEST(NarrowSingles, LeavesWhatNarrowToSingleLeaves) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               -std::numeric_limits<float>::denorm_min(),
                               2 * std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               1.5f,
                               -2.75e-20f,
                               3.4e38f,
                               std::nextafter(3.4e38f, kInf),
                               std::nextafter(3.4e38f, 0.0f),
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max(),
                               kInf,
                               -kInf,
                               kNaN,
                               -kNaN,
                               std::numeric_limits<float>::signaling_NaN(),
                               std::bit_cast<float>(0xff800001u)};  // a negative signalling NaN
  std::mt19937 random(3);
  for (int i = 0; i < 100'000; ++i) values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  for (const std::size_t length : {values.size(), std::size_t{3}}) {  // vector steps, and the rest after them
    std::vector<float> narrowed(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(length));
    NarrowSingles(narrowed);
    for (std::size_t i = 0; i < length; ++i) {
      const float expected = std::isnan(values[i]) ? values[i] : NarrowToSingle(values[i]);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(narrowed[i]), std::bit_cast<std::uint32_t>(expected))
          << std::hex << std::bit_cast<std::uint32_t>(values[i]);
    }
  }
}

// The extremes inside a box as the measurements have always found them: the first point of
// the least (greatest) displayed Y among those inside, bounds included.
bool ScannedExtreme(const TWave& wave, const TCorner& a, const TCorner& b, bool maximum, TCorner& point) {
  bool found = false;
  for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
    const double x = wave.GetX(std::as_const(wave.Points)[i]), y = wave.DisplayY(i);
    const bool inside =
        x >= std::min(a.X, b.X) && x <= std::max(a.X, b.X) && y >= std::min(a.Y, b.Y) && y <= std::max(a.Y, b.Y);
    if (inside && (!found || (maximum ? y > point.Y : y < point.Y))) point = {x, y}, found = true;
  }
  return found;
}

TEST(RowSummary, MeasurementsInsideABoxFindWhatAScanFinds) {
  TTestChart chart;
  TSourceWave wave(&chart, "V", false, false);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> level(-20, 20);
  for (int i = 0; i < 200'000; ++i) wave.AddPoint(i * 0.5, 0, level(random) * 0.25, 0);
  std::uniform_int_distribution<int> xAt(-10, 200'010), yAt(-24, 24);
  for (int k = 0; k < 150; ++k) {
    // Bounds on the points' own X and Y values, and between them.
    const TCorner a{xAt(random) * 0.5, yAt(random) * 0.25}, b{xAt(random) * 0.5 + (k % 3) * 0.1, yAt(random) * 0.25};
    for (const bool maximum : {false, true}) {
      TCorner expected, found;
      const bool inside = ScannedExtreme(wave, a, b, maximum, expected);
      ASSERT_EQ(maximum ? wave.FindMaximum(a, b, found) : wave.FindMinimum(a, b, found), inside) << k;
      if (!inside) continue;
      EXPECT_EQ(found.X, expected.X) << k;
      EXPECT_EQ(found.Y, expected.Y) << k;
    }
  }
}

// ---- Plotted waves holding their source's rows -------------------------------------------------

std::vector<std::pair<float, float>> RowsOf(const TWave& wave) {
  std::vector<std::pair<float, float>> rows;
  for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
    const float* row = std::as_const(wave.Points)[i];
    rows.push_back({wave.GetX(row), wave.GetY(row)});
  }
  return rows;
}

std::vector<std::uint64_t> BitsOf(const TWave& wave) {
  std::vector<std::uint64_t> bits;
  for (auto [x, y] : RowsOf(wave))
    bits.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(x)} << 32 | std::bit_cast<std::uint32_t>(y));
  return bits;
}

class SharedRows : public ::testing::TestWithParam<bool> {
 protected:
  // A plotted wave of the source: by its direct link, or by an expression naming it.
  std::unique_ptr<TPlottedWave> Shown(TSourceWave& source) {
    if (GetParam()) {
      auto linked = source.CreatePlottedWave();
      linked->Recalculate();
      return linked;
    }
    auto named = std::make_unique<TPlottedWave>(&chart, "shown", source.Name, 0, false, false, nullptr);
    named->Recalculate();
    return named;
  }
  TTestChart chart;
};

TEST_P(SharedRows, AWaveShownUnchangedHoldsItsRowsAndKeepsThemWhenTheSourceChanges) {
  TSourceWave* source = chart.AddSource("V(out)");
  for (int i = 0; i < 100'000; ++i) source->AddPoint(i * 1e-6, 0, std::sin(i * 1e-3), 0);
  const auto before = RowsOf(*source);
  auto shown = Shown(*source);
  EXPECT_TRUE(shown->Points.SharesRowsWith(source->Points));
  EXPECT_EQ(RowsOf(*shown), before);

  source->Points[5][1] = 42;  // an edit of the source
  source->AddPoint(1, 0, 7, 0);
  EXPECT_FALSE(shown->Points.SharesRowsWith(source->Points));
  EXPECT_EQ(RowsOf(*shown), before);
  shown->Recalculate();  // a recall shows the edit
  EXPECT_EQ(RowsOf(*shown), RowsOf(*source));

  auto other = Shown(*source);
  other->Points[0][1] = -1;  // a change of the shown wave leaves the source alone
  EXPECT_EQ(std::as_const(source->Points)[0][1], before[0].second);
  chart.Waves.clear();  // the source deleted
  EXPECT_EQ(shown->Points.Count(), 100'001);
}

TEST_P(SharedRows, RowsACopyWouldChangeAreCopied) {
  TSourceWave* source = chart.AddSource("V(out)");
  for (const float y : {1.0f, -0.0f, std::numeric_limits<float>::denorm_min(), kInf, kNaN}) {
    float* row = source->Points.Append();
    row[0] = static_cast<float>(source->Points.Count());
    row[1] = y;
  }
  auto shown = Shown(*source);
  EXPECT_FALSE(shown->Points.SharesRowsWith(source->Points));
  // What every point through the copy gives: narrowed values.
  TSourceWave copy(&chart, "copy", false, false);
  copy.CopyRowsFrom(*source);
  EXPECT_EQ(BitsOf(*shown), BitsOf(copy));
}

INSTANTIATE_TEST_SUITE_P(ByLinkAndByName, SharedRows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Linked" : "Named"; });

TEST(SharedRowsExpressions, OnlyAWaveAloneIsShared) {
  TTestChart chart;
  TSourceWave* source = chart.AddSource("V1");
  for (int i = 0; i < 1000; ++i) source->AddPoint(i, 0, i % 7, 0);
  for (const char* expression : {"V1*1", "-V1", "V1+0"}) {
    TPlottedWave wave(&chart, expression, expression, 0, false, false, nullptr);
    wave.Recalculate();
    EXPECT_FALSE(wave.Points.SharesRowsWith(source->Points)) << expression;
    EXPECT_EQ(wave.Points.Count(), 1000) << expression;
  }
}

}  // namespace
