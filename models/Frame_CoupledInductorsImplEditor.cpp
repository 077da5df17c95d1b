/*
 * Describes a coupled pair as three netlist elements derived from one designator: two inductors
 * and the coupling that names them both.
 */
#include "Frame_CoupledInductorsImplEditor.h"

namespace drevan {

TCoupledInductorsImplEditorFrame::TCoupledInductorsImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                   TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Inductance A", 1, "1mH", true).Named("Edit_InductanceA"),
                            EditRow("Inductance B", 2, "1mH", true).Named("Edit_InductanceB"),
                            EditRow("Coupling Factor", 3, "0.999", true).Named("Edit_CouplingFactor")},
                           true,
                           {},
                           {"Label_CompParam"}}) {}

std::string TCoupledInductorsImplEditorFrame::GetNetlistTemplate() {
  // Two inductors named after the coupling element, and the element.
  const std::string designator = ParameterReference("Designator", false);
  // For a designator that resolves to K1 and the default values, the lines read LA_K1 %1 %2 1mH,
  // then LB_K1 %3 %4 1mH, then K1 LA_K1 LB_K1 0.999. The doubled backslash puts a backslash and an
  // n into the template, not a line break.
  return "LA_" + designator + " %1 %2 " + ParameterReference("Inductance A", false) + "\\nLB_" + designator +
         " %3 %4 " + ParameterReference("Inductance B", false) + "\\n" + designator + " LA_" + designator + " LB_" +
         designator + " " + ParameterReference("Coupling Factor", false);
}

}  // namespace drevan
