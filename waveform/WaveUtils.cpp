// Engineering number text, nice scales and the numeric helpers.

#include "WaveUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/DecimalSeparator.h"
#include "platform/Text.h"

namespace korvel {
namespace {

// One row of the suffix table: a magnitude of at least Multiplier is divided by it and Suffix is
// put after the number.
struct TScaleEntry {
  double Multiplier;
  std::string_view Suffix;
};
// Must stay in falling order: EngineeringScale takes the first multiplier not above the magnitude,
// so 4700 passes 1e6 and stops at 1e3. The entries with an exponent as suffix end in a digit, so
// TryParseEngineering reads them back through the exponent rather than through SuffixFactor.
constexpr std::array<TScaleEntry, 14> kScaleTable = {{
    {1e15, "e15"},
    {1e12, "T"},
    {1e9, "G"},
    {1e6, "M"},
    {1e3, "k"},
    {1, " "},
    {1e-3, "m"},
    {1e-6, "u"},
    {1e-9, "n"},
    {1e-12, "p"},
    {1e-15, "f"},
    {1e-18, "e-18"},
    {1e-21, "e-21"},
    {1e-24, "e-24"},
}};

// Must stay in rising order, since NiceScale takes the first step large enough. The last entry
// also sets when NiceScale changes to a smaller unit: below 50 / 1000 = 0.05.
constexpr std::array<double, 9> kNiceSteps = {0.1, 0.25, 0.5, 1, 2.5, 5, 10, 25, 50};
// Lets a step a hair above a table value still take that value.
constexpr double kNiceStepSlack = 1.000076923076923;
// The top table multiplier times a thousand: beyond it numbers are written in scientific form.
constexpr double kEngineeringLimit = 1e18;
// Used with both signs, so the saturating helpers end at -2147483647 and never give the lowest
// int32.
constexpr std::int32_t kIntLimit = 2147483647;

// Case matters only for M (1e6) and m (1e-3). A letter outside the table counts as a factor of 1,
// so "5V" reads as 5.
double SuffixFactor(char letter) {
  switch (letter) {
    case 'T':
    case 't':
      return 1e12;
    case 'G':
    case 'g':
      return 1e9;
    case 'M':
      return 1e6;
    case 'K':
    case 'k':
      return 1e3;
    case 'm':
      return 1e-3;
    case 'U':
    case 'u':
      return 1e-6;
    case 'N':
    case 'n':
      return 1e-9;
    case 'P':
    case 'p':
      return 1e-12;
    case 'F':
    case 'f':
      return 1e-15;
    default:
      return 1;
  }
}

// The fixed text of a non-negative value with at most 9 decimals, through an integer, which
// is several times faster than exact fixed conversion. Scaling by a power of ten rounds once,
// by at most 2^-13 below 2^40, so the integer is the exactly rounded one unless the scaled
// value lies near a half; then it gives up (null) and the exact conversion decides.
char* FixedByInteger(char* first, char* last, double value, int decimals) {
  static constexpr std::array<double, 10> kPowersOfTen = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  // Written as a negated comparison so that NaN is refused along with negative values.
  if (!(value >= 0) || decimals < 0 || decimals > 9) return nullptr;
  const double scaled = value * kPowersOfTen[static_cast<std::size_t>(decimals)];
  if (!(scaled < 0x1p40)) return nullptr;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // A scaled value this close to a half could have been pushed across it by the multiplication.
  // 0.125 with 2 decimals scales to 12.5 and is left to the exact conversion.
  if (std::fabs(fraction - 0.5) < 1e-3) return nullptr;
  const auto rounded = static_cast<std::uint64_t>(fraction > 0.5 ? whole + 1 : whole);
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, rounded).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  const auto places = static_cast<std::size_t>(decimals);
  const std::size_t width = std::max(length, places + 1);  // "0.005", not ".005"
  // The extra character is for the separator; a buffer without that room gives null even when no
  // decimals are wanted.
  if (static_cast<std::size_t>(last - first) < width + 1) return nullptr;
  char* out = first;
  for (std::size_t k = 0; k < width; ++k) {
    // The last `places` digits follow the point: 12.34 with 2 decimals becomes 1234, width 4, and
    // the point goes in before k = 2. For 0.005 with 3 decimals the integer is 5, width is 4, and
    // three zeros fill the front.
    if (places > 0 && k == width - places) *out++ = '.';
    *out++ = k < width - length ? '0' : digits[k - (width - length)];
  }
  return out;
}

// Writes `value` with a fixed number of decimals into [first, last), the current separator
// in place of "."; returns the end of what was written.
char* WriteFixed(char* first, char* last, double value, int decimals, char separator) {
  char* end = FixedByInteger(first, last, value, decimals);
  if (!end) {
    const auto result = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    // When the text does not fit, the end is set to `first`, so the caller sees an empty number
    // rather than half of one.
    end = result.ec == std::errc() ? result.ptr : first;
  }
  if (separator != '.')
    for (char* p = first; p != end; ++p)
      if (*p == '.') *p = separator;
  return end;
}

// "%.4e" as the viewer writes it: mantissa, "E", exponent sign and three exponent digits.
struct TScientificText {
  // Already holds the separator passed to Scientific4, not necessarily ".".
  std::string Mantissa;
  char ExponentSign = '+';
  std::string Exponent;  // three digits
  bool Finite = true;
  std::string Raw;  // the whole text when the value is not finite
};

// Takes apart what to_chars writes: 1.5e18 comes as "1.5000e+18" and is split into "1.5000", '+'
// and "018".
TScientificText Scientific4(double value, char separator) {
  TScientificText text;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 4);
  std::string_view written(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  // The texts for infinity and NaN contain no 'e', which is how they are told from numbers here.
  const std::size_t e = written.find('e');
  if (e == std::string_view::npos) {
    text.Finite = false;
    text.Raw = std::string(written);
    return text;
  }
  text.Mantissa = std::string(written.substr(0, e));
  std::replace(text.Mantissa.begin(), text.Mantissa.end(), '.', separator);
  // to_chars writes a sign in every exponent, so the character after 'e' is the sign and the
  // digits start one further on.
  text.ExponentSign = written[e + 1];
  std::string_view digits = written.substr(e + 2);
  // to_chars writes at least two exponent digits; shorter ones are padded to three, which
  // FormatEngineeringScaled relies on when it looks at the first.
  text.Exponent = std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + std::string(digits);
  return text;
}

// Text is a number in the form [sign] digits [separator digits] [E [sign] digits], with at
// least one digit in the mantissa; blanks around it are allowed. Gives the text with "." as
// decimal point, ready for from_chars.
bool NormaliseNumber(std::string_view text, char separator, std::string& normal) {
  text = halvane::text::trim(text);
  normal.clear();
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A leading plus is accepted but not copied, because from_chars takes only a minus there. In
    // the exponent both signs are copied, since it accepts them.
    if (text[i] == '-') normal += '-';
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigitChar(text[i])) normal += text[i++], ++mantissaDigits;
  // Only `separator` is taken as the decimal point: with ',' in force "1.5" stops here and fails
  // the final length test. Digits may be absent on one side, so ",5" and "5," both pass.
  if (i < text.size() && text[i] == separator) {
    normal += '.';
    ++i;
    while (i < text.size() && IsDigitChar(text[i])) normal += text[i++], ++mantissaDigits;
  }
  // Refuses empty text, a lone sign and a lone separator; it also means `normal` is not empty when
  // ConvertNumber looks at its first character.
  if (mantissaDigits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigitChar(text[i])) normal += text[i++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

bool ConvertNumber(std::string_view text, char separator, double& value) {
  std::string normal;
  if (!NormaliseNumber(text, separator, normal)) return false;
  // from_chars leaves `value` untouched when the number is out of range, so that case has to set
  // it itself.
  auto [end, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  // Out of range still names a number: take the limit of its sign, as the conversion would.
  if (ec == std::errc::result_out_of_range) {
    value = normal.find("e-") != std::string::npos ? 0.0
            : normal[0] == '-'                     ? -std::numeric_limits<double>::infinity()
                                                   : std::numeric_limits<double>::infinity();
    return true;
  }
  return ec == std::errc() && end == normal.data() + normal.size();
}

// Saturates an already rounded value to the int32 range of the viewer's helpers.
std::int32_t SaturateRounded(double rounded, double x) {
  // `x` decides the side once the rounded value is out of range. NaN fails both comparisons and
  // ends at kIntLimit, whereas SafeTrunc and RoundToInt turn it into 0.
  if (rounded >= -kIntLimit && rounded <= kIntLimit) return static_cast<std::int32_t>(rounded);
  return x < kIntLimit ? -kIntLimit : kIntLimit;
}

}  // namespace

// ---- Engineering number text -------------------------------------------------------------

TEngineeringScale EngineeringScale(double magnitude) {
  // Expects a magnitude that is not negative. Zero, NaN and anything below 1e-24 match no entry
  // and get multiplier 0, which callers must test before dividing by it.
  for (const TScaleEntry& entry : kScaleTable)
    if (entry.Multiplier <= magnitude) return {entry.Multiplier, entry.Suffix};
  return {0.0, " "};
}

// Gives the table multiplier itself, not a logarithm: 4700 and -4700 both give 1000, and 0 gives
// 0.
double Log10Floor(double x) { return EngineeringScale(std::fabs(x)).Multiplier; }

// `reference` alone picks the suffix, so several values can share one: 12 against a reference of
// 4700 is written "0.012k" with 3 digits. The value is made positive first and its sign put back
// in front.
std::string FormatEngineeringScaled(std::int32_t digits, double value, double reference) {
  const char separator = rt::DecimalSeparator();
  const bool negative = value < 0;
  if (negative) value = -value;
  // Infinities and NaN fail this test too and go to the scientific branch, which returns their raw
  // text.
  if (std::fabs(value) < kEngineeringLimit && std::fabs(reference) < kEngineeringLimit) {
    const TEngineeringScale scale = EngineeringScale(std::fabs(reference));
    if (scale.Multiplier > 0) value /= scale.Multiplier;
    // Keeps digits + 1 significant figures as the whole part grows: with 3 digits, 4.7, 47 and 470
    // become "4.700", "47.00" and "470.0", all five characters wide.
    int decimals = value >= 100 ? digits - 2 : value >= 10 ? digits - 1 : digits;
    // The value is below 1e18 and the multiplier at least 1e-24, so the whole part has about 43
    // digits at most; with 300 decimals that still fits the buffer.
    decimals = std::clamp(decimals, 0, 300);
    // The number is right-aligned in a field of digits + 2 characters, after the sign.
    char number[400];
    const char* end = WriteFixed(number, number + sizeof number, value, decimals, separator);
    const auto written = static_cast<std::size_t>(end - number);
    const std::size_t width = static_cast<std::size_t>(std::clamp(digits + 2, 0, 300));
    // Blanks appear only when the decimals run out: 47 with 1 digit is written "47" in a field of
    // 3 and gets one blank.
    const std::size_t padding = written < width ? width - written : 0;
    std::string text;
    text.reserve(negative + padding + written + scale.Suffix.size());
    if (negative) text += '-';
    text.append(padding, ' ');
    text.append(number, written);
    text += scale.Suffix;
    return text;
  }
  const std::string text = negative ? "-" : "";
  const TScientificText scientific = Scientific4(value, separator);
  if (!scientific.Finite) return text + scientific.Raw;
  // A positive exponent loses its leading zero, so "018" gives "1.5000e18". A negative one arises
  // when only the reference is too large: 0.5 against 1e18 gives "5.0000E-001".
  if (scientific.ExponentSign == '+') {
    const std::string_view exponent =
        scientific.Exponent[0] == '0' ? std::string_view(scientific.Exponent).substr(1) : scientific.Exponent;
    return text + scientific.Mantissa + "e" + std::string(exponent);
  }
  return text + scientific.Mantissa + "E-" + scientific.Exponent;
}

std::string FormatEngineeringDigits(std::int32_t digits, double value) {
  return FormatEngineeringScaled(digits, value, value);
}

std::string FormatEngineering(double value) { return FormatEngineeringScaled(3, value, value); }

std::string FormatAxisLabel(std::uint8_t scaleMode, std::int32_t digits, std::int32_t logBase, double value,
                            double axisMinimum, double axisMaximum) {
  const double span = axisMaximum - axisMinimum;
  // Every tick of a linear axis shares the suffix of its larger end.
  const double reference = scaleMode == 0 ? std::max(std::fabs(axisMinimum), std::fabs(axisMaximum)) : value;
  // A tick meant to be zero often carries a rounding residue, such as 1e-16 on an axis from -5 to
  // 5. Anything below a ten-thousandth of the span is written as a plain zero with the axis
  // suffix; the span test keeps the division from meeting zero.
  if (scaleMode == 0 && std::fabs(reference) < kEngineeringLimit && std::fabs(span) > 0 &&
      std::fabs(value / span) < 1e-4) {
    std::string text = " 0";
    text += rt::DecimalSeparator();
    text.append(static_cast<std::size_t>(std::max(digits, 0)), '0');
    text += EngineeringScale(reference).Suffix;
    return text;
  }
  // On a logarithmic axis the position is an exponent: base 10 at position 3 becomes 1000 and is
  // written "1.000k" with 3 digits.
  return FormatEngineeringScaled(digits, InverseAxisScale(scaleMode, logBase, value),
                                 InverseAxisScale(scaleMode, logBase, reference));
}

// Finds the most digits that still matter by formatting the label with d and d - 1 digits and
// reading both back. On an axis from 0 to 5, 1.23456 reads the same down to d = 6, but 1.23456 and
// 1.2346 differ at d = 5, so 5 is returned. Labels that never differ get 3.
std::int32_t AxisLabelDigits(std::uint8_t scaleMode, std::int32_t logBase, double value, double axisMinimum,
                             double axisMaximum) {
  for (std::int32_t d = 9; d >= 4; --d) {
    double more = 0, fewer = 0;
    const bool readMore =
        TryParseEngineering(FormatAxisLabel(scaleMode, d, logBase, value, axisMinimum, axisMaximum), more);
    const bool readFewer =
        TryParseEngineering(FormatAxisLabel(scaleMode, d - 1, logBase, value, axisMinimum, axisMaximum), fewer);
    if (readMore && readFewer && more != fewer) return d;
  }
  return 3;
}

std::string AddUnitSuffix(std::string_view numberText, std::string_view unit) {
  std::string text(numberText);
  // A blank separates the unit only from a digit: "12" and "V" give "12 V", while "4.700k" gives
  // "4.700kV". A text of one character gets no blank.
  if (numberText.size() > 1 && IsDigitChar(numberText.back())) text += ' ';
  text += unit;
  return halvane::text::shortText(text);
}

// Empty text counts as 0 here, although TryParseEngineering refuses it; other unreadable text
// throws EConvertError.
double ParseEngineering(std::string_view text) {
  double value = 0;
  if (text.empty()) return 0;
  if (!TryParseEngineering(text, value)) throw EConvertError("'" + std::string(text) + "' is not a valid number");
  return value;
}

bool TryParseEngineering(std::string_view text, double& value) {
  value = 0;
  if (text.empty()) return false;
  double factor = 1;
  // Only one letter at the very end is taken as a suffix: "4.7k" gives 4700, while "5kV" leaves a
  // letter behind and fails. `value` stays 0 on failure.
  if (IsLetterChar(text.back())) {
    factor = SuffixFactor(text.back());
    text.remove_suffix(1);
  }
  double number = 0;
  if (!ConvertNumber(text, rt::DecimalSeparator(), number)) return false;
  value = number * factor;
  return true;
}

// Returns true whatever the text holds; unreadable or out-of-range input gives 0. Unlike
// TryParseEngineering it expects "." whatever the current separator, and ignores text after the
// number, so "12abc" gives 12.
bool ParseFloatText(std::string_view text, double& value) {
  const std::string upper = halvane::text::asciiUpper(halvane::text::trim(text));
  std::string_view digits = upper;
  // from_chars does not accept a leading plus.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  value = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) value = 0;
  return true;
}

// ---- Scales --------------------------------------------------------------------------------

TNiceScale NiceScale(std::int32_t requestedDivisions, double minimum, double maximum, bool even) {
  TNiceScale scale;
  // A single value has no span to divide, so it is centred in four divisions of a tenth of its
  // power of ten: 250 gives a size of 10 and a start of 230.
  if (minimum == maximum) {
    const double v = minimum;
    scale.Count = 4;
    scale.DivSize = v == 0 ? 1 : std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 1);
    // Zero or a non-finite size comes from values at the ends of the double range, from infinities
    // and from NaN; plain units are used instead.
    if (!std::isfinite(scale.DivSize) || scale.DivSize == 0) {
      scale.DivSize = 1;
      scale.Start = v - 2;
      return scale;
    }
    scale.Start = std::nearbyint(v / scale.DivSize) * scale.DivSize - (scale.Count / 2) * scale.DivSize;
    return scale;
  }
  double multiplier = std::max(Log10Floor(minimum), Log10Floor(maximum));
  // Both ends below the smallest scale: work in plain units so the size cannot become 0.
  if (multiplier == 0) multiplier = 1;
  minimum /= multiplier;
  maximum /= multiplier;
  // The request only steers the step size; the count is worked out again at the end from what the
  // range needs.
  const std::int32_t n = std::max(requestedDivisions, 4);
  double step = 0;
  for (int pass = 0; pass < 2; ++pass) {
    step = (maximum - minimum) / n;
    // Steps below 0.05 are too fine for the table, so the unit drops a thousandfold: 950 to 1050
    // in 4 starts as 0.95 to 1.05 with a step of 0.025, then becomes 25 in units of 1.
    if (step < kNiceSteps.back() / 1000) {
      multiplier /= 1000;
      minimum *= 1000;
      maximum *= 1000;
      step *= 1000;
    }
    const auto nice =
        std::find_if(kNiceSteps.begin(), kNiceSteps.end(), [step](double s) { return s * kNiceStepSlack > step; });
    // No table step is large enough when the raw one exceeds about 50. 0 to 999 in 4 gives 249.75,
    // so the unit rises to 1000 and the second pass finds 0.25, a size of 250.
    if (nice != kNiceSteps.end()) {
      step = *nice;
      break;
    }
    multiplier *= 1000;
    minimum /= 1000;
    maximum /= 1000;
  }
  scale.DivSize = step * multiplier;
  // Between 0.999 and 1, nearer 1 for a range narrow against its maximum. It keeps a rounding
  // residue from costing a whole division.
  double tolerance = maximum != 0 ? std::max(0.999, 1 - 0.001 * std::fabs((maximum - minimum) / maximum)) : 0.999;
  tolerance = std::min(tolerance, 1.0);
  // Both forms move the quotient up slightly before the floor: 2.9999 steps counts as 3, and
  // -3.0001 as -3 rather than -4.
  scale.Start = minimum >= 0 ? std::floor(minimum / step / tolerance) * step * multiplier
                             : std::floor(minimum * tolerance / step) * step * multiplier;
  scale.Count = 4;
  // Grows the count until the maximum is reached within the tolerance, or to 12. 0 to 4700 with a
  // size of 1000 stops at 5, or at 6 when `even` keeps the count even.
  while (scale.Start + scale.Count * scale.DivSize < maximum * multiplier * tolerance && scale.Count < 12)
    scale.Count += even ? 2 : 1;
  return scale;
}

// The offset is the negated centre of the scale. With 4 divisions of 1 from 0 the centre is 2: a
// maximum below 3 leaves the top division empty and moves the centre to 1; otherwise a minimum
// above 1 moves it to 3. The top is tested first, so it wins when both are empty.
double ScaleOffset(std::int32_t count, double divSize, TRangeMax maximum, TRangeMin minimum, double start) {
  if (divSize == 0) return 0;
  const double half = count / 2.0;
  const double offset = -(start + divSize * half);
  const double centre = -offset;
  if (centre + (half - 1) * divSize > maximum.Value) return offset + divSize;  // top division empty
  if (centre - (half - 1) * divSize >= minimum.Value) return offset;
  return offset - divSize;
}

// Mode 0 is linear and returns the position, mode 1 raises the base to it, and other modes give 0.
double InverseAxisScale(std::uint8_t scaleMode, std::int32_t logBase, double position) {
  if (scaleMode == 0) return position;
  if (scaleMode == 1) return PowerOfBase(logBase, position);
  return 0;
}

// The exponent is capped at 200 so that the result stays finite, at most 1e200.
double PowerOfTen(double x) { return std::pow(10.0, std::min(x, 200.0)); }
double PowerOfBase(double base, double x) { return std::pow(base, std::min(x, 200.0)); }
// Zero, negative and NaN input give 1 instead of an infinity or NaN.
double SafeLog10(double x) { return x > 0 ? std::log10(x) : 1; }
double SafeLogN(double base, double x) { return x > 0 ? std::log(x) / std::log(base) : 1; }

// ---- Numeric helpers -----------------------------------------------------------------------

std::int32_t SafeTrunc(double x) {
  // Clamping lets NaN through, and converting it to an integer is undefined, so it is caught
  // first.
  if (std::isnan(x)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::trunc(x), double(-kIntLimit), double(kIntLimit)));
}
std::int32_t SafeCeil(double x) { return SaturateRounded(std::ceil(x), x); }
std::int32_t SafeFloor(double x) { return SaturateRounded(std::floor(x), x); }
std::int32_t RoundToInt(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(x), double(-kIntLimit), double(kIntLimit)));
}
double FloorOrSelf(double x) { return std::isfinite(x) ? std::floor(x) : x; }
double AbsValue(double x) { return std::fabs(x); }
// Makes a span fit to divide by: zero, negative and tiny ones become 1.
double NonZeroSpan(double x) { return x < 1e-21 ? 1 : x; }
// The upper bound is tested first, so it wins if the bounds are crossed; NaN passes both tests and
// is returned as it is.
double ClampValue(double value, double low, double high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}
// The bounds may come in either order and both belong to the range; NaN is in no range.
bool InRange(double value, double bound1, double bound2) {
  return (value >= bound1 && value <= bound2) || (value >= bound2 && value <= bound1);
}
bool InRangeInt(std::int32_t value, std::int32_t bound1, std::int32_t bound2) {
  return (value >= bound1 && value <= bound2) || (value >= bound2 && value <= bound1);
}
// All four edges count as inside. The sides must be in order, as MakeNormalRect leaves them; a box
// with left above right contains nothing.
bool PointInBox(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) {
  return left <= x && x <= right && top <= y && y <= bottom;
}
TRect MakeNormalRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
// The difference is taken in int32 before it becomes a double, so it must fit there. From (10, 20)
// with slope 0.5, x = 14 gives 22.
std::int32_t LineYAtX(std::int32_t x0, std::int32_t y0, std::int32_t x, double slope) {
  return RoundToInt(double(x - x0) * slope + y0);
}
std::int32_t LineXAtY(std::int32_t x0, std::int32_t y0, std::int32_t y, double slope) {
  // A horizontal line has no single X for a given Y, so its starting X is returned instead of
  // dividing by zero.
  if (slope == 0) return x0;
  return RoundToInt(double(y - y0) / slope + x0);
}
// These tests cover ASCII only and ignore the locale, so bytes of multi-byte characters are
// neither digits nor letters.
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerChar(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetterChar(char c) { return IsUpperChar(c) || IsLowerChar(c); }

}  // namespace korvel
