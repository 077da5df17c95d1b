// The device frames as the implementation editor sees them: for each registered sub-kind its
// prefix, pins, model need, template and the parameters it sets up, and the SPICE lines its
// template gives for sample values; then what differs between frames (validation, the source
// tags, the grid of the piecewise-linear source, the lossless line's conditionals).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>

#include "ParameterDescription.h"
#include "models/Frame_LosslessTxLineImplEditor.h"
#include "models/Frame_PiecewiseLinearSourceImplEditor.h"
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
  PinNetParser(std::string text, std::vector<std::string>* errors)
      : TAbstractNetlistTemplateParser(std::move(text), errors, {}, false) {}

 protected:
  std::unique_ptr<TAbstractNetlistTemplateToken> CreateToken() override {
    return std::make_unique<TAbstractNetlistTemplateToken>(this);
  }
  std::unique_ptr<TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) override {
    return std::make_unique<PinNetParser>(text, Errors);
  }
  std::string ResolvePin(const std::string& id, const TParameterDataList*) override {
    static const Values nets = {{"1", "IN"}, {"2", "0"}, {"3", "OUT"}, {"4", "VCC"}};
    const auto it = nets.find(id);
    return it == nets.end() ? std::string() : it->second;
  }
  std::string ResolveParameter(const std::string&) override { return {}; }
};

const TImplEditorRegistration* findRegistration(const std::string& kind, const std::string& subKind) {
  for (const TImplEditorRegistration& r : ImplementationEditorRegistrations())
    if (r.Kind == kind && r.SubKind == subKind) return &r;
  return nullptr;
}

// A frame made through its registration, for a component with these stored parameters.
struct FrameUnderTest {
  FrameUnderTest(const std::string& kind, const std::string& subKind, const Values& stored = {}) {
    for (const auto& [name, value] : stored) data.Parameters.AddValue(name, value);
    const TImplEditorRegistration* r = findRegistration(kind, subKind);
    if (r) frame = r->FrameClass(nullptr, r->Tag, &data);
  }
  TImplementationData data{0, 0};
  std::unique_ptr<TSimImplEditor> frame;
};

// The netlist lines of the frame's template, with what the dialog's preview adds: designator
// 1, the frame's prefix, and an empty model and model location unless given.
Strings evaluate(TSimImplEditor& frame, const Values& sample, Strings* errors) {
  TParameterDataList parameters;
  parameters.AddCopies(&frame.Parameters());
  for (const auto& [name, value] : sample) {
    if (TParameterData* p = parameters.Find(name))
      p->Value = value;
    else
      parameters.AddValue(name, value);
  }
  parameters.AddValue("Model", "");
  parameters.AddValue("ModelLocation", "");
  parameters.AddValue("Spice Prefix", frame.GetSpicePrefix());
  parameters.AddValue("Designator", "1");
  PinNetParser parser(frame.GetNetlistTemplate(), errors);
  parser.Parse();
  Strings lines;
  parser.Evaluate(lines, &parameters);
  return lines;
}

Strings modelPins(TSimImplEditor& frame) {
  Strings pins = {"stale"};
  frame.GetModelPins(pins);
  return pins;
}

struct FrameCase {
  std::string kind, subKind;
  std::string prefix;
  Strings pins;
  bool requiresModel;
  // The parameters of a new component once the frame is made.
  Strings parameters;
  std::string templateText;
  Values sample;
  Strings lines;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.kind << ":" << c.subKind; }

// The element lines keep the blanks of the parts a template leaves out; the engine reads them
// as separators.
class DeviceFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(DeviceFrame, AnswersTheDialogAndWritesItsElementLines) {
  const FrameCase& c = GetParam();
  FrameUnderTest made(c.kind, c.subKind);
  ASSERT_TRUE(made.frame) << c.kind << ":" << c.subKind << " is not registered";
  TSimImplEditor& frame = *made.frame;
  EXPECT_EQ(frame.GetSpicePrefix(), c.prefix);
  EXPECT_EQ(modelPins(frame), c.pins);
  EXPECT_EQ(frame.RequiresModel(), c.requiresModel);
  EXPECT_FALSE(frame.IsSubcircuitModel());
  EXPECT_FALSE(frame.IsSpicePrefixEditable());
  EXPECT_FALSE(frame.IsNetlistTemplateEditable());
  EXPECT_EQ(describe(frame.Parameters()), c.parameters);
  // A component without the frame's parameters has had them added.
  EXPECT_EQ(frame.ParametersModified(), !c.parameters.empty());
  EXPECT_EQ(frame.GetNetlistTemplate(), c.templateText);
  Strings errors;
  EXPECT_EQ(evaluate(frame, c.sample, &errors), c.lines);
  EXPECT_EQ(errors, Strings{});
  // Showing the frame lays out and loads its controls, and storing them keeps the values.
  frame.resize(700, 400);
  frame.LayoutControls();
  frame.LoadControls();
  frame.StoreControls();
  EXPECT_EQ(describe(frame.Parameters()), c.parameters);
}

std::string caseName(const testing::TestParamInfo<FrameCase>& info) {
  std::string name;
  for (char ch : info.param.kind + info.param.subKind)
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  return name;
}

const Strings kTwoPins = {"POS", "NEG"};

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

const Strings kControlledPins = {"POS_CTRL", "NEG_CTRL", "POS", "NEG"};
const std::string kAcPart = R"(#"AC MAGNITUDE"|AC @"AC MAGNITUDE"| @"AC PHASE")";
const std::string kDcPart = R"(?"DC MAGNITUDE"|DC @"DC MAGNITUDE"|)";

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

const Strings kFetPins = {"Drain", "Gate", "Source"};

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

}  // namespace
