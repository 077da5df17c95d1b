#pragma once
// The viewer's number and text utilities: engineering number text, nice scales, numeric
// helpers, complex transforms, wave colours, document defaults, line files and progress.

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/VFSTypes.h"

namespace halvane::platform {
class ReplacingFile;
}

namespace korvel {

class TWave;

// A colour: red in the lowest byte, then green, then blue; -1 means no colour chosen.
using TColor = std::int32_t;

// Routines whose arguments come imaginary part first, or maximum first, take these so that
// a swapped pair does not compile.
struct TImagPart {
  double Value;
};
struct TRealPart {
  double Value;
};
struct TRangeMax {
  double Value;
};
struct TRangeMin {
  double Value;
};

struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TRect&) const = default;
};

// Raised for number text that cannot be read.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- Engineering number text -------------------------------------------------------------

struct TEngineeringScale {
  double Multiplier;
  std::string_view Suffix;
};
// The first scale whose multiplier is <= magnitude; multiplier 0 and " " when none fits.
TEngineeringScale EngineeringScale(double magnitude);
// The first scale multiplier <= |x|, 0 below 1e-24.
double Log10Floor(double x);

std::string FormatEngineeringScaled(std::int32_t digits, double value, double reference);
std::string FormatEngineeringDigits(std::int32_t digits, double value);
std::string FormatEngineering(double value);
std::string FormatAxisLabel(std::uint8_t scaleMode, std::int32_t digits, std::int32_t logBase, double value,
                            double axisMinimum, double axisMaximum);
std::int32_t AxisLabelDigits(std::uint8_t scaleMode, std::int32_t logBase, double value, double axisMinimum,
                             double axisMaximum);
std::string AddUnitSuffix(std::string_view numberText, std::string_view unit);

// Reads with the current decimal separator; throws EConvertError for text that is no number.
double ParseEngineering(std::string_view text);
bool TryParseEngineering(std::string_view text, double& value);
// Reads with "." whatever the separator; always true (text that is no number gives the
// number its leading part spells, or 0).
bool ParseFloatText(std::string_view text, double& value);

// ---- Scales --------------------------------------------------------------------------------

struct TNiceScale {
  double Start = 0;
  double DivSize = 0;
  std::int32_t Count = 0;
};
TNiceScale NiceScale(std::int32_t requestedDivisions, double minimum, double maximum, bool even);
double ScaleOffset(std::int32_t count, double divSize, TRangeMax maximum, TRangeMin minimum, double start);
double InverseAxisScale(std::uint8_t scaleMode, std::int32_t logBase, double position);
double PowerOfTen(double x);
double PowerOfBase(double base, double x);
double SafeLog10(double x);
double SafeLogN(double base, double x);

// ---- Numeric helpers -----------------------------------------------------------------------

std::int32_t SafeTrunc(double x);
std::int32_t SafeCeil(double x);
std::int32_t SafeFloor(double x);
// Nearest integer, halves to even, saturated like SafeTrunc.
std::int32_t RoundToInt(double x);
double FloorOrSelf(double x);
double AbsValue(double x);
double NonZeroSpan(double x);
double ClampValue(double value, double low, double high);
bool InRange(double value, double bound1, double bound2);
bool InRangeInt(std::int32_t value, std::int32_t bound1, std::int32_t bound2);
bool PointInBox(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom);
TRect MakeNormalRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
std::int32_t LineYAtX(std::int32_t x0, std::int32_t y0, std::int32_t x, double slope);
std::int32_t LineXAtY(std::int32_t x0, std::int32_t y0, std::int32_t y, double slope);
bool IsDigitChar(char c);
bool IsUpperChar(char c);
bool IsLowerChar(char c);
bool IsLetterChar(char c);

// ---- Complex transforms --------------------------------------------------------------------

// How a complex value is shown (a wave's ComplexFunction, a chart's data types).
enum TComplexFunction : std::uint8_t {
  cfReal = 0,
  cfImaginary = 1,
  cfMagnitude = 2,
  cfMagnitudeDB = 3,
  cfPhaseDeg = 4,
  cfPhaseRad = 5,
  cfGroupDelay = 6,
};

double Magnitude(TRealPart re, TImagPart im);
double MagnitudeDB(TRealPart re, TImagPart im);
std::int32_t PhaseTurns(double degrees);
double UnwrapPhaseDeg(double previousRad, TImagPart im, TRealPart re);
double UnwrapPhaseRad(double previousRad, TImagPart im, TRealPart re);
double GroupDelay(const TWave& wave, std::int32_t pointIndex);
float ScaledComplexValue(std::uint8_t index, std::uint8_t scaleMode, std::int32_t logBase, TImagPart im, TRealPart re);
float DisplayYValue(std::uint8_t index, std::uint8_t yScaleMode, const TWave& wave, std::int32_t logBase,
                    std::int32_t pointIndex, double x, TImagPart yIm, TRealPart y);
// The unit an axis shows for a wave's unit under a complex function; empty for an unknown one.
std::string ComplexUnitLabel(std::string_view unit, std::int32_t index);

// ---- Colours -------------------------------------------------------------------------------

bool IsDarkColor(TColor color);
TColor PaletteColor(std::int32_t n, TColor background);
TColor LightenColor(TColor color);
TColor DarkenColor(TColor color);
// Runs the host's colour dialog; true and the new colour when the user chose one.
bool ShowColorDialog(TColor& color);

// ---- Document defaults ---------------------------------------------------------------------

struct TDocumentDefaults {
  TColor BackgroundColor = 0xE8FFFF;
  TColor ForegroundColor = 0x000000;
  TColor GridColor = 0x999999;
  bool BoldWaves = false;
  bool ShowDataPoints = false;
  bool ShowWaveSymbols = false;
  bool ShowChartTitle = true;
  bool ShowPlotTitle = true;
  bool ShowAxisLabels = true;
  std::int32_t PlotsVisible = -1;
};
// The defaults every new chart copies; the options dialog may replace them while loaded.
extern TDocumentDefaults DocumentDefaults;
void InitDocumentDefaults();

// ---- Names ---------------------------------------------------------------------------------

// Longer names first; equal lengths in the collation order of the user's locale.
std::int32_t CompareLongestFirst(const std::vector<std::string>& list, std::size_t i, std::size_t j);
// A stable sort by CompareLongestFirst.
void SortLongestFirst(std::vector<std::string>& names);

// ---- Lines, keys and tokens ----------------------------------------------------------------

// A document file: through the host's file system, or a plain file (a plain file being
// saved goes to Replacing when there is one).
struct TLineFile {
  rt::TVFSFileRecord Host{};
  std::FILE* Plain = nullptr;
  halvane::platform::ReplacingFile* Replacing = nullptr;
};
bool WriteFileLine(TLineFile& file, std::string_view text, bool throughHost);
bool ReadFileLine(TLineFile& file, std::string& text, bool throughHost);
bool ReadFileLineStr(std::FILE* file, std::string& text);
// The lines of key and value: the limit of 255 characters applies to the value, so that a value
// of that length comes back whole ("WaveEq: " and a 255-character expression).
bool WriteKeyLine(TLineFile& file, std::string_view key, std::string_view value, bool throughHost);
// One line, its line feed included, uncut (up to 2047 bytes); ReadKeyString cuts the value.
bool ReadKeyLine(TLineFile& file, std::string& text, bool throughHost);

void NextToken(std::string& text, std::string& token);
void NextTokenStr(std::string& text, std::string& token);

// The value after the key; `fallback` when it is not an integer (a damaged file keeps the
// field's default).
std::int32_t ReadKeyInt(std::string_view line, std::int32_t fallback);
double ReadKeyFloat(std::string_view line);
std::string ReadKeyString(std::string_view line);
bool ReadKeyBool(std::string_view line);
std::string_view BoolToText(bool value);

// ---- Progress ------------------------------------------------------------------------------

struct TProgressState {
  std::int32_t Total = 0;
  std::int32_t Done = 0;
  std::int32_t LastShown = 0;
  bool Active = false;
};
void ProgressStart(std::string_view caption, std::int32_t total);
void ProgressStep(std::int32_t amount);
void ProgressEnd();
const TProgressState& ProgressState();

}  // namespace korvel
