// Expression waves of a chart: operands brought onto one X grid and the compiled instructions
// run over it point by point.

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "WaveChart.h"
#include "WaveMath.h"

namespace korvel {
namespace {

constexpr double kAtEnd = 1e20;

// The Y (real and imaginary part) of a wave at an X of the grid, walking the wave with
// `position`. Between points the value is interpolated; past the last point the last segment
// goes on, a one-point wave holds its value and an empty one gives 0.
std::complex<double> ValueOnGrid(const TWave& wave, std::int32_t& position, double x) {
  const auto y = [&](const float* row) { return std::complex<double>(wave.GetY(row), wave.GetYIm(row)); };
  const std::int32_t count = wave.Points.Count();
  if (count == 0) return 0;
  if (position < count && wave.GetX(wave.Points[position]) == x) return y(wave.Points[position++]);
  if (count == 1) return y(wave.Points[0]);
  const std::int32_t b = std::clamp(position, 1, count - 1);
  const float* first = wave.Points[b - 1];
  const float* second = wave.Points[b];
  const double xa = wave.GetX(first), xb = wave.GetX(second);
  const std::complex<double> ya = y(first), yb = y(second);
  if (xa == xb) return ya;
  return ya + (yb - ya) * ((x - xa) / (xb - xa));
}

}  // namespace

std::vector<std::unique_ptr<TSourceWave>> ResampleWaves(TWaveCollection& collection,
                                                        const std::vector<const TWave*>& waves) {
  // Every distinct X of all waves, in increasing order (the waves' X grow).
  std::vector<double> grid;
  std::vector<std::int32_t> positions(waves.size(), 0);
  const auto currentX = [&](std::size_t w) {
    return positions[w] < waves[w]->Points.Count() ? double{waves[w]->GetX(waves[w]->Points[positions[w]])} : kAtEnd;
  };
  for (;;) {
    bool any = false;
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t w = 0; w < waves.size(); ++w)
      if (positions[w] < waves[w]->Points.Count()) {
        any = true;
        smallest = std::min(smallest, currentX(w));
      }
    if (!any) break;
    grid.push_back(smallest);
    bool advanced = false;
    for (std::size_t w = 0; w < waves.size(); ++w)
      if (positions[w] < waves[w]->Points.Count() && currentX(w) == smallest) {
        ++positions[w];
        advanced = true;
      }
    if (!advanced) {
      // Only X values that are no number are left at the waves' positions: they compare
      // equal to nothing, so they are stepped over instead of stalling the walk.
      grid.pop_back();
      for (std::size_t w = 0; w < waves.size(); ++w)
        if (positions[w] < waves[w]->Points.Count() && std::isnan(currentX(w))) ++positions[w];
    }
  }

  std::vector<std::unique_ptr<TSourceWave>> resampled;
  resampled.reserve(waves.size());
  for (const TWave* wave : waves) {
    auto copy = std::make_unique<TSourceWave>(&collection, wave->Name, wave->IsXComplex(), wave->IsYComplex());
    // A copy shows what its wave shows (the export writes its displayed values).
    copy->ComplexFunction = wave->ComplexFunction;
    std::int32_t position = 0;
    for (const double x : grid) {
      const std::complex<double> value = ValueOnGrid(*wave, position, x);
      copy->AddPoint(x, 0, value.real(), value.imag());
    }
    resampled.push_back(std::move(copy));
  }
  return resampled;
}

void EvaluateExpressionWave(TWaveCollection& collection, TInstructionListPtr instructions,
                            std::vector<TSourceWave*> sourceWaves, TPlottedWave& wave) {
  wave.Points.Clear();
  if (!instructions) return;
  const auto takeTexts = [&] {
    for (const auto& source : collection.Waves)
      if (source->Name == wave.Expression) wave.TakeTextsOf(*source);
  };
  // A program that only loads one real wave gives that wave's rows as they are.
  const TSourceWave* only = instructions->size() == 1 && instructions->front()->Kind == TInstruction::kWave
                                ? instructions->front()->Wave
                                : nullptr;
  if (only && !collection.HasComplexData() && wave.ShareRowsOf(*only)) {
    takeTexts();
    return;
  }
  if (sourceWaves.empty() && !collection.Waves.empty()) sourceWaves.push_back(collection.Waves.front().get());

  std::vector<std::unique_ptr<TSourceWave>> resampled;
  if (!collection.HasComplexData() && !sourceWaves.empty()) {
    resampled = ResampleWaves(collection, std::vector<const TWave*>(sourceWaves.begin(), sourceWaves.end()));
    for (auto& instruction : *instructions) {
      if (instruction->Kind != TInstruction::kWave || !instruction->Wave) continue;
      for (const auto& copy : resampled)
        if (copy->Name == instruction->Wave->Name) {
          instruction->SetWave(copy.get());
          break;
        }
    }
    sourceWaves.clear();
    for (const auto& copy : resampled) sourceWaves.push_back(copy.get());
  }

  std::vector<double> xs;
  if (sourceWaves.empty()) {
    // No operand wave: a constant expression gives a line over 0 to 1.
    xs = {0.0, 1.0};
  } else {
    // Operands of a complex chart keep their own grids: the shortest one ends the result.
    std::int32_t count = sourceWaves.front()->Points.Count();
    for (const TSourceWave* operand : sourceWaves) count = std::min(count, operand->Points.Count());
    const TSourceWave& grid = *sourceWaves.front();
    xs.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) xs.push_back(grid.GetX(grid.Points[i]));
  }
  EvaluateIntoWave(*instructions, xs, wave);
  instructions.reset();  // before the resampled waves its steps may point at
  takeTexts();
}

std::vector<std::string> TWaveChart::SortedSourceNames() const {
  std::vector<std::string> names;
  names.reserve(Waves.size());
  for (const auto& wave : Waves) names.push_back(wave->Name);
  SortLongestFirst(names);
  return names;
}

void TWaveChart::RecalculateExpressionWaves() {
  const std::vector<std::string> names = SortedSourceNames();
  if (IsTable) {
    // A row whose expression fails takes itself out of the table, so rows go last to first.
    for (auto i = static_cast<std::int32_t>(TableWaves.size()) - 1; i >= 0; --i)
      if (i < static_cast<std::int32_t>(TableWaves.size())) TableWaves[i]->Evaluate(names, true);
    return;
  }
  std::vector<TWaveCell*> cells;
  for (const auto& cell : Cells) cells.push_back(cell.get());
  for (TWaveCell* cell : cells) cell->EvaluateWaves(names);
}

void TWaveChart::ExtendExpressionWaves(std::int32_t pointIndex) {
  if (!SourceNameCache) SourceNameCache = SortedSourceNames();
  for (const auto& cell : Cells) cell->ExtendWaves(*SourceNameCache, pointIndex, LastStreamedX);
}

}  // namespace korvel
