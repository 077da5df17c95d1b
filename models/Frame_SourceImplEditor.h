#pragma once
// The base of the source frames: the prefix from the frame's tag ("Voltage" or "Current"), the
// two pins, and the DC and AC parts of the independent sources' templates.

#include <string>
#include <string_view>
#include <vector>

#include "Frame_SimImplEditor.h"

namespace drevan {

class TSourceImplEditor : public TSimImplEditor {
 public:
  using TSimImplEditor::TSimImplEditor;
  std::string GetSpicePrefix() override;
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POS", "NEG"}; }

 protected:
  // The DC term, only when a DC magnitude is given.
  static std::string DcTemplatePart();
  // The AC term with its phase, only when an AC magnitude is given.
  static std::string AcTemplatePart();
  // An independent source: its pins, the DC part, the waveform and the AC part.
  std::string WaveformTemplate(std::string_view keyword, std::string_view arguments);
  // The references of the names, separated by blanks.
  static std::string References(const std::vector<std::string>& names, bool silent);
  // "DC Magnitude", "AC Magnitude" and "AC Phase" in rows 1 to 3, with these defaults, as model parameters;
  // the DC edit has the given name.
  static std::vector<TParameterRow> DcAcRows(const std::vector<std::string>& defaults, TValueCheck check,
                                             const std::string& dcEditName = "Edit_DCMagnitude");
  // The pins of the controlled sources: the control pins, then the output pins.
  static void ControlledSourcePins(std::vector<std::string>& pins) { pins = {"POS_CTRL", "NEG_CTRL", "POS", "NEG"}; }
};

// Rows appended to the rows of another table.
std::vector<TParameterRow> operator+(std::vector<TParameterRow> first, const std::vector<TParameterRow>& second);

}  // namespace drevan
