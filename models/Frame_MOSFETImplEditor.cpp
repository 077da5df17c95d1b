/*
 * Describes a MOS transistor's form in two columns and builds its netlist line from the same
 * parameter names. The row list is made before the base class, which creates the controls from it.
 * The names in the list and in the template must therefore change together.
 */
#include "Frame_MOSFETImplEditor.h"

namespace drevan {

TMOSFETImplEditorFrame::TMOSFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {MosfetRows(), true, {}, {"Label_ComponentParameter1", "Label_ComponentParameter2"}}) {}

// Static, since it runs while the base class's argument is being built and no member can be used
// yet.
std::vector<TParameterRow> TMOSFETImplEditorFrame::MosfetRows() {
  std::vector<TParameterRow> rows = {EditRow("Length", 1).Named("Edit_Length"),
                                     EditRow("Width", 2).Named("Edit_Width"),
                                     EditRow("Drain Area", 3).Named("Edit_DrainArea"),
                                     EditRow("Source Area", 4).Named("Edit_SourceArea"),
                                     EditRow("Drain Perimeter", 5).Named("Edit_DrainPerimeter"),
                                     EditRow("Source Perimeter", 6).Named("Edit_SourcePerimeter"),
                                     EditRow("NRD", 7).Named("Edit_NRD"),
                                     EditRow("NRS", 8).Named("Edit_Nrs", "CheckBox_NRS"),
                                     ComboRow("Starting Condition", 9, {"", "OFF"}).Named("ComboBox_StartCondition")};
  // Counts the second column separately, so its four rows are numbered 1 to 4 beside rows 1 to 4
  // of the first column.
  int row = 0;
  // Only the first entry spells out std::pair; it fixes the element type for the braced entries
  // after it, and the loop would not compile without it.
  for (const auto& [name, editName] : {std::pair{"Initial D-S Voltage", "Edit_InitialVDS"},
                                       {"Initial G-S Voltage", "Edit_InitialVGS"},
                                       {"Initial B-S Voltage", "Edit_InitialVBS"},
                                       {"Temperature", "Edit_Temperature"}}) {
    rows.push_back(EditRow(name, ++row).Named(editName));
    rows.back().Column = 2;
  }
  return rows;
}

std::string TMOSFETImplEditorFrame::GetNetlistTemplate() {
  // The bulk node is the source.
  std::string line = "@DESIGNATOR %1 %2 %3 %3 " + ParameterReference("Model", false);
  // Each geometry value carries its own keyword, for example L for "Length", so a value left out
  // does not shift the meaning of the others.
  for (const auto& [name, keyword] : {std::pair{"Length", "L"},
                                      {"Width", "W"},
                                      {"Drain Area", "AD"},
                                      {"Source Area", "AS"},
                                      {"Drain Perimeter", "PD"},
                                      {"Source Perimeter", "PS"},
                                      {"NRD", "NRD"},
                                      {"NRS", "NRS"}})
    line += " " + OptionalNamedParameter(name, keyword);
  // OFF has no keyword and stands ahead of the initial voltages, which follow in the order D-S,
  // G-S, B-S.
  return line + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial D-S Voltage", "Initial G-S Voltage", "Initial B-S Voltage"}) + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
