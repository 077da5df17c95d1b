/*
 * Builds a table that ties a kind and sub-kind to the function creating the matching editor frame,
 * then passes its rows to the editor registry. The table is made on first request and kept, so
 * later callers share the same vector by reference. RegisterImplementationEditors walks that
 * vector in order, behind a flag of its own. To add an editor, include its header and add a row; a
 * source that serves both voltage and current goes into AddSourceFrames instead.
 */
#include "ImplEditorRegistrations.h"

#include "Frame_BJTImplEditor.h"
#include "Frame_CapacitorImplEditor.h"
#include "Frame_CoupledInductorsImplEditor.h"
#include "Frame_CurrentControlledSourceImplEditor.h"
#include "Frame_CurrentControlledSwitchImplEditor.h"
#include "Frame_DcSourceImplEditor.h"
#include "Frame_DiodeImplEditor.h"
#include "Frame_EquationSourceImplEditor.h"
#include "Frame_ExponentialSourceImplEditor.h"
#include "Frame_GeneralImplEditor.h"
#include "Frame_InductanceImplEditor.h"
#include "Frame_InitialConditionImplEditor.h"
#include "Frame_JFETImplEditor.h"
#include "Frame_LosslessTxLineImplEditor.h"
#include "Frame_LossyTxLineImplEditor.h"
#include "Frame_MESFETImplEditor.h"
#include "Frame_MOSFETImplEditor.h"
#include "Frame_PiecewiseLinearSourceImplEditor.h"
#include "Frame_PotentiometerImplEditor.h"
#include "Frame_PulseSourceImplEditor.h"
#include "Frame_ResistorImplEditor.h"
#include "Frame_SemiconductorCapacitorImplEditor.h"
#include "Frame_SemiconductorResistorImplEditor.h"
#include "Frame_SineSourceImplEditor.h"
#include "Frame_SingleFrequencyFMSourceImplEditor.h"
#include "Frame_SubcircuitImplEditor.h"
#include "Frame_UniformDistributedRCLineImplEditor.h"
#include "Frame_VariableResistorImplEditor.h"
#include "Frame_VoltageControlledSourceImplEditor.h"
#include "Frame_VoltageControlledSwitchImplEditor.h"
#include "SimImplementationEditorManager.h"

namespace drevan {

namespace {

// The frame class is a template argument, so the row can store the address of its creator function
// and no frame is made while the table is built. Without a tag the row carries an empty string.
template <class TFrame>
TImplEditorRegistration Frame(std::string kind, std::string subKind, std::string tag = {}) {
  return {std::move(kind), std::move(subKind), &CreateImplEditor<TFrame>, std::move(tag)};
}

// Each source frame serves both kinds of source; the tag tells it which.
void AddSourceFrames(std::vector<TImplEditorRegistration>& list, const std::string& kind, const std::string& tag) {
  // Nine rows go to the end of the list in this order. With "Current Source" and "Current", the
  // first becomes "Current Source", "DC Source", tag "Current".
  list.insert(list.end(), {
                              Frame<TDcSourceImplEditorFrame>(kind, "DC Source", tag),
                              Frame<TSinusoidalSourceImplEditorFrame>(kind, "Sinusoidal", tag),
                              Frame<TSingleFrequencyFMSourceImplEditorFrame>(kind, "Single-Frequency FM", tag),
                              Frame<TPiecewiseLinearSourceImplEditorFrame>(kind, "Piecewise Linear", tag),
                              Frame<TPulseSourceImplEditorFrame>(kind, "Pulse", tag),
                              Frame<TExponentialSourceImplEditorFrame>(kind, "Exponential", tag),
                              Frame<TCurrentControlledSourceImplEditorFrame>(kind, "Current-Controlled", tag),
                              Frame<TVoltageControlledSourceImplEditorFrame>(kind, "Voltage-Controlled", tag),
                              Frame<TEquationSourceImplEditorFrame>(kind, "Equation", tag),
                          });
}

std::vector<TImplEditorRegistration> AllRegistrations() {
  // A sub-kind alone does not identify a row: "Voltage-Controlled" stands under "Switch" and under
  // both source kinds. One class may also fill several rows, as TInitialConditionEditor does,
  // where the tag repeats the sub-kind to tell the two uses apart.
  std::vector<TImplEditorRegistration> list = {
      Frame<TGeneralImplEditorFrame>("General", "Generic Editor"),
      Frame<TParameterisedSubcircuitImplEditorFrame>("General", "Spice Subcircuit"),
      Frame<TInitialConditionEditor>("Initial Condition", "Set Initial Condition", "Set Initial Condition"),
      Frame<TInitialConditionEditor>("Initial Condition", "Initial Node Voltage Guess", "Initial Node Voltage Guess"),
      Frame<TCapacitorImplEditorFrame>("General", "Capacitor"),
      Frame<TSemiconductorCapacitorImplEditorFrame>("General", "Capacitor(Semiconductor)"),
      Frame<TResistorImplEditorFrame>("General", "Resistor"),
      Frame<TPotentiometerImplEditorFrame>("General", "Potentiometer"),
      Frame<TSemiconductorResistorImplEditorFrame>("General", "Resistor(Semiconductor)"),
      Frame<TVariableResistorImplEditorFrame>("General", "Resistor(Variable)"),
      Frame<TInductanceImplEditorFrame>("General", "Inductor"),
      Frame<TCoupledInductorsImplEditorFrame>("General", "Coupled Inductors"),
      Frame<TVoltageControlledSwitchImplEditorFrame>("Switch", "Voltage-Controlled"),
      Frame<TCurrentControlledSwitchImplEditorFrame>("Switch", "Current-Controlled"),
      Frame<TLosslessTxLineImplEditorFrame>("Transmission Line", "Lossless"),
      Frame<TLossyTxImplEditorFrame>("Transmission Line", "Lossy"),
      Frame<TUniformDistributedRCImplEditorFrame>("Transmission Line", "Uniform Distributed RC"),
      Frame<TDiodeImplEditorFrame>("General", "Diode"),
      Frame<TBJTImplEditorFrame>("Transistor", "BJT"),
      Frame<TJFETImplEditorFrame>("Transistor", "JFET"),
      Frame<TMOSFETImplEditorFrame>("Transistor", "MOSFET"),
      Frame<TMESFETImplEditorFrame>("Transistor", "MESFET"),
  };
  // The 22 rows above grow by nine for each call, which makes 40 in all.
  AddSourceFrames(list, "Voltage Source", "Voltage");
  AddSourceFrames(list, "Current Source", "Current");
  return list;
}

}  // namespace

const std::vector<TImplEditorRegistration>& ImplementationEditorRegistrations() {
  // The local static is filled on the first call, so the table is ready even for a caller that
  // runs during static initialisation. The returned reference stays valid until the program's
  // statics are destroyed.
  static const std::vector<TImplEditorRegistration> list = AllRegistrations();
  return list;
}

void RegisterImplementationEditors() {
  // The registry lives as long as the plug-in; registering twice would list every pair twice.
  static bool registered = false;
  if (registered) return;
  // Set before the loop, so a call made from within a registration returns at once.
  registered = true;
  for (const TImplEditorRegistration& r : ImplementationEditorRegistrations())
    RegisterImplementationEditor(r.Kind, r.SubKind, r.FrameClass, r.Tag);
}

}  // namespace drevan
