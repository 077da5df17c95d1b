// The base editor frame without its widgets: the working copy of the parameters, the port
// map, the parameter maintenance of device frames, the template builders, the numeric check
// and the layout of a parameter row.

#include <gtest/gtest.h>

#include "ParameterDescription.h"
#include "models/Frame_SimImplEditor.h"
#include "platform/Modal.h"

using namespace drevan;
using halvane::platform::ScopedScriptedResponder;
using Strings = std::vector<std::string>;

namespace {

// A device frame with two parameters of its own and as many model pins as it is told.
class TwoParameterFrame : public TSimImplEditor {
 public:
  TwoParameterFrame(TImplementationData* data, Strings pins)
      : TSimImplEditor(nullptr, "Voltage", data), pins_(std::move(pins)) {}
  // Pruning comes after the base class has set up its parameters, and the defaults go in last. The
  // names to keep are separated by carriage returns. A default is added only when the name is
  // absent, so an existing value such as 10k survives.
  void EnsureParameters() override {
    TSimImplEditor::EnsureParameters();
    PruneParameters("Value\rInitial Voltage");
    AddDefaultParameter("Value", "1k", false);
    AddDefaultParameter("Initial Voltage", "", true);
  }
  bool ValidateControls() override { return RequireValue("Value", ParameterText("Value")); }
  // The value is always written, while the initial voltage appears as IC= only when it has
  // content.
  std::string GetNetlistTemplate() override {
    return DesignatorAndPins() + " " + ParameterReference("Value", false) + " " +
           OptionalNamedParameter("Initial Voltage", "IC");
  }
  void GetModelPins(Strings& pins) override { pins = pins_; }

  using TSimImplEditor::AddDefaultParameter;
  using TSimImplEditor::CheckNumericText;
  using TSimImplEditor::LoadParameter;
  using TSimImplEditor::PruneParameters;
  using TSimImplEditor::SetParameterText;
  using TSimImplEditor::StoreParameter;

 private:
  // Set after the base constructor: the port map is built in the second step.
  Strings pins_;
};

class EditorFrame : public testing::Test {
 protected:
  // One parameter the frame knows in other letter case, one it does not know, and one that belongs
  // to the component: each takes a different path through pruning.
  void SetUp() override {
    data_.PortMap = "(1:1),(2:2)";
    add("value", "10k", false);
    add("Unknown", "x", false);
    add("Owner", "me", true);
  }
  void add(const std::string& name, const std::string& value, bool component) {
    data_.Parameters.AddValue(name, value);
    // The flag is set by looking the name up again, so names should be unique within the list.
    data_.Parameters.Find(name)->IsComponentParameter = component;
  }
  std::unique_ptr<TwoParameterFrame> frame(Strings pins = {"POS", "NEG"}) {
    auto f = std::make_unique<TwoParameterFrame>(&data_, std::move(pins));
    // A separate step after construction, because virtual calls made from the base constructor
    // would not reach this class and its pins.
    f->initialise();
    return f;
  }
  TImplementationData data_{0, 0};
};

TEST_F(EditorFrame, ConstructionCopiesPrunesAndCompletesTheParameters) {
  auto f = frame();
  // The unknown model parameter goes, the component's own stays, "value" is kept in its case
  // and value, and the missing parameter is added with its default.
  EXPECT_EQ(describe(f->Parameters()), (Strings{"value=10k", "Owner=me*", "Initial Voltage=*"}));
  EXPECT_TRUE(f->ParametersModified());
  // The frame edits a copy: Unknown is gone from the frame but still present in the source data.
  EXPECT_EQ(describe(data_.Parameters), (Strings{"value=10k", "Unknown=x", "Owner=me*"}));
  EXPECT_EQ(f->PortMap().GetMapText(), "(1:1),(2:2)");
  EXPECT_EQ(f->GetEditorTag(), "Voltage");
  // Names with a blank are put in quotes and all names in capitals, both in the condition and in
  // the reference inside it.
  EXPECT_EQ(f->GetNetlistTemplate(), "@DESIGNATOR %1 %2 @VALUE ?\"INITIAL VOLTAGE\"|IC=@\"INITIAL VOLTAGE\"|");
}

TEST_F(EditorFrame, AFrameWithItsParametersInPlaceIsNotModified) {
  // Drops what SetUp added, so that both expected parameters are present and nothing needs pruning
  // or adding.
  data_.Parameters = TParameterDataList();
  add("Value", "1k", false);
  add("Initial Voltage", "", true);
  auto f = frame({});
  EXPECT_FALSE(f->ParametersModified());
  // Without model pins no % references follow the designator.
  EXPECT_EQ(f->DesignatorAndPins(), "@DESIGNATOR");
  // An empty list of names removes every model parameter.
  f->PruneParameters("");
  EXPECT_EQ(describe(f->Parameters()), Strings{"Initial Voltage=*"});
  EXPECT_TRUE(f->ParametersModified());
}

TEST_F(EditorFrame, ParameterAccessByNameIgnoresAbsentNames) {
  auto f = frame();
  // Stores the flag along with the value, which is why the star is gone from this parameter in the
  // final list. SetParameterText leaves the flag alone.
  f->StoreParameter("Initial Voltage", "2", false);
  f->SetParameterText("VALUE", "5k");
  f->StoreParameter("Absent", "1", true);
  f->SetParameterText("Absent", "1");
  // Starts as true so that the false below proves the call wrote it. An absent name must also
  // reset it, or a caller would keep the flag of the parameter loaded before.
  bool component = true;
  EXPECT_EQ(f->LoadParameter("initial voltage", component), "2");
  EXPECT_FALSE(component);
  component = true;
  EXPECT_EQ(f->LoadParameter("Absent", component), "");
  EXPECT_FALSE(component);
  EXPECT_EQ(describe(f->Parameters()), (Strings{"value=5k", "Owner=me*", "Initial Voltage=2"}));
}

TEST_F(EditorFrame, AMissingRequiredValueIsReportedWithoutRaisingTheErrorEvent) {
  // Collects the messages that would otherwise open a dialog and wait for a user, so it has to be
  // in place before any check runs.
  ScopedScriptedResponder responder;
  auto f = frame();
  int errors = 0;
  f->OnError = [&] { ++errors; };
  // The value is still 10k from SetUp, so the first check passes without a message.
  EXPECT_TRUE(f->ValidateControls());
  f->SetParameterText("Value", "");
  EXPECT_FALSE(f->ValidateControls());
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text, "You must specify a value for \"Value\".");
  EXPECT_EQ(errors, 0);
}

TEST_F(EditorFrame, TheNumericCheckAcceptsSpiceNumbersAndRaisesTheErrorEventOtherwise) {
  ScopedScriptedResponder responder;
  auto f = frame();
  int errors = 0;
  f->OnError = [&] { ++errors; };
  // Empty text passes: whether a value is required is a separate question, answered by
  // RequireValue.
  for (const char* good : {"", "10k", "1e-3", "-5", ".5", "+2meg"}) EXPECT_TRUE(f->CheckNumericText(good)) << good;
  EXPECT_TRUE(responder->shown().empty());
  const Strings bad = {"k10", "1 k", "1,5"};
  for (const std::string& text : bad) EXPECT_FALSE(f->CheckNumericText(text)) << text;
  ASSERT_EQ(responder->shown().size(), bad.size());
  EXPECT_EQ(responder->shown()[1].text, "1 k is not a valid value!");
  // The event is raised once for each rejected text and not for the accepted ones, unlike the
  // missing value in the test before.
  EXPECT_EQ(errors, 3);
}

TEST(TemplateBuilders, QuoteReferenceAndNameParameters) {
  struct Case {
    std::string built, expected;
  };
  // A name of letters alone is only put in capitals; a blank, a period or a hyphen brings quotes
  // as well. The second argument of ParameterReference chooses & over @. With an empty key the
  // parameter's own name serves, so Area gives AREA=@AREA.
  const Case cases[] = {
      {TSimImplEditor::QuoteParameterName("No. Segments"), "\"NO. SEGMENTS\""},
      {TSimImplEditor::QuoteParameterName("Char. Impedance"), "\"CHAR. IMPEDANCE\""},
      {TSimImplEditor::QuoteParameterName("NRD"), "NRD"},
      {TSimImplEditor::QuoteParameterName("Value"), "VALUE"},
      {TSimImplEditor::QuoteParameterName("Gate-Source"), "\"GATE-SOURCE\""},
      {TSimImplEditor::ParameterReference("Value", true), "&VALUE"},
      {TSimImplEditor::ParameterReference("Initial Voltage", false), "@\"INITIAL VOLTAGE\""},
      {TSimImplEditor::NamedParameter("Char. Impedance", "Z0"), "Z0=@\"CHAR. IMPEDANCE\""},
      {TSimImplEditor::OptionalNamedParameter("Initial Voltage", "IC"),
       "?\"INITIAL VOLTAGE\"|IC=@\"INITIAL VOLTAGE\"|"},
      {TSimImplEditor::OptionalNamedParameter("Area", ""), "?AREA|AREA=@AREA|"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// A device family's base made concrete, with its pins as template.
template <class TFamily>
class FamilyFrame : public TFamily {
 public:
  using TFamily::TFamily;
  bool ValidateControls() override { return true; }
  // The base depends on the template argument, so the inherited method is found only through this.
  std::string GetNetlistTemplate() override { return this->DesignatorAndPins(); }
};

class DiodeFrame : public FamilyFrame<TBaseDiodeImplEditorFrame> {
 public:
  using FamilyFrame::FamilyFrame;
  // Gives the test access to the diode family's own builder, which puts the model after the pins.
  std::string Head() { return DiodeTemplateHead(); }
};

TEST(DeviceFamilies, FixPrefixAndModelPins) {
  TImplementationData data(0, 0);
  struct Case {
    std::unique_ptr<TSimImplEditor> frame;
    std::string prefix, head;
    bool requiresModel;
  };
  Case cases[] = {
      {CreateImplEditor<FamilyFrame<TBaseResistorImplEditorFrame>>(nullptr, "", &data), "R", "@DESIGNATOR %1 %2",
       false},
      {CreateImplEditor<FamilyFrame<TBaseCapacitorImplEditor>>(nullptr, "", &data), "C", "@DESIGNATOR %1 %2", false},
      {CreateImplEditor<DiodeFrame>(nullptr, "", &data), "D", "@DESIGNATOR %1 %2", true},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.frame->GetSpicePrefix(), c.prefix);
    EXPECT_EQ(c.frame->GetNetlistTemplate(), c.head);
    EXPECT_EQ(c.frame->RequiresModel(), c.requiresModel);
  }
  // The old entry shows that GetModelPins replaces the content of the list and does not append to
  // it.
  Strings pins = {"stale"};
  cases[1].frame->GetModelPins(pins);
  EXPECT_EQ(pins, (Strings{"POS", "NEG"}));
  cases[2].frame->GetModelPins(pins);
  EXPECT_EQ(pins, (Strings{"A", "K"}));
  // The cast is valid because the third case was created as a DiodeFrame.
  EXPECT_EQ(static_cast<DiodeFrame&>(*cases[2].frame).Head(), "@DESIGNATOR %1 %2 @MODEL");
}

TEST(ParameterRows, PlaceEditLabelCheckBoxAndHeader) {
  // Row 3 in the first column. The label stands 4 lower than the edit, at 74 against 70, to line
  // up with the text inside it.
  const TParameterRowLayout first = LayoutParameterRow(3, 1, false, false, 21, 0, 0);
  EXPECT_EQ(std::vector<int>({first.EditTop, first.EditLeft, first.EditWidth, first.LabelTop, first.LabelLeft}),
            std::vector<int>({70, 120, 130, 74, 20}));
  // The second column is the first moved right by 388: the edit goes from 120 to 508 and the label
  // from 20 to 408. The check box starts 10 after the edit's end, 508 + 130 + 10 = 648, and takes
  // the height passed in, 21.
  const TParameterRowLayout second = LayoutParameterRow(1, 2, true, false, 21, 0, 0);
  EXPECT_EQ(std::vector<int>({second.EditLeft, second.LabelLeft, second.CheckBoxLeft, second.CheckBoxWidth,
                              second.CheckBoxTop, second.CheckBoxHeight}),
            std::vector<int>({508, 408, 648, 128, 20, 21}));
  EXPECT_EQ(second.CheckBoxCaption, "Component parameter");
  // With a header the boxes stand in a column under it; only the first row places its top.
  const TParameterRowLayout headed = LayoutParameterRow(1, 1, true, true, 21, 13, 101);
  EXPECT_TRUE(headed.SetsHeaderTop);
  // The header begins at 260, where a check box with its own caption would start in this column.
  // The box moves 40 further right, to 300, and loses its caption because the header carries it.
  EXPECT_EQ(std::vector<int>({headed.HeaderTop, headed.HeaderLeft, headed.CheckBoxLeft}),
            std::vector<int>({3, 260, 300}));
  EXPECT_EQ(headed.HeaderCaption, "Component parameter");
  EXPECT_EQ(headed.CheckBoxCaption, "");
  EXPECT_FALSE(LayoutParameterRow(2, 1, true, true, 21, 13, 101).SetsHeaderTop);
}

}  // namespace
