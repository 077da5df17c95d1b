/*
 * Edits a behavioural source through a single equation row, stretched over the frame, and writes
 * the equation as either a current or a voltage.
 */
#include "Frame_EquationSourceImplEditor.h"

#include <QCheckBox>
#include <QLineEdit>

namespace drevan {

TEquationSourceImplEditorFrame::TEquationSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                               TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Equation", 1, "", true, TValueCheck::None)
                                .Named("Edit_Equation", "CheckBox_EquationIsComponentLevel")},
                           false}) {}

void TEquationSourceImplEditorFrame::LayoutControls() {
  // The shared layout runs first, because the lines below start from the position and height it
  // gives the edit.
  FRows.LayoutControls();
  // An equation needs the whole width; its check box goes below it.
  QLineEdit* edit = FRows.Edit("Equation");
  // Leaves 14 pixels free on the right: a frame 400 wide with the edit at 120 gives a width of
  // 266.
  edit->resize(width() - edit->x() - 14, edit->height());
  FRows.CheckBox("Equation")->move(120, edit->y() + 25);
}

std::string TEquationSourceImplEditorFrame::GetNetlistTemplate() {
  // A tag starting with C in either case selects I=, and other tags select V=.
  const bool current = EditorTag.starts_with('C') || EditorTag.starts_with('c');
  return DesignatorAndPins() + (current ? " I=" : " V=") + ParameterReference("Equation", false);
}

}  // namespace drevan
