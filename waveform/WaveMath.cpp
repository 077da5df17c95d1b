#include "WaveMath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Wave.h"
#include "WaveCollection.h"
#include "WaveUtils.h"
#include "framework/DecimalSeparator.h"
#include "platform/EventLoop.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace korvel {
namespace {

// Private markers of the reduction: bytes that never occur in UTF-8 text, so that a "%" or
// "@" the user typed stays an ordinary character (and fails to compile as one).
constexpr char kGroupMark = '\xFE';  // "%N": the value of sub-operation N
constexpr char kNameMark = '\xFF';   // "@N@": source-wave name N
constexpr std::size_t kMaxSubOperations = 500;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isOperatorChar(char c) { return OperatorPrecedence(c) > 0; }

// A number written out in full: up to 15 significant digits with the current decimal
// separator, the form the compiler reads back.
std::string FormatGeneral(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  std::replace(text.begin(), text.end(), '.', rt::DecimalSeparator());
  return text;
}

// The number text that replaces an engineering number ("2k" -> "2000").
bool numberText(const std::string& text, std::string& written) {
  double value = 0;
  if (!TryParseEngineering(text, value)) return false;
  written = FormatGeneral(value);
  return true;
}

// A "+" or "-" that is the sign of an exponent ("1E-3").
bool IsExponentSign(const std::string& text, std::size_t position) {
  if (position < 2) return false;
  const char separator = rt::DecimalSeparator();
  auto numeric = [separator](char c) { return isDigit(c) || c == separator || c == '.'; };
  if ((text[position - 1] != 'E' && text[position - 1] != 'e') || !numeric(text[position - 2])) return false;
  for (std::size_t i = position - 2; i-- > 0;) {
    if (isOperatorChar(text[i])) break;
    if (!numeric(text[i])) return false;
  }
  return true;
}

// The character that separates the arguments of PWR and BOOL besides the comma: the expression
// dialog writes them apart with the locale's thousands separator, which where the comma is the
// decimal separator is another character ("." in "PWR(A.2)"). None (",") where that character
// means something else in an expression.
char ThousandsArgumentSeparator() {
  if (rt::DecimalSeparator() != ',') return ',';
  const char c = halvane::platform::userThousandsSeparator();
  const bool usable = std::ispunct(static_cast<unsigned char>(c)) && !isOperatorChar(c) && c != '(' && c != ')';
  return usable ? c : ',';
}

// A "," that is the user's decimal separator inside a number ("1,5", "-0,25"): digits on both
// sides, and before them the start of the text or an operator. After a number that already has
// its decimal comma ("1,5,2") the next comma separates arguments again.
bool IsDecimalComma(const std::string& text, std::size_t position) {
  if (text[position] != ',' || rt::DecimalSeparator() != ',' || position == 0) return false;
  if (position + 1 >= text.size() || !isDigit(text[position + 1])) return false;
  std::size_t start = position;
  while (start > 0 && isDigit(text[start - 1])) --start;
  if (start == position) return false;
  if (start == 0) return true;
  const char before = text[start - 1];
  if (before == ',') return !IsDecimalComma(text, start - 1);
  return isOperatorChar(before);
}

// The precedence a character has at a position of an operation text: signs of exponents,
// signs that follow another operator and decimal commas are no operators.
std::int32_t PrecedenceAt(const std::string& text, std::size_t position) {
  const char c = text[position];
  if (IsDecimalComma(text, position)) return 0;
  const std::int32_t precedence = OperatorPrecedence(c);
  if (precedence > 0 && (c == '+' || c == '-') &&
      (IsExponentSign(text, position) || isOperatorChar(text[position - 1])))
    return 0;
  return precedence;
}

bool ParenthesesBalanced(const std::string& text) {
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0;
}

// One pass over the text that tries the names (longest first) at every position; a matched
// name becomes what `replace` makes of its index, and its text is never looked at again.
template <class Replace>
std::string ReplaceNames(const std::string& text, const std::vector<std::string>& names, Replace replace) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto match = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return !name.empty() && text.compare(i, name.size(), name) == 0;
    });
    if (match == names.end()) {
      out += text[i++];
      continue;
    }
    out += replace(static_cast<std::size_t>(match - names.begin()));
    i += match->size();
  }
  return out;
}

// The number written at `text[first..]` up to the first non-digit; false when there is none
// or it is too large to be an index.
bool ReadIndex(const std::string& text, std::size_t first, std::size_t& index, std::size_t& end) {
  const char* begin = text.data() + first;
  const auto [stop, error] = std::from_chars(begin, text.data() + text.size(), index);
  end = static_cast<std::size_t>(stop - text.data());
  return error == std::errc() && stop != begin;
}

// A closing parenthesis must be followed by an operator, another closing parenthesis or the
// end: the pieces that break this rule, each from its ")" up to the next operator or
// parenthesis (")1" in "(A)1+2"). The reduction would otherwise run the user's digits into
// the number of the reduced group.
std::vector<std::string> UnreadablePieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != ')' || text[i + 1] == ')' || isOperatorChar(text[i + 1])) continue;
    std::size_t end = i + 2;
    while (end < text.size() && !isOperatorChar(text[end]) && text[end] != '(' && text[end] != ')') ++end;
    pieces.push_back(text.substr(i, end - i));
  }
  return pieces;
}

std::string EncodeWaveNames(const std::string& text, const std::vector<std::string>& names) {
  return ReplaceNames(text, names, [](std::size_t k) { return kNameMark + std::to_string(k) + kNameMark; });
}

std::string DecodeWaveNames(const std::string& token, const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    std::size_t index = 0, close = 0;
    if (token[i] != kNameMark || !ReadIndex(token, i + 1, index, close) || close >= token.size() ||
        token[close] != kNameMark) {
      out += token[i];
      continue;
    }
    out += index < names.size() ? names[index] : std::string();
    i = close;
  }
  return out;
}

bool HasGroupMark(const std::string& text, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last && i < text.size(); ++i)
    if (text[i] == kGroupMark) return true;
  return false;
}

// Replaces the operation of highest precedence (leftmost of equals) in a text without
// parentheses by the mark of sub-operation `number`; gives the operation's text.
bool ReduceOperation(std::string& text, std::size_t number, std::string& operation) {
  if (text.empty()) return false;
  const std::size_t n = text.size();
  std::size_t chosen = std::string::npos, start = 0, end = n - 1, operandStart = 0;
  std::int32_t chosenPrecedence = 0;
  bool endFixed = false;
  for (std::size_t p = 1; p < n; ++p) {
    const std::int32_t precedence = PrecedenceAt(text, p);
    if (precedence == 0) continue;
    if (precedence > chosenPrecedence) {
      chosen = p;
      chosenPrecedence = precedence;
      start = operandStart;
      end = n - 1;
      endFixed = false;
    } else if (!endFixed) {
      end = p - 1;
      endFixed = true;
    }
    operandStart = p + 1;
  }
  if (chosen != std::string::npos) {
    // A function name or sign applied to a reduced group (SIN%3, -%3) becomes an operation of
    // its own first.
    if (chosen > 0 && HasGroupMark(text, start + 1, chosen - 1)) {
      end = chosen - 1;
    } else if (HasGroupMark(text, chosen + 2, end)) {
      start = chosen + 1;
    }
  } else if (text[0] == kGroupMark) {
    return false;  // already a lone reduced group
  }
  operation = text.substr(start, end - start + 1);
  text = text.substr(0, start) + kGroupMark + std::to_string(number) + text.substr(end + 1);
  return true;
}

// Reduces the innermost parenthesised group (or, without one, the whole text) into
// sub-operations. True while groups remain.
bool ReduceInnermostGroup(std::string& text, std::vector<std::string>& subOperations) {
  const std::size_t close = text.find(')');
  std::size_t first = 0, last = text.empty() ? 0 : text.size() - 1;
  std::string inner = text;
  if (close != std::string::npos) {
    first = text.rfind('(', close);
    last = close;
    inner = text.substr(first + 1, close - first - 1);
  }
  std::string written;
  if (inner.empty())
    inner = kMissingOperand;
  else if (numberText(inner, written))
    inner = written;

  const std::size_t before = subOperations.size();
  std::string operation;
  while (ReduceOperation(inner, subOperations.size(), operation)) {
    subOperations.push_back(operation);
    if (subOperations.size() > kMaxSubOperations) {
      halvane::platform::beep();
      subOperations.resize(before);
      return false;
    }
  }
  if (subOperations.empty()) subOperations.push_back(inner);
  text = text.substr(0, first) + kGroupMark + std::to_string(subOperations.size() - 1) +
         (last + 1 < text.size() ? text.substr(last + 1) : std::string());
  return close != std::string::npos;
}

struct Emitter {
  const std::vector<std::string>& subOperations;
  std::vector<std::string>& tokens;

  // A collected operand token. A number is written out in full; a sign before a wave, a
  // function or a group negates it ("-") or is nothing ("+").
  void token(const std::string& t) {
    std::string written;
    if (numberText(t, written)) return tokens.push_back(written);
    if (t[0] == '-' || t[0] == '+') {
      if (t.size() > 1) token(t.substr(1));
      if (t[0] == '-') tokens.push_back("UNARY");
      return;
    }
    tokens.push_back(t);
  }

  // A sub-operation only ever names sub-operations made before it (below `limit`), so the
  // emission cannot recurse without end whatever the text holds.
  void operand(const std::string& part, std::size_t limit) {
    std::string collected;
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (part[i] != kGroupMark) {
        collected += part[i];
        continue;
      }
      std::size_t index = 0, end = 0;
      if (ReadIndex(part, i + 1, index, end) && index < limit) operation(subOperations[index], index);
      break;
    }
    if (!collected.empty()) token(collected);
  }

  void operation(const std::string& text, std::size_t limit) {
    std::size_t p = 1;
    while (p < text.size() && PrecedenceAt(text, p) == 0) ++p;
    if (p >= text.size()) return operand(text, limit);
    operand(text.substr(0, p), limit);
    operand(text.substr(p + 1), limit);
    if (text[p] != ',') tokens.push_back(std::string(1, text[p]));  // the comma only separates arguments
  }
};

}  // namespace

std::int32_t OperatorPrecedence(char c) {
  switch (c) {
    case '^':
      return 4;
    case '*':
    case '/':
      return 3;
    case '+':
    case '-':
      return 2;
    case ',':
      return 1;  // separates the arguments of PWR and BOOL, below every operator
    default:
      return 0;
  }
}

std::uint8_t ParseExpression(const std::string& text, std::vector<std::string>& tokens,
                             const std::vector<std::string>& sortedNames) {
  tokens.clear();
  std::string work;
  for (char c : text)
    if (c != ' ') work += (c == kGroupMark || c == kNameMark) ? '?' : c;
  work = EncodeWaveNames(work, sortedNames);
  if (const char separator = ThousandsArgumentSeparator(); separator != ',')
    std::replace(work.begin(), work.end(), separator, ',');
  if (work.empty()) return kParseEmpty;
  if (!ParenthesesBalanced(work)) return kParseMismatchedParentheses;
  // Unreadable pieces come back as the only tokens: compiling reports each of them.
  tokens = UnreadablePieces(work);
  if (tokens.empty()) {
    std::vector<std::string> subOperations;
    while (ReduceInnermostGroup(work, subOperations)) {
    }
    subOperations.push_back(work);
    Emitter{subOperations, tokens}.operation(subOperations.back(), subOperations.size() - 1);
  }
  for (auto& token : tokens) token = DecodeWaveNames(token, sortedNames);
  return kParseOk;
}

void SplitComplexFunction(std::string& text, std::uint8_t& index) {
  static const std::pair<const char*, std::uint8_t> wrappers[] = {{"DB(", 3},    {"REAL(", 0}, {"IMAG(", 1},
                                                                  {"PHASE(", 4}, {"RAD(", 5},  {"DELAY(", 6}};
  index = 2;
  if (text.empty() || text.back() != ')') return;
  for (const auto& [prefix, code] : wrappers) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() > n && text.compare(0, n, prefix) == 0) {
      text = text.substr(n, text.size() - n - 1);
      index = code;
      return;
    }
  }
}

double TrapezoidArea(double x0, double y0, double x1, double y1) {
  if (x0 == kNoPreviousPoint || y0 == kNoPreviousPoint || x1 == kNoPreviousPoint || y1 == kNoPreviousPoint) return 0;
  const double width = std::fabs(x1 - x0);
  if ((y0 >= 0 && y1 >= 0) || (y0 < 0 && y1 < 0)) {
    const double area = (std::min(std::fabs(y0), std::fabs(y1)) + std::fabs(y1 - y0) / 2) * width;
    return y0 < 0 ? -area : area;
  }
  if (x0 == x1) return 0;
  const double xz = x0 - y0 * (x1 - x0) / (y1 - y0);
  return (std::fabs(xz - x0) * y0 + std::fabs(x1 - xz) * y1) / 2;
}

// ---- Instructions ------------------------------------------------------------------------------

namespace {

using Complex = std::complex<double>;

// A function value that is not a number shows as 0.
double finite(double v) { return std::isnan(v) ? 0.0 : v; }
Complex finite(Complex v) { return {finite(v.real()), finite(v.imag())}; }

double Power(double x, double y) { return x >= 0 || std::fabs(y) >= 1 || y == 0 ? std::pow(x, y) : 0; }
double Bool(double x, double y) { return x >= y ? 1 : 0; }
double Sqrt(double x) { return x >= 0 ? std::sqrt(x) : 0; }
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::fabs(x) <= 1 ? std::acos(x) : 0; }
double Acosh(double x) { return x >= 1 ? std::acosh(x) : 0; }
double Asin(double x) { return std::fabs(x) <= 1 ? std::asin(x) : 0; }
double Asinh(double x) { return std::asinh(x); }
double Atan(double x) { return std::atan(x); }
double Atanh(double x) { return std::fabs(x) <= 1 ? std::atanh(x) : 0; }
double Cos(double x) { return std::cos(x); }
double Cosh(double x) { return std::cosh(x); }
double Sin(double x) { return std::sin(x); }
double Sinh(double x) { return std::sinh(x); }
double Tan(double x) { return std::tan(x); }
double Tanh(double x) { return std::tanh(x); }
double Exp(double x) { return std::exp(x); }
double Ln(double x) { return x > 0 ? std::log(x) : 1; }
double Log10(double x) { return x > 0 ? std::log10(x) : 1; }
double Log2(double x) { return x > 0 ? std::log2(x) : 1; }
double UStep(double x) { return x > 0 ? 1 : 0; }
double URamp(double x) { return x > 0 ? x : 0; }

// Written out: the library's complex product and quotient take a slow path for infinities
// that the narrowing of stored values makes pointless here. A real divisor divides exactly as
// real arithmetic does.
Complex Multiply(Complex u, Complex v) {
  return {u.real() * v.real() - u.imag() * v.imag(), u.real() * v.imag() + u.imag() * v.real()};
}
Complex Divide(Complex u, Complex v) {
  if (v.imag() == 0) return v.real() == 0 ? Complex(0, 0) : Complex(u.real() / v.real(), u.imag() / v.real());
  const double d = v.real() * v.real() + v.imag() * v.imag();
  return {(u.real() * v.real() + u.imag() * v.imag()) / d, (u.imag() * v.real() - u.real() * v.imag()) / d};
}
Complex Add(Complex u, Complex v) { return u + v; }
Complex Subtract(Complex u, Complex v) { return u - v; }
Complex Negate(Complex u) { return -u; }

struct FunctionEntry {
  const char* name;
  TInstruction::TKind kind;
  TInstruction::TRealBinary realBinary = nullptr;
  TInstruction::TRealUnary realUnary = nullptr;
  TInstruction::TComplexBinary complexBinary = nullptr;
  TInstruction::TComplexUnary complexUnary = nullptr;
};

const FunctionEntry kOperators[] = {
    {"*", TInstruction::kComplexBinary, nullptr, nullptr, Multiply},
    {"/", TInstruction::kComplexBinary, nullptr, nullptr, Divide},
    {"+", TInstruction::kComplexBinary, nullptr, nullptr, Add},
    {"-", TInstruction::kComplexBinary, nullptr, nullptr, Subtract},
    {"^", TInstruction::kRealBinary, Power},
};

const FunctionEntry kFunctions[] = {
    {"PWR", TInstruction::kRealBinary, Power},
    {"BOOL", TInstruction::kRealBinary, Bool},
    {"SQRT", TInstruction::kRealUnary, nullptr, Sqrt},
    {"ABS", TInstruction::kRealUnary, nullptr, Abs},
    {"ACOS", TInstruction::kRealUnary, nullptr, Acos},
    {"ACOSH", TInstruction::kRealUnary, nullptr, Acosh},
    {"ASIN", TInstruction::kRealUnary, nullptr, Asin},
    {"ASINH", TInstruction::kRealUnary, nullptr, Asinh},
    {"ATAN", TInstruction::kRealUnary, nullptr, Atan},
    {"ATANH", TInstruction::kRealUnary, nullptr, Atanh},
    {"COS", TInstruction::kRealUnary, nullptr, Cos},
    {"COSH", TInstruction::kRealUnary, nullptr, Cosh},
    {"SIN", TInstruction::kRealUnary, nullptr, Sin},
    {"SINH", TInstruction::kRealUnary, nullptr, Sinh},
    {"TAN", TInstruction::kRealUnary, nullptr, Tan},
    {"TANH", TInstruction::kRealUnary, nullptr, Tanh},
    {"EXP", TInstruction::kRealUnary, nullptr, Exp},
    {"LN", TInstruction::kRealUnary, nullptr, Ln},
    {"LOG10", TInstruction::kRealUnary, nullptr, Log10},
    {"LOG2", TInstruction::kRealUnary, nullptr, Log2},
    {"USTEP", TInstruction::kRealUnary, nullptr, UStep},
    {"URAMP", TInstruction::kRealUnary, nullptr, URamp},
    {"UNARY", TInstruction::kComplexUnary, nullptr, nullptr, nullptr, Negate},
    {"INT", TInstruction::kIntegral},
    {"AVG", TInstruction::kAverage},
    {"RMS", TInstruction::kRms},
    {"DER", TInstruction::kDerivative},
};

}  // namespace

bool TInstruction::LookupFunction(const std::string& token) {
  const FunctionEntry* found = nullptr;
  for (const auto& e : kOperators)
    if (token == e.name) found = &e;
  const std::string upper = halvane::text::asciiUpper(token);
  for (const auto& e : kFunctions)
    if (!found && upper == e.name) found = &e;
  if (!found) return false;
  Kind = found->kind;
  RealBinary = found->realBinary;
  RealUnary = found->realUnary;
  ComplexBinary = found->complexBinary;
  ComplexUnary = found->complexUnary;
  return true;
}

bool TInstruction::SetConstant(const std::string& token) {
  double value = 0;
  if (!TryParseEngineering(token, value)) return false;
  Constant = NarrowToSingle(value);
  Kind = kConstant;
  return true;
}

void TInstruction::SetWave(TSourceWave* wave) {
  Wave = wave;
  Kind = kWave;
}

bool TInstruction::WaveValue(std::int32_t index, bool streaming, double x, std::complex<double>& value) const {
  const std::int32_t count = Wave ? Wave->Points.Count() : 0;
  if (streaming && count == 0) return false;
  if (!Wave) {
    value = {0, 0};
    return true;
  }
  const TPointRows& rows = Wave->Points;
  std::int32_t point = index;
  if (streaming) {
    // Simulation data grows with the stream: its newest point is the one at x. Other sources
    // give the point nearest x.
    point = count - 1;
    if (Wave->WaveType != TWaveType::Simulation) {
      point = 0;
      while (point + 1 < count && std::fabs(x - Wave->GetX(rows[point])) >= std::fabs(x - Wave->GetX(rows[point + 1])))
        ++point;
    }
  }
  if (point >= 0 && point < count) {
    const float* row = rows[point];
    value = {Wave->GetY(row), Wave->GetYIm(row)};
  } else {
    value = {0, 0};  // no such point: operands are normally resampled to one grid
  }
  return true;
}

std::complex<double> TInstruction::ApplyBinary(std::complex<double> lower, std::complex<double> upper) const {
  if (Kind == kRealBinary) return {finite(RealBinary(lower.real(), upper.real())), 0};
  return finite(ComplexBinary(lower, upper));
}

std::complex<double> TInstruction::ApplyUnary(std::complex<double> top) const {
  if (Kind == kRealUnary) return {finite(RealUnary(top.real())), 0};
  return finite(ComplexUnary(top));
}

double TInstruction::ApplyRunning(std::int32_t index, double x, double y) {
  double result = 0;
  switch (Kind) {
    case kIntegral: {
      const double area = index != 0 ? TrapezoidArea(PrevX, PrevY, x, y) : 0;
      Sum = {Sum.real() + area, 0};
      result = Sum.real();
      break;
    }
    case kAverage:
      if (index == 0) StartX = PrevX = x;
      Sum = {Sum.real() + TrapezoidArea(PrevX, PrevY, x, y), 0};
      result = x == StartX ? y : Sum.real() / (x - StartX);
      break;
    case kRms: {
      if (index == 0) StartX = PrevX = x;
      Sum = {index == 0 ? 0 : Sum.real() + TrapezoidArea(PrevX, PrevY, x, y), 0};
      // The deviations of each step are taken against the mean at that step.
      const double mean = x == StartX ? 0 : Sum.real() / (x - StartX);
      const double before = PrevY == kNoPreviousPoint ? kNoPreviousPoint : (PrevY - mean) * (PrevY - mean);
      SumSquares = {index == 0 ? 0 : SumSquares.real() + TrapezoidArea(PrevX, before, x, (y - mean) * (y - mean)), 0};
      result = x == StartX ? 0 : std::sqrt(SumSquares.real() / (x - StartX));
      break;
    }
    case kDerivative:
      result = finite(index != 0 && x != PrevX ? (y - PrevY) / (x - PrevX) : 0);
      break;
    default:
      break;
  }
  PrevX = x;
  PrevY = y;
  return result;
}

std::int32_t TInstruction::Operands() const {
  switch (Kind) {
    case kRealBinary:
    case kComplexBinary:
      return 2;
    case kWave:
    case kConstant:
      return 0;
    default:
      return 1;
  }
}

bool TInstruction::Execute(std::int32_t index, TComplexStack& stack, bool streaming, double x, std::int32_t& top) {
  const auto at = [&stack](std::int32_t i) -> std::complex<double>& { return stack[static_cast<std::size_t>(i)]; };
  if (Kind == kWave || Kind == kConstant) {
    std::complex<double> value = {Constant, 0};
    if (Kind == kWave && !WaveValue(index, streaming, x, value)) return false;
    if (top + 1 < static_cast<std::int32_t>(stack.size())) at(++top) = value;
    return true;
  }
  // An operation that finds too few entries on the stack does nothing.
  if (top + 1 < Operands()) return true;
  if (Operands() == 2) {
    at(top - 1) = ApplyBinary(at(top - 1), at(top));
    --top;
  } else if (Kind == kRealUnary || Kind == kComplexUnary) {
    at(top) = ApplyUnary(at(top));
  } else {
    at(top) = {ApplyRunning(index, x, at(top).real()), 0};
  }
  return true;
}

std::string RenameWaveInText(const std::string& text, const std::string& oldName, const std::string& newName,
                             std::vector<std::string> knownNames) {
  knownNames.push_back(oldName);
  SortLongestFirst(knownNames);
  return ReplaceNames(text, knownNames,
                      [&](std::size_t k) { return knownNames[k] == oldName ? newName : knownNames[k]; });
}

// ---- Compiling and evaluating ----------------------------------------------------------------

TInstructionListPtr NewInstructionList() {
  return TInstructionListPtr(new TInstructionList, [](TInstructionList* list) { delete list; });
}

TInstructionListPtr ParseAndCompile(TWaveCollection& collection, const std::string& expression,
                                    const std::vector<std::string>& sortedNames, std::vector<TSourceWave*>& usedWaves,
                                    bool showErrors) {
  std::vector<std::string> tokens;
  // Only a parsed expression compiles: an empty one or one with unbalanced parentheses has no
  // value to evaluate.
  if (ParseExpression(expression, tokens, sortedNames) != kParseOk) return TInstructionListPtr{nullptr, nullptr};
  return collection.CompileExpression(&tokens, usedWaves, showErrors);
}

bool EvaluatePoint(TInstructionList& instructions, std::int32_t index, bool streaming, double x,
                   std::complex<double>& value) {
  // One stack serves every evaluation (they never nest); clearing 1000 entries per point would
  // cost more than the evaluation.
  static TComplexStack stack;
  std::int32_t top = -1;
  for (const auto& instruction : instructions)
    if (!instruction->Execute(index, stack, streaming, x, top)) return false;
  if (top < 0) return false;
  value = stack[static_cast<std::size_t>(top)];
  return true;
}

// Whole-wave evaluation runs each step over a block of points before the next step. A step's
// stack depth never depends on the data and each running function sees its points in order,
// so the values are those of running all steps point after point, at a fraction of the cost.
// Without a complex operand every value stays real (complex arithmetic on (x, 0) pairs is real
// arithmetic), and the blocks then hold plain doubles.
template <class V>
struct TValueOps;

template <>
struct TValueOps<Complex> {
  static Complex FromRow(const TWave& w, const float* row) { return {w.GetY(row), w.GetYIm(row)}; }
  static Complex Constant(float c) { return {c, 0}; }
  static Complex Add(Complex a, Complex b) { return finite(a + b); }
  static Complex Subtract(Complex a, Complex b) { return finite(a - b); }
  static Complex Multiply(Complex a, Complex b) { return finite(korvel::Multiply(a, b)); }
  static Complex Binary(const TInstruction& i, Complex a, Complex b) { return i.ApplyBinary(a, b); }
  static Complex Unary(const TInstruction& i, Complex a) { return i.ApplyUnary(a); }
  static double Real(Complex v) { return v.real(); }
  static double Imag(Complex v) { return v.imag(); }
  static Complex FromReal(double r) { return {r, 0}; }
  static Complex FromComplex(Complex c) { return c; }
};

template <>
struct TValueOps<double> {
  static double FromRow(const TWave& w, const float* row) { return w.GetY(row); }
  static double Constant(float c) { return c; }
  static double Add(double a, double b) { return finite(a + b); }
  static double Subtract(double a, double b) { return finite(a - b); }
  static double Multiply(double a, double b) { return finite(a * b); }
  static double Binary(const TInstruction& i, double a, double b) { return i.ApplyBinary({a, 0}, {b, 0}).real(); }
  static double Unary(const TInstruction& i, double a) { return i.ApplyUnary({a, 0}).real(); }
  static double Real(double v) { return v; }
  static double Imag(double) { return 0; }
  static double FromReal(double r) { return r; }
  static double FromComplex(Complex c) { return c.real(); }
};

template <class V>
class TBlockEvaluator {
 public:
  static constexpr std::int32_t kBlock = 512;  // divides the rows of a point-row block
  using TColumn = std::array<V, kBlock>;
  using Ops = TValueOps<V>;

  // False when the program leaves no value.
  bool Run(TInstructionList& program, const std::vector<double>& xs, TWave& target) {
    const auto count = static_cast<std::int32_t>(xs.size());
    for (std::int32_t first = 0; first < count; first += kBlock) {
      const std::int32_t n = std::min(kBlock, count - first);
      const std::int32_t top = RunBlock(program, xs.data() + first, first, n);
      if (top < 0) return false;
      Store(columns_[static_cast<std::size_t>(top)], xs.data() + first, n, target);
    }
    return true;
  }

 private:
  static void Store(const TColumn& values, const double* xs, std::int32_t n, TWave& target) {
    // Real rows of a real target are written in one go.
    const bool plainRows = target.ColumnCount == 2 && target.PhaseCol < 0;
    if (float* rows = plainRows ? target.Points.AppendContiguous(n) : nullptr) {
      for (std::int32_t j = 0; j < n; ++j, rows += 2) {
        rows[target.XCol] = NarrowToSingle(xs[j]);
        rows[target.YCol] = NarrowToSingle(Ops::Real(values[j]));
      }
      return;
    }
    for (std::int32_t j = 0; j < n; ++j) target.AddPoint(xs[j], 0, Ops::Real(values[j]), Ops::Imag(values[j]));
  }

  TColumn& column(std::int32_t i) {
    if (static_cast<std::size_t>(i) >= columns_.size()) columns_.resize(static_cast<std::size_t>(i) + 1);
    return columns_[static_cast<std::size_t>(i)];
  }

  template <class F>
  static void binary(TColumn& lower, const TColumn& upper, std::int32_t n, F f) {
    for (std::int32_t j = 0; j < n; ++j) lower[j] = f(lower[j], upper[j]);
  }

  static void loadWave(const TInstruction& instruction, const double* xs, std::int32_t first, std::int32_t n,
                       TColumn& out) {
    const TWave* wave = instruction.Wave;
    if (wave && first + n <= wave->Points.Count()) {
      // The rows of one block lie together in memory.
      const float* row = wave->Points[first];
      const std::int32_t stride = wave->ColumnCount;
      for (std::int32_t j = 0; j < n; ++j, row += stride) out[j] = Ops::FromRow(*wave, row);
      return;
    }
    Complex value;
    for (std::int32_t j = 0; j < n; ++j) {
      instruction.WaveValue(first + j, false, xs[j], value);
      out[j] = Ops::FromComplex(value);
    }
  }

  std::int32_t RunBlock(TInstructionList& program, const double* xs, std::int32_t first, std::int32_t n) {
    std::int32_t top = -1;
    for (const auto& step : program) {
      TInstruction& instruction = *step;
      if (instruction.Kind == TInstruction::kWave || instruction.Kind == TInstruction::kConstant) {
        if (top + 1 >= static_cast<std::int32_t>(std::tuple_size_v<TComplexStack>)) continue;
        TColumn& out = column(++top);
        if (instruction.Kind == TInstruction::kWave)
          loadWave(instruction, xs, first, n, out);
        else
          out.fill(Ops::Constant(instruction.Constant));
        continue;
      }
      if (top + 1 < instruction.Operands()) continue;
      if (instruction.Operands() == 2) {
        TColumn& lower = column(top - 1);
        const TColumn& upper = column(top);
        // The arithmetic of most expressions, without a call per point.
        if (instruction.ComplexBinary == Add)
          binary(lower, upper, n, Ops::Add);
        else if (instruction.ComplexBinary == Subtract)
          binary(lower, upper, n, Ops::Subtract);
        else if (instruction.ComplexBinary == Multiply)
          binary(lower, upper, n, Ops::Multiply);
        else
          binary(lower, upper, n, [&](V a, V b) { return Ops::Binary(instruction, a, b); });
        --top;
      } else if (instruction.Kind == TInstruction::kRealUnary || instruction.Kind == TInstruction::kComplexUnary) {
        TColumn& values = column(top);
        for (std::int32_t j = 0; j < n; ++j) values[j] = Ops::Unary(instruction, values[j]);
      } else {
        TColumn& values = column(top);
        for (std::int32_t j = 0; j < n; ++j)
          values[j] = Ops::FromReal(instruction.ApplyRunning(first + j, xs[j], Ops::Real(values[j])));
      }
    }
    return top;
  }

  std::vector<TColumn> columns_;
};

bool EvaluateIntoWave(TInstructionList& instructions, const std::vector<double>& xs, TWave& target) {
  const bool complexOperand = std::any_of(instructions.begin(), instructions.end(), [](const auto& i) {
    return i->Kind == TInstruction::kWave && i->Wave && i->Wave->IsYComplex();
  });
  if (complexOperand) return TBlockEvaluator<Complex>().Run(instructions, xs, target);
  return TBlockEvaluator<double>().Run(instructions, xs, target);
}

}  // namespace korvel
