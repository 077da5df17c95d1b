// A plot's share of the chart's layout and evaluation: its Y range, positions in it, the
// widths of its labels, and the evaluation of its waves.

#include <algorithm>
#include <cmath>

#include "WaveCell.h"
#include "WaveChart.h"

namespace korvel {
namespace {

constexpr std::int32_t kWidestLabel = 1250;
constexpr std::int32_t kRangeInset = 21;
constexpr std::int32_t kRequestedDivisions = 10;

const TWaveChart* ChartOf(const TWaveCell& cell) { return dynamic_cast<const TWaveChart*>(cell.Chart); }

}  // namespace

void TWaveCell::ComputeYRange() {
  double lo = 1e20, hi = -1e20;
  bool any = false;
  ForEachWave([&](const TPlottedWave& wave) {
    if (wave.Points.Count() == 0) return;
    double xMin, xMax, yMin, yMax;
    wave.GetExtents(xMin, xMax, yMin, yMax);
    lo = std::min(lo, yMin);
    hi = std::max(hi, yMax);
    any = true;
  });
  if (!any) return;
  const TWaveChart* chart = ChartOf(*this);
  if (chart && chart->Streaming && lo == hi) {
    YMin = YMax = lo;
    return;
  }
  const TNiceScale scale = NiceScale(kRequestedDivisions, lo, hi, true);
  YMin = scale.Start;
  YMax = scale.Start + scale.Count * scale.DivSize;
}

std::int32_t TWaveCell::YToPixel(std::int32_t height, double value) const {
  const double span = NonZeroSpan(YMax - YMin);
  const std::int64_t offset = std::int64_t{SafeTrunc((YMax - value) / span * (height - 2 * kRangeInset))} + kRangeInset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, INT32_MIN, INT32_MAX));
}

std::int32_t TWaveCell::MaxUnitWidth() const {
  const TWaveChart* chart = ChartOf(*this);
  std::int32_t widest = 0;
  if (!chart) return widest;
  ForEachWave([&](const TPlottedWave& wave) {
    widest = std::max(widest, chart->TextWidth(ComplexUnitLabel(wave.YUnitStr, chart->PrimaryYDataType)));
  });
  return std::min(widest, kWidestLabel);
}

std::int32_t TWaveCell::MaxNameWidth() const {
  const TWaveChart* chart = ChartOf(*this);
  std::int32_t widest = 0;
  if (!chart) return widest;
  ForEachWave([&](const TPlottedWave& wave) { widest = std::max(widest, chart->TextWidth(wave.Name)); });
  return std::min(widest, kWidestLabel);
}

void TWaveCell::EvaluateWaves(const std::vector<std::string>& sortedSourceNames) {
  // A wave whose expression fails removes and frees itself: walk a copy of the list.
  for (TPlottedWave* wave : GetWaves()) wave->Evaluate(sortedSourceNames, false);
}

void TWaveCell::ExtendWaves(const std::vector<std::string>& sortedSourceNames, std::int32_t pointIndex, double x) {
  // Appending neither adds nor removes waves, and it runs at every streamed step.
  ForEachWave([&](TPlottedWave& wave) { wave.AppendPoint(sortedSourceNames, pointIndex, x); });
}

}  // namespace korvel
