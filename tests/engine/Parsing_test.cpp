// What the engines read before they run: the start text, SPICE numbers, analysis cards, the
// lines handed to ngspice and the names the waves get.

#include <gtest/gtest.h>

#include "engine/ngspice/NetlistCards.h"
#include "engine/ngspice/VectorNames.h"
#include "engine/shared/CommandLine.h"

namespace {

using quarn::parseCommandLine;

// A leading 1 selects the positional form, viewer|plug-in|netlist. Only its first two bars
// separate, so "/p/odd|name.nsx" stays whole, and a text that ends early leaves all three empty
// instead of using the default modules. Keys of the named form match in either case, and blanks
// around the path are trimmed.
TEST(CommandLine, BothFormsNameTheNetlistAndTheModules) {
  struct Case {
    const char* text;
    const char* netlist;
    const char* viewer;
    const char* drevan;
  } cases[] = {
      {"NetlistFilename=/p/a.nsx", "/p/a.nsx", "Korvel.dll", "Drevan.dll"},
      {"KorvelPath=/x/Drevan.dll|NetlistFilename= /p/a b.nsx ", "/p/a b.nsx", "/x/Drevan.dll", "Drevan.dll"},
      {"netlistfilename=/p/a.nsx", "/p/a.nsx", "Korvel.dll", "Drevan.dll"},
      {"1/x/Korvel.dll|/x/Drevan.dll|/p/a.nsx", "/p/a.nsx", "/x/Korvel.dll", "/x/Drevan.dll"},
      {"1/x/Korvel.dll|/x/Drevan.dll|/p/odd|name.nsx", "/p/odd|name.nsx", "/x/Korvel.dll", "/x/Drevan.dll"},
      {"1/x/Korvel.dll", "", "", ""},
      {"", "", "Korvel.dll", "Drevan.dll"},
  };
  for (const Case& c : cases) {
    const auto line = parseCommandLine(c.text);
    EXPECT_EQ(line.netlist, c.netlist) << c.text;
    EXPECT_EQ(line.viewerModule, c.viewer) << c.text;
    EXPECT_EQ(line.drevanModule, c.drevan) << c.text;
  }
}

// Longer scale factors win over their first letter: "1meg" is 1e6 and "1mil" 25.4e-6, not 1e-3.
// Letters after the factor are ignored, so "10ms" equals "10m".
TEST(SpiceNumbers, ScaleFactorsAndTrailingLetters) {
  const std::pair<const char*, double> cases[] = {{"10m", 10e-3},    {"1meg", 1e6},   {"1MEG", 1e6}, {"2.5e-3", 2.5e-3},
                                                  {"1uF", 1e-6},     {"10ms", 10e-3}, {"3k", 3e3},   {"+4", 4},
                                                  {"1mil", 25.4e-6}, {"5p", 5e-12},   {"100", 100}};
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(quarn::parseSpiceNumber(text).value(), value) << text;
  // A parameter in braces has no value yet; the result is empty, which a caller can tell from 0.
  EXPECT_FALSE(quarn::parseSpiceNumber("{tstop}"));
}

// A transient card gives step, stop, start, so the range of "1u 10m 2m" runs from 2m to 10m. The
// "+" line supplies the end of the AC sweep, a falling DC sweep keeps its start of 5, and the last
// card, with parameters for numbers, does not replace the first range.
TEST(AnalysisCards, RangesOfTransientAcAndDcCards) {
  const auto cards = quarn::readAnalysisCards(
      {"title", ".TRAN 1u 10m 2m", ".ac oct 10 1k", "+ 1meg", ".dc vin 5 -5 0.1", ".tran {step} {stop}"});
  ASSERT_TRUE(cards.transient && cards.ac && cards.dc);
  EXPECT_DOUBLE_EQ(cards.transient->start, 2e-3);
  EXPECT_DOUBLE_EQ(cards.transient->end, 10e-3);
  EXPECT_EQ(cards.ac->scaleMode, 2);
  EXPECT_DOUBLE_EQ(cards.ac->end, 1e6);
  EXPECT_DOUBLE_EQ(cards.dc->start, 5);
  EXPECT_EQ(cards.dc->sweptName, "vin");
}

// The first line is the title and stays untouched even when it looks like an include. Quotes and
// the section name "tt" survive the path change.
TEST(CircuitLines, RelativeIncludesFollowTheNetlistAndAnEndIsAdded) {
  const auto lines = quarn::circuitLines(
      {".include title.lib", ".include models.lib", ".LIB \"lib/x.lib\" tt", ".inc /abs/y.lib", "R1 a 0 1k"}, "/p");
  EXPECT_EQ(lines, (std::vector<std::string>{".include title.lib", ".include /p/models.lib", ".LIB \"/p/lib/x.lib\" tt",
                                             ".inc /abs/y.lib", "R1 a 0 1k", ".end"}));
  // An end card in capitals counts, so two lines remain two.
  EXPECT_EQ(quarn::circuitLines({"t", ".END"}, "/p").size(), 2u);
}

TEST(CircuitLines, ControlBlocksAreTakenOutWithTheirLineNumbers) {
  std::vector<std::string> lines{".control title", "R1 a 0 1k",   " .Control", "run",
                                 ".endc",          ".tran 1m 2m", ".control",  "print v(a)"};
  const auto blocks = quarn::removeControlBlocks(lines);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].first, 3u);
  EXPECT_EQ(blocks[0].last, 5u);
  EXPECT_EQ(blocks[1].first, 7u);
  EXPECT_EQ(blocks[1].last, 8u);  // without its .endc, to the end
  EXPECT_EQ(lines, (std::vector<std::string>{".control title", "R1 a 0 1k", ".tran 1m 2m"}));
}

// Branch names put the device in capitals, while node names keep their spelling. A suffix must
// match fully: "v1#branches", and "#branch" with no device before it, are taken as nodes. Forms
// with no known unit, such as "vdb(out)", keep their text and get empty units.
TEST(WaveNames, NodesAndBranchCurrentsInTheUsersForm) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"out", "V(out)", "V"},
      {"v1#branch", "I(V1)", "A"},
      {"l1#branch", "I(L1)", "A"},
      {"@r1[i]", "I(R1)", "A"},
      {"@m1[gm]", "@m1[gm]", ""},
      // Numbered nodes come named in function form; they are voltages all the same.
      {"V(3)", "V(3)", "V"},
      {"v(3)", "V(3)", "V"},
      {"i(v1)", "I(v1)", "A"},
      {"vdb(out)", "vdb(out)", ""},
      // Code models number their ports' branches.
      {"aamp#branch_1_0", "I(AAMP_1_0)", "A"},
      {"aamp#ibranch_0_0", "I(AAMP_0_0)", "A"},
      {"v1#branches", "V(v1#branches)", "V"},
      {"#branch", "V(#branch)", "V"}};
  for (const auto& [vector, name, units] : cases) {
    const auto wave = quarn::userWaveName(vector);
    EXPECT_EQ(wave.name, name);
    EXPECT_EQ(wave.units, units);
  }
}

}  // namespace
