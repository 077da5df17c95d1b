/*
 * Expands SPICE netlist templates against components of opened schematics and compares the
 * resulting lines, error texts and connection flag. Most template tests go through expand, which
 * runs a fresh parser over one component. Net names come from compiled pins, so a project must be
 * open in the workspace as well as the document in the schematic library. The naming rule for nets
 * is tested apart from both libraries, with pins and nets faked in memory. The last tests run the
 * templates stored in the example schematics themselves.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "SchematicFixture.h"
#include "models/Rt_DrevanTemplateSch.h"
#include "simulation/RT_Workspace.h"

using namespace drevan;

namespace {

// Holds what one expansion produced, copied out so that it can be checked after the parser is
// gone.
struct Expansion {
  std::vector<std::string> lines;
  std::vector<std::string> errors;
  bool fullyConnected = true;
};

// With a null list the parser takes its values from the component and its implementation; with a
// list, from that list. The part number selects whose pins the template can reach in a component
// of several parts.
Expansion expand(const std::string& text, TSchHandle component, TInt part = 1,
                 const TParameterDataList* list = nullptr) {
  Expansion e;
  // The parser writes its errors through this pointer, so the Expansion has to exist before the
  // parser and outlive it.
  TNetlistTemplateParser_Sch parser(text, &e.errors, {}, false, component, part, fixture::implementation(component));
  parser.Parse();
  parser.Evaluate(e.lines, list);
  // Read last, after both steps have run, because evaluation is where the pins are looked up.
  e.fullyConnected = parser.FullyConnected;
  return e;
}

using Lines = std::vector<std::string>;

// The parts schematic opened as its own project, so that its pins have compiled nets.
class SchematicTemplates : public testing::Test {
 protected:
  void SetUp() override {
    // A document that fails to open only records a failure here, while a failed project stops the
    // test before its body. TearDown runs in either case.
    document_ = fixture::openDocument("parts.sch");
    ASSERT_TRUE(fixture::openProject(fixture::dataPath("parts.sch")));
  }
  void TearDown() override { fixture::closeProject(fixture::dataPath("parts.sch")); }
  TSchHandle part(const char* designator) const { return fixture::component(document_, designator); }
  TSchHandle document_ = 0;
};

TEST_F(SchematicTemplates, PutsInDesignatorNetsAndModel) {
  // The two pins of D1 lie on the nets IN and 0, so %1 and %2 become those names.
  const Expansion e = expand("@DESIGNATOR %1 %2 @MODEL", part("D1"));
  EXPECT_EQ(e.lines, Lines{"D1 IN 0 D1N4148"});
  EXPECT_TRUE(e.errors.empty());
  EXPECT_TRUE(e.fullyConnected);
}

TEST_F(SchematicTemplates, ImplementationParametersComeBeforeTheComponentsOwn) {
  // Gain is empty on the implementation, which wins over the component's 3; IC is only on
  // the component; Area only on the implementation.
  const Expansion e = expand("?Gain|G=@Gain||nogain| IC=@IC A=@AREA @MODELLOCATION", part("D1"));
  // Gain is empty, so the text after the double bar is used and G= never appears. @AREA finds the
  // parameter Area because case does not matter in names.
  EXPECT_EQ(e.lines, Lines{"nogain IC=5 A=2 models/diodes.mdl"});
  EXPECT_TRUE(e.errors.empty());
}

TEST_F(SchematicTemplates, PinsOfOnePartAndOfAllParts) {
  // U1 comes out as XU1, since the SPICE prefix goes in front of a designator that does not
  // already begin with it; D1 above stays as it is.
  EXPECT_EQ(expand("@DESIGNATOR %1 %2 %3", part("U1"), 1).lines, Lines{"XU1 A1 NetU1_2 VCC"});
  // Pin 3 is found from both parts, but pin 2 is not found from part 2. It leaves an empty place
  // between two blanks and one error, and the rest of the line is still expanded.
  const Expansion second = expand("%1 %2 %3", part("U1"), 2);
  EXPECT_EQ(second.lines, Lines{"A2  VCC"});
  EXPECT_EQ(second.errors, Lines{"Could not map Pin (2)"});
}

TEST_F(SchematicTemplates, PortsByNameUnnamedNetsAndUnconnectedPins) {
  // The letters after % are port names here. K is unconnected and gets NC with the component and
  // pin designators, NCR7_2, which follows the literal R directly. The undefined designator adds
  // nothing to the line, yet the line is still returned along with both errors.
  const Expansion e = expand("R%K %A @VALUE @DESIGNATOR", part("R7"));
  EXPECT_EQ(e.lines, Lines{"RNCR7_2 NetU1_2 1k"});
  EXPECT_EQ(e.errors, (Lines{"No Spice Prefix specified in SIM implementation", "Parameter Undefined (DESIGNATOR)"}));
}

TEST_F(SchematicTemplates, AListGivesTheValuesAndThePortMap) {
  TParameterDataList list;
  list.AddValue("Designator", "D1");
  list.AddValue("Spice Prefix", "X");
  // This map crosses the pins: %1 now gives 0 and %2 gives IN, the reverse of the order without a
  // list.
  list.AddValue("Port Map", "(2:1),(1:2)");
  list.AddValue("Model", "DFAST");
  const Expansion e = expand("@DESIGNATOR %1 %2 @MODEL @IC", part("D1"), 1, &list);
  EXPECT_EQ(e.lines, Lines{"XD1 0 IN DFAST"});
  // D1 has an IC of its own, as an earlier test shows, but it is not consulted: the list replaces
  // the component's values and does not add to them.
  EXPECT_EQ(e.errors, Lines{"Parameter Undefined (IC)"});
}

TEST_F(SchematicTemplates, WithoutACompiledPinThePinDesignatorStandsInBrackets) {
  // Closing the project takes the compiled pins away while the document stays open. TearDown
  // closes the same project a second time.
  fixture::closeProject(fixture::dataPath("parts.sch"));
  const Expansion e = expand("@DESIGNATOR ?IC|[%1]| %2", part("D1"));
  EXPECT_EQ(e.lines, Lines{"D1 [<1>] <2>"});
  // A missing compiled pin clears the flag but is not an error, so callers have to look at both
  // results.
  EXPECT_FALSE(e.fullyConnected);
  EXPECT_TRUE(e.errors.empty());
}

// ---- The naming rule of nets ------------------------------------------------------------------

struct FakeNet final : halvane::InterfacedObject, IWorkspaceNet {
  // One list of names for each kind of net member. The position in the array is the list number
  // the naming rule asks for.
  std::array<std::vector<std::string>, kWorkspaceNetMemberLists> members;
  std::vector<std::pair<std::string, std::string>> pins;
  std::int32_t number = 0;
  HResult GetMemberCount(std::int32_t list, std::int32_t* count) override {
    *count = static_cast<std::int32_t>(members[static_cast<std::size_t>(list)].size());
    return halvane::kOk;
  }
  // The pointer leads into the fake's own string and is good only while that list is unchanged.
  // Indexes are not checked, so callers must stay below the count.
  HResult GetMemberName(std::int32_t list, std::int32_t index, const char** name) override {
    *name = members[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)].c_str();
    return halvane::kOk;
  }
  HResult GetPinCount(std::int32_t* count) override {
    *count = static_cast<std::int32_t>(pins.size());
    return halvane::kOk;
  }
  HResult GetPinPartDesignator(std::int32_t index, const char** d) override {
    *d = pins[static_cast<std::size_t>(index)].first.c_str();
    return halvane::kOk;
  }
  HResult GetPinDesignator(std::int32_t index, const char** d) override {
    *d = pins[static_cast<std::size_t>(index)].second.c_str();
    return halvane::kOk;
  }
  HResult GetNumber(std::int32_t* n) override {
    *n = number;
    return halvane::kOk;
  }
};

// Each method fills its output first and then returns status, so setting that one field makes
// every call report the same failure.
struct FakePin final : halvane::InterfacedObject, IWorkspacePin {
  const char* flattened = nullptr;
  std::string netText = "own";
  FakeNet* net = nullptr;
  HResult status = halvane::kOk;
  HResult GetName(const char** n) override { return *n = "", status; }
  HResult GetDesignator(const char** d) override { return *d = "", status; }
  HResult GetLocation(std::int32_t* x, std::int32_t* y) override { return *x = *y = 0, status; }
  HResult GetFlattenedNetName(const char** n) override { return *n = flattened, status; }
  // The caller receives a reference of its own and has to release it. A pin without a net gives
  // null together with the normal status.
  HResult GetNet(IWorkspaceNet** n) override {
    *n = net;
    if (net) net->AddRef();
    return status;
  }
  HResult GetNetText(const char** t) override { return *t = netText.c_str(), status; }
};

TEST(NetNames, FollowTheFirstRuleThatApplies) {
  struct Case {
    const char* name;
    std::function<void(FakePin&, FakeNet&)> setUp;
    std::string expected;
  };
  // Cases that fill two sources show which one wins. The first three lists come before the pins,
  // the pins before the fifth list, and the fifth list before the fourth; the net number is used
  // when all of these are empty.
  const std::vector<Case> cases = {
      {"flattened", [](FakePin& p, FakeNet&) { p.flattened = "FLAT"; }, "FLAT"},
      {"no net", [](FakePin& p, FakeNet&) { p.net = nullptr; }, "own"},
      {"first list", [](FakePin&, FakeNet& n) { n.members[0] = {"L1"}, n.members[1] = {"L2"}; }, "L1"},
      {"second list", [](FakePin&, FakeNet& n) { n.members[1] = {"L2"}, n.members[2] = {"L3"}; }, "L2"},
      {"third list",
       [](FakePin&, FakeNet& n) {
         n.members[2] = {"L3"}, n.pins = {{"R1", "2"}};
       },
       "L3"},
      {"pin",
       [](FakePin&, FakeNet& n) {
         // The first pin names the net, so R1 and 2 give NetR1_2 and C1 plays no part, nor does
         // the filled fifth list.
         n.pins = {{"R1", "2"}, {"C1", "1"}}, n.members[4] = {"L5"};
       },
       "NetR1_2"},
      {"pin without designator",
       [](FakePin&, FakeNet& n) {
         // Without a pin designator the underscore is dropped too. In the number cases below, 12
         // is padded to four digits as N0012, while 123456 keeps all its digits.
         n.pins = {{"R1", ""}};
       },
       "NetR1"},
      {"fifth list", [](FakePin&, FakeNet& n) { n.members[4] = {"L5"}, n.members[3] = {"L4"}; }, "L5"},
      {"number", [](FakePin&, FakeNet& n) { n.number = 12; }, "N0012"},
      {"long number", [](FakePin&, FakeNet& n) { n.number = 123456; }, "N123456"},
  };
  for (const auto& c : cases) {
    FakeNet net;
    // The test keeps a reference of its own, so balanced calls by the tested code cannot bring the
    // count to zero on an object that lives on the stack.
    net.AddRef();
    FakePin pin;
    pin.AddRef();
    pin.net = &net;
    c.setUp(pin, net);
    EXPECT_EQ(NetNameOfCompiledPin(pin), c.expected) << c.name;
  }
  FakePin failing;
  failing.AddRef();
  // A failing call has to surface as an exception and not fall back to the pin's own net text.
  failing.status = static_cast<HResult>(0x80004005u);
  EXPECT_THROW(NetNameOfCompiledPin(failing), EWorkspaceError);
}

TEST(Workspace, TheBinderFindsTheLoadedWorkspaceAndItsProjects) {
  halvane::InterfacePtr<IWorkspace> workspace;
  ASSERT_EQ(GetHostWorkspace(workspace), halvane::kOk);
  ASSERT_TRUE(workspace);
  const std::string project = std::string(EXAMPLES_DIR) + "/transistor_stage.prj";
  ASSERT_TRUE(fixture::openProject(project));
  std::int32_t count = 0;
  ASSERT_EQ(workspace->GetProjectCount(&count), halvane::kOk);
  ASSERT_GE(count, 1);
  IProject* raw = nullptr;
  // The project opened last is expected at the end of the list; others may stand before it.
  ASSERT_EQ(workspace->GetProject(count - 1, &raw), halvane::kOk);
  // GetProject hands over a reference, which adopt takes without adding another.
  auto opened = halvane::InterfacePtr<IProject>::adopt(raw);
  const char16_t* path = nullptr;
  ASSERT_EQ(opened->GetFullPath(&path), halvane::kOk);
  EXPECT_TRUE(std::u16string(path).ends_with(u"transistor_stage.prj"));
  std::int32_t documents = 0;
  opened->GetDocumentCount(kWorkspaceLogicalDocuments, &documents);
  EXPECT_EQ(documents, 1);
  // An index one past the end succeeds with a null project, so callers must test the pointer and
  // not only the result.
  EXPECT_EQ(workspace->GetProject(count, &raw), halvane::kOk);
  EXPECT_EQ(raw, nullptr);
  fixture::closeProject(project);
}

// ---- The examples -----------------------------------------------------------------------------

std::map<std::string, std::string> expandExample(const std::string& name, const std::string& project) {
  // The schematic supplies the components and the project their nets. For a schematic opened as
  // its own project both names are the same.
  const std::string file = std::string(EXAMPLES_DIR) + "/" + name;
  const TSchHandle document = fixture::openDocument(file);
  EXPECT_TRUE(fixture::openProject(std::string(EXAMPLES_DIR) + "/" + project));
  std::map<std::string, std::string> expansions;
  ForEachDocumentObject(document, kSchKindComponent, [&](TSchHandle handle) {
    TSchComponent component(handle);
    component.Exchange(kSchRead);
    const TSchHandle implementation = fixture::implementation(handle);
    TComponentImplementation impl(implementation);
    impl.Exchange(kSchRead);
    auto netlist = impl.FindParameter("Netlist");
    // Inside the lambda this leaves only the current component, which is then absent from the map;
    // the walk goes on.
    ASSERT_NE(netlist, nullptr) << component.GetDesignator();
    std::vector<std::string> errors, lines;
    TNetlistTemplateParser_Sch parser(netlist->ParamValue, &errors, {}, false, handle, 1, implementation);
    parser.Parse();
    parser.Evaluate(lines, nullptr);
    EXPECT_TRUE(errors.empty()) << component.GetDesignator() << ": " << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(parser.FullyConnected) << component.GetDesignator();
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    std::cout << name << " " << component.GetDesignator() << ": " << netlist->ParamValue << "\n  -> " << joined << "\n";
    expansions[component.GetDesignator()] = joined;
  });
  fixture::closeProject(std::string(EXAMPLES_DIR) + "/" + project);
  return expansions;
}

TEST(Examples, EveryComponentTemplateOfTheRcFilterExpands) {
  const auto lines = expandExample("rc_filter.sch", "rc_filter.sch");
  // Looking up with at throws for a missing designator, so a skipped component fails the test.
  EXPECT_EQ(lines.at("V1"), "V1 IN 0  PULSE(0 5 0 1n 1n 50u 100u) ");
  EXPECT_EQ(lines.at("R1"), "R1 IN OUT 10k");
  EXPECT_EQ(lines.at("C1"), "C1 OUT 0 10n IC=0");
}

TEST(Examples, EveryComponentTemplateOfTheTransistorStageExpands) {
  const auto lines = expandExample("transistor_stage.sch", "transistor_stage.prj");
  // Five of the eight lines are spelled out below. The other three are covered by the checks on
  // errors and connections inside expandExample.
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines.at("V1"), "V1 VCC 0 12 ");
  EXPECT_EQ(lines.at("V2"), "V2 NetV2_1 0 DC 0 SIN(0 10m 1k) AC 1 0");
  // The blank before a condition that gives nothing stays.
  EXPECT_EQ(lines.at("C1"), "C1 NetV2_1 BASE 10u ");
  EXPECT_EQ(lines.at("RE"), "RE NetRE_1 0 1k");
  EXPECT_EQ(lines.at("Q1"), "Q1 OUT BASE NetRE_1 Q2N2222  ");
}

}  // namespace
