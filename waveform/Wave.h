#pragma once
// Waves: the point rows of a data series (TWave), a series with data of its own
// (TSourceWave) and a series as shown on a Y axis with its expression and colour (TPlottedWave).

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChartRef.h"
#include "WaveRows.h"
#include "WaveUtils.h"

namespace korvel {

class TWaveCollection;
class TSourceWave;
class TInstruction;

// A compiled expression. Its instructions are made and freed by the expression compiler,
// which hands the list out with its own deleter.
using TInstructionList = std::vector<std::unique_ptr<TInstruction>>;
using TInstructionListPtr = std::unique_ptr<TInstructionList, void (*)(TInstructionList*)>;

// A value on its way into a row: tiny magnitudes become 0, huge ones the largest single.
inline float NarrowToSingle(double value) {
  constexpr double kTiny = 1.5e-45;
  constexpr double kHuge = 3.4e38;
  if (std::fabs(value) < kTiny) return 0.0f;
  if (value > kHuge) return static_cast<float>(kHuge);
  if (value < -kHuge) return static_cast<float>(-kHuge);
  return static_cast<float>(value);
}

double Interpolate(double ya, double xa, double yb, double xb, double level);
double InterpolateInverse(double x, double yb, double xb, double ya, double xa);
bool BeyondLevel(bool towardLower, double level, double value);
double AverageOfList(const std::vector<double>& values);

// A corner of a measurement box, or a measured point: real X and displayed Y.
struct TCorner {
  double X = 0, Y = 0;
};
// Where a level is crossed: the segment's first point and the crossing's X.
struct TLevelCrossing {
  std::int32_t Index = 0;
  double X = 0;
};

// The in-place 128-point forward FFT of the spectrum (single precision, unscaled).
void FFT128(std::array<std::complex<float>, 128>& data);

// One row built in a wave's layout, before it is appended.
using TPointRow = std::array<float, TPointRows::kMaxColumns>;

class TWave {
 public:
  TWave(TWaveCollection* collection, std::string_view name, bool xComplex, bool yComplex);
  TWave(const TWave&) = delete;
  TWave& operator=(const TWave&) = delete;
  ~TWave();

  std::string Name;
  std::string Hint;
  TPointRows Points;
  TWaveCollection* Collection;
  std::uint8_t ComplexFunction = cfReal;
  std::int32_t ColumnCount = 2;
  std::string YUnitStr;
  std::int32_t XCol = 0, YCol = 1, PhaseCol = -1, XImCol = -1, YImCol = -1;

  // Sets the columns; rows of the old layout are freed.
  void SetLayout(bool xComplex, bool yComplex);

  TPointRow MakePoint(double x, double xIm, double y, double yIm) const;
  void AppendRow(const TPointRow& row) { std::memcpy(Points.Append(), row.data(), sizeof(float) * ColumnCount); }
  // MakePoint and append: the streaming and reading paths.
  void AddPoint(double x, double xIm, double y, double yIm) {
    if (PhaseCol < 0) {
      float* row = Points.Append();
      row[XCol] = NarrowToSingle(x);
      if (XImCol >= 0) row[XImCol] = NarrowToSingle(xIm);
      row[YCol] = NarrowToSingle(y);
      return;
    }
    AppendRow(MakePoint(x, xIm, y, yIm));
  }
  // Appends a copy of every row of `source` in this wave's layout, phases recomputed.
  void CopyRowsFrom(const TWave& source);
  // Holds the rows of `source` without copying them where a copy would hold the same bits
  // (real rows of one layout); false, and nothing changed, otherwise.
  bool ShareRowsOf(const TWave& source);
  // The rows of `source`, shared where that is the same as a copy.
  void TakeRowsOf(const TWave& source) {
    Points.Clear();
    if (!ShareRowsOf(source)) CopyRowsFrom(source);
  }

  float GetX(const float* row) const { return row[XCol]; }
  float GetXIm(const float* row) const { return XImCol >= 0 ? row[XImCol] : 0.0f; }
  float GetY(const float* row) const { return row[YCol]; }
  float GetYIm(const float* row) const { return YImCol >= 0 ? row[YImCol] : 0.0f; }
  float GetPhase(const float* row) const { return PhaseCol >= 0 ? row[PhaseCol] : 0.0f; }
  void SetX(float* row, float v) const { row[XCol] = v; }
  void SetXIm(float* row, float v) const {
    if (XImCol >= 0) row[XImCol] = v;
  }
  void SetY(float* row, float v) const { row[YCol] = v; }
  void SetYIm(float* row, float v) const {
    if (YImCol >= 0) row[YImCol] = v;
  }
  // Stores the phase of (y, yIm) unwrapped against the row before `row` (the last row when
  // `row` is not yet one of this wave's).
  void SetPhase(float* row, double yIm, double y) const;
  bool IsXComplex() const { return XImCol >= 0; }
  bool IsYComplex() const { return YImCol >= 0; }

  float DisplayX(const float* row) const;
  float DisplayY(std::int32_t index) const;

  void SetYUnitStr(std::string_view text);
  const std::string& GetYUnitStr() const { return YUnitStr; }
  void ClearTexts();

  void GetExtents(double& xMin, double& xMax, double& yMin, double& yMax) const;
  double ValueAt(double x) const;
  void StepToPoint(double& x, std::int32_t direction) const;

  // Measurements inside the box of two corners (real X, displayed Y).
  bool FindMinimum(const TCorner& a, const TCorner& b, TCorner& point) const;
  bool FindMaximum(const TCorner& a, const TCorner& b, TCorner& point) const;
  bool MeasureTopBase(const TCorner& a, const TCorner& b, double& base, double& top) const;
  bool MeasureRiseFall(const TCorner& a, const TCorner& b, double& rise, double& fall) const;
  bool HistogramLevels(double& base, double& top, double ax, double minY, double bx, double maxY) const;
  bool FindRiseEdge(TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax, double bx) const;
  bool FindFallEdge(TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax, double bx) const;
  bool FindLevelCrossings(double level, TLevelCrossing& first, TLevelCrossing& last) const;
  bool SearchLevelBackward(std::int32_t start, double level, double middle, double limitX, double& x) const;
  bool SearchLevelForward(std::int32_t start, double level, double middle, double limitX, double& x) const;
  // Appends this wave's 64-point amplitude spectrum to `destination`.
  void ComputeFFT(TWave& destination) const;
  std::array<TCorner, 128> Resample128() const;

 private:
  double RealX(std::int32_t index) const;
  bool Inside(std::int32_t index, const TCorner& a, const TCorner& b) const;
  // The least (or greatest) point inside the box from the summaries; false when the rows are
  // not read as they are stored, and the caller scans them.
  bool SummarisedExtreme(const TCorner& a, const TCorner& b, bool maximum, TCorner& point, bool& found) const;
  double CrossingX(std::int32_t index, double level) const;
  bool FindEdge(bool rising, TCorner& p90, TCorner& p50, TCorner& p10, double base, double top, double ax,
                double bx) const;
  // The stored phase a new row gets after `previous` (null for the first row).
  float NextPhase(const float* previous, double yIm, double y) const;
};

// Indexes into TSourceWave::GenParams.
enum TSineParam { gpSineOffset = 0, gpSineAmp, gpSineFreq, gpSineDelay, gpSineDamp, gpSinePhase };
enum TPulseParam {
  gpPulseInit = 0,
  gpPulsePulse,
  gpPulseDelay,
  gpPulseRise,
  gpPulseFall,
  gpPulseWidth,
  gpPulsePeriod,
  gpPulsePhase
};

class TPlottedWave;

// Where a source wave's points come from; documents store the number ("WaveType: ").
enum class TWaveType : std::uint8_t {
  Simulation = 0,
  Generated = 1,   // a sine or pulse source
  UserPoints = 2,  // typed in by the user
  Imported = 3,    // from a CSV or text file
};

class TSourceWave : public TWave {
 public:
  TSourceWave(TWaveCollection* collection, std::string_view name, bool xComplex, bool yComplex);

  TWaveType WaveType = TWaveType::Simulation;
  std::uint8_t WaveGenType = 0;  // 0 sine, 1 pulse
  std::int32_t Cycles = 0;
  std::int32_t Samples = 0;
  std::array<double, 8> GenParams{};
  double MergeDeviation = 0;

  bool IsGenerated() const { return WaveType == TWaveType::Generated; }
  bool IsUserData() const { return WaveType == TWaveType::UserPoints; }
  // Rebuilds the points of a sine or pulse source; no points without a usable period.
  void Generate();
  void SetNameSuffix(std::int32_t number);
  std::unique_ptr<TPlottedWave> CreatePlottedWave();
};

struct TMilPoint {
  std::int32_t X = 0, Y = 0;
};

class TPlottedWave : public TWave, public TChartItem {
 public:
  TPlottedWave(TWaveCollection* collection, std::string_view name, std::string_view expression, TColor color,
               bool xComplex, bool yComplex, TSourceWave* source);

  std::string Expression;
  std::string EvalExpression;
  TColor Color = -1;
  TColor SavedColor = -1;
  TSourceWave* Source = nullptr;
  TInstructionListPtr Instructions{nullptr, nullptr};
  bool Failed = false;
  bool IsDCSweep = false;
  // The wave has a Y unit of its own (chosen by the user, or read back from its setup) and no
  // longer follows the source wave its expression names; a wave without units follows it.
  bool YUnitChosen = false;
  double YMin = 1e20;
  double YMax = -1e20;
  std::int32_t FirstUndrawn = 0;
  double LastDrawTime = 0;
  TMilPoint LastDrawnPoint;

  std::unique_ptr<TPlottedWave> Clone() const;
  void Recalculate();
  // Rebuilds the points. Returns false when the wave removed and freed itself from its chart
  // (its expression failed while streaming); the caller must not touch it then.
  bool Evaluate(const std::vector<std::string>& sortedSourceNames, bool tableWave);
  void AppendPoint(const std::vector<std::string>& sortedSourceNames, std::int32_t pointIndex, double x);
  void AddReferencedWaves(const std::vector<std::unique_ptr<TSourceWave>>& sourceWaves,
                          std::vector<std::unique_ptr<TPlottedWave>>& list) const;
  // Renames the source wave `oldName` in the name and the expression, whole names only; the
  // expression may also name `knownNames` (V1 is not found inside V10 when V10 is known).
  void RenameSource(std::string_view oldName, std::string_view newName,
                    const std::vector<std::string>& knownNames = {});
  void ChooseYUnitStr(std::string_view text) {
    SetYUnitStr(text);
    YUnitChosen = !YUnitStr.empty();
  }
  // Hint and, unless chosen, Y unit of the source wave that the expression names exactly.
  void TakeTextsOf(const TSourceWave& source);
  void SaveColor() { SavedColor = Color; }
  void RestoreColor() { Color = SavedColor; }
  // Chart-setup lines of the wave; a table row has no colour line.
  bool WriteSetup(TLineFile& file, bool throughHost, bool withColor = true) const;
  void ReadSetupLine(std::string_view line);

  // Copies Expression into EvalExpression the first time (the complex-function wrapper is
  // taken off by the expression language).
  void DeriveEvalExpression();
  // Whether a streamed x continues this wave's direction of X.
  bool AcceptsStreamedX(double x) const;

 private:
  // Computes the points from the expression; false when it does not compile.
  bool EvaluateExpression(const std::vector<std::string>& sortedSourceNames, bool showErrors);
  // Compiles the expression once for streaming; a failure sets Failed for good.
  bool CompileForStreaming(const std::vector<std::string>& sortedSourceNames);
};

}  // namespace korvel
