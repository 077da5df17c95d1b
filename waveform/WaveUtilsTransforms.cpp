// Complex transforms, wave colours, document defaults and the longest-first name order.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Wave.h"
#include "WaveUtils.h"

namespace korvel {
namespace {

// Turns complex samples into the values a chart draws, and holds the colour arithmetic, the
// document defaults and the longest-first name sort. DisplayYValue is the entry for a wave's
// point: phase and group delay need neighbouring points and are worked out from the wave, while
// the other functions depend on one sample and go to ScaledComplexValue. Phases are made
// continuous by Unwrap, with PhaseTurns supplying the turn of the preceding phase. LightenColor
// and DarkenColor differ only in the curve they hand to MapChannels.
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Entries follow TColor's byte order, so 0x0000FF is red. Both palettes need 15 entries, the
// number PaletteColor wraps by.
constexpr std::array<TColor, 15> kLightPalette = {0x0000FF, 0xFF0000, 0x008000, 0x770077, 0x007777,
                                                  0x777700, 0x000088, 0x550000, 0x005500, 0xDD00DD,
                                                  0x00BBBB, 0xAAAA00, 0x7777FF, 0xFF7777, 0x00CC00};
constexpr std::array<TColor, 15> kDarkPalette = {0xAA77FF, 0xFFFF00, 0x00FF00, 0xFFAAFF, 0xAAFFFF,
                                                 0xFFFFBB, 0xCCCCFF, 0xFFCCCC, 0xAAFFAA, 0xDD00DD,
                                                 0x00FFFF, 0xAAAA00, 0x7777FF, 0xFF7777, 0x00CC00};

// Shifts `current` by whole turns to lie within half a turn of `previous`: one turn up is
// tried first, then one turn down, else the turn that `previous` lies in.
double Unwrap(double previous, double current, double turn, std::int32_t n) {
  // n must be the turn of `previous`. In degrees, 170 followed by -170 has n = 0 and goes up to
  // 190; 190 followed by 170 has n = 1 and comes down to 170; 350 followed by 5 fits neither test
  // and gives 5 + 360 = 365.
  const double up = current + turn * (n + 1);
  if (std::fabs(previous - up) < turn / 2) return up;
  const double down = current + turn * (n - 1);
  if (std::fabs(previous - down) < turn / 2) return down;
  return current + turn * n;
}

template <class F>
TColor MapChannels(TColor color, F channel) {
  // Without this test, "no colour" would be taken apart as three channels of 255 and become a real
  // colour.
  if (color == -1) return -1;
  // The curve must return 0 to 255, since a larger result would spill into the next channel.
  const auto mapped = [&](int shift) { return RoundToInt(channel((color >> shift) & 0xFF)) << shift; };
  return mapped(0) | mapped(8) | mapped(16);
}

}  // namespace

// ---- Complex transforms --------------------------------------------------------------------

double Magnitude(TRealPart re, TImagPart im) { return std::sqrt(re.Value * re.Value + im.Value * im.Value); }

double MagnitudeDB(TRealPart re, TImagPart im) {
  const double magnitude = Magnitude(re, im);
  // Zero has no logarithm, so -999.9 stands in for minus infinity. A magnitude of 10 gives 20 dB.
  return magnitude > 0 ? 20 * std::log10(magnitude) : -999.9;
}

std::int32_t PhaseTurns(double degrees) {
  // The n with 360n - 180 < degrees <= 360n + 180, in closed form so that a huge phase
  // cannot make a long count.
  if (!std::isfinite(degrees)) return 0;
  // The upper bound belongs to the turn: 180 gives 0, 181 gives 1, and -180 gives -1.
  return SafeCeil((degrees - 180) / 360);
}

double UnwrapPhaseDeg(double previousRad, TImagPart im, TRealPart re) {
  // The previous phase comes in radians though the result is in degrees, so it is converted before
  // the two are compared.
  const double previous = previousRad * kDegPerRad;
  return Unwrap(previous, std::atan2(im.Value, re.Value) * kDegPerRad, 360, PhaseTurns(previous));
}

double UnwrapPhaseRad(double previousRad, TImagPart im, TRealPart re) {
  return Unwrap(previousRad, std::atan2(im.Value, re.Value), 2 * std::numbers::pi,
                PhaseTurns(previousRad * kDegPerRad));
}

double GroupDelay(const TWave& wave, std::int32_t i) {
  const auto phaseTurns = [&](double previousRad, std::int32_t row) {
    const float* r = wave.Points[row];
    return UnwrapPhaseDeg(previousRad, TImagPart{wave.GetYIm(r)}, TRealPart{wave.GetY(r)}) / 360;
  };
  double a = 0, b = 0, x1 = 0, x2 = 0;
  if (i >= 1) {
    if (i >= wave.Points.Count()) return 0;
    const double previous = wave.GetPhase(wave.Points[i - 1]);
    // Both rows are unwrapped against the same phase, so with a previous phase of 179 degrees a
    // sample at -179 becomes 181, a step of 2 degrees and not of -358.
    a = phaseTurns(previous, i - 1);
    b = phaseTurns(previous, i);
    x1 = wave.GetX(wave.Points[i - 1]);
    x2 = wave.GetX(wave.Points[i]);
  } else {
    if (wave.Points.Count() < 2) return 0;
    a = phaseTurns(0, 0);
    b = phaseTurns(wave.GetPhase(wave.Points[1]), 1);
    x1 = wave.GetX(wave.Points[0]);
    x2 = wave.GetX(wave.Points[1]);
  }
  // Two points at the same x have no slope; 0 is returned to avoid dividing by zero.
  return x2 != x1 ? -(b - a) / (x2 - x1) : 0;
}

float ScaledComplexValue(std::uint8_t index, std::uint8_t scaleMode, std::int32_t logBase, TImagPart im, TRealPart re) {
  double v = 0;
  switch (index) {
    case cfReal:
      v = re.Value;
      break;
    case cfImaginary:
      v = im.Value;
      break;
    case cfMagnitude:
      v = Magnitude(re, im);
      break;
    case cfMagnitudeDB:
      v = MagnitudeDB(re, im);
      break;
    // Phase and group delay also land here, as one sample is not enough for them; DisplayYValue
    // handles them before calling.
    default:
      v = 0;
      break;
  }
  // The logarithm is taken of the transformed value, so in decibel mode it applies to the
  // decibels. Scale modes other than 0 and 1 give 0.
  if (scaleMode == 1)
    v = SafeLogN(logBase, v);
  else if (scaleMode != 0)
    return 0;
  return NarrowToSingle(v);
}

float DisplayYValue(std::uint8_t index, std::uint8_t yScaleMode, const TWave& wave, std::int32_t logBase,
                    std::int32_t pointIndex, double x, TImagPart yIm, TRealPart y) {
  // Group delay and the phases return early, so the scale mode and log base have no effect on
  // them.
  if (index == cfGroupDelay) return static_cast<float>(GroupDelay(wave, pointIndex));
  if (index == cfPhaseDeg || index == cfPhaseRad) {
    const double previous =
        pointIndex >= 1 && pointIndex <= wave.Points.Count() ? wave.GetPhase(wave.Points[pointIndex - 1]) : 0.0;
    return static_cast<float>(index == cfPhaseDeg ? UnwrapPhaseDeg(previous, yIm, y)
                                                  : UnwrapPhaseRad(previous, yIm, y));
  }
  return ScaledComplexValue(index, yScaleMode, logBase, yIm, y);
}

std::string ComplexUnitLabel(std::string_view unit, std::int32_t index) {
  switch (index) {
    case cfReal:
    case cfMagnitude:
      return std::string(unit);
    case cfImaginary:
      return "j";
    case cfMagnitudeDB:
      return "dB";
    case cfPhaseDeg:
      return "Deg";
    case cfPhaseRad:
      return "Rad";
    case cfGroupDelay:
      return "s";
    default:
      return {};
  }
}

// ---- Colours -------------------------------------------------------------------------------

bool IsDarkColor(TColor color) {
  // One bright channel is enough to make a colour not dark, so pure red is not. The value -1 reads
  // as three full channels and is not dark either.
  return (color & 0xFF) <= 0x87 && ((color >> 8) & 0xFF) <= 0x87 && ((color >> 16) & 0xFF) <= 0x87;
}

TColor PaletteColor(std::int32_t n, TColor background) {
  // The remainder of a negative n is negative in C++, so 15 is added and the remainder taken
  // again: -1 gives entry 14 and 15 gives entry 0.
  const std::size_t entry = static_cast<std::size_t>(((n % 15) + 15) % 15);
  return IsDarkColor(background) ? kDarkPalette[entry] : kLightPalette[entry];
}

TColor LightenColor(TColor color) {
  // The square root lifts the middle range, 64 becoming 128. Raising 0 to 1 first turns a black
  // channel into 16; otherwise black could never get lighter.
  return MapChannels(color, [](int v) { return std::sqrt(std::max(v, 1) / 255.0) * 255; });
}

TColor DarkenColor(TColor color) {
  return MapChannels(color, [](int v) {
    // Squaring lowers the middle range, 128 becoming 64. The cap at 254 brings a full channel to
    // 253; otherwise 255 would stay unchanged.
    const double f = std::min(v, 254) / 255.0;
    return f * f * 255;
  });
}

// ---- Document defaults ---------------------------------------------------------------------

TDocumentDefaults DocumentDefaults;

// Replaces every field at once, so changes made to the defaults since loading are lost.
void InitDocumentDefaults() { DocumentDefaults = TDocumentDefaults{}; }

// ---- Names ---------------------------------------------------------------------------------

std::int32_t CompareLongestFirst(const std::vector<std::string>& list, std::size_t i, std::size_t j) {
  const std::string& a = list[i];
  const std::string& b = list[j];
  if (a.size() != b.size()) return a.size() > b.size() ? -1 : 1;
  // strcoll follows the C locale set for the process, so the order of names of equal length can
  // differ between locales.
  const int order = std::strcoll(a.c_str(), b.c_str());
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void SortLongestFirst(std::vector<std::string>& names) {
  // Sorting indexes keeps the comparison on the list, as the name lists of the charts use it.
  std::vector<std::size_t> order(names.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // The comparison reads `names` through the indexes, so the list must stay untouched until the
  // sort is done. Names that compare equal keep their original order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t i, std::size_t j) { return CompareLongestFirst(names, i, j) < 0; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // Each index occurs once in `order`, so no string is moved from twice. A second vector is
  // needed, as moving within `names` would overwrite entries still to be read.
  for (std::size_t k : order) sorted.push_back(std::move(names[k]));
  names = std::move(sorted);
}

}  // namespace korvel
