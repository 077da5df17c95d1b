#include "Frame_MOSFETImplEditor.h"

namespace drevan {

TMOSFETImplEditorFrame::TMOSFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData, {MosfetRows()}) {}

std::vector<TParameterRow> TMOSFETImplEditorFrame::MosfetRows() {
  std::vector<TParameterRow> rows = {EditRow("Length", 1),
                                     EditRow("Width", 2),
                                     EditRow("Drain Area", 3),
                                     EditRow("Source Area", 4),
                                     EditRow("Drain Perimeter", 5),
                                     EditRow("Source Perimeter", 6),
                                     EditRow("NRD", 7),
                                     EditRow("NRS", 8),
                                     ComboRow("Starting Condition", 9, {"", "OFF"})};
  int row = 0;
  for (const char* name : {"Initial D-S Voltage", "Initial G-S Voltage", "Initial B-S Voltage", "Temperature"}) {
    rows.push_back(EditRow(name, ++row));
    rows.back().Column = 2;
  }
  return rows;
}

std::string TMOSFETImplEditorFrame::GetNetlistTemplate() {
  // The bulk node is the source.
  std::string line = "@DESIGNATOR %1 %2 %3 %3 " + ParameterReference("Model", false);
  for (const auto& [name, keyword] : {std::pair{"Length", "L"},
                                      {"Width", "W"},
                                      {"Drain Area", "AD"},
                                      {"Source Area", "AS"},
                                      {"Drain Perimeter", "PD"},
                                      {"Source Perimeter", "PS"},
                                      {"NRD", "NRD"},
                                      {"NRS", "NRS"}})
    line += " " + OptionalNamedParameter(name, keyword);
  return line + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial D-S Voltage", "Initial G-S Voltage", "Initial B-S Voltage"}) + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
