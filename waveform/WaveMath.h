#pragma once
// The waveform expression language: an expression text reduced into postfix tokens, and the
// compiled instructions that evaluate it point by point on a stack of complex doubles.

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Wave.h"

namespace korvel {

class TSourceWave;
class TWaveCollection;
class TPlottedWave;

using TComplexStack = std::array<std::complex<double>, 1000>;

// Results of ParseExpression.
enum : std::uint8_t { kParseOk = 1, kParseMismatchedParentheses = 2, kParseEmpty = 3 };

// Reduces `text` into postfix tokens. `sortedNames` are the chart's source-wave names, longest
// first; a name in the text is one token even when it holds operator characters. A text with
// something other than an operator right after a closing parenthesis ("(A)1") gives only the
// pieces that cannot be read, as tokens that fail to compile.
std::uint8_t ParseExpression(const std::string& text, std::vector<std::string>& tokens,
                             const std::vector<std::string>& sortedNames);

// Strips a leading "DB(", "REAL(", "IMAG(", "PHASE(", "RAD(" or "DELAY(" wrapper (with its closing
// parenthesis at the very end) and gives the complex-function index it stands for; without a
// wrapper the text stays and the index is 2 (magnitude).
void SplitComplexFunction(std::string& text, std::uint8_t& index);

std::int32_t OperatorPrecedence(char c);

// The signed area under the straight segment from (x0, y0) to (x1, y1); 0 when any value is the
// no-previous-point value.
double TrapezoidArea(double x0, double y0, double x1, double y1);

inline constexpr double kNoPreviousPoint = 0.12345678987654321;

// The token an empty pair of parentheses becomes, and the name of every operand the user left
// out in the compiler's messages.
inline constexpr std::string_view kMissingOperand = "Missing Operand";

class TInstruction {
 public:
  enum TKind : std::uint8_t {
    kWave = 0,
    kRealBinary = 1,
    kRealUnary = 2,
    kComplexBinary = 3,
    kComplexUnary = 4,
    kIntegral = 5,
    kAverage = 6,
    kRms = 7,
    kDerivative = 8,
    kConstant = 9,
  };
  using TRealBinary = double (*)(double lower, double upper);
  using TRealUnary = double (*)(double x);
  using TComplexBinary = std::complex<double> (*)(std::complex<double> lower, std::complex<double> upper);
  using TComplexUnary = std::complex<double> (*)(std::complex<double> u);

  // Looks up an operator (exact) or a function name (any case); false when it is neither.
  bool LookupFunction(const std::string& token);
  // Takes an engineering number as constant, narrowed to single precision.
  bool SetConstant(const std::string& token);
  void SetWave(TSourceWave* wave);

  // Executes this step at point `index` (at X `x`). False only when a streamed operand wave has
  // no points yet.
  bool Execute(std::int32_t index, TComplexStack& stack, bool streaming, double x, std::int32_t& top);

  TKind Kind = kConstant;
  TSourceWave* Wave = nullptr;
  TRealBinary RealBinary = nullptr;
  TRealUnary RealUnary = nullptr;
  TComplexBinary ComplexBinary = nullptr;
  TComplexUnary ComplexUnary = nullptr;
  float Constant = 0;
  std::complex<double> Sum{};
  std::complex<double> SumSquares{};
  double StartX = kNoPreviousPoint;
  double PrevX = kNoPreviousPoint;
  double PrevY = kNoPreviousPoint;

  // The parts of Execute, also run by the whole-wave evaluation a block of points at a time.
  // The operand wave's value at a point; false when a streamed wave has no points yet.
  bool WaveValue(std::int32_t index, bool streaming, double x, std::complex<double>& value) const;
  std::complex<double> ApplyBinary(std::complex<double> lower, std::complex<double> upper) const;
  std::complex<double> ApplyUnary(std::complex<double> top) const;
  // The running functions (INT, AVG, RMS, DER), point after point.
  double ApplyRunning(std::int32_t index, double x, double y);
  // How many stack entries the step takes.
  std::int32_t Operands() const;
};

// Replaces the whole wave name `oldName` by `newName` in a text that may name the
// `knownNames` too; a name inside a longer known name (V1 inside V10) is not touched.
std::string RenameWaveInText(const std::string& text, const std::string& oldName, const std::string& newName,
                             std::vector<std::string> knownNames);

// An empty instruction list with the deleter the expression compiler hands out.
TInstructionListPtr NewInstructionList();

// Parses an expression against the chart's source-wave names (longest first) and compiles it.
// Null when it does not parse or compile (compile errors shown when asked).
TInstructionListPtr ParseAndCompile(TWaveCollection& collection, const std::string& expression,
                                    const std::vector<std::string>& sortedNames, std::vector<TSourceWave*>& usedWaves,
                                    bool showErrors);

// Runs every instruction for one point. False when an instruction fails (a streamed operand
// without points) or no value is left on the stack.
bool EvaluatePoint(TInstructionList& instructions, std::int32_t index, bool streaming, double x,
                   std::complex<double>& value);

// Evaluates the instructions at the points 0, 1, ... with the given X values and appends each
// value to `target` as (x, 0, re, im). False when the program leaves no value.
bool EvaluateIntoWave(TInstructionList& instructions, const std::vector<double>& xs, TWave& target);

}  // namespace korvel
