/*
 * Lays out a transmission line's parameters in two places and builds its netlist line. The table
 * of initial conditions drives both the form description, which creates their rows, and the
 * constructor, which then moves those rows' controls into a group box. Whenever the layout runs,
 * the ordinary rows are placed first and the box is put beneath them.
 */
#include "Frame_LosslessTxLineImplEditor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace drevan {

namespace {

// The initial conditions: parameter, edit name, caption, and place in the group box.
struct TInitialConditionField {
  const char* Name;
  const char* EditName;
  const char* Caption;
  int LabelLeft, EditLeft, EditTop;
};
constexpr TInitialConditionField kInitialConditions[] = {
    {"Initial Voltage 1", "Edit_Voltage1", "Port 1 Voltage", 18, 93, 27},
    {"Initial Current 1", "Edit_Current1", "Port 1 Current", 18, 93, 51},
    {"Initial Voltage 2", "Edit_Voltage2", "Port 2 Voltage", 250, 325, 27},
    {"Initial Current 2", "Edit_Current2", "Port 2 Current", 250, 325, 51},
};

}  // namespace

TLosslessTxLineImplEditorFrame::TLosslessTxLineImplEditorFrame(QWidget* owner, std::string editorTag,
                                                               TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData, LosslessForm()),
      GroupBox_InitialConditions(new QGroupBox(" Initial Conditions ", this)) {
  GroupBox_InitialConditions->setObjectName("GroupBox_InitialConditions");
  GroupBox_InitialConditions->resize(470, 89);
  for (const TInitialConditionField& field : kInitialConditions) {
    // These controls exist already: the base class made them from LosslessForm, which adds a row
    // for each entry of the table.
    QLineEdit* edit = FRows.Edit(field.Name);
    QLabel* label = FRows.Label(field.Name);
    edit->setParent(GroupBox_InitialConditions);
    label->setParent(GroupBox_InitialConditions);
    // Changing the parent moves a Qt widget to (0, 0) and makes its coordinates relative to the
    // box, so the place is set only afterwards.
    edit->setGeometry(field.EditLeft, field.EditTop, 130, edit->height());
    label->setText(field.Caption);
    // For the port 1 fields the caption has 93 - 18 = 75 pixels, less the gap before the edit.
    FitCaption(*label, field.EditLeft - field.LabelLeft - kLabelGapBeforeEdit);
    label->adjustSize();
    label->move(field.LabelLeft, field.EditTop + 3);
  }
}

// Static because the constructor calls it to build the base class's argument, before the object
// exists.
TStandardFrameForm TLosslessTxLineImplEditorFrame::LosslessForm() {
  TStandardFrameForm form{{EditRow("Char. Impedance", 1, "", true).Named("Edit_CharImp"),
                           EditRow("Transmission Delay", 3, "", true).Named("Edit_TranDelay"),
                           EditRow("Frequency", 5, "", true).Named("Edit_Frequency"),
                           EditRow("Normalised Length", 6, "", true).Named("Edit_NormLength")},
                          true,
                          {{"OR", 40, 99, "Label_OR"}},
                          {"Label_CompParam"}};
  // Shown in the group box; their place (component or model) is kept as stored.
  for (const TInitialConditionField& field : kInitialConditions) {
    form.Rows.push_back(EditRow(field.Name, 0).Named(field.EditName));
    form.Rows.back().HasCheckBox = false;
  }
  return form;
}

void TLosslessTxLineImplEditorFrame::LayoutControls() {
  FRows.LayoutControls();
  // The box hangs off the last ordinary row, so the rows must have been laid out already.
  GroupBox_InitialConditions->move(20, FRows.Edit("Normalised Length")->y() + 50);
  KeepInSight(FRows.FixedArea().united(GroupBox_InitialConditions->geometry()));
}

// The conditions go out as voltage then current for port 1, then port 2, which is the order SPICE
// expects after IC=.
std::string TLosslessTxLineImplEditorFrame::GetNetlistTemplate() {
  // A transmission delay, or else a frequency with an optional normalised length.
  return DesignatorAndPins() + " " + NamedParameter("Char. Impedance", "Z0") + " ?" +
         QuoteParameterName("Transmission Delay") + "/" + NamedParameter("Transmission Delay", "TD") + "//" +
         NamedParameter("Frequency", "F") + " " + OptionalNamedParameter("Normalised Length", "NL") + "/ " +
         InitialConditions({"Initial Voltage 1", "Initial Current 1", "Initial Voltage 2", "Initial Current 2"});
}

}  // namespace drevan
