/*
 * Fills waves with rows of single-precision samples and reads them back in the units of the
 * chart's axes. Rows come in through AddPoint, whether generated from sine or pulse parameters,
 * copied from a source wave, computed from an expression or streamed point by point. SetLayout
 * must fix the columns first, because rows and getters both rely on them. A plotted wave with a
 * Source takes that wave's rows; without one it derives EvalExpression from Expression and
 * compiles it. Extents, cursor values and cursor steps then go through DisplayX and DisplayY,
 * which apply the scale modes held by the shared Collection.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "WaveChart.h"
#include "WaveCollection.h"
#include "WaveMath.h"
#include "platform/Text.h"

namespace korvel {
namespace {

// Start value for the extremes: a wave without rows leaves a minimum of 1e20 above a maximum of
// -1e20, so an inverted range means that nothing was found.
constexpr double kNoExtent = 1e20;

// Replaces every occurrence of `from` by `to` (plain, case-sensitive); true when any was.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, so the loop below would never end.
  if (from.empty()) return false;
  bool changed = false;
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again: "a" to "aa" ends after one pass.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    changed = true;
  }
  return changed;
}

}  // namespace

// ---- Free routines -------------------------------------------------------------------------

double Interpolate(double ya, double xa, double yb, double xb, double level) {
  // Gives the X at which the line through both points reaches the level. From (1, 0) to (3, 10),
  // level 5 gives 3 + (-2 / -10) * (5 - 10) = 2. A flat segment has no single crossing and yields
  // xb instead of dividing by zero.
  if (std::fabs(ya - yb) < 1e-30) return xb;
  return xb + (xa - xb) / (ya - yb) * (level - yb);
}

// The Y of the segment at a given x, with point b passed before point a, the reverse of
// Interpolate. From (1, 0) to (3, 10), x = 2 gives 5. The guard looks at Y alone, so xa and xb
// must differ whenever the Y values do.
double InterpolateInverse(double x, double yb, double xb, double ya, double xa) {
  if (std::fabs(yb - ya) < 1e-30) return yb;
  return ya + (x - xa) * (yb - ya) / (xb - xa);
}

// A value equal to the level counts as beyond it on the way down but not on the way up: for level
// 5 and value 5 the result is true towards lower and false otherwise.
bool BeyondLevel(bool towardLower, double level, double value) { return towardLower ? value <= level : value > level; }

double AverageOfList(const std::vector<double>& values) {
  // Without this an empty list would divide 0 by 0 and give no number.
  if (values.empty()) return 0;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// ---- TWave ---------------------------------------------------------------------------------

TWave::TWave(TWaveCollection* collection, std::string_view name, bool xComplex, bool yComplex)
    : Name(halvane::text::shortText(name)), Collection(collection) {
  SetLayout(xComplex, yComplex);
  ClearTexts();
  // Read through the pointer at once, so the collection must not be null. DeriveEvalExpression may
  // later replace this value for a plotted wave.
  ComplexFunction = collection->PrimaryYDataType;
}

TWave::~TWave() = default;

// Columns are packed in the order X, X imaginary, Y, Y imaginary, phase, and -1 marks an absent
// one. Real X with complex Y gives 0, -1, 1, 2, 3 and four columns; both complex gives 0 to 4 and
// five columns. The row store is cleared with the new count because old rows would be read at the
// wrong places.
void TWave::SetLayout(bool xComplex, bool yComplex) {
  XCol = 0;
  XImCol = xComplex ? 1 : -1;
  YCol = xComplex ? 2 : 1;
  YImCol = yComplex ? YCol + 1 : -1;
  PhaseCol = yComplex ? YCol + 2 : -1;
  ColumnCount = yComplex ? YCol + 3 : YCol + 1;
  Points.Clear(ColumnCount);
}

float TWave::NextPhase(const float* previous, double yIm, double y) const {
  // The first point keeps its own phase, so that a response starting inverted shows no jump;
  // read from the narrowed values, as every reader of the row sees them (a -0 imaginary part
  // would otherwise put the phase on the other side of the half turn).
  if (!previous) return static_cast<float>(std::atan2(NarrowToSingle(yIm), NarrowToSingle(y)));
  // The previous phase is itself unwrapped, so phases form a chain: each row builds on the one
  // before it, and rows have to be added in order.
  return static_cast<float>(UnwrapPhaseRad(GetPhase(previous), TImagPart{yIm}, TRealPart{y}));
}

TPointRow TWave::MakePoint(double x, double xIm, double y, double yIm) const {
  TPointRow row{};
  row[XCol] = NarrowToSingle(x);
  if (XImCol >= 0) row[XImCol] = NarrowToSingle(xIm);
  row[YCol] = NarrowToSingle(y);
  if (YImCol >= 0) row[YImCol] = NarrowToSingle(yIm);
  // Unwrapped against the row that is last now, so this row has to be appended before the next one
  // is made.
  if (PhaseCol >= 0) row[PhaseCol] = NextPhase(Points.Last(), yIm, y);
  return row;
}

// Reads through the source's getters, which give 0 for an absent imaginary column, so a real wave
// can fill a complex layout. The source must be another wave: the count is read on each pass and
// would grow along with the copy.
void TWave::CopyRowsFrom(const TWave& source) {
  for (std::int32_t i = 0; i < source.Points.Count(); ++i) {
    const float* row = source.Points[i];
    AddPoint(source.GetX(row), source.GetXIm(row), source.GetY(row), source.GetYIm(row));
  }
}

bool TWave::ShareRowsOf(const TWave& source) {
  if (ColumnCount != 2 || source.ColumnCount != 2 || XCol != source.XCol || YCol != source.YCol) return false;
  // Copying passes each value through NarrowToSingle, which can change it: a stored 3.402e38 would
  // come out as 3.4e38. Sharing is therefore allowed only when the summary reports that a copy
  // would be exact.
  if (!source.Points.Summary(source.XCol, source.YCol).CopiesExactly(source.Points)) return false;
  Points.ShareRowsOf(source.Points);
  return true;
}

void TWave::SetPhase(float* row, double yIm, double y) const {
  if (PhaseCol < 0) return;
  const std::int32_t count = Points.Count();
  const float* previous = nullptr;
  // The row is recognised by its address. The last row is unwrapped against the one before it, or
  // keeps its own phase when it is alone; any other pointer is taken for a row still to be
  // appended, so a row from the middle must not be passed.
  if (count > 0 && row == Points[count - 1])
    previous = count > 1 ? Points[count - 2] : nullptr;
  else
    previous = Points.Last();
  row[PhaseCol] = NextPhase(previous, yIm, y);
}

float TWave::DisplayX(const float* row) const {
  return ScaledComplexValue(Collection->XDataType, Collection->XScaleMode, Collection->XScaleLogBase,
                            TImagPart{GetXIm(row)}, TRealPart{GetX(row)});
}

// Takes an index where DisplayX takes a row, because the conversion is given the wave and the
// position as well as the values.
float TWave::DisplayY(std::int32_t index) const {
  const float* row = Points[index];
  return DisplayYValue(ComplexFunction, Collection->YScaleMode, *this, Collection->XScaleLogBase, index, GetX(row),
                       TImagPart{GetYIm(row)}, TRealPart{GetY(row)});
}

void TWave::SetYUnitStr(std::string_view text) { YUnitStr = halvane::text::shortText(text); }

void TWave::ClearTexts() {
  Hint.clear();
  YUnitStr.clear();
}

void TWave::GetExtents(double& xMin, double& xMax, double& yMin, double& yMax) const {
  xMin = kNoExtent;
  xMax = -kNoExtent;
  yMin = kNoExtent;
  yMax = -kNoExtent;
  const bool logX = Collection->XScaleMode == 1;
  // A real wave on linear axes is shown as stored: no transform per point (redraws of large
  // waves scan every point for the plot's range).
  const bool plain = ComplexFunction == cfReal && !IsXComplex() && !IsYComplex() && Collection->XScaleMode == 0 &&
                     Collection->YScaleMode == 0 && Collection->XDataType == cfReal;
  if (plain) {
    // NarrowToSingle never falls as its argument rises, so it applies to the extremes alone,
    // which the summaries hold; values that are no number are passed over, as by the general
    // loop.
    const TRowSummary& summary = Points.Summary(XCol, YCol);
    const TValueRange x = summary.XRange(Points, 0, Points.Count());
    const TValueRange y = summary.YRange(Points, 0, Points.Count());
    // An empty range leaves the start values in place, the same result as the loop below gives for
    // no rows.
    if (!x.Empty()) xMin = NarrowToSingle(x.Min), xMax = NarrowToSingle(x.Max);
    if (!y.Empty()) yMin = NarrowToSingle(y.Min), yMax = NarrowToSingle(y.Max);
    return;
  }
  for (std::int32_t i = 0; i < Points.Count(); ++i) {
    const float* row = Points[i];
    const double x = DisplayX(row);
    const double y = DisplayY(i);
    // The argument order matters here and below: std::min and std::max return their first argument
    // when the second is no number, so such a value is passed over. Swapped, it would replace the
    // extreme found so far.
    xMin = std::min(xMin, x);
    // log 0 is no position on a logarithmic axis: such a point does not stretch it to the right.
    if (!(logX && GetX(row) == 0)) xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
}

// Interpolates linearly, in displayed units, on the first segment that holds x. Between (0, 0) and
// (2, 10), x = 0.5 gives 2.5. The result is 0 with fewer than two points or when no segment holds
// x, so 0 alone does not prove that data was there.
double TWave::ValueAt(double x) const {
  const std::int32_t count = Points.Count();
  if (count < 2) return 0;
  const bool logX = Collection->XScaleMode == 1;
  // The points hold single-precision X: an X that rounds to a point's X is at that point, so
  // that the end of a range computed in double (a cursor at the right end) still meets the data.
  const float xSingle = static_cast<float>(x);
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    if (logX && GetX(Points[i]) == 0) continue;
    const double x0 = DisplayX(Points[i]);
    const double x1 = DisplayX(Points[i + 1]);
    if (!InRange(xSingle, x0, x1)) continue;
    const double y0 = DisplayY(i);
    // A vertical segment has no slope to divide by; its first point's Y is taken.
    if (x0 == x1) return y0;
    return y0 + (x - x0) / (x1 - x0) * (DisplayY(i + 1) - y0);
  }
  return 0;
}

// A cursor's X is in the axis' units (the exponent on a logarithmic axis), so the points are
// compared by their displayed X, which is their real X on a linear axis.
void TWave::StepToPoint(double& x, std::int32_t direction) const {
  const std::int32_t count = Points.Count();
  const bool logX = Collection->XScaleMode == 1;
  const auto steppable = [&](std::int32_t i) { return !(logX && GetX(Points[i]) == 0); };
  if (direction > 0) {
    for (std::int32_t i = 0; i < count; ++i)
      if (steppable(i) && DisplayX(Points[i]) > x) {
        x = DisplayX(Points[i]);
        return;
      }
    return;
  }
  for (std::int32_t i = count - 1; i >= 0; --i)
    if (steppable(i) && DisplayX(Points[i]) < x) {
      x = DisplayX(Points[i]);
      return;
    }
}

// ---- TSourceWave ---------------------------------------------------------------------------

TSourceWave::TSourceWave(TWaveCollection* collection, std::string_view name, bool xComplex, bool yComplex)
    : TWave(collection, name, xComplex, yComplex) {}

void TSourceWave::Generate() {
  Points.Clear();
  const bool pulse = WaveGenType == 1;
  const double period = pulse ? GenParams[gpPulsePeriod] : 1 / GenParams[gpSineFreq];
  // A sine frequency of 0 makes the period infinite and is refused here along with a zero pulse
  // period. The points are already cleared, so a refused wave ends up empty.
  if (!std::isfinite(period) || period == 0 || Samples <= 0) return;
  const double pi = std::numbers::pi;
  const auto sine = [&](double tau) {
    return GenParams[gpSineOffset] +
           GenParams[gpSineAmp] * std::sin(GenParams[gpSinePhase] * pi / 180 + 2 * pi * GenParams[gpSineFreq] * tau) *
               std::exp(-GenParams[gpSineDamp] * tau);
  };
  const double init = GenParams[gpPulseInit], level = GenParams[gpPulsePulse];
  const double rise = GenParams[gpPulseRise], width = GenParams[gpPulseWidth], fall = GenParams[gpPulseFall];
  const double phase = GenParams[gpPulsePhase] * pi / 180;
  // Reduces the phase to one turn and expresses it as time. A phase of -90 degrees becomes 270, a
  // shift of 0.75 periods.
  const double shift = period * (phase - 2 * pi * std::floor(phase / (2 * pi))) / (2 * pi);
  const auto pulseAt = [&](double tau) {
    const double u = shift + tau;
    // Position within the current period: with a period of 10, u = 23 gives 3.
    const double m = u - period * std::floor(u / period);
    // The order of these tests keeps a zero rise or fall from being divided by, as no position is
    // then left for that ramp. With init 0, level 5, rise 1, width 4 and fall 2, position 0.5
    // gives 2.5 on the way up and position 6 gives 2.5 on the way down.
    if (m <= 0 || m >= rise + width + fall) return init;
    if (m >= rise && m <= rise + width) return level;
    if (m < rise) return init + m * (level - init) / rise;
    return level + (init - level) * (m - rise - width) / fall;
  };
  const double delay = pulse ? GenParams[gpPulseDelay] : GenParams[gpSineDelay];
  for (std::int64_t c = 0; c < Cycles; ++c)
    for (std::int64_t s = 0; s < Samples; ++s) {
      // Computed afresh from both counters, so rounding errors do not add up over many cycles. The
      // end of the last cycle gets no point: period 1 with 2 cycles of 4 samples runs from 0 to
      // 1.75.
      const double t = period * static_cast<double>(c) + period * static_cast<double>(s) / Samples;
      // Until the delay has passed the time is held at 0, so the wave rests at its starting value,
      // including the effect of its phase.
      const double tau = std::max(t - delay, 0.0);
      AddPoint(t, 0, pulse ? pulseAt(tau) : sine(tau), 0);
    }
}

// Number 1 is appended to the whole name; from 2 on the text after the last underscore is
// replaced. So "a_b" becomes "a_b_1" with 1, and that becomes "a_b_2" with 2.
void TSourceWave::SetNameSuffix(std::int32_t number) {
  std::string base = Name;
  if (number >= 2) {
    // A copy of a copy replaces the old number; a name without one keeps it whole.
    if (const std::size_t underscore = base.rfind('_'); underscore != std::string::npos) base.resize(underscore);
  }
  Name = halvane::text::shortText(base + "_" + std::to_string(number));
}

// The new wave has no rows until Recalculate or Evaluate is called, and keeps a plain pointer to
// this source, which must stay alive while the wave may still read it.
std::unique_ptr<TPlottedWave> TSourceWave::CreatePlottedWave() {
  auto wave = std::make_unique<TPlottedWave>(Collection, Name, Name, -1, false, Collection->HasComplexData(), this);
  wave->YUnitStr = YUnitStr;
  return wave;
}

// ---- TPlottedWave --------------------------------------------------------------------------

TPlottedWave::TPlottedWave(TWaveCollection* collection, std::string_view name, std::string_view expression,
                           TColor color, bool xComplex, bool yComplex, TSourceWave* source)
    : TWave(collection, name, xComplex, yComplex),
      Expression(halvane::text::shortText(expression)),
      Color(color),
      Source(source),
      IsDCSweep(collection->ChartName.starts_with("DC Sweep")) {}

std::unique_ptr<TPlottedWave> TPlottedWave::Clone() const {
  // The clone gets no Source, so its rows are computed from the expression even where the original
  // took them from a source wave.
  auto clone =
      std::make_unique<TPlottedWave>(Collection, Name, Expression, Color, false, Collection->HasComplexData(), nullptr);
  clone->Hint = Hint;
  clone->IsDCSweep = IsDCSweep;
  clone->YUnitStr = YUnitStr;
  clone->YUnitChosen = YUnitChosen;
  // Comes last because it reads the unit fields copied above: a unit that is not empty survives
  // the evaluation.
  clone->Recalculate();
  return clone;
}

void TPlottedWave::DeriveEvalExpression() {
  // A filled EvalExpression marks the derivation as done; RenameSource clears it to have it
  // repeated.
  if (!EvalExpression.empty()) return;
  EvalExpression = Expression;
  if (Collection->HasComplexData()) SplitComplexFunction(EvalExpression, ComplexFunction);
}

void TPlottedWave::Recalculate() {
  Points.Clear();
  if (Source) {
    TakeRowsOf(*Source);
    Hint = Source->Hint;
    return;
  }
  DeriveEvalExpression();
  for (const auto& wave : Collection->Waves)
    if (wave->Name == EvalExpression) TakeTextsOf(*wave);
  // A unit known by now, whether chosen or taken from the named source, outlasts whatever the
  // evaluation leaves in YUnitStr. Only an empty one gives way.
  const std::string unit = YUnitStr;
  std::vector<std::string> names;
  for (const auto& wave : Collection->Waves) names.push_back(wave->Name);
  SortLongestFirst(names);
  // The result may be ignored: the points were cleared above, so a failed compilation leaves the
  // wave empty.
  EvaluateExpression(names, true);
  if (!unit.empty()) YUnitStr = unit;
}

void TPlottedWave::TakeTextsOf(const TSourceWave& source) {
  Hint = source.Hint;
  if (!YUnitChosen) YUnitStr = source.YUnitStr;
}

bool TPlottedWave::Evaluate(const std::vector<std::string>& sortedSourceNames, bool tableWave) {
  Points.Clear();
  if (Source) {
    TakeRowsOf(*Source);
    return true;
  }
  DeriveEvalExpression();
  // Failed is tested first, so an expression that would not compile for streaming is not compiled
  // again. RemoveWave can free this object, which is why nothing but the return follows it.
  if (Failed || !EvaluateExpression(sortedSourceNames, !tableWave)) {
    // An emptied plot stays: the user placed it.
    Collection->RemoveWave(this, false, true);
    return false;
  }
  return true;
}

bool TPlottedWave::EvaluateExpression(const std::vector<std::string>& sortedSourceNames, bool showErrors) {
  std::vector<TSourceWave*> used;
  // This list is compiled for one full evaluation and handed on; the Instructions member kept for
  // streaming is not touched.
  auto instructions = ParseAndCompile(*Collection, EvalExpression, sortedSourceNames, used, showErrors);
  if (!instructions) return false;
  EvaluateExpressionWave(*Collection, std::move(instructions), std::move(used), *this);
  return true;
}

bool TPlottedWave::CompileForStreaming(const std::vector<std::string>& sortedSourceNames) {
  DeriveEvalExpression();
  std::vector<TSourceWave*> used;
  Instructions = ParseAndCompile(*Collection, EvalExpression, sortedSourceNames, used, false);
  Failed = !Instructions;
  return !Failed;
}

bool TPlottedWave::AcceptsStreamedX(double x) const {
  if (IsDCSweep || Points.Count() < 2) return true;
  const double last = GetX(Points.Last());
  // The first two rows set the direction for good. In a rising wave that ends at 5, another 5 is
  // accepted and 4.9 is refused.
  const bool rising = GetX(Points[1]) > GetX(Points[0]);
  return rising ? x >= last : x <= last;
}

void TPlottedWave::AppendPoint(const std::vector<std::string>& sortedSourceNames, std::int32_t pointIndex, double x) {
  // The order of the tests matters: a failed wave is left alone, the first streamed point compiles
  // the expression, and later points reuse it.
  if (Failed || (!Instructions && !CompileForStreaming(sortedSourceNames)) || !AcceptsStreamedX(x)) return;
  std::complex<double> value;
  if (!EvaluatePoint(*Instructions, pointIndex, true, x, value)) return;
  AddPoint(x, 0, value.real(), value.imag());
  const std::int32_t last = Points.Count() - 1;
  const double y = DisplayY(last);
  YMin = std::min(YMin, y);
  YMax = std::max(YMax, y);
  // Called once the row is stored and YMin and YMax include it, so the chart sees a consistent
  // wave.
  Collection->WavePointAdded(this, DisplayX(std::as_const(Points)[last]));
}

void TPlottedWave::AddReferencedWaves(const std::vector<std::unique_ptr<TSourceWave>>& sourceWaves,
                                      std::vector<std::unique_ptr<TPlottedWave>>& list) const {
  std::vector<std::string> names;
  for (const auto& wave : sourceWaves) names.push_back(wave->Name);
  SortLongestFirst(names);
  // Matched names become "@" so that a short name inside a longer one cannot match again.
  std::string work = Expression;
  for (const std::string& name : names) {
    // Replacement comes before the check for listed waves, so a name already listed is masked too.
    // With V10 and V1 known, "V10+V1" becomes "@+V1" and then "@+@"; taking V1 first would leave
    // "@0+@" and miss V10.
    if (!ReplaceAll(work, name, "@")) continue;
    const bool listed =
        std::any_of(list.begin(), list.end(), [&](const auto& plotted) { return plotted->Name == name; });
    if (listed) continue;
    for (const auto& wave : sourceWaves)
      if (wave->Name == name) {
        auto plotted = wave->CreatePlottedWave();
        plotted->Recalculate();
        list.push_back(std::move(plotted));
      }
  }
}

void TPlottedWave::RenameSource(std::string_view oldName, std::string_view newName,
                                const std::vector<std::string>& knownNames) {
  // Copied first, since the views may point into the Name or Expression that is rewritten below.
  const std::string from(oldName), to(newName);
  Name = halvane::text::shortText(RenameWaveInText(Name, from, to, knownNames));
  const std::string expression = halvane::text::shortText(RenameWaveInText(Expression, from, to, knownNames));
  // An unchanged expression keeps its compiled instructions. After a change the rows stay as they
  // are until the wave is evaluated again.
  if (expression == Expression) return;
  // A changed expression is derived and compiled afresh.
  Expression = expression;
  EvalExpression.clear();
  Instructions.reset();
}

}  // namespace korvel
