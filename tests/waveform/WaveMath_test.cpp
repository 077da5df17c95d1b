/*
 * Checks the way of an expression from text to values: ParseExpression turns the text into postfix
 * tokens, compiling turns the tokens into instructions, and those run on a stack, one point after
 * another or over a whole wave. The first half feeds token lists to single instructions without a
 * chart; the second half compiles against the source waves of a chart, then fills plotted waves by
 * streaming and by recalculation. Parsing and compiling report different faults: parsing refuses
 * empty text and unbalanced parentheses, while a missing operand passes through it as a token and
 * fails only when compiled.
 */
#include "waveform/WaveMath.h"

#include <gtest/gtest.h>

#include <numeric>

#include "framework/DecimalSeparator.h"
#include "platform/Locale.h"

using namespace korvel;

namespace {

// The first token is taken without a space because the sum is still empty, so "A", "B" give "A B"
// with no leading blank. Empty tokens at the front leave no trace in the result.
std::string join(const std::vector<std::string>& tokens) {
  return std::accumulate(tokens.begin(), tokens.end(), std::string(),
                         [](const std::string& a, const std::string& b) { return a.empty() ? b : a + " " + b; });
}

struct TokenCase {
  const char* expression;
  const char* tokens;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TokenCase. A failing case is then named by its expression instead of by the raw bytes of the
// struct.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.expression; }

class ParseTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(ParseTokens, GivesPostfixTokens) {
  // V1 is also the beginning of V10, which the case V1+V10 relies on. The parentheses of I(R1)
  // belong to the name and must not be read as a group or a function call.
  const std::vector<std::string> names = {"I(R1)", "V10", "V1", "V2", "A", "B", "C"};  // longest first
  std::vector<std::string> tokens;
  // A failed parse ends the case here, before its tokens are compared. Note that "()" counts as a
  // successful parse as well.
  ASSERT_EQ(ParseExpression(GetParam().expression, tokens, names), kParseOk);
  EXPECT_EQ(join(tokens), GetParam().tokens);
}

// Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9. A minus before a number becomes part
// of it (2^-1 gives -1), before a name or group it becomes UNARY after the operand, and a leading
// plus vanishes. The minus in 1E-3 is no operator, and a scale letter is worked into the number,
// so 3m becomes 0.003.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ParseTokens,
    testing::Values(TokenCase{"SIN(A)*2+B", "A SIN 2 * B +"}, TokenCase{"A-B-C", "A B - C -"},
                    TokenCase{"2^3^2", "2 3 ^ 2 ^"}, TokenCase{"2+3*4", "2 3 4 * +"}, TokenCase{"2^-1", "2 -1 ^"},
                    TokenCase{"1E-3*A", "0.001 A *"}, TokenCase{"A*1E-3", "A 0.001 *"},
                    TokenCase{"(I(R1)+1)*2", "I(R1) 1 + 2 *"}, TokenCase{"sin(A)", "A sin"},
                    TokenCase{"2k*A", "2000 A *"}, TokenCase{"3m * A", "0.003 A *"}, TokenCase{"()", "Missing Operand"},
                    TokenCase{"V1+V10", "V1 V10 +"}, TokenCase{"-A+B", "A UNARY B +"}, TokenCase{"+A", "A"},
                    TokenCase{"A*-SIN(B)", "A B SIN UNARY *"}, TokenCase{"-(A+B)", "A B + UNARY"},
                    TokenCase{"PWR(A,2)", "A 2 PWR"}, TokenCase{"BOOL(A+1,B)", "A 1 + B BOOL"}, TokenCase{"((A))", "A"},
                    TokenCase{"%1+A", "%1 A +"}, TokenCase{"@0@*A", "@0@ A *"}, TokenCase{"%", "%"}));

// Returns void because the ASSERT macros leave the function with a plain return. A case that fails
// to parse therefore skips the cases after it, but the calling test goes on.
void ExpectTokens(std::initializer_list<TokenCase> cases, const std::vector<std::string>& names) {
  for (const auto& c : cases) {
    std::vector<std::string> tokens;
    ASSERT_EQ(ParseExpression(c.expression, tokens, names), kParseOk) << c.expression;
    EXPECT_EQ(join(tokens), c.tokens) << c.expression;
  }
}

// Where the user's decimal separator is the comma, a comma between the digits of a number is
// its decimal separator; elsewhere it still separates the arguments of PWR and BOOL.
TEST(ParseExpression, ACommaDecimalSeparatorStaysInsideItsNumber) {
  rt::TDecimalSeparatorScope comma(',');
  // In PWR(A,1,5) the first comma follows a name and separates the arguments, while the second
  // stands between digits and stays in 1,5. A plain number keeps its text; one with a scale letter
  // or exponent is written anew, again with the comma: 1,5E-3 becomes 0,0015.
  ExpectTokens({{"1,5*A", "1,5 A *"},
                {"A*1,5", "A 1,5 *"},
                {"-1,5*A", "-1,5 A *"},
                {"2,5k*A", "2500 A *"},
                {"(0,25)", "0,25"},
                {"PWR(A,2)", "A 2 PWR"},
                {"PWR(A,1,5)", "A 1,5 PWR"},
                {"BOOL(A,0,5)", "A 0,5 BOOL"},
                {"PWR((A+1),2)", "A 1 + 2 PWR"},
                {"1,5E-3*A", "0,0015 A *"}},
               {"A"});
}

// The expression dialog writes the arguments of PWR and BOOL apart with the locale's thousands
// separator; where the comma is the decimal separator, that character separates arguments too.
TEST(ParseExpression, TheThousandsSeparatorOfACommaLocaleSeparatesArguments) {
  rt::TDecimalSeparatorScope comma(',');
  halvane::platform::setUserThousandsSeparatorForTesting('.');
  // In PWR(1,5.2) the comma is decimal and the dot separates, which leaves 1,5 and 2. The dot in
  // V.1 must survive because the whole text is a known name.
  ExpectTokens({{"PWR(A.2)", "A 2 PWR"},
                {"BOOL(A.0,5)", "A 0,5 BOOL"},
                {"PWR(1,5.2)", "1,5 2 PWR"},
                {"PWR(A.2)*V.1", "A 2 PWR V.1 *"}},  // a wave's name is left as it is
               {"V.1", "A"});
  // The thousands separator has no scope object to restore it, so it is put back by hand, or later
  // tests would parse with the dot. A failed assertion in ExpectTokens leaves only that helper, so
  // this line is still reached.
  halvane::platform::setUserThousandsSeparatorForTesting(0);
}

TEST(ParseExpression, EmptyTextAndUnbalancedParentheses) {
  std::vector<std::string> tokens;
  EXPECT_EQ(ParseExpression("", tokens, {}), kParseEmpty);
  EXPECT_EQ(ParseExpression("   ", tokens, {}), kParseEmpty);
  EXPECT_EQ(ParseExpression("(A", tokens, {"A"}), kParseMismatchedParentheses);
  // The numbers of opening and closing parentheses agree here, so counting them is not enough: the
  // closing one comes before its partner.
  EXPECT_EQ(ParseExpression("A)(", tokens, {"A"}), kParseMismatchedParentheses);
}

// Text right after a closing parenthesis cannot be read: once it ran into the number of the
// reduced group, making the group name itself (endless recursion) or a number too large to
// read (an exception). Only the unreadable pieces come back, and they fail to compile.
TEST(ParseExpression, TextRightAfterAClosingParenthesisIsReportedAsIs) {
  // The readable rest is dropped: "(A)1+2" gives the single token ")1", with neither A nor the
  // sum. The parentheses do balance, so the parse itself still succeeds. The last case has two
  // such places and gives two tokens.
  const struct {
    const char* expression;
    const char* tokens;
  } cases[] = {
      {"(A)1+2", ")1"},
      {"(V(out))2*3", ")2"},
      {"((A))1", ")1"},
      {"(A)99999999999999999999+1", ")99999999999999999999"},
      {"SIN(A)B*(B)(A)", ")B )(A"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tokens;
    ASSERT_EQ(ParseExpression(c.expression, tokens, {"V(out)", "A", "B"}), kParseOk) << c.expression;
    EXPECT_EQ(join(tokens), c.tokens) << c.expression;
  }
}

// Here @1@ and 0 are names of waves, while the final 1 is a constant. That 1 also occurs inside
// @1@, so the name has to be recognised as a whole before its digit is read as a number.
TEST(ParseExpression, NamesThatLookLikeCodesStayWhole) {
  std::vector<std::string> tokens;
  ASSERT_EQ(ParseExpression("0+@1@*1", tokens, {"@1@", "0"}), kParseOk);
  EXPECT_EQ(join(tokens), "0 @1@ 1 * +");
}

TEST(SplitComplexFunction, StripsOnlyTheExactWrappers) {
  // Index 2 stands for no wrapper found, and the text is then unchanged. Unlike function names in
  // an expression, wrappers must match in case, so db(V1) is left alone, and so is DB(V1 without
  // its closing parenthesis.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"DB(V1)", "V1", 3},     {"REAL(V1*2)", "V1*2", 0}, {"IMAG(V1)", "V1", 1},
      {"PHASE(V1)", "V1", 4},  {"RAD(V1)", "V1", 5},      {"DELAY(V1)", "V1", 6},
      {"db(V1)", "db(V1)", 2}, {"V1", "V1", 2},           {"DB(V1", "DB(V1", 2},
  };
  for (const auto& [text, stripped, index] : cases) {
    std::string t = text;
    // None of the cases expects 99, so a call that leaves the code unset is noticed.
    std::uint8_t code = 99;
    SplitComplexFunction(t, code);
    EXPECT_EQ(t, stripped) << text;
    EXPECT_EQ(code, index) << text;
  }
}

TEST(TrapezoidArea, SignsAndCrossings) {
  // The width times the mean height: 1 * (1 + 3) / 2 = 2.
  EXPECT_DOUBLE_EQ(TrapezoidArea(0, 1, 1, 3), 2);
  EXPECT_DOUBLE_EQ(TrapezoidArea(1, 1, 0, 3), 2);  // |x1 - x0|
  EXPECT_DOUBLE_EQ(TrapezoidArea(0, -1, 1, -3), -2);
  // The line crosses zero at x = 1, and the triangles on both sides, +0.5 and -0.5, cancel out.
  EXPECT_DOUBLE_EQ(TrapezoidArea(0, 1, 2, -1), 0);
  // The first point of a wave has nothing to its left, so it adds no area instead of a huge one.
  EXPECT_DOUBLE_EQ(TrapezoidArea(kNoPreviousPoint, 1, 2, 1), 0);
  EXPECT_DOUBLE_EQ(TrapezoidArea(1, 1, 1, -1), 0);
}

// Evaluates a token list of constants and functions (no waves) at a run of X values.
std::vector<double> evaluate(const std::vector<std::string>& tokens, const std::vector<double>& xs,
                             const std::vector<double>& operandValues = {}) {
  // Built once, ahead of the loop over the points, so that running functions such as INT can carry
  // on from the point before.
  std::vector<TInstruction> program;
  for (const auto& t : tokens) {
    TInstruction i;
    if (t == "Y") {
      // The placeholder keeps program[k] and tokens[k] in step, which the evaluation loop below
      // relies on.
      program.push_back(i);  // placeholder replaced per point by a constant
      continue;
    }
    // EXPECT is used because ASSERT cannot return from a function that gives back a value. The
    // name is tried as a function first, and only then as a number.
    EXPECT_TRUE(i.LookupFunction(t) || i.SetConstant(t)) << t;
    program.push_back(i);
  }
  std::vector<double> out;
  TComplexStack stack;
  for (std::size_t p = 0; p < xs.size(); ++p) {
    // -1 means an empty stack, so the first push lands in slot 0. For 2 3 4 * + the three pushes
    // bring top to 2, and the two operators bring it back to 0, where the result is read.
    std::int32_t top = -1;
    for (std::size_t k = 0; k < program.size(); ++k) {
      if (tokens[k] == "Y") {
        // Needs one operand value for each X; the empty default is only good for token lists
        // without Y.
        stack[static_cast<std::size_t>(++top)] = {operandValues[p], 0};
        continue;
      }
      program[k].Execute(static_cast<std::int32_t>(p), stack, false, xs[p], top);
    }
    // -12345 marks a stack that ended empty, a value none of the tests expects.
    out.push_back(top >= 0 ? stack[static_cast<std::size_t>(top)].real() : -12345);
  }
  return out;
}

TEST(TInstruction, OperatorsAndGuardedFunctions) {
  // Where the maths library would give infinity or NaN, a finite value is expected: 1/0, the root
  // of -4, -8 to the power 0.5 and acos(2) give 0, and LN of 0 gives 1. BOOL is 1 when its first
  // operand is the greater one.
  const std::pair<std::vector<std::string>, double> cases[] = {
      {{"2", "3", "^", "2", "^"}, 64},
      {{"2", "3", "4", "*", "+"}, 14},
      {{"2", "-1", "^"}, 0.5},
      {{"1", "0", "/"}, 0},
      {{"-4", "SQRT"}, 0},
      {{"0", "LN"}, 1},
      {{"-8", "0.5", "PWR"}, 0},
      {{"3", "2", "BOOL"}, 1},
      {{"2", "3", "BOOL"}, 0},
      {{"2", "UNARY"}, -2},
      {{"2", "acos"}, 0},
      {{"-1", "URAMP"}, 0},
  };
  for (const auto& [tokens, value] : cases) EXPECT_DOUBLE_EQ(evaluate(tokens, {0})[0], value) << join(tokens);
}

TEST(TInstruction, RunningFunctions) {
  // Each step adds a trapezoid of area 1, and the first point adds none, hence 0, 1, 2.
  EXPECT_EQ(evaluate({"Y", "INT"}, {0, 1, 2}, {1, 1, 1}), (std::vector<double>{0, 1, 2}));
  // The first point has no width to divide by, so its average is its own value.
  EXPECT_EQ(evaluate({"Y", "AVG"}, {0, 1, 2}, {1, 1, 1}), (std::vector<double>{1, 1, 1}));
  // The slope is taken back to the previous point, (3 - 0) / 1 = 3. The first point has none and
  // gives 0.
  EXPECT_EQ(evaluate({"Y", "DER"}, {0, 1, 2}, {0, 3, 6}), (std::vector<double>{0, 3, 3}));
  EXPECT_EQ(evaluate({"Y", "INT"}, {0, 2}, {1, -1}), (std::vector<double>{0, 0}));
  const auto rms = evaluate({"Y", "RMS"}, {0, 1, 2}, {1, 1, 1});
  EXPECT_DOUBLE_EQ(rms[0], 0);
  EXPECT_DOUBLE_EQ(rms[2], 0);  // a constant has no deviation
}

TEST(TInstruction, NamesInAnyCaseOperatorsExactly) {
  TInstruction i;
  EXPECT_TRUE(i.LookupFunction("sin"));
  EXPECT_TRUE(i.LookupFunction("Log10"));
  // DB is known only as a wrapper around a whole expression, not as a function inside one.
  EXPECT_FALSE(i.LookupFunction("DB"));
  EXPECT_FALSE(i.LookupFunction("**"));
  // A scale letter without digits before it is no number.
  EXPECT_FALSE(i.SetConstant("k"));
}

}  // namespace

// ---- Compiling and evaluating against a chart ------------------------------------------------

#include "TestChart.h"
#include "platform/Modal.h"

namespace {

TEST(CompileExpression, WavesFunctionsAndNumbersWithTheirErrors) {
  TTestChart chart;
  chart.AddSource("V1");
  chart.AddSource("V2");
  std::vector<TSourceWave*> used;
  // v1 and V1 name the same wave, since names are matched in any case. The list leaves two values
  // on the stack, the sum and SIN of 2000, and compiling accepts that.
  const std::vector<std::string> good = {"v1", "V2", "V1", "*", "+", "2k", "SIN"};
  auto instructions = chart.CompileExpression(&good, used, false);
  ASSERT_TRUE(instructions);
  EXPECT_EQ(instructions->size(), 7u);
  EXPECT_EQ(used.size(), 2u);  // each operand wave once, in order of first use
  EXPECT_EQ(used[0]->Name, "V1");

  halvane::platform::ScopedScriptedResponder responder;
  // The unknown names are gathered into one message instead of one each. "Missing Operand" needs
  // no special handling there: as a token it is simply one more unknown name. The known function
  // sqrt adds no line.
  const std::vector<std::string> bad = {"V3", "Missing Operand", "sqrt"};
  used.clear();
  EXPECT_FALSE(chart.CompileExpression(&bad, used, true));
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text,
            "V3 : unknown function or waveform.\nMissing Operand : unknown function or waveform.\n");
  EXPECT_FALSE(chart.CompileExpression(nullptr, used, true));
}

// An argument or operand left out is reported as the empty parentheses are, instead of the
// operation quietly doing nothing and showing some other wave.
TEST(CompileExpression, AnOperandLeftOutIsReportedAsMissing) {
  TTestChart chart;
  chart.AddSource("V(in)");
  chart.AddSource("V(out)");
  const std::vector<std::string> names = {"V(out)", "V(in)"};
  // In V(out)**2 the operand between the two stars is missing. With V3+ both faults appear in one
  // message, the unknown name first.
  const struct {
    const char* expression;
    const char* errors;
  } cases[] = {
      {"PWR(V(in),)", "Missing Operand : unknown function or waveform.\n"},
      {"PWR(V(in))", "Missing Operand : unknown function or waveform.\n"},
      {"BOOL(V(in))", "Missing Operand : unknown function or waveform.\n"},
      {"V(out)*2+", "Missing Operand : unknown function or waveform.\n"},
      {"V(out)**2", "Missing Operand : unknown function or waveform.\n"},
      {"-", "Missing Operand : unknown function or waveform.\n"},
      {"+", "Missing Operand : unknown function or waveform.\n"},
      {"SIN()", "Missing Operand : unknown function or waveform.\n"},  // reported once
      {"V3+", "V3 : unknown function or waveform.\nMissing Operand : unknown function or waveform.\n"},
  };
  for (const auto& c : cases) {
    // A new responder for each case, so that the count of messages below covers this case alone.
    halvane::platform::ScopedScriptedResponder responder;
    std::vector<TSourceWave*> used;
    EXPECT_FALSE(ParseAndCompile(chart, c.expression, names, used, true)) << c.expression;
    ASSERT_EQ(responder->shown().size(), 1u) << c.expression;
    EXPECT_EQ(responder->shown()[0].text, c.errors) << c.expression;
  }
  // The counterpart: complete expressions, some with a minus that is a sign and not a subtraction,
  // must not be taken for ones with a missing operand.
  for (const char* whole : {"PWR(V(in),2)", "BOOL(V(in),0.5)", "-V(out)", "V(out)*-2", "2^-1", "INT(V(in))"}) {
    std::vector<TSourceWave*> used;
    EXPECT_TRUE(ParseAndCompile(chart, whole, names, used, false)) << whole;
  }
}

TEST(CompileExpression, ComplexChartsAllowOnlyArithmetic) {
  TTestChart chart;
  chart.AddSource("V1", true);
  halvane::platform::ScopedScriptedResponder responder;
  std::vector<TSourceWave*> used;
  const std::vector<std::string> arithmetic = {"V1", "2", "*", "UNARY"};
  EXPECT_TRUE(chart.CompileExpression(&arithmetic, used, true));
  // Both functions are reported together, under their upper-case names although sqrt was written
  // in lower case. The single message also proves that the arithmetic list above was accepted
  // silently.
  const std::vector<std::string> real = {"V1", "sqrt", "V1", "INT"};
  EXPECT_FALSE(chart.CompileExpression(&real, used, true));
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text,
            "SQRT : illegal function for complex data.\nINT : illegal function for complex data.\n");
}

TEST(StreamingEvaluation, FollowsAGrowingSourceWave) {
  TTestChart chart;
  TSourceWave* v1 = chart.AddSource("V1");
  TPlottedWave wave(&chart, "2*V1+1", "2*V1+1", 0, false, false, nullptr);
  const std::vector<std::string> names = {"V1"};
  // Missing data is not an error: the wave waits and can still grow later, whereas a faulty
  // expression marks it as failed.
  wave.AppendPoint(names, 0, 0);  // no point of V1 yet: no point
  EXPECT_EQ(wave.Points.Count(), 0);
  EXPECT_FALSE(wave.Failed);
  for (int i = 0; i < 4; ++i) {
    // The source gets its point before the plotted wave is asked to evaluate the same index.
    v1->AddPoint(i, 0, i * i, 0);
    wave.AppendPoint(names, i, i);
  }
  ASSERT_EQ(wave.Points.Count(), 4);
  // V1 is 9 at the last point, so 2 * 9 + 1 = 19.
  EXPECT_EQ(wave.GetY(wave.Points[3]), 19);
  wave.AppendPoint(names, 4, 1.5);  // against the wave's direction
  EXPECT_EQ(wave.Points.Count(), 4);
  // Neither the call made too early nor the one that went backwards left an X value behind.
  EXPECT_EQ(chart.StreamedX.size(), 4u);
}

TEST(StreamingEvaluation, AnExpressionThatDoesNotCompileFailsForGood) {
  TTestChart chart;
  // The source already has its point, so a failure below can only come from the expression: an
  // unknown name, an open parenthesis or no text.
  chart.AddSource("V1")->AddPoint(0, 0, 1, 0);
  for (const char* expression : {"V1+nothing", "(V1", ""}) {
    TPlottedWave wave(&chart, "w", expression, 0, false, false, nullptr);
    wave.AppendPoint({"V1"}, 0, 0);
    EXPECT_TRUE(wave.Failed) << expression;
    EXPECT_EQ(wave.Points.Count(), 0) << expression;
  }
}

TEST(StreamingEvaluation, AComplexWrapperChoosesTheShownFunction) {
  TTestChart chart;
  chart.IsComplex = true;
  TSourceWave* v1 = chart.AddSource("V1", true);
  v1->AddPoint(1, 0, 3, 4);
  TPlottedWave wave(&chart, "w", "DB(V1*2)", 0, false, true, nullptr);
  wave.AppendPoint({"V1"}, 0, 1);
  EXPECT_EQ(wave.EvalExpression, "V1*2");
  EXPECT_EQ(wave.ComplexFunction, cfMagnitudeDB);
  ASSERT_EQ(wave.Points.Count(), 1);
  // The wave keeps the complex value 2 * (3 + 4i) = 6 + 8i and not its decibels; the wrapper only
  // selects the function to show.
  EXPECT_EQ(wave.GetY(wave.Points[0]), 6);
  EXPECT_EQ(wave.GetYIm(wave.Points[0]), 8);
}

TEST(RemoveWavesUsing, RemovesEveryWaveWhoseExpressionNamesTheSource) {
  TTestChart chart;
  TSourceWave* v1 = chart.AddSource("V1");
  chart.AddSource("V10");
  chart.AddCell(std::make_unique<TPlottedWave>(&chart, "a", "V1*2", 0, false, false, nullptr), 0);
  chart.AddCell(std::make_unique<TPlottedWave>(&chart, "b", "V10+1", 0, false, false, nullptr), 0);
  chart.AddCell(v1->CreatePlottedWave(), 0);
  // V10+1 contains the text V1 but names another wave, so it must stay. The wave plotted directly
  // from the source goes along with V1*2.
  chart.RemoveWavesUsing(v1);
  ASSERT_EQ(chart.PlottedWaveCount(), 1);
  EXPECT_EQ(chart.Cells[0]->GetWaves()[0]->Name, "b");
}

}  // namespace

namespace {

// Whole-wave evaluation runs a block of points at a time; its values must be those of running
// the instructions point after point, across block ends and for running functions.
TEST(WholeWaveEvaluation, EqualsPointByPointEvaluation) {
  for (const bool complexOperand : {false, true}) {
    TTestChart chart;
    TSourceWave* v1 = chart.AddSource("V1", complexOperand);
    TSourceWave* v2 = chart.AddSource("V2");
    std::vector<double> xs;
    for (int i = 0; i < 1500; ++i) {
      xs.push_back(i * 0.01);
      v1->AddPoint(xs.back(), 0, std::sin(i * 0.05), complexOperand ? std::cos(i * 0.01) : 0);
      // Runs through -3 to 3, so SQRT meets negative values and DER meets jumps. V1 is 0 at the
      // first point, which brings in a division by zero too.
      v2->AddPoint(xs.back(), 0, i % 7 - 3, 0);
    }
    const std::string expression = complexOperand ? "V1*V2/(V1+2)-V2" : "INT(V1)*DER(V2)+RMS(V1)-AVG(V2)/V1+SQRT(V2)";
    // Each way of evaluating gets its own program, so nothing that running functions keep from one
    // run can reach the other.
    auto compile = [&] {
      std::vector<TSourceWave*> used;
      return ParseAndCompile(chart, expression, {"V1", "V2"}, used, false);
    };
    auto blockwise = compile();
    ASSERT_TRUE(blockwise) << expression;
    TSourceWave whole(&chart, "whole", false, complexOperand);
    ASSERT_TRUE(EvaluateIntoWave(*blockwise, xs, whole));
    auto pointwise = compile();
    ASSERT_EQ(whole.Points.Count(), 1500);
    for (int i = 0; i < 1500; ++i) {
      std::complex<double> value;
      ASSERT_TRUE(EvaluatePoint(*pointwise, i, false, xs[static_cast<std::size_t>(i)], value));
      // Wave points hold single precision, so the double is narrowed first; after that the values
      // must be equal, not merely close.
      EXPECT_EQ(whole.GetY(whole.Points[i]), NarrowToSingle(value.real())) << expression << " at " << i;
      EXPECT_EQ(whole.GetYIm(whole.Points[i]), complexOperand ? NarrowToSingle(value.imag()) : 0) << i;
    }
  }
}

}  // namespace

namespace {

TEST(WholeWaveEvaluation, RecalculatingAnExpressionWaveComputesItsPoints) {
  TTestChart chart;
  TSourceWave* v1 = chart.AddSource("V1");
  TSourceWave* v2 = chart.AddSource("V2");
  for (int i = 0; i < 4; ++i) {
    v1->AddPoint(i, 0, i, 0);
    v2->AddPoint(i, 0, 10, 0);
  }
  TPlottedWave wave(&chart, "sum", "V1*2+V2", 0, false, false, nullptr);
  wave.Recalculate();
  ASSERT_EQ(wave.Points.Count(), 4);
  // 3 * 2 + 10 = 16 at the last point.
  EXPECT_EQ(wave.GetY(wave.Points[3]), 16);

  TPlottedWave constant(&chart, "k", "2k", 0, false, false, nullptr);
  constant.Recalculate();
  EXPECT_EQ(constant.Points.Count(), 4);  // no operand: evaluated over the chart's first source wave
  EXPECT_EQ(constant.GetY(constant.Points[0]), 2000);

  // Has to exist before Recalculate, which reports the faulty expression in a message and leaves
  // the wave without points.
  halvane::platform::ScopedScriptedResponder responder;
  TPlottedWave broken(&chart, "b", "V1+nothing", 0, false, false, nullptr);
  broken.Recalculate();
  EXPECT_EQ(broken.Points.Count(), 0);
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].caption, "Halvane Error");
}

}  // namespace
