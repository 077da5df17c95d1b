/*
 * Expands netlist templates through a parser whose nets and parameter values come from plain
 * tables, and compares the lines and errors that come out. The helper expand() builds the parser,
 * calls Parse and then Evaluate, and returns both results; the case table and the tests after it
 * go through this one path. The later tests add what the table leaves out: a parameter list, a pin
 * hook, a silent parser and very deep nesting. The last test leaves the parser aside and checks
 * how a parameter list treats repeated names, bad indexes and copies.
 */
#include <gtest/gtest.h>

#include <map>

#include "models/Rt_DrevanTemplate.h"
#include "platform/Text.h"

using namespace drevan;

namespace {

// A parser whose pins map to nets and whose parameters come from plain tables.
class TableParser : public TAbstractNetlistTemplateParser {
 public:
  // Both maps are kept by reference, so they must outlive the parser. A map written straight into
  // a call of expand() does, since a temporary lives until the whole expression has ended.
  TableParser(std::string text, std::vector<std::string>* errors, const std::map<std::string, std::string>& nets,
              const std::map<std::string, std::string>& values, TPinHook hook = {}, bool silent = false)
      : TAbstractNetlistTemplateParser(std::move(text), errors, hook, silent), nets_(nets), values_(values) {}

 protected:
  std::unique_ptr<TAbstractNetlistTemplateToken> CreateToken() override {
    return std::make_unique<TAbstractNetlistTemplateToken>(this);
  }
  // A nested part gets the same error vector, tables, hook and silence as its parent. Its errors
  // therefore join the outer ones in one list, and its pins pass through the same hook.
  std::unique_ptr<TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) override {
    return std::make_unique<TableParser>(text, Errors, nets_, values_, PinHook, Silent);
  }
  // The name is upper-cased before the look-up, so the keys of the table have to be upper case. An
  // empty answer means that the pin has no net, and the parser reports it; the net "0" is text
  // like any other and counts as mapped.
  std::string ResolvePin(const std::string& id, const TParameterDataList*) override {
    const auto it = nets_.find(halvane::text::asciiUpper(id));
    return it == nets_.end() ? std::string() : it->second;
  }
  // A missing name and an empty value give the same empty answer, so a template can't tell them
  // apart: for "?IC|...|" both mean that there is no value.
  std::string ResolveParameter(const std::string& name) override {
    const auto it = values_.find(halvane::text::asciiUpper(name));
    return it == values_.end() ? std::string() : it->second;
  }

 private:
  const std::map<std::string, std::string>& nets_;
  const std::map<std::string, std::string>& values_;
};

struct Expansion {
  std::vector<std::string> lines;
  std::vector<std::string> errors;
};

const std::map<std::string, std::string> kNets = {{"1", "IN"}, {"2", "0"}, {"3", "OUT"}, {"4", "VCC"}};

// With no list the values come from the table; with a list they come from the list alone. The
// parser holds a pointer to e.errors through both calls, so Parse and Evaluate add to the same
// vector, and the order of the errors is part of what the tests compare.
Expansion expand(const std::string& text, const std::map<std::string, std::string>& values,
                 const TParameterDataList* list = nullptr, TPinHook hook = {}, bool silent = false) {
  Expansion e;
  TableParser parser(text, &e.errors, kNets, values, hook, silent);
  parser.Parse();
  parser.Evaluate(e.lines, list);
  return e;
}

using Lines = std::vector<std::string>;

// Keys in values are upper case, as the look-up needs. Lines and errors are compared exactly,
// trailing blanks included. A template that yields no text still gives one empty line, so such a
// case expects {""} and not an empty list.
struct TemplateCase {
  const char* name;
  std::string text;
  std::map<std::string, std::string> values;
  Lines lines;
  Lines errors;
};

class TemplateLanguage : public testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateLanguage, Expands) {
  const auto& c = GetParam();
  const Expansion e = expand(c.text, c.values);
  EXPECT_EQ(e.lines, c.lines) << c.text;
  EXPECT_EQ(e.errors, c.errors) << c.text;
}

const std::map<std::string, std::string> kDiode = {{"DESIGNATOR", "D1"}, {"MODEL", "D1N4148"}};

// An undefined or quiet empty parameter takes the blank before it along, so "R1 %1 %2 &VALUE"
// gives "R1 IN 0", while an unmapped pin leaves it: "R IN ". A syntax error ends the text at that
// spot but keeps what came before: "R1 @ x" gives "R1 ". Inside a conditional part it ends only
// that part, so "?A|x@ y|z" still reaches the z. A named # drops everything after it when the
// value is missing; a # without a name shows its part only if the text after it comes out
// non-blank.
INSTANTIATE_TEST_SUITE_P(
    Constructs, TemplateLanguage,
    testing::Values(
        TemplateCase{"DiodeLine", "@DESIGNATOR %1 %2 @MODEL", kDiode, {"D1 IN 0 D1N4148"}, {}},
        TemplateCase{"MissingModelDropsTheBlank",
                     "@DESIGNATOR %1 %2 @MODEL",
                     {{"DESIGNATOR", "D1"}},
                     {"D1 IN 0"},
                     {"Parameter Undefined (MODEL)"}},
        TemplateCase{"QuietParameter", "R1 %1 %2 &VALUE", {}, {"R1 IN 0"}, {}},
        TemplateCase{"IfValue", "?IC|IC=@IC|", {{"IC", "5"}}, {"IC=5"}, {}},
        TemplateCase{"IfValueEmpty", "?IC|IC=@IC|", {}, {""}, {}},
        TemplateCase{"IfValueElse", "?IC|IC=@IC||none|", {}, {"none"}, {}},
        TemplateCase{"IfNoValue", "~IC/no ic/", {}, {"no ic"}, {}},
        TemplateCase{"IfNoValueHasOne", "~IC/no ic/", {{"IC", "1"}}, {""}, {}},
        TemplateCase{"IfNoValueElse", "~IC;none;;@IC;", {{"IC", "2"}}, {"2"}, {}},
        TemplateCase{"OtherSeparators", "?A,a,.b.", {{"A", "x"}}, {"a"}, {}},
        TemplateCase{"RestIfValue", "X%1 #GAIN|G=@GAIN| tail", {{"GAIN", "2"}}, {"XIN G=2 tail"}, {}},
        TemplateCase{"RestIfValueGone", "X%1 #GAIN|G=@GAIN| tail", {}, {"XIN "}, {}},
        TemplateCase{"RestIfNotBlank",
                     "XU1 %1 %2 @MODEL #|PARAMS:| ?GAIN|GAIN=@GAIN|",
                     {{"MODEL", "AMP"}, {"GAIN", "2"}},
                     {"XU1 IN 0 AMP PARAMS: GAIN=2"},
                     {}},
        TemplateCase{"RestIfNotBlankGone",
                     "XU1 %1 %2 @MODEL #|PARAMS:| ?GAIN|GAIN=@GAIN|",
                     {{"MODEL", "AMP"}},
                     {"XU1 IN 0 AMP "},
                     {}},
        TemplateCase{"TwoLines",
                     "V@DESIGNATOR %3 %4 0V\\n@DESIGNATOR %1 %2 V@DESIGNATOR",
                     {{"DESIGNATOR", "1"}},
                     {"V1 OUT VCC 0V", "1 IN 0 V1"},
                     {}},
        TemplateCase{"CapitalLineBreak", "a\\Nb", {}, {"a", "b"}, {}},
        TemplateCase{"BackslashAlone", "a\\tb", {}, {"a\\tb"}, {}},
        TemplateCase{"BackslashAtTheEnd", "ab\\", {}, {"ab"}, {}},
        TemplateCase{"QuotedName", "@\"DESIGNATOR\"A %1 %2", kDiode, {"D1A IN 0"}, {}},
        TemplateCase{"QuotedNameWithBlank", "@\"Spice Prefix\"", {{"SPICE PREFIX", "Q"}}, {"Q"}, {}},
        TemplateCase{"PortModeLetter", "%1V %3o", {}, {"IN OUT"}, {}},
        TemplateCase{"DoublePercent", "50%% %1", {}, {"50% IN"}, {}},
        TemplateCase{"Groups", "[%1 %2] [%3] [%4]", {}, {"[IN 0] [OUT] "}, {}},
        TemplateCase{"OrdinaryTextCharacters", "a]b|c,d", {}, {"a]b|c,d"}, {}},
        TemplateCase{"UnmappedPin", "R %1 %9", {}, {"R IN "}, {"Could not map Pin (9)"}},
        TemplateCase{"AtBlank", "R1 @ x", {}, {"R1 "}, {"Expected parameter name"}},
        TemplateCase{"EmptyQuotedName", "R1 &\"\" x", {}, {"R1 "}, {"Expected parameter name"}},
        // An open quote gives no name: the construct then says what it lacks.
        TemplateCase{
            "OpenQuote", "R1 @\"VALUE x", {}, {"R1 "}, {"Expected closing delimiter", "Expected parameter name"}},
        TemplateCase{"ConditionWithOpenQuote",
                     "R1 ?\"IC|IC=@IC|",
                     {},
                     {"R1 "},
                     {"Expected closing delimiter", "Expected parameter name"}},
        TemplateCase{"HashWithOpenQuote",
                     "x#\"GAIN|G|",
                     {},
                     {"x"},
                     {"Expected closing delimiter", "Expected Separator Character",
                      "Expected separator character after # character"}},
        TemplateCase{"PercentBlank", "R1 % x", {}, {"R1 "}, {"Expected Alphanumeric Pin ID after % character"}},
        TemplateCase{"OpenBracket", "R1 [%1 x", {}, {"R1 []"}, {"Expected closing brace ]"}},
        TemplateCase{"ConditionWithoutName", "?|a|", {}, {""}, {"Expected parameter name"}},
        TemplateCase{"ConditionWithoutSeparator",
                     "a?IC b",
                     {},
                     {"a"},
                     {"Expected Separator Character", "Expected separator character after parameter name"}},
        TemplateCase{
            "ConditionWithEmptyPart", "?IC||", {}, {""}, {"Expected separator character after parameter name"}},
        TemplateCase{"ConditionWithoutClosingSeparator",
                     "?IC|abc",
                     {},
                     {""},
                     {"Expected closing Separator", "Expected separator character after parameter name"}},
        TemplateCase{"ElseWithoutClosingSeparator", "?IC|a|,b", {}, {""}, {"Expected closing Separator"}},
        TemplateCase{"HashWithoutSeparator",
                     "x#y",
                     {},
                     {"x"},
                     {"Expected Separator Character", "Expected separator character after parameter name"}},
        TemplateCase{"HashAlone",
                     "x# y",
                     {},
                     {"x"},
                     {"Expected Separator Character", "Expected separator character after # character"}},
        TemplateCase{"ErrorInsidePartEndsThatPart", "?A|x@ y|z", {{"A", "1"}}, {"xz"}, {"Expected parameter name"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The prefix goes in front unless the designator already starts with it, in either case: U1 with X
// becomes XU1, while r5 with R and Q1 with q stay as they are. An empty or absent prefix is an
// error, yet the designator is still written.
TEST(TemplateLanguageLists, DesignatorTakesTheSpicePrefixFromTheList) {
  struct Case {
    std::string designator, prefix;
    bool hasPrefix;
    std::string line;
    Lines errors;
  };
  const std::vector<Case> cases = {
      {"U1", "X", true, "XU1", {}},
      {"r5", "R", true, "r5", {}},
      {"Q1", "q", true, "Q1", {}},
      {"U1", "", true, "U1", {"No Spice Prefix specified"}},
      {"U1", "", false, "U1", {"No Spice Prefix specified"}},
  };
  // Each case needs a fresh list, because a list keeps the first entry of a name and would refuse
  // the next designator.
  for (const auto& c : cases) {
    TParameterDataList list;
    list.AddValue("Designator", c.designator);
    if (c.hasPrefix) list.AddValue("Spice Prefix", c.prefix);
    const Expansion e = expand("@DESIGNATOR", {}, &list);
    EXPECT_EQ(e.lines, Lines{c.line}) << c.designator << "/" << c.prefix;
    EXPECT_EQ(e.errors, c.errors) << c.designator << "/" << c.prefix;
  }
}

// The table's IC is not consulted once a list is given, so the condition fails even though the
// table has a value for it. MODEL is in neither and is reported; the blanks left before it are
// gone from the line.
TEST(TemplateLanguageLists, AListReplacesTheResolvedValues) {
  TParameterDataList list;
  list.AddValue("value", "10k");
  const Expansion e = expand("R1 @VALUE ?IC|ic| @MODEL", {{"VALUE", "1k"}, {"IC", "1"}}, &list);
  EXPECT_EQ(e.lines, Lines{"R1 10k"});
  EXPECT_EQ(e.errors, Lines{"Parameter Undefined (MODEL)"});
}

// Four things go wrong here: no prefix, no net for pin 9, no MODEL, and a % without a pin. Only
// the last stops the text, so the x is lost. The undefined MODEL removes the two blanks before it,
// and the blank after it is the one left in "U1 ".
TEST(TemplateLanguageLists, SilentParsersReportNothingButStopTheSame) {
  TParameterDataList list;
  list.AddValue("Designator", "U1");
  const Expansion e = expand("@DESIGNATOR %9 @MODEL % x", {}, &list, {}, true);
  EXPECT_EQ(e.lines, Lines{"U1 "});
  EXPECT_TRUE(e.errors.empty());
}

// The receiver is the test's vector of modes. The result buffer holds kPinHookResultSize bytes;
// snprintf cuts longer text to fit and ends it with a zero.
void bracketNet(void* receiver, const char* net, std::uint8_t mode, char* result) {
  static_cast<std::vector<int>*>(receiver)->push_back(mode);
  std::snprintf(result, kPinHookResultSize, "<%s:%d>", net, mode);
}

TEST(TemplateLanguageLists, ThePinHookSeesEachNetWithItsPortMode) {
  std::vector<int> modes;
  const Expansion e = expand("%1 %2a %3I %4O %1v [%1] [%2] ?A|%3|", {{"A", "1"}}, nullptr, {bracketNet, &modes});
  EXPECT_EQ(e.lines, Lines{"<IN:0> <0:0> <OUT:1> <VCC:2> <IN:3> [<IN:1>] [<0:2>] <OUT:0>"});
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 1, 2, 3, 1, 2, 0}));
}

// Each "#|x|" governs all the text after it, so 5000 in a row nest 5000 levels deep. The refusal
// is reported once, not once per level, and none of the x's reach the line.
TEST(TemplateLanguageLists, DeepNestingIsRefusedWithAnError) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "#|x|";
  const Expansion e = expand(deep + "end", {});
  EXPECT_EQ(e.errors, Lines{"Template nested too deeply"});
  EXPECT_EQ(e.lines, Lines{""});
  // Within the bound the same construct works.
  const Expansion shallow = expand("#|a|#|b|c", {});
  // Worked from the inside: c is not blank, so b is shown and gives "bc"; that is not blank
  // either, so a is shown as well.
  EXPECT_EQ(shallow.lines, Lines{"abc"});
}

// AddValue answers the index of the new entry, or -1 when the name is there already in any case.
// The refused GAIN takes no place, which is why Offset gets index 1.
TEST(ParameterDataList, FirstEntryOfANameWins) {
  TParameterDataList list;
  EXPECT_EQ(list.AddValue("Gain", "1"), 0);
  EXPECT_EQ(list.AddValue("GAIN", "2"), -1);
  EXPECT_EQ(list.AddValue("Offset", "3"), 1);
  EXPECT_EQ(list.Find("gain")->Value, "1");
  EXPECT_EQ(list.Items(2), nullptr);
  EXPECT_EQ(list.Items(-1), nullptr);
  TParameterDataList other;
  other.AddValue("offset", "9");
  other.AddValue("Extra", "4");
  other.Items(1)->IsComponentParameter = true;
  // The offset of the other list is skipped, since Offset is there with its own value, and Extra
  // is added together with its flag: 2 + 1 = 3 entries. A null list adds nothing.
  list.AddCopies(&other);
  list.AddCopies(nullptr);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Find("Offset")->Value, "3");
  EXPECT_TRUE(list.Find("extra")->IsComponentParameter);
  // The entry is a copy, so a later change to one list's entry doesn't show in the other.
  EXPECT_NE(list.Find("extra"), other.Items(1));
}

}  // namespace
