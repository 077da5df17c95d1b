/*
 * Keeps a Y scale as a division count, a division size and an offset, and refits it as waves come
 * and go or settings change. The offset is the negated value at the middle of the axis, so the
 * visible ends are derived from the three fields and not stored. Data extents pass through
 * NiceScale to an automatic range; ApplyRange then replaces the ends that are not automatic and
 * settles the divisions. The automatic flags are both input and result, because unusable manual
 * values switch them back on.
 */
#include "CellAxis.h"

#include <algorithm>
#include <cmath>

#include "WaveCell.h"
#include "platform/Text.h"

namespace korvel {
namespace {

constexpr std::int32_t kRequestedDivisions = 10;
constexpr std::int32_t kMostFixedDivisions = 12;
// Gives a division size of 0.125 and an offset of -0.5, the same scale a new axis starts with.
const TAxisRange kEmptyAxisRange{0, 1, 8};

}  // namespace

TCellAxis::TCellAxis(TWaveCell* cell) : Cell(cell) {}

TCellAxis::~TCellAxis() = default;

// On false the outputs hold the inverted start values, so callers must test the result before
// using them.
bool TCellAxis::DataRange(double& minimum, double& maximum) const {
  minimum = 1e20;
  maximum = -1e20;
  bool anyPoint = false;
  for (const auto& wave : Waves) {
    if (wave->Points.Count() == 0) continue;
    double xMin, xMax, yMin, yMax;
    wave->GetExtents(xMin, xMax, yMin, yMax);
    minimum = std::min(minimum, yMin);
    maximum = std::max(maximum, yMax);
    anyPoint = true;
  }
  return anyPoint;
}

// Overwrites the whole scale without looking at the automatic flags; callers decide whether that
// is wanted.
void TCellAxis::AutoScale() {
  double minimum, maximum;
  if (!DataRange(minimum, maximum)) return;
  const TNiceScale scale = NiceScale(kRequestedDivisions, minimum, maximum, true);
  DivSize = scale.DivSize;
  Divisions = scale.Count;
  Offset = ScaleOffset(Divisions, DivSize, TRangeMax{maximum}, TRangeMin{minimum}, scale.Start);
}

// Makes the same fit as AutoScale but returns the ends and leaves the axis untouched, so
// ApplyRange can mix them with manual ones.
TAxisRange TCellAxis::ComputeAutoRange() const {
  double minimum, maximum;
  if (!DataRange(minimum, maximum)) return kEmptyAxisRange;
  const TNiceScale scale = NiceScale(kRequestedDivisions, minimum, maximum, true);
  const double offset = ScaleOffset(scale.Count, scale.DivSize, TRangeMax{maximum}, TRangeMin{minimum}, scale.Start);
  const double half = scale.DivSize * (scale.Count / 2);
  return {-offset - half, -offset + half, scale.Count};
}

TPlottedWave* TCellAxis::AddWave(std::unique_ptr<TPlottedWave> wave, bool refit) {
  TPlottedWave* added = wave.get();
  Waves.push_back(std::move(wave));
  // The first wave sets the scale whatever the flags and `refit` say; later waves change it only
  // when asked and when something is automatic.
  if (Waves.size() == 1) {
    if (added->Points.Count() > 0) AutoScale();
  } else if (AnyAutomatic() && refit) {
    Refit();
  }
  return added;
}

std::unique_ptr<TPlottedWave> TCellAxis::RemoveWave(TPlottedWave* wave) {
  const auto found = std::find_if(Waves.begin(), Waves.end(), [&](const auto& w) { return w.get() == wave; });
  if (found == Waves.end()) return nullptr;
  std::unique_ptr<TPlottedWave> removed = std::move(*found);
  Waves.erase(found);
  // Refitted after the erase so that the removed wave no longer counts. Once no points are left,
  // automatic ends go to 0 and 1.
  if (AnyAutomatic()) Refit();
  return removed;
}

bool TCellAxis::HoldsWave(const TPlottedWave* wave) const {
  return std::any_of(Waves.begin(), Waves.end(), [&](const auto& w) { return w.get() == wave; });
}

// For 8 divisions from -1 to 3 the size is 0.5 and the offset -(3 - 0.5 * 4) = -1, which GetRange
// turns back into -1 and 3. The automatic flags stay as they are unless the repair replaces the
// scale.
void TCellAxis::SetScale(std::int32_t divisions, TRangeMax maximum, TRangeMin minimum) {
  Divisions = divisions;
  DivSize = divisions != 0 ? (maximum.Value - minimum.Value) / divisions : 0;
  Offset = -(maximum.Value - DivSize * (divisions / 2));
  RepairScale();
}

bool TCellAxis::RepairScale() {
  if (Divisions > 0 && DivSize != 0 && std::isfinite(DivSize) && std::isfinite(Offset)) return false;
  const TAxisRange range = ComputeAutoRange();
  // The new scale comes wholly from the data, so no end or size may go on counting as manual.
  AutoMin = AutoMax = AutoDiv = true;
  Divisions = range.Divisions;
  DivSize = (range.Maximum - range.Minimum) / range.Divisions;
  Offset = -(range.Maximum - DivSize * (range.Divisions / 2));
  return true;
}

void TCellAxis::GetRange(double& minimum, double& maximum) const {
  const double half = DivSize * (Divisions / 2);
  minimum = -Offset - half;
  maximum = -Offset + half;
}

void TCellAxis::ApplyRange(double manualMinimum, double manualMaximum) {
  TAxisRange range = ComputeAutoRange();
  if (!AutoMin) range.Minimum = manualMinimum;
  if (!AutoMax) range.Maximum = manualMaximum;
  // An inverted or empty manual range would show nothing: the data decides the ends again.
  if (!(range.Maximum > range.Minimum)) {
    // The negated test also brings NaN ends here. Both ends become automatic even if just one was
    // manual.
    range = ComputeAutoRange();
    AutoMin = AutoMax = true;
  }
  // Without a usable fixed division size the data decides it again.
  if (!AutoDiv && !(DivSize > 0 && std::isfinite(DivSize))) AutoDiv = true;
  const double span = range.Maximum - range.Minimum;
  std::int32_t n = range.Divisions;
  if (AutoDiv) {
    DivSize = span / n;
  } else {
    // Counted wide: a ceiling saturated at the top of the range is odd and must not wrap.
    std::int64_t wide = SafeCeil(span / DivSize);
    // The count must be even because half of it is taken in integers on each side of the middle. A
    // span of 10 by 4 needs 3 divisions and gets 4.
    if (wide % 2 != 0) ++wide;
    // Capped one above the limit, so the narrowing cannot overflow and the test below still sees
    // the excess. A span of 10 by 0.5 needs 20, so it becomes 12 automatic divisions of about
    // 0.83.
    n = static_cast<std::int32_t>(std::min<std::int64_t>(wide, kMostFixedDivisions + 1));
    if (n > kMostFixedDivisions) {
      AutoDiv = true;
      n = kMostFixedDivisions;
      DivSize = span / n;
    }
  }
  Divisions = n;
  // Anchored at the maximum, so rounding up the count extends the axis downwards: 0 to 10 by 3
  // takes 4 divisions and shows -2 to 10.
  Offset = -(range.Maximum - (n / 2) * DivSize);
}

// Passes the ends now shown as the manual ones; ApplyRange ignores those that are automatic.
void TCellAxis::Refit() {
  double minimum, maximum;
  GetRange(minimum, maximum);
  ApplyRange(minimum, maximum);
}

void TCellAxis::Configure(bool autoMin, bool autoMax, bool autoDiv, double divSize, double manualMinimum,
                          double manualMaximum) {
  AutoMin = autoMin;
  AutoMax = autoMax;
  AutoDiv = autoDiv;
  // Must be set before ApplyRange, which reads it as the fixed size or overwrites it when
  // divisions are automatic.
  DivSize = divSize;
  ApplyRange(manualMinimum, manualMaximum);
}

void TCellAxis::SetLabel(std::string_view text) { Label = halvane::text::shortText(text); }
void TCellAxis::SetUnits(std::string_view text) { Units = halvane::text::shortText(text); }

// Fixed units win, then those of a wave on this axis, then the label its waves share; V followed
// by A gives an empty string.
std::string TCellAxis::GetUnitsLabel(const TPlottedWave* wave) const {
  if (!AutoUnits) return Units;
  if (wave && HoldsWave(wave)) return ComplexUnitLabel(wave->YUnitStr, wave->ComplexFunction);
  std::string shared;
  for (const auto& w : Waves) {
    const std::string label = ComplexUnitLabel(w->YUnitStr, w->ComplexFunction);
    if (!shared.empty() && label != shared) return {};
    if (shared.empty()) shared = label;
  }
  return shared;
}

// Waves v1 and v2 with label Out and units V give "v1, v2 : Out (V)"; without names it is "Out
// (V)".
std::string TCellAxis::GetCaption(bool withNames, const TPlottedWave* wave) const {
  std::string caption;
  if (withNames) {
    for (std::size_t i = 0; i < Waves.size(); ++i) {
      if (i > 0) caption += ", ";
      caption += Waves[i]->Name;
    }
  }
  if (withNames && !Label.empty())
    caption += " : " + Label;
  else
    caption += Label;
  const std::string units = GetUnitsLabel(wave);
  if (!units.empty()) caption += " (" + units + ")";
  return halvane::text::shortText(caption);
}

std::unique_ptr<TCellAxis> TCellAxis::Clone(TWaveCell* cell) const {
  auto clone = std::make_unique<TCellAxis>(cell);
  clone->Divisions = Divisions;
  clone->DivSize = DivSize;
  clone->Offset = Offset;
  clone->AutoUnits = AutoUnits;
  clone->AutoMin = AutoMin;
  clone->AutoMax = AutoMax;
  clone->AutoDiv = AutoDiv;
  clone->Label = Label;
  clone->Units = Units;
  // Added directly and not through AddWave, which would refit the scale just copied.
  for (const auto& wave : Waves) clone->Waves.push_back(wave->Clone());
  return clone;
}

}  // namespace korvel
