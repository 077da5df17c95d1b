/*
 * Manages one cell of a chart: a list of Y axes that own the plotted waves, and a pointer to the
 * active axis among them. Waves are reached by walking the axes in order, so an axis' position
 * also decides the order of its waves. Deleting an axis or removing a wave puts a fresh axis in
 * when none is left, and reports whether the cell still has waves. Scaling is done on demand:
 * EnsureScaled fits the axes once and IsScaled remembers it.
 */
#include "WaveCell.h"

#include <algorithm>

#include "WaveCollection.h"
#include "platform/Text.h"

namespace korvel {

TWaveCell::TWaveCell(TWaveCollection* chart, bool withFirstAxis) : Chart(chart) {
  InitDefaults();
  // Clone passes false, so that its copy holds just the axes it copies itself.
  if (withFirstAxis) AddAxis();
}

TWaveCell::~TWaveCell() = default;

void TWaveCell::InitDefaults() {
  Left = Chart->LeftMargin;
  Top = 0;
  Height = 520;
  XGrid = YGrid = MinorGrid = true;
  GridStyle = 0;
  Title.clear();
  IsScaled = false;
  YMin = YMax = 0;
  PlotLeft = PlotWidth = PlotTop = PlotHeight = 0;
}

// Position, height and scaled state are not copied but start from the defaults, so EnsureScaled
// fits the clone's axes again.
std::unique_ptr<TWaveCell> TWaveCell::Clone() const {
  auto clone = std::make_unique<TWaveCell>(Chart, false);
  clone->XGrid = XGrid;
  clone->YGrid = YGrid;
  clone->MinorGrid = MinorGrid;
  clone->GridStyle = GridStyle;
  clone->Title = Title;
  for (const auto& axis : Axes) clone->Axes.push_back(axis->Clone(clone.get()));
  // The active axis is carried over by position, since the pointer refers to this cell's own axis:
  // if the second is active here, the clone's second becomes active. Without a match the first is
  // taken.
  const auto active = std::find_if(Axes.begin(), Axes.end(), [&](const auto& a) { return a.get() == ActiveAxis; });
  if (!clone->Axes.empty())
    clone->ActiveAxis = active != Axes.end() ? clone->Axes[active - Axes.begin()].get() : clone->Axes.front().get();
  return clone;
}

// The pointers are borrowed; the axes keep ownership, so the list must not be used after its waves
// are removed.
std::vector<TPlottedWave*> TWaveCell::GetWaves() const {
  std::vector<TPlottedWave*> waves;
  for (const auto& axis : Axes)
    for (const auto& wave : axis->Waves) waves.push_back(wave.get());
  return waves;
}

std::int32_t TWaveCell::WaveCount() const {
  std::int32_t count = 0;
  for (const auto& axis : Axes) count += static_cast<std::int32_t>(axis->Waves.size());
  return count;
}

TPlottedWave* TWaveCell::FirstWave() const {
  for (const auto& axis : Axes)
    if (!axis->Waves.empty()) return axis->Waves.front().get();
  return nullptr;
}

TCellAxis* TWaveCell::FindAxisOfWave(const TPlottedWave* wave) const {
  for (const auto& axis : Axes)
    if (axis->HoldsWave(wave)) return axis.get();
  return nullptr;
}

TCellAxis* TWaveCell::AddAxis() {
  Axes.push_back(std::make_unique<TCellAxis>(this));
  ActiveAxis = Axes.back().get();
  return ActiveAxis;
}

void TWaveCell::AddWaveOnNewAxis(std::unique_ptr<TPlottedWave> wave) {
  if (Axes.empty()) AddAxis();
  // The first wave of a cell uses the axis already there. Each later one gets an axis of its own,
  // which AddAxis also makes the active one.
  if (WaveCount() > 0)
    AddAxis()->Waves.push_back(std::move(wave));
  else
    Axes.front()->Waves.push_back(std::move(wave));
  Axes.back()->AutoScale();
}

void TWaveCell::SelectAxis(std::int32_t index) {
  if (index >= 0 && index < static_cast<std::int32_t>(Axes.size())) ActiveAxis = Axes[index].get();
}

void TWaveCell::SelectAxisOfWave(const TPlottedWave* wave) {
  if (TCellAxis* axis = FindAxisOfWave(wave)) ActiveAxis = axis;
}

// The waves on the axis are freed with it. ActiveAxis dangles after the erase until it is set to
// the first axis, and the list must be refilled before that.
bool TWaveCell::DeleteSelectedAxis() {
  const auto selected = std::find_if(Axes.begin(), Axes.end(), [&](const auto& a) { return a.get() == ActiveAxis; });
  if (selected != Axes.end()) Axes.erase(selected);
  if (Axes.empty()) AddAxis();
  ActiveAxis = Axes.front().get();
  return WaveCount() > 0;
}

bool TWaveCell::RemoveWave(TPlottedWave* wave, bool free, std::unique_ptr<TPlottedWave>* kept) {
  for (auto axis = Axes.rbegin(); axis != Axes.rend(); ++axis) {
    if (!(*axis)->HoldsWave(wave)) continue;
    std::unique_ptr<TPlottedWave> removed = (*axis)->RemoveWave(wave);
    // Ownership passes to the caller only when `free` is false and `kept` is given; otherwise the
    // wave is destroyed at the end of this block.
    if (!free && kept) *kept = std::move(removed);
    // Leaves at once, so the iterator is not used again after the axis has changed.
    break;
  }
  if (Axes.empty()) AddAxis();
  return WaveCount() > 0;
}

void TWaveCell::AutoScaleAxes() {
  for (const auto& axis : Axes) axis->AutoScale();
}

void TWaveCell::RefitAxes() {
  for (const auto& axis : Axes) {
    const TAxisRange range = axis->ComputeAutoRange();
    // The maximum goes before the minimum; the wrapper types keep the two from being swapped
    // unnoticed.
    axis->SetScale(range.Divisions, TRangeMax{range.Maximum}, TRangeMin{range.Minimum});
  }
}

void TWaveCell::EnsureScaled() {
  if (IsScaled) return;
  AutoScaleAxes();
  IsScaled = true;
}

void TWaveCell::SaveWaveColors() {
  ForEachWave([](TPlottedWave& wave) { wave.SaveColor(); });
}
// Needs SaveWaveColors beforehand: a wave whose colour was never saved would get the initial -1.
void TWaveCell::RestoreWaveColors() {
  ForEachWave([](TPlottedWave& wave) { wave.RestoreColor(); });
}
void TWaveCell::LightenWaveColors() {
  ForEachWave([](TPlottedWave& wave) { wave.Color = LightenColor(wave.Color); });
}
void TWaveCell::DarkenWaveColors() {
  ForEachWave([](TPlottedWave& wave) { wave.Color = DarkenColor(wave.Color); });
}

void TWaveCell::SetTitle(std::string_view text) { Title = halvane::text::shortText(text); }

void TWaveCell::SetPlotArea(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  PlotLeft = left;
  PlotTop = top;
  PlotWidth = width;
  PlotHeight = height;
}

// Compares the displayed labels, not the stored units, with that of the first wave: V, V, A gives
// false. A cell without waves counts as having the same units.
bool TWaveCell::SameUnits() const {
  bool same = true;
  bool first = true;
  std::string unit;
  ForEachWave([&](const TPlottedWave& wave) {
    const std::string label = ComplexUnitLabel(wave.YUnitStr, Chart->PrimaryYDataType);
    if (first)
      unit = label;
    else if (label != unit)
      same = false;
    first = false;
  });
  return same;
}

}  // namespace korvel
