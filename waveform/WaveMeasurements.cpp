// Measurements of a wave between two cursors (minimum, maximum, base and top line, rise and
// fall time) and its 64-point amplitude spectrum.

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "Wave.h"
#include "WaveCollection.h"

namespace korvel {
namespace {

// Start value of both extreme searches, just inside the largest single (about 3.4028e38); a Y has
// to beat it to be taken.
constexpr double kHugeValue = 3.4e38;
constexpr int kBins = 150;

// The bounds may come in either order and both belong to the range; a NaN value is never between
// them.
bool Between(double value, double a, double b) { return value >= std::min(a, b) && value <= std::max(a, b); }

}  // namespace

double TWave::RealX(std::int32_t index) const { return GetX(Points[index]); }

bool TWave::Inside(std::int32_t index, const TCorner& a, const TCorner& b) const {
  return Between(RealX(index), a.X, b.X) && Between(DisplayY(index), a.Y, b.Y);
}

// The result says only whether this shortcut applied; `found` then says whether a point lies in
// the box. On false the caller must scan the points itself, and `point` and `found` are untouched.
bool TWave::SummarisedExtreme(const TCorner& a, const TCorner& b, bool maximum, TCorner& point, bool& found) const {
  // The stored rows are what the measurement reads when real values are shown as they are
  // and a narrowing changes none of them.
  if (ComplexFunction != cfReal || Collection->YScaleMode != 0 || IsYComplex()) return false;
  // With a NaN corner, std::min and std::max would depend on the order of their arguments, so such
  // a box is left to the plain scan.
  if (std::isnan(a.X) || std::isnan(b.X) || std::isnan(a.Y) || std::isnan(b.Y)) return false;
  const TRowSummary& summary = Points.Summary(XCol, YCol);
  // With X sorted, each test below turns true once and stays true, so the rows between the cursors
  // form the single run [first, end).
  if (!summary.XSorted(Points) || !summary.CopiesExactly(Points)) return false;
  const double xLow = std::min(a.X, b.X), xHigh = std::max(a.X, b.X);
  const std::int32_t count = Points.Count();
  const std::int32_t first = summary.FirstRowWhereX(Points, 0, count, [&](float x) { return x >= xLow; });
  const std::int32_t end = summary.FirstRowWhereX(Points, first, count, [&](float x) { return x > xHigh; });
  // The singles inside the box's Y bounds.
  float yLow = static_cast<float>(std::min(a.Y, b.Y)), yHigh = static_cast<float>(std::max(a.Y, b.Y));
  if (yLow < std::min(a.Y, b.Y)) yLow = std::nextafter(yLow, std::numeric_limits<float>::infinity());
  // Narrowing to single can round a bound out of the box, so it is moved one single back inside.
  // An upper bound of 0.1 narrows to 0.10000000149, which is above it, and becomes 0.09999999404.
  if (yHigh > std::max(a.Y, b.Y)) yHigh = std::nextafter(yHigh, -std::numeric_limits<float>::infinity());
  const TValueRange inside = summary.YRangeWithin(Points, first, end, yLow, yHigh);
  found = !inside.Empty();
  point = {0, maximum ? -kHugeValue : kHugeValue};
  if (found) {
    const std::int32_t at = summary.FirstRowWithY(Points, first, end, maximum ? inside.Max : inside.Min);
    point = {RealX(at), DisplayY(at)};
  }
  return true;
}

// The strict comparison keeps the first of equal minima and passes over NaN. Success is read from
// `point.Y` having left its start value, so that value must stay the one tested at the end.
bool TWave::FindMinimum(const TCorner& a, const TCorner& b, TCorner& point) const {
  if (Points.Count() == 0) return false;
  // Two answers are in play here: the call's result means the shortcut was usable, `found` is the
  // measurement's own result.
  if (bool found = false; SummarisedExtreme(a, b, false, point, found)) return found;
  point = {0, kHugeValue};
  for (std::int32_t i = 0; i < Points.Count(); ++i)
    if (Inside(i, a, b) && DisplayY(i) < point.Y) point = {RealX(i), DisplayY(i)};
  return point.Y != kHugeValue;
}

bool TWave::FindMaximum(const TCorner& a, const TCorner& b, TCorner& point) const {
  if (bool found = false; SummarisedExtreme(a, b, true, point, found)) return found;
  point = {0, -kHugeValue};
  bool found = false;
  for (std::int32_t i = 0; i < Points.Count(); ++i) {
    if (Inside(i, a, b) && DisplayY(i) > point.Y) {
      point = {RealX(i), DisplayY(i)};
      found = true;
    }
  }
  return found;
}

// Estimates the two flat levels of a pulse: Y values between the cursors are sorted into bins, and
// the fullest bin of the lower and of the upper half gives each level. Rows are trimmed from both
// ends by X, so X must ascend and `ax` must be the left cursor.
bool TWave::HistogramLevels(double& base, double& top, double ax, double minY, double bx, double maxY) const {
  const std::int32_t count = Points.Count();
  std::int32_t first = 0;
  while (first < count && RealX(first) < ax) ++first;
  std::int32_t last = count - 1;
  while (last >= 0 && RealX(last) > bx) --last;

  double lo = minY, hi = maxY;
  // When the cursors cut rows off, the bins are laid over the limits from GetExtents instead of
  // minY to maxY; the bin limits below are computed on the same scale.
  if (!(first == 0 && last == count - 1)) {
    double xMin, xMax;
    GetExtents(xMin, xMax, lo, hi);
  }
  const double width = std::fabs(hi - lo) / kBins;
  // Written as a negation so that a NaN width is refused along with zero, before binOf divides by
  // it.
  if (!(width > 0)) return false;
  auto binOf = [&](double y) { return RoundToInt((y - lo) / width); };

  std::vector<std::vector<double>> bins(kBins);
  for (std::int32_t i = first; i <= last; ++i) {
    const double y = DisplayY(i);
    // Rounding sends the highest value one past the last bin, hence the clamp: with lo 0 and hi 3
    // the width is 0.02, so 1 falls into bin 50 and 3 gives 150, stored in 149.
    if (y >= minY && y <= maxY) bins[static_cast<std::size_t>(std::clamp(binOf(y), 0, kBins - 1))].push_back(y);
  }
  const int b0 = std::min(std::abs(binOf(minY)), kBins - 1);
  const int bMid = std::min(std::abs(binOf((minY + maxY) / 2)), kBins - 1);
  const int bTop = std::min(kBins - 1, std::abs(binOf(maxY)));

  // Each half is searched from its outer end towards the middle and only a fuller bin replaces the
  // choice, so on a tie the outermost bin wins. An index of -1 means the half had no bins.
  int low = -1, high = -1;
  for (int b = b0; b < bMid; ++b)
    if (low < 0 || bins[static_cast<std::size_t>(b)].size() > bins[static_cast<std::size_t>(low)].size()) low = b;
  for (int b = bTop; b >= bMid; --b)
    if (high < 0 || bins[static_cast<std::size_t>(b)].size() > bins[static_cast<std::size_t>(high)].size()) high = b;
  const bool lowEmpty = low < 0 || bins[static_cast<std::size_t>(low)].empty();
  const bool highEmpty = high < 0 || bins[static_cast<std::size_t>(high)].empty();
  if (lowEmpty && highEmpty) return false;
  // The average of the bin's own values is finer than the bin width. A half without values falls
  // back to the measured extreme.
  base = lowEmpty ? minY : AverageOfList(bins[static_cast<std::size_t>(low)]);
  top = highEmpty ? maxY : AverageOfList(bins[static_cast<std::size_t>(high)]);
  // For a pulse that goes negative the top is the level farther from zero.
  if ((std::fabs(top / (top - base)) < 0.1 && base < 0) || (top < 0 && base < 0 && std::fabs(top) < std::fabs(base)))
    std::swap(base, top);
  return true;
}

// Extremes closer than 1e-30 count as a flat wave without levels. The box search takes the corners
// in any order, but HistogramLevels needs `a` on the left.
bool TWave::MeasureTopBase(const TCorner& a, const TCorner& b, double& base, double& top) const {
  TCorner lowest, highest;
  if (!FindMinimum(a, b, lowest) || !FindMaximum(a, b, highest) || std::fabs(highest.Y - lowest.Y) < 1e-30)
    return false;
  return HistogramLevels(base, top, a.X, lowest.Y, b.X, highest.Y);
}

// The crossing X of `level` on the segment from point i to point i + 1; a crossing on the last
// point takes that point's X.
double TWave::CrossingX(std::int32_t i, double level) const {
  if (i + 1 >= Points.Count()) return RealX(i);
  // X and Y trade places in the call: Y is the known coordinate and the X belonging to `level` is
  // the result.
  return Interpolate(DisplayY(i), RealX(i), DisplayY(i + 1), RealX(i + 1), level);
}

// Finds the outermost crossings of the whole wave, one from each end; cursor limits are left to
// the callers. Index is the point that starts the crossed segment.
bool TWave::FindLevelCrossings(double level, TLevelCrossing& first, TLevelCrossing& last) const {
  const std::int32_t count = Points.Count();
  if (count < 2) return false;
  // `above` is the side the search started on. A point exactly on the level counts as the lower
  // side.
  auto crosses = [&](bool above, std::int32_t i) {
    return (!above && DisplayY(i) > level) || (above && DisplayY(i) <= level);
  };

  const bool firstAbove = DisplayY(0) > level;
  std::int32_t b = 1;
  while (b < count && !crosses(firstAbove, b)) ++b;
  if (b >= count) return false;
  // For Y 0, 0, 4 and level 2, point 2 is the first on the other side, so the index is 1 and X
  // lies halfway between points 1 and 2.
  first.Index = DisplayY(b) == level ? b : b - 1;
  first.X = CrossingX(first.Index, level);

  const bool lastAbove = DisplayY(count - 1) > level;
  // With a single crossing the backward loop finds nothing and both results are the same. Going
  // back, point c is already the start of its segment, so no step back is needed: Y 0, 4, 4, 0 at
  // level 2 gives index 2.
  last = first;
  for (std::int32_t c = count - 2; c > first.Index; --c) {
    if (crosses(lastAbove, c)) {
      last.Index = c;
      last.X = CrossingX(c, level);
      break;
    }
  }
  return true;
}

// Walks back from a crossing of `middle` to the nearest point beyond `level`; the crossing then
// lies between that point and the one after it.
bool TWave::SearchLevelBackward(std::int32_t start, double level, double middle, double limitX, double& x) const {
  if (start < 0 || start >= Points.Count()) return false;
  const bool towardLower = level < middle;
  bool pastLimit = false;
  for (std::int32_t i = start; i >= 0; --i) {
    if (BeyondLevel(towardLower, level, DisplayY(i))) {
      x = CrossingX(i, level);
      // The limit is tested on the interpolated X, not on the point. With points at 0.9 and 1.1
      // and a limit of 1.0, a crossing at 1.05 still counts, which is why the level test comes
      // before the limit test.
      return x >= limitX;
    }
    if (RealX(i) < limitX) {
      if (pastLimit) return false;
      pastLimit = true;
    }
  }
  return false;
}

bool TWave::SearchLevelForward(std::int32_t start, double level, double middle, double limitX, double& x) const {
  // The search begins one point after `start`, so the last point is no valid start.
  if (start < 0 || start >= Points.Count() - 1) return false;
  const bool towardLower = level < middle;
  bool pastLimit = false;
  for (std::int32_t i = start + 1; i < Points.Count(); ++i) {
    if (BeyondLevel(towardLower, level, DisplayY(i))) {
      // Going forward, point i ends the crossed segment, so the segment starts at i - 1 unless the
      // point sits on the level itself.
      x = CrossingX(DisplayY(i) == level ? i : i - 1, level);
      return x <= limitX;
    }
    if (RealX(i) > limitX) {
      if (pastLimit) return false;
      pastLimit = true;
    }
  }
  return false;
}

// Looks for the 10% and 90% points on either side of a 50% crossing; a base of 0 and top of 5 give
// levels 0.5, 2.5 and 4.5. Only the first and last 50% crossings are tried: for Y 0, 5, 5, 0 the
// rise is found at the first, the fall at the last. The three points are written only on success.
bool TWave::FindEdge(bool rising, TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax,
                     double bx) const {
  const double span = top - base;
  if (std::fabs(span) <= 1e-30) return false;
  const double l10 = base + 0.1 * span, l50 = base + 0.5 * span, l90 = base + 0.9 * span;
  TLevelCrossing firstCrossing, lastCrossing;
  if (!FindLevelCrossings(l50, firstCrossing, lastCrossing)) return false;
  for (const TLevelCrossing& crossing : {firstCrossing, lastCrossing}) {
    double x10 = 0, x90 = 0;
    const bool found = rising ? SearchLevelBackward(crossing.Index, l10, l50, ax, x10) &&
                                    SearchLevelForward(crossing.Index, l90, l50, bx, x90) && x10 < x90
                              : SearchLevelForward(crossing.Index, l10, l50, bx, x10) &&
                                    SearchLevelBackward(crossing.Index, l90, l50, ax, x90) && x10 > x90;
    if (found) {
      p10 = {x10, l10};
      p50 = {crossing.X, l50};
      p90 = {x90, l90};
      return true;
    }
  }
  return false;
}

bool TWave::FindRiseEdge(TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax,
                         double bx) const {
  return FindEdge(true, p90, p50, p10, base, top, ax, bx);
}

bool TWave::FindFallEdge(TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax,
                         double bx) const {
  return FindEdge(false, p90, p50, p10, base, top, ax, bx);
}

// Both edges are required. `rise` is already written when the falling edge is missing, so neither
// value may be used after false.
bool TWave::MeasureRiseFall(const TCorner& a, const TCorner& b, double& rise, double& fall) const {
  TCorner lowest, highest;
  if (!FindMinimum(a, b, lowest) || !FindMaximum(a, b, highest) || std::fabs(highest.Y - lowest.Y) < 1e-30)
    return false;
  double base = 0, top = 0;
  if (!HistogramLevels(base, top, a.X, lowest.Y, b.X, highest.Y)) return false;
  TCorner p90, p50, p10;
  if (!FindRiseEdge(p90, p50, p10, base, top, a.X, b.X)) return false;
  rise = p90.X - p10.X;
  if (!FindFallEdge(p90, p50, p10, base, top, a.X, b.X)) return false;
  fall = p10.X - p90.X;
  return true;
}

// ---- Spectrum ------------------------------------------------------------------------------

std::array<TCorner, 128> TWave::Resample128() const {
  std::array<TCorner, 128> samples{};
  const std::int32_t count = Points.Count();
  const double x0 = RealX(0), xn = RealX(count - 1);
  // The sample positions ascend, so j only moves forward across the loop. Stopping at count - 2
  // keeps j + 1 a valid row; the wave needs at least two points.
  std::int32_t j = 0;
  for (int i = 0; i < 127; ++i) {
    const double x = static_cast<float>(x0 + i * (xn - x0) / 127);
    while (j + 2 < count && RealX(j + 1) < x) ++j;
    samples[static_cast<std::size_t>(i)] = {
        x, InterpolateInverse(x, DisplayY(j + 1), RealX(j + 1), DisplayY(j), RealX(j))};
  }
  // The last sample is copied from the last point, so it ends exactly there without interpolation.
  samples[127] = {xn, DisplayY(count - 1)};
  return samples;
}

// In-place radix-2 forward transform without scaling; the caller divides by 128.
void FFT128(std::array<std::complex<float>, 128>& data) {
  constexpr std::size_t n = 128;
  // j runs through the bit-reversed values of i by carrying from the top bit down: i = 1, 2, 3
  // gives j = 64, 32, 96. Swapping only when i < j exchanges each pair once; twice would undo it.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t half = 1; half < n; half <<= 1) {
    for (std::size_t k = 0; k < half; ++k) {
      const float angle = static_cast<float>(-M_PI * static_cast<double>(k) / static_cast<double>(half));
      const std::complex<float> twiddle(std::cos(angle), std::sin(angle));
      for (std::size_t start = 0; start < n; start += 2 * half) {
        const std::complex<float> t = twiddle * data[start + k + half];
        // The upper element must be written first, since it needs the lower one's old value.
        data[start + k + half] = data[start + k] - t;
        data[start + k] += t;
      }
    }
  }
}

void TWave::ComputeFFT(TWave& destination) const {
  if (Points.Count() < 2) return;  // no spectrum of a single value
  const auto samples = Resample128();
  std::array<std::complex<float>, 128> data;
  for (std::size_t i = 0; i < 128; ++i) data[i] = {static_cast<float>(samples[i].Y), 0};
  FFT128(data);
  // The frequency step k / (128 * delta) comes out as k over the X span: a span of 1 ms gives bins
  // 1 kHz apart.
  const double delta = (samples[127].X - samples[0].X) / 128;
  // The input is real, so the bins above 64 mirror those below and are left out.
  for (int k = 0; k < 64; ++k) {
    // Frequencies in the reciprocal of the X unit (Hz for seconds).
    const double frequency = delta != 0 ? k / (128 * delta) : 0;
    const std::complex<float> c = data[static_cast<std::size_t>(k)] / 128.0f;
    double amplitude = std::sqrt(static_cast<double>(c.real()) * c.real() + static_cast<double>(c.imag()) * c.imag());
    // A sine's amplitude is split between bin k and its mirror 128 - k, so it is doubled here. Bin
    // 0 is the mean and has no mirror.
    if (k >= 1) amplitude *= 2;
    destination.AddPoint(frequency, 0, amplitude, 0);
  }
}

}  // namespace korvel
