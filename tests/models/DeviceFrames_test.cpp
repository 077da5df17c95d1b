// The device frames as the implementation editor sees them: for each registered sub-kind its
// prefix, pins, model need, template and the parameters it sets up, and the SPICE lines its
// template gives for sample values; then what differs between frames (validation, the source
// tags, the grid of the piecewise-linear source, the lossless line's conditionals).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

#include "ParameterDescription.h"
#include "models/Frame_CapacitorImplEditor.h"
#include "models/Frame_DiodeImplEditor.h"
#include "models/Frame_EquationSourceImplEditor.h"
#include "models/Frame_InductanceImplEditor.h"
#include "models/Frame_LosslessTxLineImplEditor.h"
#include "models/Frame_MOSFETImplEditor.h"
#include "models/Frame_PiecewiseLinearSourceImplEditor.h"
#include "models/Frame_PotentiometerImplEditor.h"
#include "models/Frame_PulseSourceImplEditor.h"
#include "models/Frame_ResistorImplEditor.h"
#include "models/Frame_SemiconductorResistorImplEditor.h"
#include "models/Frame_VariableResistorImplEditor.h"
#include "models/ImplEditorRegistrations.h"
#include "models/Rt_DrevanTemplate.h"
#include "platform/Modal.h"
#include "platform/Text.h"

using namespace drevan;
using halvane::platform::ScopedScriptedResponder;
using Strings = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

namespace {

// Pins map to fixed nets; parameters come from the list handed to the evaluation.
class PinNetParser : public TAbstractNetlistTemplateParser {
 public:
  // The error list belongs to the caller and has to outlive the parser.
  PinNetParser(std::string text, std::vector<std::string>* errors)
      : TAbstractNetlistTemplateParser(std::move(text), errors, {}, false) {}

 protected:
  std::unique_ptr<TAbstractNetlistTemplateToken> CreateToken() override {
    return std::make_unique<TAbstractNetlistTemplateToken>(this);
  }
  std::unique_ptr<TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) override {
    // Parts of a template are parsed by the same class, so pins inside them lead to the same nets,
    // and their errors end up in the one list that the tests check.
    return std::make_unique<PinNetParser>(text, Errors);
  }
  std::string ResolvePin(const std::string& id, const TParameterDataList*) override {
    static const Values nets = {{"1", "IN"}, {"2", "0"}, {"3", "OUT"}, {"4", "VCC"}};
    const auto it = nets.find(id);
    // An unknown pin gives an empty text, so a template that asks for a fifth pin would show up as
    // a gap in the expected line.
    return it == nets.end() ? std::string() : it->second;
  }
  std::string ResolveParameter(const std::string&) override { return {}; }
};

const TImplEditorRegistration* findRegistration(const std::string& kind, const std::string& subKind) {
  // The first match is returned as a pointer into the list of registrations, or null when there is
  // none. That no pair is registered twice is checked by a test of its own further down.
  for (const TImplEditorRegistration& r : ImplementationEditorRegistrations())
    if (r.Kind == kind && r.SubKind == subKind) return &r;
  return nullptr;
}

// A frame made through its registration, for a component with these stored parameters.
struct FrameUnderTest {
  FrameUnderTest(const std::string& kind, const std::string& subKind, const Values& stored = {}) {
    // The values are stored before the frame is made, because the frame looks at the component's
    // parameters as it is created and adds the ones that are missing.
    for (const auto& [name, value] : stored) data.Parameters.AddValue(name, value);
    const TImplEditorRegistration* r = findRegistration(kind, subKind);
    // An unknown kind leaves the frame null, so a test that may meet one asserts on it before
    // going on.
    if (r) frame = r->FrameClass(nullptr, r->Tag, &data);
  }
  // Declared before the frame, which keeps a pointer to it: members are destroyed in reverse
  // order, so the frame goes first.
  TImplementationData data{0, 0};
  std::unique_ptr<TSimImplEditor> frame;
};

// The netlist lines of the frame's template, with what the dialog's preview adds: designator
// 1, the frame's prefix, and an empty model and model location unless given.
Strings evaluate(TSimImplEditor& frame, const Values& sample, Strings* errors) {
  TParameterDataList parameters;
  // Works on copies, so the sample values do not reach the frame; the device test compares the
  // frame's own parameters once more after this call.
  parameters.AddCopies(&frame.Parameters());
  // A sample value replaces the parameter of that name, and a name the frame does not have, such
  // as Model, is added.
  for (const auto& [name, value] : sample) {
    if (TParameterData* p = parameters.Find(name))
      p->Value = value;
    else
      parameters.AddValue(name, value);
  }
  // These come after the sample. Where the sample gives a model or a location, that value is the
  // one that shows in the expected lines.
  parameters.AddValue("Model", "");
  parameters.AddValue("ModelLocation", "");
  parameters.AddValue("Spice Prefix", frame.GetSpicePrefix());
  // With the prefix C and the designator 1, @DESIGNATOR is written as C1.
  parameters.AddValue("Designator", "1");
  PinNetParser parser(frame.GetNetlistTemplate(), errors);
  // Parsing has to come first; evaluating then fills in the values and gives one text for each
  // netlist line.
  parser.Parse();
  Strings lines;
  parser.Evaluate(lines, &parameters);
  return lines;
}

Strings modelPins(TSimImplEditor& frame) {
  // The list starts with an entry that is no pin, so a frame that appends to it instead of
  // replacing its contents fails the comparison.
  Strings pins = {"stale"};
  frame.GetModelPins(pins);
  return pins;
}

// One device with everything expected of it. The values of `sample` go through `templateText` and
// have to give `lines`; the other members are compared with what the frame answers directly.
struct FrameCase {
  std::string kind, subKind;
  std::string prefix;
  Strings pins;
  bool requiresModel;
  // The parameters of a new component once the frame is made.
  Strings parameters;
  // In the templates %1 is the net of the first pin and @NAME a parameter's value. ?NAME|text|
  // writes the text when the parameter has a value, and a second text after || is written when it
  // has none. An empty &NAME takes the blanks before it away, while an empty ? part leaves them.
  // Names with blanks in them stand in quotes.
  std::string templateText;
  // Parameters left out here keep what the frame has set up, so an empty sample tests the
  // defaults.
  Values sample;
  Strings lines;
};

// gtest finds this by its name and uses it in failure messages; without it the parameter would be
// printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.kind << ":" << c.subKind; }

// The element lines keep the blanks of the parts a template leaves out; the engine reads them
// as separators.
class DeviceFrame : public testing::TestWithParam<FrameCase> {};

// Runs once for each case in the tables below. The frame is made for a component without stored
// parameters, so whatever parameters it shows are its own doing.
TEST_P(DeviceFrame, AnswersTheDialogAndWritesItsElementLines) {
  const FrameCase& c = GetParam();
  FrameUnderTest made(c.kind, c.subKind);
  // The frame is dereferenced next, so a missing registration has to end the test here.
  ASSERT_TRUE(made.frame) << c.kind << ":" << c.subKind << " is not registered";
  TSimImplEditor& frame = *made.frame;
  EXPECT_EQ(frame.GetSpicePrefix(), c.prefix);
  EXPECT_EQ(modelPins(frame), c.pins);
  EXPECT_EQ(frame.RequiresModel(), c.requiresModel);
  EXPECT_FALSE(frame.IsSubcircuitModel());
  EXPECT_FALSE(frame.IsSpicePrefixEditable());
  EXPECT_FALSE(frame.IsNetlistTemplateEditable());
  // Each text is name, equals sign and value, with a star behind it when the parameter belongs to
  // the component. "Frequency=1k*" is thus a default of 1k that is marked as a component
  // parameter, and "Delay=" is empty and not marked.
  EXPECT_EQ(describe(frame.Parameters()), c.parameters);
  // A component without the frame's parameters has had them added.
  EXPECT_EQ(frame.ParametersModified(), !c.parameters.empty());
  EXPECT_EQ(frame.GetNetlistTemplate(), c.templateText);
  // Collected apart from the lines, since a template with errors could still give the expected
  // text.
  Strings errors;
  EXPECT_EQ(evaluate(frame, c.sample, &errors), c.lines);
  EXPECT_EQ(errors, Strings{});
  // Showing the frame lays out and loads its controls, and storing them keeps the values.
  frame.resize(700, 400);
  // The order matters: storing reads the controls back into the parameters, so without loading
  // first the empty controls would overwrite the defaults.
  frame.LayoutControls();
  frame.LoadControls();
  frame.StoreControls();
  EXPECT_EQ(describe(frame.Parameters()), c.parameters);
}

std::string caseName(const testing::TestParamInfo<FrameCase>& info) {
  std::string name;
  // gtest allows only letters, digits and underscores in these names, so "General" and
  // "Capacitor(Semiconductor)" become GeneralCapacitorSemiconductor. The cast is needed because
  // isalnum is not defined for negative values of char.
  for (char ch : info.param.kind + info.param.subKind)
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

// Shared by the capacitors, the inductor and the sources without control pins. The resistors
// number their pins, and the diode has A and K.
const Strings kTwoPins = {"POS", "NEG"};

// The blanks in the expected lines can be counted from the template. The semiconductor resistor
// with Value 1k and no model loses the blank before &MODEL; those before the length, width and
// temperature parts stay, which gives three blanks between 1k and TEMP=50. In the raw strings \n
// is a backslash and an n, and it is the template that makes a new line of it, as in the
// potentiometer's two resistors R1A and R1B.
INSTANTIATE_TEST_SUITE_P(
    Passive, DeviceFrame,
    testing::Values(
        FrameCase{"General",
                  "Capacitor",
                  "C",
                  kTwoPins,
                  false,
                  {"Value=*", "Initial Voltage="},
                  R"(@DESIGNATOR %1 %2 @VALUE ?"INITIAL VOLTAGE"|IC=@"INITIAL VOLTAGE"|)",
                  {{"Value", "10u"}},
                  {"C1 IN 0 10u "}},
        FrameCase{
            "General",
            "Capacitor(Semiconductor)",
            "C",
            kTwoPins,
            true,
            {"Value=", "Length=", "Width=", "Initial Voltage="},
            R"(@DESIGNATOR %1 %2 &VALUE &MODEL ?LENGTH|L=@LENGTH| ?WIDTH|W=@WIDTH| ?"INITIAL VOLTAGE"|IC=@"INITIAL VOLTAGE"|)",
            {{"Model", "CMOD"}, {"Length", "10u"}},
            {"C1 IN 0 CMOD L=10u  "}},
        FrameCase{"General",
                  "Resistor",
                  "R",
                  {"1", "2"},
                  false,
                  {"Value=*"},
                  "@DESIGNATOR %1 %2 @VALUE",
                  {{"Value", "1k"}},
                  {"R1 IN 0 1k"}},
        FrameCase{
            "General",
            "Potentiometer",
            "R",
            {"1", "2", "3"},
            false,
            {"Value=*", "Set Position=*"},
            R"(@"DESIGNATOR"A %1 %2 {@VALUE * @"SET POSITION"}\n@"DESIGNATOR"B %2 %3 {@VALUE - (@VALUE * @"SET POSITION")})",
            {{"Value", "10k"}, {"Set Position", "0.25"}},
            {"R1A IN 0 {10k * 0.25}", "R1B 0 OUT {10k - (10k * 0.25)}"}},
        FrameCase{
            "General",
            "Resistor(Semiconductor)",
            "R",
            {"1", "2"},
            true,
            {"Value=", "Length=", "Width=", "Temperature="},
            R"(@DESIGNATOR %1 %2 &VALUE &MODEL ?LENGTH|L=@LENGTH| ?WIDTH|W=@WIDTH| ?TEMPERATURE|TEMP=@TEMPERATURE|)",
            {{"Value", "1k"}, {"Temperature", "50"}},
            {"R1 IN 0 1k   TEMP=50"}},
        FrameCase{"General",
                  "Resistor(Variable)",
                  "R",
                  {"1", "2"},
                  false,
                  {"Value=*", "Set Position="},
                  R"(@DESIGNATOR %1 %2 {@VALUE * @"SET POSITION"})",
                  {{"Value", "1k"}, {"Set Position", "0.5"}},
                  {"R1 IN 0 {1k * 0.5}"}},
        FrameCase{"General",
                  "Inductor",
                  "L",
                  kTwoPins,
                  false,
                  {"Value=*", "Initial Current="},
                  R"(@DESIGNATOR %1 %2 @VALUE ?"INITIAL CURRENT"|IC=@"INITIAL CURRENT"|)",
                  {{"Value", "1m"}, {"Initial Current", "2m"}},
                  {"L1 IN 0 1m IC=2m"}},
        FrameCase{
            "General",
            "Coupled Inductors",
            "K",
            {"POSA", "NEGA", "POSB", "NEGB"},
            false,
            {"Inductance A=1mH*", "Inductance B=1mH*", "Coupling Factor=0.999*"},
            R"(LA_@DESIGNATOR %1 %2 @"INDUCTANCE A"\nLB_@DESIGNATOR %3 %4 @"INDUCTANCE B"\n@DESIGNATOR LA_@DESIGNATOR LB_@DESIGNATOR @"COUPLING FACTOR")",
            {},
            {"LA_K1 IN 0 1mH", "LB_K1 OUT VCC 1mH", "K1 LA_K1 LB_K1 0.999"}}),
    caseName);

// The controlling pair comes first in the pin list but not in the element line: the templates
// write %3 %4, the output, before or apart from %1 %2. The current-controlled switch has the
// opposite pin order and its own list.
const Strings kControlledPins = {"POS_CTRL", "NEG_CTRL", "POS", "NEG"};
// When the AC magnitude is empty the line ends at the #: the phase is not written and neither is
// the blank before it. That is why the sources without an AC part end in a single blank.
const std::string kAcPart = R"(#"AC MAGNITUDE"|AC @"AC MAGNITUDE"| @"AC PHASE")";
// Unlike the AC part, an empty DC part lets the line go on. The blanks on both sides of it stay,
// hence the two blanks in "V1 IN 0  PWL(".
const std::string kDcPart = R"(?"DC MAGNITUDE"|DC @"DC MAGNITUDE"|)";

// With no sample at all the sinusoidal source is written from its defaults, and the three empty
// values at the end vanish with their blanks: SIN(0 1 1k). The current-controlled source needs two
// lines. A 0V source, named by a V before the designator, carries the controlling current, and the
// element line refers to it by that name, VH1.
INSTANTIATE_TEST_SUITE_P(
    Sources, DeviceFrame,
    testing::Values(
        FrameCase{"Voltage Source",
                  "DC Source",
                  "V",
                  kTwoPins,
                  false,
                  {"Value=*", "AC Magnitude=*", "AC Phase=*"},
                  "@DESIGNATOR %1 %2 @VALUE " + kAcPart,
                  {{"Value", "5"}, {"AC Magnitude", "1"}, {"AC Phase", "90"}},
                  {"V1 IN 0 5 AC 1 90"}},
        FrameCase{"Voltage Source",
                  "Sinusoidal",
                  "V",
                  kTwoPins,
                  false,
                  {"DC Magnitude=0", "AC Magnitude=1", "AC Phase=0", "Offset=0*", "Amplitude=1*", "Frequency=1k*",
                   "Delay=", "Damping Factor=", "Phase="},
                  "@DESIGNATOR %1 %2 " + kDcPart +
                      R"( SIN(&OFFSET &AMPLITUDE &FREQUENCY &DELAY &"DAMPING FACTOR" &PHASE) )" + kAcPart,
                  {},
                  {"V1 IN 0 DC 0 SIN(0 1 1k) AC 1 0"}},
        FrameCase{"Voltage Source",
                  "Single-Frequency FM",
                  "V",
                  kTwoPins,
                  false,
                  {"DC Magnitude=0", "AC Magnitude=1", "AC Phase=0", "Offset=*", "Amplitude=*", "Carrier Frequency=*",
                   "Modulation Index=*", "Signal Frequency=*"},
                  "@DESIGNATOR %1 %2 " + kDcPart +
                      R"( SFFM(@OFFSET @AMPLITUDE @"CARRIER FREQUENCY" @"MODULATION INDEX" @"SIGNAL FREQUENCY") )" +
                      kAcPart,
                  {{"Offset", "0"},
                   {"Amplitude", "1"},
                   {"Carrier Frequency", "1meg"},
                   {"Modulation Index", "5"},
                   {"Signal Frequency", "1k"}},
                  {"V1 IN 0 DC 0 SFFM(0 1 1meg 5 1k) AC 1 0"}},
        FrameCase{"Voltage Source",
                  "Piecewise Linear",
                  "V",
                  kTwoPins,
                  true,
                  {"DC Magnitude=", "AC Magnitude=", "AC Phase=", "Time-Value Pairs=*"},
                  "@DESIGNATOR %1 %2 " + kDcPart +
                      R"( PWL(?MODELLOCATION|FILE=@MODELLOCATION||@"TIME-VALUE PAIRS"|) )" + kAcPart,
                  {{"Time-Value Pairs", "0 0 1m 5"}},
                  {"V1 IN 0  PWL(0 0 1m 5) "}},
        FrameCase{
            "Voltage Source",
            "Pulse",
            "V",
            kTwoPins,
            false,
            {"DC Magnitude=", "AC Magnitude=", "AC Phase=", "Initial Value=*", "Pulsed Value=*",
             "Time Delay=", "Rise Time=", "Fall Time=", "Pulse Width=*", "Period=*", "Phase="},
            "@DESIGNATOR %1 %2 " + kDcPart +
                R"( PULSE(&"INITIAL VALUE" &"PULSED VALUE" &"TIME DELAY" &"RISE TIME" &"FALL TIME" &"PULSE WIDTH" &PERIOD &PHASE) )" +
                kAcPart,
            {{"DC Magnitude", "0"}, {"Initial Value", "0"}, {"Pulsed Value", "5"}, {"Period", "1m"}},
            {"V1 IN 0 DC 0 PULSE(0 5 1m) "}},
        FrameCase{
            "Voltage Source",
            "Exponential",
            "V",
            kTwoPins,
            false,
            {"DC Magnitude=", "AC Magnitude=", "AC Phase=", "Initial Value=*", "Pulsed Value=*",
             "Rise Delay Time=", "Rise Time Constant=", "Fall Delay Time=", "Fall Time Constant="},
            "@DESIGNATOR %1 %2 " + kDcPart +
                R"( EXP(&"INITIAL VALUE" &"PULSED VALUE" &"RISE DELAY TIME" &"RISE TIME CONSTANT" &"FALL DELAY TIME" &"FALL TIME CONSTANT") )" +
                kAcPart,
            {{"Initial Value", "0"},
             {"Pulsed Value", "1"},
             {"Rise Delay Time", "1u"},
             {"AC Magnitude", "2"},
             {"AC Phase", "0"}},
            {"V1 IN 0  EXP(0 1 1u) AC 2 0"}},
        FrameCase{"Voltage Source",
                  "Current-Controlled",
                  "H",
                  kControlledPins,
                  false,
                  {"Gain=*"},
                  R"(V@DESIGNATOR %1 %2 0V\n@DESIGNATOR %3 %4 V@DESIGNATOR @GAIN)",
                  {{"Gain", "10"}},
                  {"VH1 IN 0 0V", "H1 OUT VCC VH1 10"}},
        FrameCase{"Voltage Source",
                  "Voltage-Controlled",
                  "E",
                  kControlledPins,
                  false,
                  {"Gain=*"},
                  "@DESIGNATOR %3 %4 %1 %2 @GAIN",
                  {{"Gain", "2"}},
                  {"E1 OUT VCC IN 0 2"}},
        FrameCase{"Voltage Source",
                  "Equation",
                  "B",
                  kTwoPins,
                  false,
                  {"Equation=*"},
                  "@DESIGNATOR %1 %2 V=@EQUATION",
                  {{"Equation", "V(IN)*2"}},
                  {"B1 IN 0 V=V(IN)*2"}}),
    caseName);

// The lossless line marks the two texts of its choice with slashes, because the second one holds a
// ?...|...| part of its own. Its sample has no delay, so frequency and normalised length are
// written. The lossy line sets up no parameters and takes everything from its model.
INSTANTIATE_TEST_SUITE_P(
    SwitchesAndLines, DeviceFrame,
    testing::Values(
        FrameCase{"Switch",
                  "Voltage-Controlled",
                  "S",
                  kControlledPins,
                  true,
                  {"Initial Condition="},
                  R"(@DESIGNATOR %3 %4 %1 %2 @MODEL &"INITIAL CONDITION")",
                  {{"Model", "SW"}, {"Initial Condition", "OFF"}},
                  {"S1 OUT VCC IN 0 SW OFF"}},
        FrameCase{"Switch",
                  "Current-Controlled",
                  "W",
                  {"POS", "NEG", "POS_CTRL", "NEG_CTRL"},
                  true,
                  {"Initial Condition="},
                  R"(V@DESIGNATOR %3 %4 0V\n@DESIGNATOR %1 %2 V@DESIGNATOR @MODEL &"INITIAL CONDITION")",
                  {{"Model", "CSW"}},
                  {"VW1 OUT VCC 0V", "W1 IN 0 VW1 CSW"}},
        FrameCase{
            "Transmission Line",
            "Lossless",
            "T",
            {"1", "2", "3", "4"},
            false,
            {"Char. Impedance=*", "Transmission Delay=*", "Frequency=*", "Normalised Length=*",
             "Initial Voltage 1=", "Initial Current 1=", "Initial Voltage 2=", "Initial Current 2="},
            R"(@DESIGNATOR %1 %2 %3 %4 Z0=@"CHAR. IMPEDANCE" ?"TRANSMISSION DELAY"/TD=@"TRANSMISSION DELAY"//F=@FREQUENCY ?"NORMALISED LENGTH"|NL=@"NORMALISED LENGTH"|/ ?"INITIAL VOLTAGE 1"|IC=@"INITIAL VOLTAGE 1", @"INITIAL CURRENT 1", @"INITIAL VOLTAGE 2", @"INITIAL CURRENT 2"|)",
            {{"Char. Impedance", "50"},
             {"Frequency", "1meg"},
             {"Normalised Length", "0.25"},
             {"Initial Voltage 1", "1"},
             {"Initial Current 1", "0"},
             {"Initial Voltage 2", "2"},
             {"Initial Current 2", "0"}},
            {"T1 IN 0 OUT VCC Z0=50 F=1meg NL=0.25 IC=1, 0, 2, 0"}},
        FrameCase{"Transmission Line",
                  "Lossy",
                  "O",
                  {"1", "2", "3", "4"},
                  true,
                  {},
                  "@DESIGNATOR %1 %2 %3 %4 @MODEL",
                  {{"Model", "LOSSY"}},
                  {"O1 IN 0 OUT VCC LOSSY"}},
        FrameCase{"Transmission Line",
                  "Uniform Distributed RC",
                  "U",
                  {"1", "2", "3"},
                  true,
                  {"Length=*", "No. Segments=*"},
                  R"(@DESIGNATOR %1 %2 %3 @MODEL L=@LENGTH ?"NO. SEGMENTS"|N=@"NO. SEGMENTS"|)",
                  {{"Model", "URC"}, {"Length", "1m"}, {"No. Segments", "10"}},
                  {"U1 IN 0 OUT URC L=1m N=10"}}),
    caseName);

// Three pins for all the field-effect devices, the MOSFET included, although its element line
// names four nodes.
const Strings kFetPins = {"Drain", "Gate", "Source"};

// The MOSFET template writes %3 twice, so the source's net is also the fourth node: OUT OUT. Its
// line ends in two blanks although many parts are left out: the empty &"STARTING CONDITION" takes
// away the whole run of blanks before it, and just those before the initial voltages and the
// temperature remain. An initial condition with several values hangs on the first of them alone.
INSTANTIATE_TEST_SUITE_P(
    Semiconductors, DeviceFrame,
    testing::Values(
        FrameCase{
            "General",
            "Diode",
            "D",
            {"A", "K"},
            true,
            {"Area Factor=", "Starting Condition=", "Initial Voltage=", "Temperature="},
            R"(@DESIGNATOR %1 %2 @MODEL &"AREA FACTOR" &"STARTING CONDITION" ?"INITIAL VOLTAGE"|IC=@"INITIAL VOLTAGE"| ?TEMPERATURE|TEMP=@TEMPERATURE|)",
            {{"Model", "D1N4148"}, {"Starting Condition", "OFF"}, {"Temperature", "50"}},
            {"D1 IN 0 D1N4148 OFF  TEMP=50"}},
        FrameCase{
            "Transistor",
            "BJT",
            "Q",
            {"Collector", "Base", "Emitter"},
            true,
            {"Area Factor=", "Starting Condition=", "Initial B-E Voltage=", "Initial C-E Voltage=", "Temperature="},
            R"(@DESIGNATOR %1 %2 %3 @MODEL &"AREA FACTOR" &"STARTING CONDITION" ?"INITIAL B-E VOLTAGE"|IC=@"INITIAL B-E VOLTAGE", @"INITIAL C-E VOLTAGE"| ?TEMPERATURE|TEMP=@TEMPERATURE|)",
            {{"Model", "Q2N2222"}, {"Area Factor", "2"}, {"Initial B-E Voltage", "0.7"}, {"Initial C-E Voltage", "5"}},
            {"Q1 IN 0 OUT Q2N2222 2 IC=0.7, 5 "}},
        FrameCase{
            "Transistor",
            "JFET",
            "J",
            kFetPins,
            true,
            {"Area Factor=", "Starting Condition=", "Initial D-S Voltage=", "Initial G-S Voltage=", "Temperature="},
            R"(@DESIGNATOR %1 %2 %3 @MODEL &"AREA FACTOR" &"STARTING CONDITION" ?"INITIAL D-S VOLTAGE"|IC=@"INITIAL D-S VOLTAGE", @"INITIAL G-S VOLTAGE"| ?TEMPERATURE|TEMP=@TEMPERATURE|)",
            {{"Model", "JMOD"}, {"Initial D-S Voltage", "1"}, {"Initial G-S Voltage", "-1"}, {"Temperature", "30"}},
            {"J1 IN 0 OUT JMOD IC=1, -1 TEMP=30"}},
        FrameCase{
            "Transistor",
            "MOSFET",
            "M",
            kFetPins,
            true,
            {"Length=", "Width=", "Drain Area=", "Source Area=", "Drain Perimeter=", "Source Perimeter=", "NRD=",
             "NRS=", "Starting Condition=", "Initial D-S Voltage=", "Initial G-S Voltage=", "Initial B-S Voltage=",
             "Temperature="},
            R"(@DESIGNATOR %1 %2 %3 %3 @MODEL ?LENGTH|L=@LENGTH| ?WIDTH|W=@WIDTH| ?"DRAIN AREA"|AD=@"DRAIN AREA"| ?"SOURCE AREA"|AS=@"SOURCE AREA"| ?"DRAIN PERIMETER"|PD=@"DRAIN PERIMETER"| ?"SOURCE PERIMETER"|PS=@"SOURCE PERIMETER"| ?NRD|NRD=@NRD| ?NRS|NRS=@NRS| &"STARTING CONDITION" ?"INITIAL D-S VOLTAGE"|IC=@"INITIAL D-S VOLTAGE", @"INITIAL G-S VOLTAGE", @"INITIAL B-S VOLTAGE"| ?TEMPERATURE|TEMP=@TEMPERATURE|)",
            {{"Model", "NMOS"}, {"Length", "1u"}, {"Width", "10u"}},
            {"M1 IN 0 OUT OUT NMOS L=1u W=10u  "}},
        FrameCase{
            "Transistor",
            "MESFET",
            "Z",
            kFetPins,
            true,
            {"Area Factor=", "Starting Condition=", "Initial D-S Voltage=", "Initial G-S Voltage="},
            R"(@DESIGNATOR %1 %2 %3 @MODEL &"AREA FACTOR" &"STARTING CONDITION" ?"INITIAL D-S VOLTAGE"|IC=@"INITIAL D-S VOLTAGE", @"INITIAL G-S VOLTAGE"|)",
            {{"Model", "ZMOD"}, {"Starting Condition", "OFF"}},
            {"Z1 IN 0 OUT ZMOD OFF "}}),
    caseName);

// ---- Registrations ---------------------------------------------------------------------------

TEST(FrameRegistrations, EveryKindAndSubKindHasOneFrameWithItsTag) {
  struct Registration {
    std::string kind, subKind, tag;
  };
  // The devices that need no tag. The sources are added below, since each of them is registered
  // twice.
  std::vector<Registration> expected = {
      {"General", "Capacitor", ""},
      {"General", "Capacitor(Semiconductor)", ""},
      {"General", "Resistor", ""},
      {"General", "Potentiometer", ""},
      {"General", "Resistor(Semiconductor)", ""},
      {"General", "Resistor(Variable)", ""},
      {"General", "Inductor", ""},
      {"General", "Coupled Inductors", ""},
      {"Switch", "Voltage-Controlled", ""},
      {"Switch", "Current-Controlled", ""},
      {"Transmission Line", "Lossless", ""},
      {"Transmission Line", "Lossy", ""},
      {"Transmission Line", "Uniform Distributed RC", ""},
      {"General", "Diode", ""},
      {"Transistor", "BJT", ""},
      {"Transistor", "JFET", ""},
      {"Transistor", "MOSFET", ""},
      {"Transistor", "MESFET", ""},
  };
  // Both kinds of source have the same nine sub-kinds and differ in the tag, which tells a frame
  // whether it stands for a voltage or a current.
  for (const auto& [kind, tag] : {std::pair{"Voltage Source", "Voltage"}, {"Current Source", "Current"}})
    for (const char* subKind : {"DC Source", "Sinusoidal", "Single-Frequency FM", "Piecewise Linear", "Pulse",
                                "Exponential", "Current-Controlled", "Voltage-Controlled", "Equation"})
      expected.push_back({kind, subKind, tag});
  // 18 devices listed above and 2 times 9 sources. The count guards the test's own table, not the
  // registrations.
  ASSERT_EQ(expected.size(), 36u);

  for (const Registration& e : expected) {
    // Counted rather than looked up, so that a pair registered twice fails as well as a missing
    // one. The check runs from this table to the registrations, so an entry that is not listed
    // here, such as the one for setting an initial condition, does not make it fail.
    int found = 0;
    for (const TImplEditorRegistration& r : ImplementationEditorRegistrations())
      if (r.Kind == e.kind && r.SubKind == e.subKind) {
        ++found;
        EXPECT_EQ(r.Tag, e.tag) << e.kind << ":" << e.subKind;
      }
    EXPECT_EQ(found, 1) << e.kind << ":" << e.subKind;
    // Each registration makes its own frame, which knows its tag.
    FrameUnderTest made(e.kind, e.subKind);
    ASSERT_TRUE(made.frame);
    // The tag has to reach the frame itself, not just stand in the registration, because the
    // source frames choose their prefix by it.
    EXPECT_EQ(made.frame->GetEditorTag(), e.tag);
  }
}

// ---- Source tags -------------------------------------------------------------------------------

TEST(SourceFrames, TakeTheirPrefixAndFormFromTheTag) {
  // The same frame class serves both kinds of source, so each sub-kind is made twice and asked for
  // its prefix.
  struct Case {
    std::string subKind, voltagePrefix, currentPrefix;
  };
  const Case cases[] = {
      {"DC Source", "V", "I"},
      {"Sinusoidal", "V", "I"},
      {"Single-Frequency FM", "V", "I"},
      {"Piecewise Linear", "V", "I"},
      {"Pulse", "V", "I"},
      {"Exponential", "V", "I"},
      {"Current-Controlled", "H", "F"},
      {"Voltage-Controlled", "E", "G"},
      {"Equation", "B", "B"},
  };
  for (const Case& c : cases) {
    // The temporary lives until the end of the statement, long enough for the call on its frame.
    EXPECT_EQ(FrameUnderTest("Voltage Source", c.subKind).frame->GetSpicePrefix(), c.voltagePrefix) << c.subKind;
    EXPECT_EQ(FrameUnderTest("Current Source", c.subKind).frame->GetSpicePrefix(), c.currentPrefix) << c.subKind;
  }
  // The equation source has the prefix B for both kinds; the difference is in the template, I=
  // here and V= in the table of sources above.
  EXPECT_EQ(FrameUnderTest("Current Source", "Equation").frame->GetNetlistTemplate(), "@DESIGNATOR %1 %2 I=@EQUATION");
  // A tag that is neither gives no prefix to the independent sources.
  TImplementationData data(0, 0);
  EXPECT_EQ(CreateImplEditor<TPulseSourceImplEditorFrame>(nullptr, "Other", &data)->GetSpicePrefix(), "");
}

// ---- Validation --------------------------------------------------------------------------------

// A frame of a class made for a component with no stored parameters, with its errors counted.
template <class TFrame>
struct Made {
  // Made directly from its class and not through a registration, so initialise is called here,
  // before anything uses the controls. The error handler keeps `this`, so an object of this type
  // must stay where it was made.
  explicit Made(const std::string& tag = {}) : frame(std::make_unique<TFrame>(nullptr, tag, &data)) {
    frame->initialise();
    frame->OnError = [this] { ++errors; };
    frame->resize(700, 400);
    // The frame then stands as the dialog would show it, with the controls placed and holding the
    // parameters' values, so a test can type and validate at once.
    frame->LayoutControls();
    frame->LoadControls();
  }
  // Edits are found by the name of their parameter, not by the name of the control.
  QLineEdit* edit(std::string_view name) const { return frame->Rows().Edit(name); }
  // Has to stand before the frame: it is built first because the frame's constructor takes its
  // address, and destroyed last.
  TImplementationData data{0, 0};
  std::unique_ptr<TFrame> frame;
  int errors = 0;
};

// Both frames share one responder, so the messages come in the order of the calls and entry 1 is
// the inductor's.
TEST(FrameValidation, CapacitorAndInductorNeedAValue) {
  ScopedScriptedResponder responder;
  Made<TCapacitorImplEditorFrame> capacitor;
  Made<TInductanceImplEditorFrame> inductor;
  EXPECT_FALSE(capacitor.frame->ValidateControls());
  EXPECT_FALSE(inductor.frame->ValidateControls());
  ASSERT_EQ(responder->shown().size(), 2u);
  EXPECT_EQ(responder->shown()[1].text, "You must specify a value for \"Value\".");
  // A missing value is reported by a message alone; the error handler is not called, unlike for a
  // potentiometer position out of range.
  EXPECT_EQ(capacitor.errors + inductor.errors, 0);
  capacitor.edit("Value")->setText("10u");
  // The same frame passes as soon as the value is there, so the refusal left nothing behind. The
  // responder's two messages were checked before this call.
  EXPECT_TRUE(capacitor.frame->ValidateControls());
}

// Potentiometer and variable resistor apply the same range but word the message differently and
// disagree on calling the error handler, so both go through the same cases.
TEST(FrameValidation, AWiperPositionMustLieFromZeroToOne) {
  struct Case {
    const char* position;
    bool accepted;
  };
  // Both ends are included and 1.0001 is already too much. 500m shows that the check reads unit
  // letters, as 0.5, and an empty position is allowed.
  const Case cases[] = {{"0", true},       {"1", true},     {"500m", true}, {"", true},
                        {"1.0001", false}, {"-0.1", false}, {"2", false}};
  for (const Case& c : cases) {
    // A new responder for each case, so the number of messages starts from none.
    ScopedScriptedResponder responder;
    Made<TPotentiometerImplEditorFrame> potentiometer;
    Made<TVariableResistorImplEditorFrame> variable;
    // Neither looks at the value.
    potentiometer.edit("Set Position")->setText(c.position);
    variable.edit("Set Position")->setText(c.position);
    EXPECT_EQ(potentiometer.frame->ValidateControls(), c.accepted) << c.position;
    EXPECT_EQ(variable.frame->ValidateControls(), c.accepted) << c.position;
    if (c.accepted) {
      EXPECT_TRUE(responder->shown().empty());
      // The checks below are for refused positions only and read messages that an accepted one
      // does not produce.
      continue;
    }
    // One message from each frame, the potentiometer's first because it was validated first.
    ASSERT_EQ(responder->shown().size(), 2u);
    EXPECT_EQ(responder->shown()[0].text, "Variable setting must be in the range 0 to 1");
    EXPECT_EQ(responder->shown()[1].text, "Variable setting must be in the range [0,1] (inclusive)");
    // Only the potentiometer sends the dialog to the page of the frame.
    EXPECT_EQ(potentiometer.errors, 1);
    EXPECT_EQ(variable.errors, 0);
  }
}

void sendFocus(QWidget* widget, QEvent::Type type) {
  // The event is delivered to the widget directly and handled before the call returns, so the
  // tests do not depend on a window being active or on where the focus really is.
  QFocusEvent event(type, Qt::TabFocusReason);
  QApplication::sendEvent(widget, &event);
}

// Which field is checked, and when, differs from frame to frame. The test fixes the present
// behaviour by counting messages after each single focus event.
TEST(FrameValidation, NumberChecksRunWhereTheFramesPutThem) {
  ScopedScriptedResponder responder;
  // Leaving a semiconductor resistor's Value checks its Length, not the Value itself.
  Made<TSemiconductorResistorImplEditorFrame> resistor;
  // Both fields hold something that is not a number, so the text of the message tells which of
  // them was checked.
  resistor.edit("Value")->setText("bad value");
  resistor.edit("Length")->setText("k10");
  sendFocus(resistor.edit("Value"), QEvent::FocusOut);
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text, "k10 is not a valid value!");
  EXPECT_EQ(resistor.errors, 1);
  // The pulse's time delay is checked as the user comes back to it, its period as the user leaves.
  Made<TPulseSourceImplEditorFrame> pulse("Voltage");
  // A comma is not accepted as a decimal sign, so this value has to be refused once it is checked.
  pulse.edit("Time Delay")->setText("1,5");
  sendFocus(pulse.edit("Time Delay"), QEvent::FocusOut);
  // Still the one message of the resistor above: leaving the field checked nothing.
  EXPECT_EQ(responder->shown().size(), 1u);
  sendFocus(pulse.edit("Time Delay"), QEvent::FocusIn);
  EXPECT_EQ(responder->shown().size(), 2u);
  // The blank between number and unit makes this value invalid.
  pulse.edit("Period")->setText("1 m");
  sendFocus(pulse.edit("Period"), QEvent::FocusIn);
  EXPECT_EQ(responder->shown().size(), 2u);
  sendFocus(pulse.edit("Period"), QEvent::FocusOut);
  // The responder counts for both frames: one message from the resistor and two from the pulse.
  // The error counters are kept by each frame and show one and two.
  EXPECT_EQ(responder->shown().size(), 3u);
  EXPECT_EQ(pulse.errors, 2);
}

// ---- Layouts and controls ---------------------------------------------------------------------

TEST(FrameControls, RowsHeadingsAndFixedLabelsStandWhereTheFormPutsThem) {
  // A resistor has no heading: its box has its own caption beside the edit.
  Made<TResistorImplEditorFrame> resistor;
  // Positions are compared with those of neighbouring controls where the rule is a distance, and
  // with fixed numbers where the form itself gives the place.
  QCheckBox* box = resistor.frame->Rows().CheckBox("Value");
  // The row with the box is there, the heading is not; asking for a missing heading gives null.
  EXPECT_EQ(resistor.frame->Rows().Header(1), nullptr);
  EXPECT_EQ(box->x(), resistor.edit("Value")->x() + 140);
  EXPECT_EQ(box->text(), "Component parameter");
  // The semiconductor frames show "OR" between the value and the geometry.
  Made<TSemiconductorResistorImplEditorFrame> semiconductor;
  EXPECT_EQ(semiconductor.frame->Rows().FixedLabel(0)->text(), "OR");
  EXPECT_EQ(semiconductor.frame->Rows().FixedLabel(0)->pos(), QPoint(25, 49));
  // The fixed label at 49 stands between the value's row and this one, which is why the length
  // does not follow at the usual distance.
  EXPECT_EQ(semiconductor.edit("Length")->y(), 70);
  // The MOSFET's second column stands at 508 with its own heading.
  Made<TMOSFETImplEditorFrame> mosfet;
  // The last of the MOSFET's parameters, so it shows that the second column runs down to its end.
  EXPECT_EQ(mosfet.edit("Temperature")->geometry().topLeft(), QPoint(508, 95));
  ASSERT_NE(mosfet.frame->Rows().Header(2), nullptr);
  // 508 + 140 = 648: the heading stands over the check boxes, at the same distance from the edits
  // as in the resistor's single row.
  EXPECT_EQ(mosfet.frame->Rows().Header(2)->x(), 648);
  // The equation takes the width of the frame and puts its box below it.
  Made<TEquationSourceImplEditorFrame> equation("Voltage");
  // The frame is 700 wide; less 120 on the left and 14 on the right that leaves 566 for the edit.
  // The height depends on the style and is taken from the edit itself.
  EXPECT_EQ(equation.edit("Equation")->geometry(), QRect(120, 20, 700 - 120 - 14, equation.edit("Equation")->height()));
  // 25 below the top of the edit and at its left end, because the edit leaves no room for the box
  // beside it.
  EXPECT_EQ(equation.frame->Rows().CheckBox("Equation")->pos(), QPoint(120, 45));
}

// Each row's edit (or combo box) and check box, and the frame's headings, labels and groups,
// carry the names their form gives them; the edit also answers to its parameter's name.
TEST(FrameControls, EveryControlCarriesItsFormsName) {
  // The three texts are tied together by the test: the control found under `edit` has to answer to
  // `parameter`, and `checkBox` has to exist once.
  struct Row {
    const char* parameter;
    const char* edit;
    const char* checkBox;  // empty for a row without one
  };
  struct Frame {
    const char* kind;
    const char* subKind;
    std::vector<Row> rows;
    Strings others;  // headings, fixed labels, groups, grids
  };
  // Rows that several frames share are written once here. A frame whose form spells a name
  // differently has its own row in the table, such as the DC source with Edit_AcMagnitude.
  const Row dcAc[] = {{"AC Magnitude", "Edit_ACMagnitude", "CheckBox_ACMagnitude"},
                      {"AC Phase", "Edit_ACPhase", "CheckBox_ACPhase"}};
  // Used by the sources except the DC source, which has a Value instead, and the sinusoidal one,
  // whose edit is called Edit_DCValue.
  const Row dcMagnitude = {"DC Magnitude", "Edit_DCMagnitude", "CheckBox_DCMagnitude"};
  const Row areaFactor = {"Area Factor", "Edit_AreaFactor", "CheckBox_AreaFactor"};
  // A combo box, not an edit; its choices are tested further down with the diode.
  const Row startingCondition = {"Starting Condition", "ComboBox_StartCondition", "CheckBox_StartCondition"};
  // For the JFET and the MESFET. The MOSFET has the same parameters under other control names,
  // Edit_InitialVDS and Edit_InitialVGS.
  const Row initialDs = {"Initial D-S Voltage", "Edit_InitialDSVoltage", "CheckBox_InitialDSVoltage"};
  const Row initialGs = {"Initial G-S Voltage", "Edit_InitialGSVoltage", "CheckBox_InitialGSVoltage"};
  const Row temperature = {"Temperature", "Edit_Temperature", "CheckBox_Temperature"};
  const Row switchCondition = {"Initial Condition", "ComboBox_InitialCondition", "CheckBox_InitialCondition"};
  // The semiconductor capacitor and resistor begin with the same three rows and go on differently.
  const Row semiconductorValue[] = {{"Value", "Edit_Value", "CheckBox_Value"},
                                    {"Length", "Edit_Length", "CheckBox_Length"},
                                    {"Width", "Edit_Width", "CheckBox_Width"}};
  // The name most forms give to their heading. The coupled inductors and two of the transmission
  // lines call it Label_CompParam, and the MOSFET has two numbered ones.
  const Strings heading = {"Label_ComponentParameter"};
  // Names are compared exactly, upper and lower case included: the MOSFET's NRS row has Edit_Nrs
  // beside CheckBox_NRS. Frames with one row may have no heading, which is an empty last entry.
  const std::vector<Frame> frames = {
      {"General",
       "Capacitor",
       {{"Value", "Edit_Capacitance", "CheckBox_Capacitance"},
        {"Initial Voltage", "Edit_InitialVoltage", "CheckBox_InitialVoltage"}},
       heading},
      {"General",
       "Capacitor(Semiconductor)",
       {semiconductorValue[0],
        semiconductorValue[1],
        semiconductorValue[2],
        {"Initial Voltage", "Edit_InitialVoltage", "CheckBox_InitialVoltage"}},
       {"Label_ComponentParameter", "Label_OR"}},
      {"General", "Resistor", {{"Value", "ResistanceEdit", "CheckBox_ResistanceIsComponentLevel"}}, {}},
      {"General",
       "Potentiometer",
       {{"Value", "ResistanceEdit", "CheckBox_ResistanceIsComponentLevel"},
        {"Set Position", "VariableSettingEdit", "CheckBox_SetIsComponentLevel"}},
       heading},
      {"General",
       "Resistor(Semiconductor)",
       {semiconductorValue[0], semiconductorValue[1], semiconductorValue[2], temperature},
       {"Label_ComponentParameter", "Label_OR"}},
      {"General",
       "Resistor(Variable)",
       {{"Value", "Edit_Resistance", "CheckBox_Resistance"},
        {"Set Position", "Edit_VariableSetting", "CheckBox_VariableSetting"}},
       heading},
      {"General",
       "Inductor",
       {{"Value", "Edit_Inductance", "CheckBox_Inductance"},
        {"Initial Current", "Edit_InitialCurrent", "CheckBox_InitialCurrent"}},
       heading},
      {"General",
       "Coupled Inductors",
       {{"Inductance A", "Edit_InductanceA", "CheckBox_InductanceA"},
        {"Inductance B", "Edit_InductanceB", "CheckBox_InductanceB"},
        {"Coupling Factor", "Edit_CouplingFactor", "CheckBox_CouplingFactor"}},
       {"Label_CompParam"}},
      {"Initial Condition",
       "Set Initial Condition",
       {{"Initial Voltage", "Edit_InitialVoltage", "CheckBox_InitialVoltage"}},
       {}},
      {"Voltage Source",
       "DC Source",
       {{"Value", "Edit_DcValue", "CheckBox_DcValue"},
        {"AC Magnitude", "Edit_AcMagnitude", "CheckBox_AcMagnitude"},
        {"AC Phase", "Edit_AcPhase", "CheckBox_AcPhase"}},
       heading},
      {"Voltage Source",
       "Sinusoidal",
       {{"DC Magnitude", "Edit_DCValue", "CheckBox_DCValue"},
        dcAc[0],
        dcAc[1],
        {"Offset", "Edit_Offset", "CheckBox_Offset"},
        {"Amplitude", "Edit_Amplitude", "CheckBox_Amplitude"},
        {"Frequency", "Edit_Frequency", "CheckBox_Frequency"},
        {"Delay", "Edit_Delay", "CheckBox_Delay"},
        {"Damping Factor", "Edit_DampingFactor", "CheckBox_DampingFactor"},
        {"Phase", "Edit_PhaseDelay", "CheckBox_PhaseDelay"}},
       heading},
      {"Voltage Source",
       "Single-Frequency FM",
       {dcMagnitude,
        dcAc[0],
        dcAc[1],
        {"Offset", "Edit_Offset", "CheckBox_Offset"},
        {"Amplitude", "Edit_Amplitude", "CheckBox_Amplitude"},
        {"Carrier Frequency", "Edit_CarrierFreq", "CheckBox_CarrierFreq"},
        {"Modulation Index", "Edit_ModIndex", "CheckBox_ModIndex"},
        {"Signal Frequency", "Edit_SignalFreq", "CheckBox_SignalFreq"}},
       heading},
      {"Voltage Source",
       "Piecewise Linear",
       {dcMagnitude, dcAc[0], dcAc[1]},
       {"Label_ComponentParameter", "GroupBox_TimeValuePairs", "TreeList_TimeValuePairs", "CheckBox_TimeValuePairs",
        "Button_Add", "Button_Delete"}},
      {"Voltage Source",
       "Pulse",
       {dcMagnitude,
        dcAc[0],
        dcAc[1],
        {"Initial Value", "Edit_InitialValue", "CheckBox_InitialValue"},
        {"Pulsed Value", "Edit_PulsedValue", "CheckBox_PulsedValue"},
        {"Time Delay", "Edit_DelayTime", "CheckBox_DelayTime"},
        {"Rise Time", "Edit_RiseTime", "CheckBox_RiseTime"},
        {"Fall Time", "Edit_FallTime", "CheckBox_FallTime"},
        {"Pulse Width", "Edit_PulseWidth", "CheckBox_PulseWidth"},
        {"Period", "Edit_Period", "CheckBox_Period"},
        {"Phase", "Edit_Phase", "CheckBox_Phase"}},
       heading},
      {"Current Source",
       "Exponential",
       {dcMagnitude,
        dcAc[0],
        dcAc[1],
        {"Initial Value", "Edit_InitialValue", "CheckBox_InitialValue"},
        {"Pulsed Value", "Edit_PulsedValue", "CheckBox_PulsedValue"},
        {"Rise Delay Time", "Edit_RiseDelay", "CheckBox_RiseDelay"},
        {"Rise Time Constant", "Edit_RiseTimeConst", "CheckBox_RiseTimeConst"},
        {"Fall Delay Time", "Edit_FallDelay", "CheckBox_FallDelay"},
        {"Fall Time Constant", "Edit_FallTimeConst", "CheckBox_FallTimeConst"}},
       heading},
      {"Voltage Source", "Current-Controlled", {{"Gain", "Edit_Gain", "CheckBox_Gain"}}, {}},
      {"Current Source", "Voltage-Controlled", {{"Gain", "Edit_Gain", "CheckBox_Gain"}}, {}},
      {"Voltage Source", "Equation", {{"Equation", "Edit_Equation", "CheckBox_EquationIsComponentLevel"}}, {}},
      {"Switch", "Voltage-Controlled", {switchCondition}, {}},
      {"Switch", "Current-Controlled", {switchCondition}, {}},
      {"Transmission Line",
       "Lossless",
       {{"Char. Impedance", "Edit_CharImp", "CheckBox_CharImp"},
        {"Transmission Delay", "Edit_TranDelay", "CheckBox_TranDelay"},
        {"Frequency", "Edit_Frequency", "CheckBox_Frequency"},
        {"Normalised Length", "Edit_NormLength", "CheckBox_NormLength"},
        {"Initial Voltage 1", "Edit_Voltage1", ""},
        {"Initial Current 1", "Edit_Current1", ""},
        {"Initial Voltage 2", "Edit_Voltage2", ""},
        {"Initial Current 2", "Edit_Current2", ""}},
       {"Label_CompParam", "Label_OR", "GroupBox_InitialConditions"}},
      {"Transmission Line",
       "Uniform Distributed RC",
       {{"Length", "Edit_Length", "CheckBox_Length"}, {"No. Segments", "Edit_NumSegments", "CheckBox_NumSegments"}},
       {"Label_CompParam"}},
      {"General",
       "Diode",
       {areaFactor,
        startingCondition,
        {"Initial Voltage", "Edit_InitialVoltage", "CheckBox_InitialVoltage"},
        temperature},
       heading},
      {"Transistor",
       "BJT",
       {areaFactor,
        startingCondition,
        {"Initial B-E Voltage", "Edit_InitialBEVoltage", "CheckBox_InitialBEVoltage"},
        {"Initial C-E Voltage", "Edit_InitialCEVoltage", "CheckBox_InitialCEVoltage"},
        temperature},
       heading},
      {"Transistor", "JFET", {areaFactor, startingCondition, initialDs, initialGs, temperature}, heading},
      {"Transistor",
       "MOSFET",
       {{"Length", "Edit_Length", "CheckBox_Length"},
        {"Width", "Edit_Width", "CheckBox_Width"},
        {"Drain Area", "Edit_DrainArea", "CheckBox_DrainArea"},
        {"Source Area", "Edit_SourceArea", "CheckBox_SourceArea"},
        {"Drain Perimeter", "Edit_DrainPerimeter", "CheckBox_DrainPerimeter"},
        {"Source Perimeter", "Edit_SourcePerimeter", "CheckBox_SourcePerimeter"},
        {"NRD", "Edit_NRD", "CheckBox_NRD"},
        {"NRS", "Edit_Nrs", "CheckBox_NRS"},
        startingCondition,
        {"Initial D-S Voltage", "Edit_InitialVDS", "CheckBox_InitialVDS"},
        {"Initial G-S Voltage", "Edit_InitialVGS", "CheckBox_InitialVGS"},
        {"Initial B-S Voltage", "Edit_InitialVBS", "CheckBox_InitialVBS"},
        temperature},
       {"Label_ComponentParameter1", "Label_ComponentParameter2"}},
      {"Transistor", "MESFET", {areaFactor, startingCondition, initialDs, initialGs}, heading},
  };
  for (const Frame& f : frames) {
    // Failures inside the loops would not say which frame or row they belong to without these
    // traces.
    SCOPED_TRACE(std::string(f.kind) + ":" + f.subKind);
    FrameUnderTest made(f.kind, f.subKind);
    ASSERT_TRUE(made.frame);
    TSimImplEditor& frame = *made.frame;
    for (const Row& row : f.rows) {
      SCOPED_TRACE(row.parameter);
      // Searched as plain widgets through all levels, so a control inside a group box is found
      // too, and a name given twice is noticed whatever types carry it.
      const QList<QWidget*> edits = frame.findChildren<QWidget*>(row.edit);
      // An ASSERT, since the first entry is used right below.
      ASSERT_EQ(edits.size(), 1);
      EXPECT_TRUE(qobject_cast<QLineEdit*>(edits[0]) || qobject_cast<QComboBox*>(edits[0]));
      EXPECT_EQ(edits[0]->accessibleName().toStdString(), row.parameter);
      // An empty text begins with its end mark, so rows without a check box skip this part. These
      // are the initial conditions of the lossless line.
      if (*row.checkBox) {
        EXPECT_EQ(frame.findChildren<QCheckBox*>(row.checkBox).size(), 1);
      }
    }
    for (const std::string& name : f.others)
      EXPECT_EQ(frame.findChildren<QWidget*>(QString::fromStdString(name)).size(), 1) << name;
    // No control is left unnamed.
    for (const QWidget* control : frame.findChildren<QWidget*>()) {
      // Turns the search round: the table shows that the listed controls exist, this loop that no
      // edit, check box or combo box was left without a name.
      if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QCheckBox*>(control) ||
          qobject_cast<const QComboBox*>(control)) {
        EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
      }
    }
  }
  // Only the lossy line shows no controls at all.
  FrameUnderTest lossy("Transmission Line", "Lossy");
  // The lossy line has no parameters to edit, so an empty frame is right here and would be a
  // mistake in the others.
  EXPECT_TRUE(lossy.frame->findChildren<QWidget*>().isEmpty());
}

// At their fixed places every label and check box caption shows whole, and no edit or combo
// box covers a label ("Rise Time Constant" leaves the edit 100 pixels, a check box 128).
TEST(FrameControls, EveryCaptionShowsWholeBesideItsControls) {
  // Goes through the registrations themselves, so a device added later is covered without a change
  // to this test.
  for (const TImplEditorRegistration& r : ImplementationEditorRegistrations()) {
    SCOPED_TRACE(r.Kind + ":" + r.SubKind);
    FrameUnderTest made(r.Kind, r.SubKind);
    TSimImplEditor& frame = *made.frame;
    // The same size as in the other tests; layouts that depend on the width, such as the
    // equation's, need one set before the controls are placed.
    frame.resize(700, 400);
    frame.LayoutControls();
    frame.LoadControls();
    for (const QLabel* label : frame.findChildren<QLabel*>()) {
      // A size hint wider than the label means that its caption is cut off. The font of the
      // machine enters into the hint, so the result can depend on it.
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      // Geometry is relative to the parent, so a label can only be compared with controls that
      // have the same parent. Labels inside a group box are checked against that group's controls.
      for (const QWidget* control : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)) {
          EXPECT_FALSE(label->geometry().intersects(control->geometry()))
              << label->text().toStdString() << " under " << control->objectName().toStdString();
        }
      }
    }
    // For check boxes the caption is part of the widget, so comparing the widths is enough.
    for (const QCheckBox* box : frame.findChildren<QCheckBox*>())
      EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
  }
}

TEST(FrameControls, ComboBoxesSelectTheStoredChoice) {
  // The two entries of the box are the empty choice and OFF. A stored text that is not among them
  // selects nothing, index -1, and does not fall back to the first entry.
  for (const auto& [stored, index] : {std::pair{"OFF", 1}, {"", 0}, {"ON", -1}}) {
    Made<TDiodeImplEditorFrame> diode;
    diode.frame->Parameters().Find("Starting Condition")->Value = stored;
    // The frame was already loaded when it was made, so the value set here shows only after
    // loading again.
    diode.frame->LoadControls();
    QComboBox* combo = diode.frame->Rows().ComboBox("Starting Condition");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), index) << stored;
  }
}

TEST(FrameControls, MosfetAreasLoadIntoTheirOwnEditsAndStoreBackUnchanged) {
  // Three different values, so an edit wired to its neighbour's parameter is noticed when loading,
  // and a wrong way back when storing.
  FrameUnderTest made("Transistor", "MOSFET", {{"Length", "1u"}, {"Drain Area", "2p"}, {"Source Area", "3p"}});
  // The cast relies on the registration making exactly this class; it opens the way to the rows by
  // parameter name.
  auto& mosfet = static_cast<TMOSFETImplEditorFrame&>(*made.frame);
  mosfet.LayoutControls();
  mosfet.LoadControls();
  EXPECT_EQ(mosfet.Rows().Edit("Length")->text(), "1u");
  EXPECT_EQ(mosfet.Rows().Edit("Drain Area")->text(), "2p");
  EXPECT_EQ(mosfet.Rows().Edit("Source Area")->text(), "3p");
  // Nothing was typed in between, so the values have to come back exactly as stored, 2p and not
  // some other form of the number.
  mosfet.StoreControls();
  EXPECT_EQ(mosfet.Parameters().Find("Length")->Value, "1u");
  EXPECT_EQ(mosfet.Parameters().Find("Drain Area")->Value, "2p");
  EXPECT_EQ(mosfet.Parameters().Find("Source Area")->Value, "3p");
}

// ---- Lossless and lossy lines ------------------------------------------------------------------

TEST(TransmissionLines, LosslessWritesTheDelayOrTheFrequencyAndInitialConditionsFromTheFirstVoltage) {
  FrameUnderTest made("Transmission Line", "Lossless");
  Strings errors;
  // Everything is given except the first initial voltage: the delay as well as the frequency, and
  // three of the four initial values.
  const Values both = {{"Char. Impedance", "50"},     {"Transmission Delay", "1n"}, {"Frequency", "1meg"},
                       {"Normalised Length", "0.25"}, {"Initial Current 1", "1"},   {"Initial Voltage 2", "2"},
                       {"Initial Current 2", "3"}};
  // The delay wins, and the normalised length goes with the frequency because it belongs to the
  // same part of the template. Without the first voltage no IC= is written, and the blank before
  // it is what the line ends with.
  EXPECT_EQ(evaluate(*made.frame, both, &errors), Strings{"T1 IN 0 OUT VCC Z0=50 TD=1n "});
  EXPECT_EQ(errors, Strings{});
}

TEST(InitialConditions, AreWrittenOnlyWhenTheFirstValueIsGiven) {
  FrameUnderTest bjt("Transistor", "BJT");
  Strings errors;
  // The model is called Q1 like the element, so Q1 stands at both ends of the line. The two blanks
  // after it are those before the left-out initial condition and temperature.
  EXPECT_EQ(evaluate(*bjt.frame, {{"Model", "Q1"}, {"Initial C-E Voltage", "5"}}, &errors),
            Strings{"Q1 IN 0 OUT Q1  "});
  EXPECT_EQ(errors, Strings{});
}

TEST(TransmissionLines, LosslessInitialConditionsSitInTheirGroupAndKeepTheirPlace) {
  FrameUnderTest made("Transmission Line", "Lossless", {{"Initial Voltage 1", "1"}});
  // Set before loading. The rows of the initial conditions have no check box that could show or
  // keep this mark, so storing has to leave it alone.
  made.frame->Parameters().Find("Initial Voltage 1")->IsComponentParameter = true;
  auto& line = static_cast<TLosslessTxLineImplEditorFrame&>(*made.frame);
  line.LayoutControls();
  line.LoadControls();
  QLineEdit* voltage1 = line.Rows().Edit("Initial Voltage 1");
  EXPECT_EQ(voltage1->parentWidget(), line.InitialConditionsGroup());
  // Relative to the group box the edit lies in, while the group's own position below is relative
  // to the frame.
  EXPECT_EQ(voltage1->pos(), QPoint(93, 27));
  EXPECT_EQ(line.Rows().Label("Initial Current 2")->text(), "Port 2 Current");
  EXPECT_EQ(line.Rows().Label("Initial Current 2")->pos(), QPoint(250, 54));
  // Given by the last row above the group, 50 below the top of its edit, so it moves when the rows
  // above it do.
  EXPECT_EQ(line.InitialConditionsGroup()->pos(), QPoint(20, line.Rows().Edit("Normalised Length")->y() + 50));
  EXPECT_EQ(line.Rows().FixedLabel(0)->pos(), QPoint(40, 99));
  EXPECT_EQ(voltage1->text(), "1");
  voltage1->setText("2");
  line.StoreControls();
  // The first entry, because this parameter was stored before the frame added the others. The
  // value is the new one and the star shows that the mark has survived.
  EXPECT_EQ(describe(line.Parameters()).at(0), "Initial Voltage 1=2*");
}

// The lossy line has no parameters of its own, so a Length left over from another choice is
// dropped when the frame is made. Owner is marked as belonging to the component, and that alone
// keeps it.
TEST(TransmissionLines, LossyRemovesStoredModelParametersAndKeepsComponentOnes) {
  TImplementationData data(0, 0);
  data.Parameters.AddValue("Length", "1");
  data.Parameters.AddValue("Owner", "me");
  data.Parameters.Find("Owner")->IsComponentParameter = true;
  const auto frame = findRegistration("Transmission Line", "Lossy")->FrameClass(nullptr, "", &data);
  EXPECT_EQ(describe(frame->Parameters()), Strings{"Owner=me*"});
  // Removing counts as a change just as adding does, so the dialog can tell that the component has
  // to be written.
  EXPECT_TRUE(frame->ParametersModified());
}

// ---- The piecewise-linear grid ------------------------------------------------------------------

class PiecewiseLinearGrid : public testing::Test {
 protected:
  void SetUp() override {
    // Every parameter of the frame is stored, so that only the grid's buttons modify it.
    for (const char* name : {"DC Magnitude", "AC Magnitude", "AC Phase"}) data_.Parameters.AddValue(name, "");
    // Comma and blanks are mixed on purpose: the pairs are read from either and written back with
    // blanks alone.
    data_.Parameters.AddValue("Time-Value Pairs", "0 0, 1m 5 2m 0");
    // The frame marks this parameter in a new component, too. The check box of the group is
    // expected to show the mark.
    data_.Parameters.Find("Time-Value Pairs")->IsComponentParameter = true;
    frame_ = std::make_unique<TPiecewiseLinearSourceImplEditorFrame>(nullptr, "Voltage", &data_);
    frame_->initialise();
    frame_->resize(700, 400);
    frame_->LayoutControls();
    frame_->LoadControls();
  }
  Strings rows() const {
    // Each row as time, bar and value, so an empty cell can be told from a missing row: "2|" is a
    // time without a value.
    Strings out;
    QTreeWidget* grid = frame_->TimeValuePairs();
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
      out.push_back(grid->topLevelItem(i)->text(0).toStdString() + "|" + grid->topLevelItem(i)->text(1).toStdString());
    return out;
  }
  // Changes the parameter alone. The grid follows when the controls are loaded again, so each use
  // is followed by that call.
  void setPairs(const std::string& pairs) { frame_->Parameters().Find("Time-Value Pairs")->Value = pairs; }
  std::string stored() {
    // Storing comes first, since the parameter holds the old text until then. A test that calls
    // this also writes the grid back.
    frame_->StoreControls();
    return frame_->Parameters().Find("Time-Value Pairs")->Value;
  }
  // Stands before the frame so that it outlives it.
  TImplementationData data_{0, 0};
  std::unique_ptr<TPiecewiseLinearSourceImplEditorFrame> frame_;
};

TEST_F(PiecewiseLinearGrid, LoadsPairsAsRowsAndStoresThemBackSeparatedByBlanks) {
  EXPECT_EQ(rows(), (Strings{"0|0", "1m|5", "2m|0"}));
  EXPECT_TRUE(frame_->TimeValuePairsCheckBox()->isChecked());
  // The comma of the stored text is gone; the values themselves are not put into another form.
  EXPECT_EQ(stored(), "0 0 1m 5 2m 0");
  // Showing the frame again shows each pair once.
  frame_->LoadControls();
  // Loading has to empty the grid first; otherwise the second load would give six rows.
  EXPECT_EQ(rows().size(), 3u);
  // An odd count of texts leaves the last value empty.
  setPairs("\t0 1 ,2");
  frame_->LoadControls();
  // The tab in front gives no empty entry, and the blank and comma together count as one
  // separator. That leaves the three texts 0, 1 and 2.
  EXPECT_EQ(rows(), (Strings{"0|1", "2|"}));
}

TEST_F(PiecewiseLinearGrid, AddsDeletesAndNormalisesRows) {
  // Loading must not count as a change; the check makes sure that what follows is the button's
  // doing.
  EXPECT_FALSE(frame_->ParametersModified());
  frame_->AddButton()->click();
  // A new row goes to the end and starts with 1 in both cells.
  EXPECT_EQ(rows().back(), "1|1");
  EXPECT_TRUE(frame_->ParametersModified());
  QTreeWidget* grid = frame_->TimeValuePairs();
  // Nothing is deleted without a focused row.
  grid->setCurrentItem(nullptr);
  frame_->DeleteButton()->click();
  // The three rows from the start and the added one are all still there.
  EXPECT_EQ(rows().size(), 4u);
  grid->setCurrentItem(grid->topLevelItem(0));
  frame_->DeleteButton()->click();
  EXPECT_EQ(rows(), (Strings{"1m|5", "2m|0", "1|1"}));
  // An edited row gets both cells in their number form; an empty cell stays empty.
  grid->topLevelItem(0)->setText(0, "1000u");
  grid->topLevelItem(0)->setText(1, "");
  // Called directly, as setting a cell's text in code is no edit by the user.
  frame_->TreeList_TimeValuePairsEdited(grid->topLevelItem(0));
  // 1000u is the same number as 1m and is written as 1.000m.
  EXPECT_EQ(rows().front(), "1.000m|");
}

TEST_F(PiecewiseLinearGrid, RefusesRepeatedStartTimesComparedAsTexts) {
  ScopedScriptedResponder responder;
  EXPECT_TRUE(frame_->ValidateControls());
  // 1m and 0.001 are the same time but different texts and pass as distinct. The refusal comes
  // from the 1m in the last pair, and the message names it.
  setPairs("0 0 1m 5 0.001 1 1m 0");
  // The check looks at the grid, so the new pairs have to be loaded into it first.
  frame_->LoadControls();
  EXPECT_FALSE(frame_->ValidateControls());
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text,
            "The list of start times must contain distinct values. You have repeated the value \"1m\".");
}

TEST_F(PiecewiseLinearGrid, NamesItsValueColumnAfterTheSourceAndFillsTheFrame) {
  EXPECT_EQ(frame_->TimeValuePairs()->headerItem()->text(1), "Voltage (V)");
  // The group is 700 - 182 = 518 wide and 400 - 95 - 20 = 285 high, so it grows with the frame and
  // keeps its margins.
  EXPECT_EQ(frame_->TimeValuePairsGroup()->geometry(), QRect(20, 95, 700 - 182, 400 - 95 - 20));
  // 14 to the right of the group, whose right edge is at 20 + 518, and level with its top.
  EXPECT_EQ(frame_->TimeValuePairsCheckBox()->pos(), QPoint(20 + 518 + 14, 95));
  // Measured inside the group: the button keeps its distance from the right edge when the width
  // changes.
  EXPECT_EQ(frame_->DeleteButton()->pos(), QPoint(518 - 74, 72));
  // A second frame on the same data. It differs in the tag alone, which decides the heading of the
  // value column.
  TPiecewiseLinearSourceImplEditorFrame current(nullptr, "Current", &data_);
  current.initialise();
  current.LayoutControls();
  EXPECT_EQ(current.TimeValuePairs()->headerItem()->text(1), "Current (A)");
}

TEST_F(PiecewiseLinearGrid, AModelLocationStandsInForThePairs) {
  Strings errors;
  frame_->StoreControls();
  // The pairs are still stored, but the template asks for the location first and writes the pairs
  // only when it is empty. The two blanks before PWL come from the empty DC part, the one at the
  // end from the missing AC part.
  EXPECT_EQ(evaluate(*frame_, {{"ModelLocation", "pairs.txt"}}, &errors), Strings{"V1 IN 0  PWL(FILE=pairs.txt) "});
  EXPECT_EQ(errors, Strings{});
}

}  // namespace
