// The implementation editor dialog run on components of the stand-in schematic library: what
// OK writes back, what keeps the dialog open, the kind it opens on, the pin mapping page, the
// netlist preview and the model location chooser of the host.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "SchematicFixture.h"
#include "framework/RT_API.h"
#include "framework/controls/XPTabs2.h"
#include "host/CommonDialogs.h"
#include "host/pellor/Pellor.h"
#include "models/Form_ImplementationEditor.h"
#include "models/Frame_GeneralImplEditor.h"
#include "models/Frame_MOSFETImplEditor.h"
#include "models/ImplEditorRegistrations.h"
#include "models/New_SchClass.h"
#include "models/SimImplementationEditorManager.h"
#include "platform/Modal.h"
#include "platform/Text.h"

using namespace drevan;
namespace fs = std::filesystem;
using halvane::platform::ModalAnswer;
using halvane::platform::ScopedScriptedResponder;
using Dialog = TImplementationEditorDialog;
using Strings = std::vector<std::string>;

namespace {

// Model files by model name, from the test data.
class DataFolderModels final : public TModelFileFinder {
 public:
  // Answers by model name alone; the other three arguments are ignored, so no library or path held
  // by a component can change what this lookup finds. A test that needs a lookup to depend on the
  // location has to reach FindModelInFile instead.
  std::optional<TModelFileLocation> FindModelForComponent(const std::string& name, const std::string&,
                                                          const std::string&, const std::string&) override {
    return lookUp(name);
  }
  // Files in a folder "elsewhere" hold no models.
  std::optional<TModelFileLocation> FindModelInFile(const std::string& name, const std::string&,
                                                    const std::string& file) override {
    // The path decides first: "/elsewhere/amps.ckt" yields nothing even for OPAMP. Any other file
    // is accepted without being opened, and the answer is then the test data's own file, not the
    // one asked for.
    if (file.find("/elsewhere/") != std::string::npos) return std::nullopt;
    return lookUp(name);
  }

 private:
  static std::optional<TModelFileLocation> lookUp(const std::string& name) {
    // Names are compared in upper case, so the "lowamp" and "opamp" that tests type are found like
    // the stored OPAMP.
    const std::string upper = halvane::text::asciiUpper(name);
    // Any name outside these four is unknown. Tests depend on that for the half-typed "OPAM", for
    // "absent" and for AMPX, so adding one of those here would take the point out of them.
    if (upper != "OPAMP" && upper != "LOWAMP" && upper != "AMP" && upper != "AMP2") return std::nullopt;
    const std::string file = fixture::dataPath("models/opamp.ckt");
    return TModelFileLocation{file, file};
  }
};

// A host without documents whose only process is the common dialog.
class DialogHost final : public halvane::InterfacedObjectNoRef, public rt::IClient, public rt::IProcessRunner {
 public:
  // One entry for each RunProcess call, as "name parameters", including calls whose dialog was
  // cancelled.
  std::vector<std::string> processes;

  void BroadcastNotification(rt::INotification*) override {}
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IServerView> GetCurrentView() override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IGUIManager> GetGUIManager() override { return {}; }
  halvane::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char*) override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char*) override { return "SCH"; }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char*) override { return ""; }
  std::int32_t RunProcess(const char* name, char* parameters, std::int32_t size, rt::IServerView*) override {
    // The call is recorded before the dialog runs, because runCommonDialog writes its answer into
    // this same parameters buffer. Recorded afterwards, the entry would hold the answer and not
    // the request.
    processes.push_back(std::string(name) + " " + parameters);
    // The name is tested first, so a process with any other name is only recorded and reported as
    // not run.
    return std::string(name) == "Client:RunCommonDialog" && halvane::host::runCommonDialog(parameters, size);
  }

 protected:
  // The result travels as a bare pointer, so each branch must cast to the exact interface asked
  // for: with several bases, the address of the IProcessRunner part differs from that of the
  // IClient part.
  void* findInterface(const halvane::Guid& iid) override {
    if (iid == rt::IClient::IID) return static_cast<rt::IClient*>(this);
    if (iid == rt::IProcessRunner::IID) return static_cast<rt::IProcessRunner*>(this);
    return InterfacedObjectNoRef::findInterface(iid);
  }
};

// A private copy of the editor schematic, open for one test, with the real frames registered.
class ImplementationEditor : public testing::Test {
 protected:
  // Everything the editor reaches through globals is put in place before the schematic is opened.
  // TearDown undoes it, so a global set here needs its counterpart there.
  void SetUp() override {
    if (registersFrames_) RegisterImplementationEditors();
    SetModelFileFinder(&models_);
    // The previous client is kept so that TearDown can put it back; host_ is a member of the
    // fixture and must not stay reachable through rt::Client after the test.
    savedClient_ = std::exchange(rt::Client, &host_);
    // The process id and the test name together keep tests that run at the same time in separate
    // processes from sharing a folder. The tests save into their copy, so a shared one would mix
    // their results.
    folder_ = fs::temp_directory_path() / ("editor-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // Overwriting lets a test start from the pristine schematic even if an interrupted run left a
    // folder of the same name behind.
    fs::copy_file(fixture::dataPath("editor.sch"), folder_ / "editor.sch", fs::copy_options::overwrite_existing);
    document_ = fixture::openDocument((folder_ / "editor.sch").string());
    // A fatal failure in SetUp makes the test framework skip the test body, so no test works on a
    // null document. TearDown still runs.
    ASSERT_NE(document_, 0);
  }
  void TearDown() override {
    // The document is closed before its folder is deleted, and the finder is cleared last because
    // models_ dies with the fixture.
    Pellor_CloseDocument(document_);
    fs::remove_all(folder_);
    rt::Client = savedClient_;
    SetModelFileFinder(nullptr);
  }

  // Runs the editor on the component: the dialog is filled, then the button is pressed.
  // Further answers go to the message boxes that follow.
  bool edit(const std::string& designator, std::function<void(Dialog&)> fill, const std::string& button = "OK",
            const Strings& then = {}) {
    const TSchHandle component = fixture::component(document_, designator);
    EXPECT_NE(component, 0);
    // Answers are used up in the order queued, and the dialog is shown first, so its answer has to
    // come before those in "then". An answer queued from inside fill lands behind all of them.
    responder_->queue(ModalAnswer::fillThenPress(
        [fill](QDialog& shown) {
          // An empty fill is allowed and just presses the button. The cast to a reference throws
          // if some other dialog turns up first, so a fill never works on the wrong window.
          if (fill) fill(dynamic_cast<Dialog&>(shown));
        },
        button));
    for (const std::string& answer : then) responder_->queue(ModalAnswer::press(answer));
    return RunImplementationEditor(fixture::implementation(component), component, false);
  }
  // Reads a fresh copy from the open schematic on each call. Assertions on it therefore see what
  // was stored, not what a dialog or an earlier copy still holds in memory.
  std::unique_ptr<TImplementationData> load(const std::string& designator) {
    const TSchHandle component = fixture::component(document_, designator);
    auto data = std::make_unique<TImplementationData>(fixture::implementation(component), component);
    data->Load();
    return data;
  }
  // Texts of the message boxes shown so far, the dialog's own runs left out.
  Strings messages() const {
    Strings texts;
    // The list grows over the whole test and is not cleared between runs of the editor. A test
    // that opens the editor several times has to expect the messages of all runs together.
    for (const auto& shown : responder_->shown())
      if (shown.dialogType != "dialog") texts.push_back(shown.text);
    return texts;
  }

  // Read once, in SetUp; a derived fixture has to clear it before calling the base SetUp.
  bool registersFrames_ = true;
  ScopedScriptedResponder responder_;
  DataFolderModels models_;
  DialogHost host_;
  rt::IClient* savedClient_ = nullptr;
  fs::path folder_;
  TSchHandle document_ = 0;
};

Strings column(const QTreeWidget& grid, int index) {
  Strings texts;
  for (int i = 0; i < grid.topLevelItemCount(); ++i) texts.push_back(grid.topLevelItem(i)->text(index).toStdString());
  return texts;
}

// Returns the first top-level row whose text matches exactly, letter case included, or null. Most
// callers use the result unchecked, so they must name a row that is known to be there.
QTreeWidgetItem* rowOf(const QTreeWidget& grid, int index, const std::string& text) {
  for (int i = 0; i < grid.topLevelItemCount(); ++i)
    if (grid.topLevelItem(i)->text(index).toStdString() == text) return grid.topLevelItem(i);
  return nullptr;
}

// The combo box that shows the parameter in the dialog's frame.
QComboBox* parameterComboBox(Dialog& d, const QString& parameter) {
  // Frames are searched by the accessible name of the control, which is expected to equal the
  // parameter's name. Null means that the current frame has no such combo box.
  for (QComboBox* combo : d.CurrentFrame()->findChildren<QComboBox*>())
    if (combo->accessibleName() == parameter) return combo;
  return nullptr;
}

// Throws when the current frame is of another type. The reference belongs to the frame current at
// the time of the call, so ask again after the kind or sub-kind has changed.
TGeneralImplEditorFrame& generalFrame(Dialog& d) { return dynamic_cast<TGeneralImplEditorFrame&>(*d.CurrentFrame()); }

void chooseSubKind(Dialog& d, const std::string& subKind) {
  // The list holds the sub-kinds of the current kind only, so that kind must be chosen first.
  // Without an exact match the result list is empty and its first element may not be read.
  d.ListBox_SubKinds->setCurrentItem(
      d.ListBox_SubKinds->findItems(QString::fromStdString(subKind), Qt::MatchExactly)[0]);
  // The handler is called directly to stand for the click, since the item was made current from
  // code and not with the mouse.
  d.ListBox_SubKindsClick();
}

std::string parameterValue(const TImplementationData& data, const std::string& name) {
  const TParameterData* p = data.Parameters.Find(name);
  // The marker keeps a missing parameter apart from one with an empty value. After U1 changes its
  // model, "Old" must give the marker while the new "G" must give an empty string.
  return p ? p->Value : "<absent>";
}

TEST_F(ImplementationEditor, OkWritesPrefixTemplatePortMapAndParametersBack) {
  const bool written = edit("R1", [](Dialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), " Sim Model - General / Generic Editor");
    EXPECT_EQ(d.ComboBox_SpicePrefix->count(), 25);
    d.ComboBox_SpicePrefix->setCurrentText("Q");
    // The combo box was changed from code, so the test calls the change handler that a user's
    // choice would lead to. The same pattern returns wherever a setter is followed by a handler
    // call.
    d.ComboBox_SpicePrefixChange();
    // The template has two lines on purpose: in the stored value the line break must appear as a
    // backslash followed by "n", which keeps the netlist parameter on one line.
    d.Editor_Netlist->setPlainText("@DESIGNATOR %1 %2 @VALUE\n* second line");
    d.Edit_Description->setText("Edited");
    rowOf(*d.TreeList_PinMapping, Dialog::PinDesignatorColumn, "2")->setText(Dialog::ModelPinColumn, "Not Connected");
    QTreeWidget& parameters = *generalFrame(d).ParametersTreeList;
    rowOf(parameters, TGeneralImplEditorFrame::NameColumn, "Tolerance")
        ->setText(TGeneralImplEditorFrame::ValueColumn, "10%");
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(messages(), Strings{}) << "nothing was modified by the frame, so nothing is asked";

  const auto data = load("R1");
  EXPECT_EQ(data->Kind, "General");
  EXPECT_EQ(data->SubKind, "Generic Editor");
  EXPECT_EQ(data->SpicePrefix, "Q");
  EXPECT_EQ(data->Netlist, "@DESIGNATOR %1 %2 @VALUE\\n* second line");
  // Each pair is schematic pin, then model pin. Pin 2 had a stored pair and was set to "Not
  // Connected", so it is written as "2:NC" and not dropped.
  EXPECT_EQ(data->PortMap, "(1:1),(2:NC)");
  EXPECT_EQ(data->Description, "Edited");
  EXPECT_EQ(parameterValue(*data, "Tolerance"), "10%");
  EXPECT_EQ(parameterValue(*data, "Value"), "1k");
  // "Value" belongs to the component and not to its model link. OK must leave it there, or the
  // component would lose its own parameter to the link.
  EXPECT_TRUE(data->Parameters.Find("Value")->IsComponentParameter);
}

// The template and the parameter list are both changed before Cancel, so either one being written
// early would show up in the comparison of the data loaded before and after.
TEST_F(ImplementationEditor, CancelWritesNothing) {
  const auto before = load("R1");
  EXPECT_FALSE(edit(
      "R1",
      [](Dialog& d) {
        d.Editor_Netlist->setPlainText("changed");
        generalFrame(d).AddParameterButtonClick();
      },
      "Cancel"));
  const auto after = load("R1");
  EXPECT_EQ(after->Netlist, before->Netlist);
  EXPECT_EQ(after->Parameters.Count(), before->Parameters.Count());
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(ImplementationEditor, OkIsRefusedWhileThePartHasTooFewPinsOrTheFrameRefuses) {
  EXPECT_FALSE(edit(
      "R1",
      [](Dialog& d) {
        // R1 has two pins and "%3" asks for a third, so OK is refused with the message about pins.
        // The click happens inside fill so that the still open dialog can be inspected.
        d.Editor_Netlist->setPlainText("@DESIGNATOR %1 %2 %3");
        d.Button_OK->click();
        EXPECT_TRUE(d.isVisible());

        // With the template back to two pins the pin check passes, and the next refusal can come
        // only from the frame.
        d.Editor_Netlist->setPlainText("@DESIGNATOR %1 %2");
        TGeneralImplEditorFrame& frame = generalFrame(d);
        frame.AddParameterButtonClick();
        frame.AddParameterButtonClick();
        // Two parameters were added, and the last is now given the name of the one before it. The
        // frame reports the duplicate and the dialog stays open a second time.
        frame.ParametersTreeList->topLevelItem(frame.ParametersTreeList->topLevelItemCount() - 1)
            ->setText(TGeneralImplEditorFrame::NameColumn, "new parameter 1");
        d.Button_OK->click();
        EXPECT_TRUE(d.isVisible());
      },
      "Cancel"));
  EXPECT_EQ(messages(), (Strings{"The part contains less pins than this type of model requires. Press OK to continue.",
                                 "Parameter name \"new parameter 1\" has been defined more than once."}));
  EXPECT_EQ(load("R1")->Netlist, "@DESIGNATOR %1 %2 @VALUE");
}

TEST_F(ImplementationEditor, APartWithoutPinsClosesWhateverTheModelPins) {
  // No fill is passed: the dialog is closed as it opened. The check that refuses R1 for a missing
  // third pin must not hold back a part that has no pins at all.
  EXPECT_TRUE(edit("J1", {}));
  EXPECT_EQ(messages(), Strings{});
}

TEST_F(ImplementationEditor, AComponentWithoutKindOpensOnTheGenericEditorAndClosesWithoutTheKindQuestion) {
  EXPECT_TRUE(edit("C1", [](Dialog& d) {
    EXPECT_EQ(d.ComboBox_Kind->currentText().toStdString(), "General");
    EXPECT_EQ(d.ListBox_SubKinds->currentItem()->text().toStdString(), "Generic Editor");
    EXPECT_EQ(d.Label_PartID->text().toStdString(), "Part 1/1");
    EXPECT_FALSE(d.Button_PreviousPart->isEnabled());
    EXPECT_FALSE(d.Button_NextPart->isEnabled());
  }));
  EXPECT_EQ(messages(), Strings{});
  // Opening a component without a kind and pressing OK stores the default that was shown, and the
  // kind question is left out because there was no earlier kind to change.
  EXPECT_EQ(load("C1")->SubKind, "Generic Editor");
}

TEST_F(ImplementationEditor, AnUnregisteredSubKindOpensOnTheFirstAndOkAsksAboutTheChangedKind) {
  const std::string question =
      "You have changed editor kind or subkind. Some parameters may be removed/modified.\rPress OK to confirm changes.";
  // Refused first: the dialog stays; confirmed then.
  EXPECT_TRUE(edit("X1", [&](Dialog& d) {
    EXPECT_EQ(d.ListBox_SubKinds->currentItem()->text().toStdString(), "Initial Node Voltage Guess");
    d.Button_OK->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(), Strings{question});
    responder_->queue(ModalAnswer::press("OK"));
  }));
  // The question appears once for each attempt. The frame also added "Initial Voltage", yet no
  // second question about parameters follows: confirming the kind covers it.
  EXPECT_EQ(messages(), (Strings{question, question}));
  const auto data = load("X1");
  EXPECT_EQ(data->SubKind, "Initial Node Voltage Guess");
  EXPECT_EQ(data->Netlist, ".NODESET V(%1)=@\"INITIAL VOLTAGE\"");
  EXPECT_EQ(parameterValue(*data, "Initial Voltage"), "");
}

TEST_F(ImplementationEditor, ClickingTheSubKindShownInPlaceOfAnUnregisteredOneMakesItCurrent) {
  EXPECT_TRUE(edit("X1",
                   [](Dialog& d) {
                     QListWidgetItem* shown = d.ListBox_SubKinds->currentItem();
                     ASSERT_NE(shown, nullptr);
                     const QPoint at = d.ListBox_SubKinds->visualItemRect(shown).center();
                     for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                       // The item is already the current one, so making it current again would
                       // change nothing. Real press and release events on the viewport show that
                       // the click alone is enough to accept the sub-kind.
                       QMouseEvent click(type, at, d.ListBox_SubKinds->viewport()->mapToGlobal(at), Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier);
                       QApplication::sendEvent(d.ListBox_SubKinds->viewport(), &click);
                     }
                     EXPECT_EQ(d.CurrentSubKind(), "Initial Node Voltage Guess");
                   },
                   "OK", {"OK"}));
  // Only the frame's added parameter is confirmed; the kind is the user's own choice now.
  EXPECT_EQ(messages(), Strings{"Some parameters may be removed/modified. Press OK to confirm changes"});
}

TEST_F(ImplementationEditor, TheComponentsSubKindIsInSightWhenTheEditorOpens) {
  // "Spice Subcircuit" is the last of the many sub-kinds of "General".
  edit(
      "U1",
      [](Dialog& d) {
        QListWidget& list = *d.ListBox_SubKinds;
        ASSERT_EQ(list.currentItem()->text().toStdString(), "Spice Subcircuit");
        // The test depends on this being the last row: a list that opened scrolled to the top
        // would still show an early one, and the check below could not fail.
        ASSERT_EQ(list.currentRow(), list.count() - 1);
        EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.currentItem())));
      },
      "Cancel");
}

TEST_F(ImplementationEditor, AFrameWiderThanItsPageScrollsToItsFarControls) {
  EXPECT_FALSE(edit(
      "R1",
      [](Dialog& d) {
        d.ComboBox_Kind->setCurrentText("Transistor");
        d.ComboBox_KindChange();
        chooseSubKind(d, "MOSFET");
        d.TabControl_Main->setCurrentIndex(1);
        QApplication::processEvents();
        // The second column's check boxes stand beyond the dialog's width.
        const auto& frame = dynamic_cast<TMOSFETImplEditorFrame&>(*d.CurrentFrame());
        QCheckBox* temperature = frame.Rows().CheckBox("Temperature");
        // Goes from the check box up through its parents and scrolls every scroll area on the way,
        // so the control comes into sight even if one area lies inside another.
        for (QWidget* holder = temperature; holder; holder = holder->parentWidget())
          if (auto* scrolled = qobject_cast<QScrollArea*>(holder)) scrolled->ensureWidgetVisible(temperature);
        QApplication::processEvents();
        // An empty visible region means the control is still clipped. The test stops here, since a
        // click on a hidden control would prove nothing about reaching it.
        ASSERT_FALSE(temperature->visibleRegion().isEmpty());
        // The click lands near the left edge, on the box itself, and not in the middle of the
        // widget, which may lie beyond the label.
        QTest::mouseClick(temperature, Qt::LeftButton, Qt::NoModifier, QPoint(8, temperature->height() / 2));
        // The tick reaches the frame's parameters only when the controls are stored, so this must
        // come before the lookup below.
        d.CurrentFrame()->StoreControls();
        EXPECT_TRUE(d.CurrentFrame()->Parameters().Find("Temperature")->IsComponentParameter);
      },
      "Cancel"));
}

// The cells of every grid of a frame, row by row.
Strings gridCells(const TSimImplEditor& frame) {
  // The cells come in the order in which the grids are found, then by row and column. Two lists
  // can be compared only when they come from the same type of frame.
  Strings cells;
  for (const QTreeWidget* grid : frame.findChildren<QTreeWidget*>())
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
      for (int c = 0; c < grid->columnCount(); ++c) cells.push_back(grid->topLevelItem(i)->text(c).toStdString());
  return cells;
}

// Every frame's values, typed, ticked and added, come back when the editor is opened again:
// the frame of the stored kind and sub-kind shows them, and the template is the frame's.
TEST_F(ImplementationEditor, EachFramesValuesComeBackWhenTheEditorOpensAgain) {
  // Every registered frame is tried on the same component, so each round starts from what the
  // round before stored. A newly registered frame is covered without any change here.
  for (const TImplEditorRegistration& r : ImplementationEditorRegistrations()) {
    SCOPED_TRACE(r.Kind + ":" + r.SubKind);
    std::string netlist;
    std::vector<bool> ticked;
    Strings cells;
    // The second half compares with values collected in this run, so a failure here ends the test.
    // The button name is empty because fill presses OK itself and the dialog is already closed
    // when fill returns.
    ASSERT_TRUE(edit(
        "W1",
        [&](Dialog& d) {
          d.ComboBox_Kind->setCurrentText(QString::fromStdString(r.Kind));
          d.ComboBox_KindChange();
          chooseSubKind(d, r.SubKind);
          TSimImplEditor& frame = *d.CurrentFrame();
          int n = 0;
          // Each field gets its own number, "0.1", "0.2" and so on, so that two fields swapped on
          // storing or loading are noticed. The second run counts through the fields in the same
          // order.
          for (QLineEdit* field : frame.findChildren<QLineEdit*>()) field->setText("0." + QString::number(++n));
          // The second item is taken and not the first, since a combo box that lost its value and
          // fell back to the first item would otherwise pass.
          for (QComboBox* combo : frame.findChildren<QComboBox*>()) combo->setCurrentIndex(1);
          for (QCheckBox* box : frame.findChildren<QCheckBox*>()) {
            // Each box is turned to the opposite of what it showed, so a state that is not stored
            // comes back different whatever the default was. The result is noted for the
            // comparison later.
            box->setChecked(!box->isChecked());
            ticked.push_back(box->isChecked());
          }
          // Only frames with an editable list have this button; the others are left as they are.
          if (auto* add = frame.findChild<QPushButton*>("Button_Add")) add->click();
          cells = gridCells(frame);
          frame.StoreControls();
          netlist = frame.GetNetlistTemplate();
          // A frame that added its parameters asks to confirm them.
          if (frame.ParametersModified()) responder_->queue(ModalAnswer::press("OK"));
          d.Button_OK->click();
          EXPECT_FALSE(d.isVisible());
        },
        ""));
    // The template was taken from the frame after its controls were stored, so this shows that OK
    // wrote the frame's own text unchanged.
    EXPECT_EQ(load("W1")->Netlist, netlist);
    edit(
        "W1",
        [&](Dialog& d) {
          EXPECT_EQ(d.ComboBox_Kind->currentText().toStdString(), r.Kind);
          EXPECT_EQ(d.CurrentSubKind(), r.SubKind);
          TSimImplEditor& frame = *d.CurrentFrame();
          int n = 0;
          for (QLineEdit* field : frame.findChildren<QLineEdit*>())
            EXPECT_EQ(field->text(), "0." + QString::number(++n)) << field->objectName().toStdString();
          for (QComboBox* combo : frame.findChildren<QComboBox*>())
            EXPECT_EQ(combo->currentIndex(), 1) << combo->objectName().toStdString();
          std::vector<bool> shown;
          for (QCheckBox* box : frame.findChildren<QCheckBox*>()) shown.push_back(box->isChecked());
          EXPECT_EQ(shown, ticked);
          EXPECT_EQ(gridCells(frame), cells);
        },
        "Cancel");
  }
}

TEST_F(ImplementationEditor, ThePinGridOffersTheModelPinsAndShowsEachPartInTurn) {
  EXPECT_FALSE(edit(
      "U1",
      [](Dialog& d) {
        EXPECT_EQ(d.Label_PartID->text().toStdString(), "Part 1/2");
        EXPECT_FALSE(d.Button_PreviousPart->isEnabled());
        EXPECT_TRUE(d.Button_NextPart->isEnabled());
        // The subcircuit OPAMP has the ports 1, 2 and 3; pin 5 belongs to every part.
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::SchematicPinColumn),
                  (Strings{"1 (IN1)", "2 (OUT1)", "5 (VCC)"}));
        // A cell reads "number (name)" for the model pin. The stored map joins schematic pin 2 to
        // model pin 3 and pin 5 to model pin 2, so the numbers do not simply follow the rows.
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (1)", "3 (3)", "2 (2)"}));
        rowOf(*d.TreeList_PinMapping, Dialog::PinDesignatorColumn, "2")
            ->setText(Dialog::ModelPinColumn, "Not Connected");
        d.Button_NextPart->click();
        EXPECT_EQ(d.Label_PartID->text().toStdString(), "Part 2/2");
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::SchematicPinColumn),
                  (Strings{"3 (IN2)", "4 (OUT2)", "5 (VCC)"}));
        d.Button_PreviousPart->click();
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (1)", "Not Connected", "2 (2)"}));
        // The map spans both parts although the grid shows one at a time. Only the pair of pin 2
        // has become NC; pins 3 and 4 of the other part keep theirs, and the shared pin 5 appears
        // once.
        EXPECT_EQ(d.CurrentFrame()->PortMap().GetMapText(), "(1:1),(2:NC),(3:1),(4:3),(5:2)");
      },
      "Cancel"));
}

// Chooses a model pin for a schematic pin as the user does: the cell's pick list is opened,
// the choice is reached with the arrow keys and confirmed with the return key.
void pickModelPin(Dialog& d, const std::string& designator, const std::string& choice) {
  QTreeWidget& grid = *d.TreeList_PinMapping;
  QTreeWidgetItem* row = rowOf(grid, Dialog::PinDesignatorColumn, designator);
  // A fatal check in a helper leaves only the helper; the calling test goes on, with its later
  // assertions likely to fail as well.
  ASSERT_NE(row, nullptr) << designator;
  grid.setCurrentItem(row, Dialog::ModelPinColumn);
  grid.editItem(row, Dialog::ModelPinColumn);
  // The view makes the cell's editor a child of its viewport, and only while the cell is being
  // edited. It must be looked up after editItem.
  auto* pickList = grid.viewport()->findChild<QComboBox*>();
  ASSERT_NE(pickList, nullptr);
  const int wanted = pickList->findText(QString::fromStdString(choice));
  ASSERT_GE(wanted, 0) << choice;
  // One key press moves the selection by one entry, so the loop steps towards the wanted index
  // from either side. The index was checked before, as a missing choice would never be reached.
  while (pickList->currentIndex() != wanted)
    QTest::keyClick(pickList, pickList->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
  QTest::keyClick(pickList, Qt::Key_Return);
  // The view commits a confirmed cell from its event loop.
  QApplication::processEvents();
}

TEST_F(ImplementationEditor, AModelPinChosenForAPinTheStoredMapLacksIsKept) {
  // X1's model link holds no port map: its pins have no pairs yet.
  EXPECT_TRUE(edit(
      "X1",
      [](Dialog& d) {
        ASSERT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"Not Connected", "Not Connected"}));
        pickModelPin(d, "1", "1 (1)");
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (1)", "Not Connected"}));
        d.TabSet_CommonInfo->SetTabIndex(Dialog::NetlistPreviewPage);
        // The template's "%1" is shown as the placeholder of the schematic pin now joined to model
        // pin 1. Nothing follows the equals sign because "Initial Voltage" has no value yet.
        EXPECT_EQ(d.Editor_Preview->toPlainText().toStdString(), ".NODESET V(<1>)=");
      },
      "OK", {"OK"}));
  // Pin 2 had no pair and was left alone, so none is written for it. This differs from R1, whose
  // existing pair becomes "2:NC" when its pin is disconnected.
  EXPECT_EQ(load("X1")->PortMap, "(1:1)");
}

TEST_F(ImplementationEditor, TheSubcircuitFrameFollowsTheModelNamed) {
  EXPECT_TRUE(edit("U1",
                   [](Dialog& d) {
                     // The template is built from the subcircuit found: one "%n" for each port and
                     // one optional group for each parameter. OPAMP gives three ports with GAIN
                     // and FC.
                     EXPECT_EQ(d.NetlistEditorTemplate(),
                               "@DESIGNATOR %1 %2 %3 @MODEL #|PARAMS:| ?GAIN|GAIN=@GAIN| ?FC|FC=@FC|");
                     d.Edit_ModelName->setText("lowamp");
                     d.Edit_ModelNameChange();
                     EXPECT_EQ(d.NetlistEditorTemplate(), "@DESIGNATOR %1 %2 @MODEL #|PARAMS:| ?G|G=@G|");
                     // The stored pairs give pins 1, 2 and 5 the model pins 1, 3 and 2. The new
                     // subcircuit has only two ports, so the pair to model pin 3 falls away while
                     // the other two stay and show the new port names.
                     EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn),
                               (Strings{"1 (in)", "Not Connected", "2 (out)"}));
                   },
                   "OK", {"OK"}));
  // "Old" is no parameter of either subcircuit: its removal was confirmed.
  EXPECT_EQ(messages(), Strings{"Some parameters may be removed/modified. Press OK to confirm changes"});
  const auto data = load("U1");
  EXPECT_EQ(data->ModelName, "lowamp");
  EXPECT_EQ(data->SpicePrefix, "X");
  EXPECT_EQ(parameterValue(*data, "Old"), "<absent>");
  EXPECT_EQ(parameterValue(*data, "G"), "");
}

TEST_F(ImplementationEditor, ThePreviewEvaluatesTheTemplateAndSaysWhyNetsAreMissing) {
  edit(
      "R1",
      [](Dialog& d) {
        d.Editor_Netlist->setPlainText("@DESIGNATOR %1 %2 @VALUE\n* @MODEL in @DESIGNATOR");
        d.TabSet_CommonInfo->SetTabIndex(Dialog::NetlistPreviewPage);
        EXPECT_FALSE(d.Editor_Netlist->isVisibleTo(&d));
        EXPECT_TRUE(d.Editor_Preview->isVisibleTo(&d));
        // Pins appear as numbers in angle brackets because no net names are available, while
        // @VALUE, @MODEL and @DESIGNATOR are replaced by the component's data on every line,
        // comment lines included.
        EXPECT_EQ(d.Editor_Preview->toPlainText().toStdString(), "R1 <1> <2> 1k\n* RES in R1");
        EXPECT_TRUE(d.Editor_PreviewErrors->isVisibleTo(&d));
        EXPECT_EQ(d.Editor_PreviewErrors->toPlainText().toStdString(),
                  "[Net names not available, project/document not compiled]");
      },
      "Cancel");
}

TEST_F(ImplementationEditor, OpensWithItsFormsSize) {
  edit(
      "R1",
      [](Dialog& d) {
        QApplication::processEvents();
        EXPECT_EQ(d.size(), QSize(653, 525));
      },
      "Cancel");
}

TEST_F(ImplementationEditor, ThePagesOfTheLowerAreaKeepTheDialogsSize) {
  edit(
      "R1",
      [](Dialog& d) {
        QApplication::processEvents();
        const QSize opened = d.size();
        // The pages are chosen as a user does, by clicking their tabs.
        const std::pair<int, QWidget*> pages[] = {{Dialog::NetlistPreviewPage, d.Editor_Preview},
                                                  {Dialog::ModelFilePage, d.Editor_Model},
                                                  {Dialog::NetlistTemplatePage, d.Editor_Netlist}};
        for (const auto& [page, editor] : pages) {
          // The click goes to the middle of the tab's own rectangle, so the test holds for any tab
          // width or font.
          const auto tab = d.TabSet_CommonInfo->GetTabRect(page);
          QTest::mouseClick(d.TabSet_CommonInfo, Qt::LeftButton, Qt::NoModifier,
                            QPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
          QApplication::processEvents();
          EXPECT_EQ(d.TabSet_CommonInfo->TabIndex(), page);
          EXPECT_TRUE(editor->isVisibleTo(&d)) << page;
          // Changing the page must not let the layout grow or shrink the window, so each page is
          // measured against the size at opening and not against the page before.
          EXPECT_EQ(d.size(), opened) << page;
        }
        // The preview showed its messages below the netlist.
        d.TabSet_CommonInfo->SetTabIndex(Dialog::NetlistPreviewPage);
        EXPECT_TRUE(d.Editor_PreviewErrors->isVisibleTo(&d));
      },
      "Cancel");
}

TEST_F(ImplementationEditor, TheModelFilePageShowsTheFileOrSaysWhy) {
  edit(
      "R1",
      [](Dialog& d) {
        d.TabSet_CommonInfo->SetTabIndex(Dialog::ModelFilePage);
        // R1's stored template does not mention @MODEL, so no model is looked for. Once the
        // template below names it, the same page has to report a missing model or show the file.
        EXPECT_EQ(d.Editor_Model->toPlainText().toStdString(), "[No Model Required]");
        d.Editor_Netlist->setPlainText("@DESIGNATOR %1 %2 @MODEL");
        d.Edit_ModelName->setText("absent");
        // The page stays the same, so its change handler is called directly to fill it again for
        // the new model name.
        d.TabSet_CommonInfoChange();
        EXPECT_EQ(d.Editor_Model->toPlainText().toStdString(), "[Error - Model Not Found]");
        d.Edit_ModelName->setText("opamp");
        d.TabSet_CommonInfoChange();
        EXPECT_TRUE(d.Editor_Model->toPlainText().startsWith("* A behavioural amplifier"));
      },
      "Cancel");
}

TEST_F(ImplementationEditor, SwitchingToAnotherFrameAndBackKeepsTheFirstFramesEdits) {
  edit(
      "R1",
      [](Dialog& d) {
        QTreeWidget* grid = generalFrame(d).ParametersTreeList;
        rowOf(*grid, TGeneralImplEditorFrame::NameColumn, "Tolerance")
            ->setText(TGeneralImplEditorFrame::ValueColumn, "1%");
        chooseSubKind(d, "Spice Subcircuit");
        EXPECT_EQ(d.windowTitle().toStdString(), " Sim Model - General / Spice Subcircuit");
        EXPECT_EQ(d.ComboBox_SpicePrefix->currentText().toStdString(), "X");
        EXPECT_FALSE(d.ComboBox_SpicePrefix->isEnabled());
        chooseSubKind(d, "Generic Editor");
        // The frame is fetched anew after the switch; the pointer taken before belongs to the
        // frame that was current then.
        grid = generalFrame(d).ParametersTreeList;
        EXPECT_EQ(column(*grid, TGeneralImplEditorFrame::NameColumn), (Strings{"Value", "Tolerance"}));
        EXPECT_EQ(rowOf(*grid, TGeneralImplEditorFrame::NameColumn, "Tolerance")
                      ->text(TGeneralImplEditorFrame::ValueColumn)
                      .toStdString(),
                  "1%");
      },
      "Cancel");
}

TEST_F(ImplementationEditor, AKindChosenByTheUserBecomesCurrentAtOnce) {
  EXPECT_TRUE(
      edit("R1",
           [](Dialog& d) {
             d.ComboBox_Kind->setCurrentText("Initial Condition");
             d.ComboBox_KindChange();
             EXPECT_EQ(d.CurrentSubKind(), "Initial Node Voltage Guess");
             EXPECT_EQ(d.windowTitle().toStdString(), " Sim Model - Initial Condition / Initial Node Voltage Guess");
             EXPECT_TRUE(d.Editor_Netlist->isReadOnly());
             EXPECT_FALSE(d.ComboBox_SpicePrefix->isEnabled());
             EXPECT_FALSE(d.RadioButton_FullPath->isEnabled());
             // This frame's model has a single pin. The stored pair of schematic pin 1 still fits
             // it, while pin 2 has nothing left to be joined to.
             EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (1)", "Not Connected"}));
           },
           "OK", {"OK"}));
  // No question about the kind; the frame added its parameter, which is confirmed.
  EXPECT_EQ(messages(), Strings{"Some parameters may be removed/modified. Press OK to confirm changes"});
  const auto data = load("R1");
  EXPECT_EQ(data->Kind, "Initial Condition");
  EXPECT_EQ(data->Netlist, ".NODESET V(%1)=@\"INITIAL VOLTAGE\"");
  EXPECT_EQ(data->SpicePrefix, "");
}

TEST_F(ImplementationEditor, TheLocationChooserPutsTheChosenPathIntoTheFullPath) {
  edit(
      "R1",
      [&](Dialog& d) {
        d.RadioButton_FullPath->click();
        EXPECT_TRUE(d.Button_Choose->isEnabled()) << "the generic frame's template is editable";
        // The cancelled run comes first, while the path is still empty, so the check below can
        // tell that the chooser's answer was left out.
        responder_->queue(ModalAnswer::press("Cancel"));
        d.Button_ChooseClick();
        EXPECT_EQ(d.Edit_FullPath->text().toStdString(), "");
        responder_->queue(ModalAnswer::fillThenPress(
            [](QDialog& chooser) {
              EXPECT_EQ(chooser.windowTitle().toStdString(), "Choose Model Location");
              // The space in the path is deliberate: the answer comes back through a text buffer
              // of parameters and must not be cut at a blank.
              chooser.findChild<QLineEdit*>("Path")->setText("/models/my amp.ckt");
            },
            "OK"));
        d.Button_ChooseClick();
        EXPECT_EQ(d.Edit_FullPath->text().toStdString(), "/models/my amp.ckt");
      },
      "Cancel");
  // Both runs are counted, the cancelled one included. The text below fixes the request as the
  // host receives it, with its parts separated by bars.
  ASSERT_EQ(host_.processes.size(), 2u);
  EXPECT_EQ(host_.processes[0],
            "Client:RunCommonDialog Dialog=OxleyBrowser|Caption=Choose Model Location|DocumentKind1=SIM");
}

TEST_F(ImplementationEditor, AChosenLocationIsFollowedByTheSubcircuitFrameAsATypedOneIs) {
  edit(
      "U1",
      [&](Dialog& d) {
        ASSERT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (1)", "3 (3)", "2 (2)"}));
        d.RadioButton_FullPath->click();
        responder_->queue(ModalAnswer::fillThenPress(
            [](QDialog& chooser) { chooser.findChild<QLineEdit*>("Path")->setText("/elsewhere/amps.ckt"); }, "OK"));
        d.Button_ChooseClick();
        // The model is not in the chosen file: no pins to map and no parameters to edit.
        EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn),
                  (Strings{"Not Connected", "Not Connected", "Not Connected"}));
        EXPECT_EQ(d.CurrentFrame()->findChild<QTreeWidget*>("ParametersTreeList")->topLevelItemCount(), 0);
        EXPECT_EQ(d.NetlistEditorTemplate(), "@DESIGNATOR @MODEL");
      },
      "Cancel");
}

TEST_F(ImplementationEditor, ASubKindChosenWithTheKeyboardShowsItsFrameAndIsWrittenWithIt) {
  EXPECT_TRUE(edit("R1",
                   [](Dialog& d) {
                     d.ComboBox_Kind->setCurrentText("Initial Condition");
                     d.ComboBox_KindChange();
                     ASSERT_EQ(d.CurrentSubKind(), "Initial Node Voltage Guess");
                     QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                     // No click handler is called here: the key moves the list from its first to
                     // its second entry, and that move alone must bring in the frame. Otherwise OK
                     // would store one sub-kind with the template of another.
                     QApplication::sendEvent(d.ListBox_SubKinds, &down);
                     EXPECT_EQ(d.CurrentSubKind(), "Set Initial Condition");
                     EXPECT_EQ(d.windowTitle().toStdString(), " Sim Model - Initial Condition / Set Initial Condition");
                   },
                   "OK", {"OK"}));
  const auto data = load("R1");
  EXPECT_EQ(data->SubKind, "Set Initial Condition");
  EXPECT_EQ(data->Netlist, ".IC V(%1)=@\"INITIAL VOLTAGE\"");
}

TEST_F(ImplementationEditor, AStoredLocationChoosesInFileOrFullPath) {
  struct Case {
    std::string location;
    bool inFile;
  };
  // A bare file name selects the "in file" choice and an absolute path the "full path" choice.
  // Cancel writes nothing, so each round starts from the location saved just above it.
  for (const Case& c : {Case{"amps.ckt", true}, Case{"/lib/amps.ckt", false}}) {
    auto data = load("U1");
    data->SetModelFile("OPAMP", c.location, true, false);
    data->SetModelLocation(c.location);
    data->Save();
    edit(
        "U1",
        [&](Dialog& d) {
          EXPECT_EQ(d.RadioButton_InFile->isChecked(), c.inFile) << c.location;
          EXPECT_EQ(d.RadioButton_FullPath->isChecked(), !c.inFile) << c.location;
          EXPECT_EQ((c.inFile ? d.Edit_Filename : d.Edit_FullPath)->text().toStdString(), c.location);
        },
        "Cancel");
  }
}

TEST_F(ImplementationEditor, AModelFromTheComponentsLibraryGreysTheLocation) {
  EXPECT_TRUE(edit(
      "L1",
      [](Dialog& d) {
        EXPECT_TRUE(d.RadioButton_UseTessaly->isChecked());
        EXPECT_TRUE(d.RadioButton_UseTessaly->isEnabled());
        EXPECT_EQ(d.RadioButton_UseTessaly->text().toStdString(), "In Tessaly: Simulation Amplifiers.SchLib");
        EXPECT_FALSE(d.Edit_ModelName->isEnabled());
        EXPECT_FALSE(d.Label_ModelLocationPath->isEnabled());
        EXPECT_EQ(d.Label_ModelLocationPath->text().toStdString(), "");
        // The model was found through the library all the same.
        EXPECT_EQ(d.NetlistEditorTemplate(), "@DESIGNATOR %1 %2 %3 @MODEL #|PARAMS:| ?GAIN|GAIN=@GAIN| ?FC|FC=@FC|");
        // Leaving the library choice gives the name and location back to the user, and OK then has
        // to store that the library's model is no longer used.
        d.RadioButton_Any->click();
        EXPECT_TRUE(d.Edit_ModelName->isEnabled());
        EXPECT_TRUE(d.Label_ModelLocationPath->isEnabled());
      },
      "OK", {"OK"}));
  EXPECT_FALSE(load("L1")->UseLibraryModel);
}

// ---- What a user stored comes back after OK ------------------------------------------------

// Keys typed into an edit as a user types them (Backspace as '\b').
void typeInto(QLineEdit& edit, const std::string& keys) {
  for (const char key : keys) {
    // Ordinary characters are sent as text with no key code, which is what a line edit inserts;
    // Backspace is recognised by its code and carries no text. Each key is an event of its own, so
    // the dialog reacts to every intermediate text.
    QKeyEvent press(QEvent::KeyPress, key == '\b' ? Qt::Key_Backspace : 0, Qt::NoModifier,
                    key == '\b' ? QString() : QString(QChar(key)));
    QApplication::sendEvent(&edit, &press);
  }
}

// The parameter objects of a component as the schematic holds them: its own as "name=value",
// those of its model link as "model name=value", the four special ones left out.
Strings storedParameters(TSchHandle component) {
  // Component parameters come first, then those of the model link, each in stored order. The
  // "model " prefix shows which of the two owns a parameter, which parameterValue alone cannot
  // tell.
  Strings stored;
  TSchComponent wrapped(component);
  wrapped.Exchange(kSchRead);
  std::vector<std::unique_ptr<TSchParameter>> own;
  wrapped.GetParameters(own);
  for (const auto& p : own) stored.push_back(p->ParamName + "=" + p->ParamValue);
  TComponentImplementation implementation(fixture::implementation(component));
  implementation.Exchange(kSchRead);
  // The callback runs once for each child of the link's parameter container. The return inside it
  // passes over one special parameter and does not end the walk.
  ForEachGroupObject(implementation.ParameterContainer, false, [&](TSchHandle child) {
    TSchParameter p(child);
    p.Exchange(kSchRead);
    for (const char* special : {"Kind", "SubKind", "Netlist", "Spice Prefix"})
      if (p.ParamName == special) return;
    stored.push_back("model " + p.ParamName + "=" + p.ParamValue);
  });
  return stored;
}

// The model links as "kind entity location".
Strings storedLinks(TSchHandle component) {
  // Reads the links straight from the schematic object, so that a link rewritten with another kind
  // or location is noticed even when the editor would show it the same way.
  TComponentImplementation implementation(fixture::implementation(component));
  implementation.Exchange(kSchRead);
  Strings links;
  for (int i = 0; i < implementation.DatafileLinkCount(); ++i) {
    const TModelDatafileLink& link = *implementation.GetDatafileLink(i);
    links.push_back(link.Kind + " " + link.EntityName + " " + link.Location);
  }
  return links;
}

class StoredModel : public ImplementationEditor {
 protected:
  TSchHandle component(const std::string& designator) { return fixture::component(document_, designator); }
};

TEST_F(StoredModel, SubcircuitValuesStayWhileTheModelNameIsTyped) {
  // "OPAM" names no subcircuit: the stored values wait for the definition of "OPAMP".
  EXPECT_TRUE(edit("S1", [](Dialog& d) {
    // The name goes from OPAMP to OPAM and back, one key at a time. The frame sees an unknown
    // model in between and must not discard the two values because of it.
    typeInto(*d.Edit_ModelName, "\bP");
    QTreeWidget* grid = d.CurrentFrame()->findChild<QTreeWidget*>("ParametersTreeList");
    EXPECT_EQ(column(*grid, 1), (Strings{"5", "2k"}));
  }));
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(storedParameters(component("S1")), (Strings{"model GAIN=5", "model FC=2k"}));
}

TEST_F(StoredModel, ASubcircuitLinkKeepsItsKindAndPinsWhenItsLibraryCannotBeRead) {
  // K1's subcircuit is in no file the library manager knows: there are no model pins to show.
  EXPECT_TRUE(edit("K1", [](Dialog& d) {
    EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"Not Connected", "Not Connected"}));
  }));
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(storedLinks(component("K1")), Strings{"CKT AMPX amps.ckt"});
  // The cells read "Not Connected" only because no model pins can be listed. OK must not take that
  // display for the user's choice and overwrite the stored pairs with NC.
  EXPECT_EQ(load("K1")->PortMap, "(1:2),(2:1)");
}

TEST_F(StoredModel, APiecewiseLinearFileIsKeptWithoutAModelName) {
  EXPECT_TRUE(edit("P1", [](Dialog& d) {
    d.RadioButton_FullPath->click();
    typeInto(*d.Edit_FullPath, "/data/w.pwl");
    d.TabSet_CommonInfo->SetTabIndex(Dialog::NetlistPreviewPage);
    // The file path alone is enough for the waveform: it goes into the template although no model
    // name was entered. The same path must then be stored and select "full path" on the next
    // opening.
    EXPECT_EQ(d.Editor_Preview->toPlainText().toStdString(), "VP1 <1> <2>  PWL(FILE=/data/w.pwl) ");
  }));
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(load("P1")->ModelLocation, "/data/w.pwl");
  edit(
      "P1",
      [](Dialog& d) {
        EXPECT_TRUE(d.RadioButton_FullPath->isChecked());
        EXPECT_EQ(d.Edit_FullPath->text().toStdString(), "/data/w.pwl");
      },
      "Cancel");
}

TEST_F(StoredModel, ComboValuesAreMatchedIgnoringCaseAndUnlistedOnesKept) {
  struct Case {
    const char* designator;
    const char* parameter;
    const char* shown;  // the item the combo box selects; empty for none
    const char* stored;
    bool addsParameters;  // the frame adds its other parameters, which OK asks to confirm
  };
  // The three cases are a value that differs from its item only in case, the same for another kind
  // of component, and a value that no item matches. In each one OK must store the old spelling, so
  // "off" is not rewritten as "OFF".
  for (const Case& c :
       {Case{"D1", "Starting Condition", "OFF", "off", true}, Case{"W1", "Initial Condition", "ON", "On", false},
        Case{"Q1", "Starting Condition", "", "Later", true}}) {
    SCOPED_TRACE(c.designator);
    EXPECT_TRUE(edit(
        c.designator,
        [&](Dialog& d) {
          const QComboBox* combo = parameterComboBox(d, c.parameter);
          ASSERT_NE(combo, nullptr);
          // Without a matching item the index must be -1. Selecting some other item instead would
          // replace "Later" on OK.
          EXPECT_EQ(combo->currentIndex() >= 0, *c.shown != '\0');
          EXPECT_EQ(combo->currentText().toStdString(), c.shown);
        },
        "OK", c.addsParameters ? Strings{"OK"} : Strings{}));
    EXPECT_EQ(parameterValue(*load(c.designator), c.parameter), c.stored);
  }
  // A value the user chooses is written as chosen.
  EXPECT_TRUE(edit("D1",
                   [](Dialog& d) {
                     QComboBox* combo = parameterComboBox(d, "Starting Condition");
                     // Here the user does choose: the first item is empty, so the stored "off" is
                     // replaced by an empty value. Keeping the old spelling applies only while the
                     // choice is untouched.
                     combo->setCurrentIndex(0);
                   },
                   "OK", {"OK"}));
  EXPECT_EQ(parameterValue(*load("D1"), "Starting Condition"), "");
}

TEST_F(StoredModel, OneParameterOfANameRemainsWithTheValueShown) {
  // V5's component and its model link both hold "Value"; the editor shows the component's.
  EXPECT_TRUE(edit("V5", [](Dialog& d) {
    EXPECT_EQ(column(*generalFrame(d).ParametersTreeList, TGeneralImplEditorFrame::ValueColumn), Strings{"1k"});
  }));
  // Only the component's parameter is left. The link's own "Value" is dropped on OK, so the two
  // can no longer disagree.
  EXPECT_EQ(storedParameters(component("V5")), Strings{"Value=1k"});

  // A rename that changes only the letter case renames the one parameter.
  EXPECT_TRUE(edit("R1", [](Dialog& d) {
    // The row is kept in a variable because a second search for the old name would find nothing
    // after the rename.
    QTreeWidgetItem* row = rowOf(*generalFrame(d).ParametersTreeList, TGeneralImplEditorFrame::NameColumn, "Tolerance");
    row->setText(TGeneralImplEditorFrame::NameColumn, "TOLERANCE");
    row->setText(TGeneralImplEditorFrame::ValueColumn, "10%");
  }));
  // The link holds the new spelling once. Had the rename been taken for a new parameter,
  // "Tolerance" would still stand beside it.
  EXPECT_EQ(storedParameters(component("R1")), (Strings{"Value=1k", "model TOLERANCE=10%"}));
  EXPECT_EQ(parameterValue(*load("R1"), "Tolerance"), "10%");
}

TEST_F(StoredModel, OkIsRefusedForANamelessParameterAndAnIncompletePair) {
  const Strings r1 = storedParameters(component("R1"));
  EXPECT_FALSE(edit(
      "R1",
      [](Dialog& d) {
        rowOf(*generalFrame(d).ParametersTreeList, TGeneralImplEditorFrame::NameColumn, "Tolerance")
            ->setText(TGeneralImplEditorFrame::NameColumn, "");
        d.Button_OK->click();
        EXPECT_TRUE(d.isVisible());
      },
      "Cancel"));
  EXPECT_EQ(storedParameters(component("R1")), r1);

  const std::string pairs = parameterValue(*load("P1"), "Time-Value Pairs");
  // The text holds the rows (0, 0), (1m, 5) and (2m, 0). Three complete rows are needed so that
  // the one blanked below lies between two others.
  ASSERT_EQ(pairs, "0 0 1m 5 2m 0");
  // The time of the middle row is blanked first, then its value in a second run, since either half
  // alone makes the row incomplete. Row index 1 is reported to the user as row 2.
  for (const int cell : {0, 1}) {
    EXPECT_FALSE(edit(
        "P1",
        [&](Dialog& d) {
          d.CurrentFrame()->findChild<QTreeWidget*>()->topLevelItem(1)->setText(cell, "");
          d.Button_OK->click();
          EXPECT_TRUE(d.isVisible());
        },
        "Cancel"));
  }
  EXPECT_EQ(parameterValue(*load("P1"), "Time-Value Pairs"), pairs);
  const std::string incomplete =
      "Every row of time-value pairs must hold both a time and a value. Row 2 is incomplete.";
  EXPECT_EQ(messages(),
            (Strings{"The parameter in row 2 has no name. Name it or delete its row.", incomplete, incomplete}));
}

TEST_F(StoredModel, SubcircuitPortsEndAtParamsAndRunOnOverContinuationLines) {
  for (const char* designator : {"A1", "A2"}) {
    SCOPED_TRACE(designator);
    EXPECT_TRUE(edit(designator, [](Dialog& d) {
      // Two ports and no more: the parameters after them must not be listed as pins, and ports on
      // a continued line must not be lost.
      EXPECT_EQ(column(*d.TreeList_PinMapping, Dialog::ModelPinColumn), (Strings{"1 (IN)", "2 (OUT)"}));
    }));
    EXPECT_EQ(load(designator)->PortMap, "(1:1),(2:2)");
  }
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(storedParameters(component("A1")), Strings{"model GAIN=5"});
}

// Each test program runs its tests one a process, so that this one sees no registration.
class WithoutEditors : public ImplementationEditor {
 protected:
  void SetUp() override {
    registersFrames_ = false;
    // Registrations last for the whole process, so this is checked before anything else is set up.
    // If another test has registered frames already, the case without any cannot be shown and the
    // test is skipped.
    if (ImplementationEditorRegistry().Count() > 0) GTEST_SKIP() << "frames were registered in this process";
    ImplementationEditor::SetUp();
  }
};

TEST_F(WithoutEditors, OkClosesWithoutChecksAndWritesNothing) {
  // With no kinds there is no current frame, so whatever OK normally asks of the frame has to cope
  // with its absence. The dialog still reports success, and the kind stays empty.
  EXPECT_TRUE(edit("C1", [](Dialog& d) {
    EXPECT_EQ(d.ComboBox_Kind->count(), 0);
    EXPECT_EQ(d.CurrentFrame(), nullptr);
  }));
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(load("C1")->Kind, "");
}

TEST(CommonDialog, AnswersThatDoNotFitAndUnknownDialogsAreRefused) {
  ScopedScriptedResponder responder;
  responder->queue(ModalAnswer::fillThenPress(
      [](QDialog& chooser) { chooser.findChild<QLineEdit*>("Path")->setText("/a/rather/long/path.ckt"); }, "OK"));
  // The request has 19 characters and fills the buffer together with its terminator. The chosen
  // path alone has 23, so the answer cannot fit and the caller gets "Result=False", which does.
  char small[20] = "Dialog=OxleyBrowser";
  EXPECT_TRUE(halvane::host::runCommonDialog(small, sizeof small));
  EXPECT_STREQ(small, "Result=False");
  char unknown[32] = "Dialog=Nothing";
  // False means that no such dialog exists. That differs from the case above, where the dialog
  // ran, true is returned and the buffer carries the outcome.
  EXPECT_FALSE(halvane::host::runCommonDialog(unknown, sizeof unknown));
  // Blanks around the name and the value are dropped, and the name is matched without regard to
  // case.
  EXPECT_EQ(halvane::host::parameterOf(" dialog = X | Caption=Y", "DIALOG"), "X");
}

}  // namespace
