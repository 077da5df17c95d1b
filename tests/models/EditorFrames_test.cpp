// The general, subcircuit and initial-condition editor frames on their own: the general
// frame's parameter grid and the pins its template names, the subcircuit frame's parameters,
// pins and template from a model file, and the initial-condition statements.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTreeWidget>

#include "SchematicFixture.h"
#include "models/Frame_GeneralImplEditor.h"
#include "models/Frame_InitialConditionImplEditor.h"
#include "models/Frame_SubcircuitImplEditor.h"
#include "models/ImplEditorRegistrations.h"
#include "models/SimImplementationEditorManager.h"
#include "platform/Modal.h"

using namespace drevan;
using halvane::platform::ScopedScriptedResponder;
using Strings = std::vector<std::string>;
using General = TGeneralImplEditorFrame;

namespace {

// Reads the top-level rows alone, in the order shown, so one comparison checks both the texts and
// the row order. A grid without rows gives an empty list.
Strings column(const QTreeWidget& grid, int index) {
  Strings texts;
  for (int i = 0; i < grid.topLevelItemCount(); ++i) texts.push_back(grid.topLevelItem(i)->text(index).toStdString());
  return texts;
}

// Each parameter as name=value:type:read-only flags, "*" after component parameters.
Strings describe(const TParameterDataList& parameters) {
  Strings out;
  for (int i = 0; i < parameters.Count(); ++i) {
    const TParameterData& p = *parameters.Items(i);
    // The type and the read-only state are printed as numbers: value 3, type 1 and state 1 under
    // the name Area read "Area=3:1:1".
    out.push_back(p.Name + "=" + p.Value + ":" + std::to_string(p.ParamType) + ":" + std::to_string(p.ReadOnlyState) +
                  (p.IsComponentParameter ? "*" : ""));
  }
  return out;
}

// The flags are set on the entry that Find returns for the name, so each name should be added once
// only. The result is not checked, which means the lookup has to succeed for the empty name as
// well.
void add(TImplementationData& data, const std::string& name, const std::string& value, std::uint8_t type = ptString,
         std::uint8_t readOnly = 0, bool component = false) {
  data.Parameters.AddValue(name, value);
  TParameterData& p = *data.Parameters.Find(name);
  p.ParamType = type;
  p.ReadOnlyState = readOnly;
  p.IsComponentParameter = component;
}

// The factory hands out an owning pointer; it is released and wrapped again as TFrame, so that
// tests reach the frame's own members. The cast holds because the factory was asked for the same
// class. No parent widget is passed, so the returned pointer is what frees the frame, and the data
// must outlive it.
template <class TFrame>
std::unique_ptr<TFrame> frameFor(TImplementationData& data, const std::string& tag = {}) {
  auto frame = CreateImplEditor<TFrame>(nullptr, tag, &data);
  return std::unique_ptr<TFrame>(static_cast<TFrame*>(frame.release()));
}

class GeneralFrame : public testing::Test {
 protected:
  void SetUp() override {
    data_.Netlist = "@DESIGNATOR %1 %2 @MODEL";
    data_.SpicePrefix = "D";
    add(data_, "Area", "2", ptFloat, 1);
    // A parameter without a name gets no row, yet it has to survive storing. From here on row
    // numbers and parameter numbers differ: Owner is row 1 but parameter 2.
    add(data_, "", "nameless");
    add(data_, "Owner", "me", ptString, 2, true);
    // Type 7 has no name, so the type cell of this row stays empty.
    add(data_, "Odd", "x", 7);
    frame_ = frameFor<General>(data_);
    frame_->LoadControls();
  }
  QTreeWidget& grid() { return *frame_->ParametersTreeList; }
  QTreeWidgetItem& row(int index) { return *grid().topLevelItem(index); }
  // Declared before the frame, so that the frame is destroyed first, while the data it was given
  // still exists.
  TImplementationData data_{0, 0};
  std::unique_ptr<General> frame_;
};

TEST_F(GeneralFrame, RowsShowTheNamedParametersAndStoreBackWhatWasEdited) {
  EXPECT_EQ(column(grid(), General::NameColumn), (Strings{"Area", "Owner", "Odd"}));
  EXPECT_EQ(column(grid(), General::TypeColumn), (Strings{"Float", "String", ""}));
  EXPECT_EQ(frame_->GetSpicePrefix(), "D");
  EXPECT_TRUE(frame_->RequiresModel());
  EXPECT_FALSE(frame_->ParametersModified());

  // Type texts are matched ignoring case: "boolean" is stored as 1 and "float" as 3. "Double" in
  // row 2 is none of the offered types and is stored as 0, the string type.
  row(0).setText(General::TypeColumn, "boolean");
  row(0).setText(General::ValueColumn, "3");
  row(1).setText(General::TypeColumn, "float");
  // Clearing this mark makes Owner a model parameter, so its "*" is gone from the stored list.
  row(1).setCheckState(General::ComponentParameterColumn, Qt::Unchecked);
  row(2).setText(General::TypeColumn, "Double");
  row(2).setText(General::NameColumn, "Renamed");
  // The menu marks follow the focused row; a click toggles the row's cell.
  EXPECT_EQ(frame_->findChild<QMenu*>("ParametersTreelistPopupMenu"), frame_->ParametersTreelistPopupMenu);
  EXPECT_EQ(frame_->findChild<QAction*>("ReadOnlyNameMenuItem"), frame_->ReadOnlyNameMenuItem);
  EXPECT_EQ(frame_->findChild<QAction*>("ReadOnlyValueMenuItem"), frame_->ReadOnlyValueMenuItem);
  // The row must be current before the popup handler runs, because the handler sets the marks from
  // it. Owner has state 2, so the name mark is off and the value mark on.
  grid().setCurrentItem(&row(1));
  frame_->ParametersTreelistPopupMenuPopup();
  EXPECT_FALSE(frame_->ReadOnlyNameMenuItem->isChecked());
  EXPECT_TRUE(frame_->ReadOnlyValueMenuItem->isChecked());
  // Bit 1 stands for the name and bit 2 for the value. The first click turns 2 into 3, the second
  // clears bit 2 and leaves 1, which is the state stored for Owner.
  frame_->ReadOnlyNameMenuItemClick();
  frame_->ReadOnlyValueMenuItemClick();
  frame_->StoreControls();
  EXPECT_EQ(describe(frame_->Parameters()), (Strings{"Area=3:1:1", "=nameless:0:0", "Owner=me:3:1", "Renamed=x:0:0"}));

  // Shown again, each parameter is shown once and the type cells offer the four types.
  frame_->LoadControls();
  frame_->LoadControls();
  EXPECT_EQ(column(grid(), General::NameColumn), (Strings{"Area", "Owner", "Renamed"}));
  // The caller owns what createEditor returns. This local goes before the fixture's frame does,
  // and a Qt child that is deleted first leaves its parent, so the combo box is freed once.
  std::unique_ptr<QWidget> editor(
      grid()
          .itemDelegateForColumn(General::TypeColumn)
          ->createEditor(grid().viewport(), {}, grid().model()->index(0, General::TypeColumn)));
  const auto* types = dynamic_cast<QComboBox*>(editor.get());
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->count(), 4);
  EXPECT_EQ(types->itemText(3).toStdString(), "Float");
}

TEST_F(GeneralFrame, AddNumbersNewParametersAndDeleteRemovesTheFocusedOne) {
  add(data_, "New Parameter 2", "taken");
  // The fixture's frame was loaded before the fifth parameter existed, so a new one is made to
  // show it.
  frame_ = frameFor<General>(data_);
  frame_->LoadControls();
  // Nothing is focused yet, so no row goes, as the list below still shows all the loaded ones; the
  // frame counts as modified all the same.
  frame_->DeleteParameterButtonClick();
  EXPECT_TRUE(frame_->ParametersModified()) << "also without a focused row";
  frame_->AddParameterButtonClick();
  frame_->AddParameterButtonClick();
  // The second name is taken already: the count moves on, so that each row keeps its own parameter.
  EXPECT_EQ(column(grid(), General::NameColumn),
            (Strings{"Area", "Owner", "Odd", "New Parameter 2", "New Parameter 1", "New Parameter 3"}));
  // Row 0 is Area. The nameless parameter behind it has no row and must not be taken along with
  // it.
  grid().setCurrentItem(&row(0));
  frame_->DeleteParameterButtonClick();
  // Storing gives a type without a name "String".
  frame_->StoreControls();
  EXPECT_EQ(describe(frame_->Parameters()),
            (Strings{"=nameless:0:0", "Owner=me:0:2*", "Odd=x:0:0", "New Parameter 2=taken:0:0", "New Parameter 1=:0:0",
                     "New Parameter 3=:0:0"}));
  // A new frame counts from 1 again.
  auto fresh = frameFor<General>(data_);
  // The names added through the first frame do not block the number 1 here.
  fresh->AddParameterButtonClick();
  EXPECT_EQ(column(*fresh->ParametersTreeList, General::NameColumn).back(), "New Parameter 1");
}

TEST_F(GeneralFrame, NamesThatDifferOnlyInCaseAreRefused) {
  // Has to exist before validation opens its message; it records the text instead of waiting for a
  // user.
  ScopedScriptedResponder responder;
  EXPECT_TRUE(frame_->ValidateControls());
  row(2).setText(General::NameColumn, "AREA");
  EXPECT_FALSE(frame_->ValidateControls());
  // Checked with ASSERT because the next line indexes the list. The single message quotes the
  // later spelling, "AREA", not "Area".
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text, "Parameter name \"AREA\" has been defined more than once.");
}

TEST(GeneralFrameTemplate, PinsAndModelFollowTheTemplate) {
  struct Case {
    std::string netlistTemplate;
    Strings pins;
    bool requiresModel;
  };
  const Case cases[] = {
      {"@DESIGNATOR %1 %2 @MODEL", {"1", "2"}, true},
      {"@DESIGNATOR %10 %2 %1 %2", {"1", "10", "2"}, false},
      {"100%%", {}, false},
      {"% %", {}, false},
      {"@DESIGNATOR [%INI %OUTO] &model", {"IN", "OUT"}, true},
      {"@DESIGNATOR %INI %OUTO", {"INI", "OUTO"}, false},
      {"%a %A %b_1 @ModelLocation", {"a", "b_1"}, true},
      {"", {}, false},
  };
  for (const Case& c : cases) {
    TImplementationData data{0, 0};
    data.Netlist = c.netlistTemplate;
    auto frame = frameFor<General>(data);
    // The old entry shows that GetModelPins replaces the list and does not append to it.
    Strings pins{"stale"};
    frame->GetModelPins(pins);
    EXPECT_EQ(pins, c.pins) << c.netlistTemplate;
    EXPECT_EQ(frame->RequiresModel(), c.requiresModel) << c.netlistTemplate;
  }
}

// A model file finder that knows the subcircuits of the test data.
class SubcircuitModels final : public TModelFileFinder {
 public:
  // Finds nothing by component, so a test has to ask for its model by file.
  std::optional<TModelFileLocation> FindModelForComponent(const std::string&, const std::string&, const std::string&,
                                                          const std::string&) override {
    return std::nullopt;
  }
  // Each name but "missing" gets the same file, whether or not the file defines it; the pins and
  // parameters then come from the definition read there.
  std::optional<TModelFileLocation> FindModelInFile(const std::string& name, const std::string&,
                                                    const std::string&) override {
    if (name == "missing") return std::nullopt;
    const std::string file = fixture::dataPath("models/opamp.ckt");
    return TModelFileLocation{file, file};
  }
};

class SubcircuitFrame : public testing::Test {
 protected:
  void SetUp() override {
    // The finder is kept as a plain pointer to a member of this fixture, so TearDown has to clear
    // it before the member is gone.
    SetModelFileFinder(&models_);
    // Differs in case from the file's GAIN and must still be taken for the same parameter.
    add(data_, "gain", "5");
    add(data_, "Stale", "1");
    add(data_, "Owner", "me", ptString, 0, true);
  }
  void TearDown() override { SetModelFileFinder(nullptr); }
  SubcircuitModels models_;
  TImplementationData data_{0, 0};
};

TEST_F(SubcircuitFrame, WithoutAModelFileThereAreNoPinsNoRowsAndTheParametersStay) {
  auto frame = frameFor<TParameterisedSubcircuitImplEditorFrame>(data_);
  frame->LoadControls();
  Strings pins{"stale"};
  frame->GetModelPins(pins);
  // Without a model file the list is emptied, and the template falls back to the designator and
  // the model with no pins between them.
  EXPECT_EQ(pins, Strings{});
  EXPECT_EQ(frame->ParametersTreeList->topLevelItemCount(), 0);
  EXPECT_EQ(frame->GetNetlistTemplate(), "@DESIGNATOR @MODEL");
  EXPECT_EQ(frame->Parameters().Count(), 3);
  EXPECT_FALSE(frame->ParametersModified());
}

TEST_F(SubcircuitFrame, TheModelFileGivesPinsParametersAndTemplate) {
  auto frame = frameFor<TParameterisedSubcircuitImplEditorFrame>(data_);
  // Set after the frame was made: the frame takes the model file from the data when asked, not at
  // construction.
  data_.SetModelFile("OPAMP", "", true, false);
  // Goes before LoadControls, because it fits the parameters to the definition and the rows are
  // then made from the result.
  frame->EnsureParameters();
  frame->LoadControls();
  Strings pins;
  frame->GetModelPins(pins);
  EXPECT_EQ(pins, (Strings{"1", "2", "3"}));
  // "Stale" is not in the definition and goes; the component's own parameter stays unshown.
  EXPECT_TRUE(frame->ParametersModified());
  // "gain" keeps its spelling and its value 5, although the file has GAIN=1. FC is new and starts
  // empty; the file's 1k is not copied into it.
  EXPECT_EQ(describe(frame->Parameters()), (Strings{"gain=5:0:0", "Owner=me:0:0*", "FC=:0:0"}));
  EXPECT_EQ(column(*frame->ParametersTreeList, TParameterisedSubcircuitImplEditorFrame::NameColumn),
            (Strings{"gain", "FC"}));
  // The pins stand in port order, and each parameter adds one optional part under its upper-case
  // name.
  EXPECT_EQ(frame->GetNetlistTemplate(), "@DESIGNATOR %1 %2 %3 @MODEL #|PARAMS:| ?GAIN|GAIN=@GAIN| ?FC|FC=@FC|");

  QTreeWidgetItem& fc = *frame->ParametersTreeList->topLevelItem(1);
  fc.setText(TParameterisedSubcircuitImplEditorFrame::ValueColumn, "2k");
  fc.setCheckState(TParameterisedSubcircuitImplEditorFrame::ComponentParameterColumn, Qt::Checked);
  frame->StoreControls();
  EXPECT_EQ(describe(frame->Parameters()).back(), "FC=2k:0:0*");

  // A subcircuit without parameters: every model parameter goes, and the template has no list.
  data_.SetModelFile("BUFFER", "", true, false);
  frame->StoreControls();
  frame->EnsureParameters();
  frame->LoadControls();
  EXPECT_EQ(frame->GetNetlistTemplate(), "@DESIGNATOR %1 %2 @MODEL");
  // FC outlives the change because it was marked as a component parameter above; gain was a model
  // parameter and goes.
  EXPECT_EQ(describe(frame->Parameters()), (Strings{"Owner=me:0:0*", "FC=2k:0:0*"}));
  EXPECT_EQ(frame->ParametersTreeList->topLevelItemCount(), 0);
}

TEST(InitialConditionFrame, EachRegistrationHasItsOwnFrameTagAndStatement) {
  // The manager looks editors up in the registry, so the registrations have to come first.
  RegisterImplementationEditors();
  TImplementationData data{0, 0};
  TSimImplementationEditorManager manager(nullptr, &data);
  TSimImplEditor* set = manager.GetEditor("Initial Condition", "Set Initial Condition");
  // The pair is found ignoring case, while the tag checked below has the spelling of the
  // registration.
  TSimImplEditor* guess = manager.GetEditor("initial condition", "initial node voltage guess");
  ASSERT_TRUE(set && guess);
  EXPECT_NE(set, guess);
  // Both registrations share the assignment; the tag decides the statement in front of it.
  EXPECT_EQ(set->GetNetlistTemplate(), ".IC V(%1)=@\"INITIAL VOLTAGE\"");
  EXPECT_EQ(guess->GetNetlistTemplate(), ".NODESET V(%1)=@\"INITIAL VOLTAGE\"");
  EXPECT_EQ(guess->GetEditorTag(), "Initial Node Voltage Guess");
  EXPECT_EQ(set->GetSpicePrefix(), "");
  Strings pins;
  set->GetModelPins(pins);
  EXPECT_EQ(pins, Strings{"1"});
  // The data came without parameters, so the frame itself adds the voltage, empty and marked as a
  // component parameter.
  EXPECT_EQ(describe(set->Parameters()), Strings{"Initial Voltage=:0:0*"});
  EXPECT_TRUE(set->ValidateControls());

  // Any other tag gives the bare assignment.
  auto untagged = frameFor<TInitialConditionEditor>(data, "Other");
  EXPECT_EQ(untagged->GetNetlistTemplate(), "V(%1)=@\"INITIAL VOLTAGE\"");
}

}  // namespace
