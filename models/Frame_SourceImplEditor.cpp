/*
 * Supplies the pieces from which source editors build their parameter rows and netlist templates.
 * A frame joins DcAcRows with its own rows, then passes its names through References to
 * WaveformTemplate, which sets the waveform between the DC and AC parts.
 */
#include "Frame_SourceImplEditor.h"

namespace drevan {

// The tag must match exactly; any other tag gives an empty prefix.
std::string TSourceImplEditor::GetSpicePrefix() {
  if (EditorTag == "Voltage") return "V";
  if (EditorTag == "Current") return "I";
  return {};
}

std::string TSourceImplEditor::DcTemplatePart() {
  return "?" + QuoteParameterName("DC Magnitude") + "|DC " + ParameterReference("DC Magnitude", false) + "|";
}

// The phase reference stands after the closing bar, outside the text that the bars enclose.
std::string TSourceImplEditor::AcTemplatePart() {
  return "#" + QuoteParameterName("AC Magnitude") + "|AC " + ParameterReference("AC Magnitude", false) + "| " +
         ParameterReference("AC Phase", false);
}

std::string TSourceImplEditor::WaveformTemplate(std::string_view keyword, std::string_view arguments) {
  return DesignatorAndPins() + " " + DcTemplatePart() + " " + std::string(keyword) + "(" + std::string(arguments) +
         ") " + AcTemplatePart();
}

// The separator is skipped while the result is still empty, so there is no leading blank.
std::string TSourceImplEditor::References(const std::vector<std::string>& names, bool silent) {
  std::string references;
  for (const std::string& name : names)
    references += (references.empty() ? "" : " ") + ParameterReference(name, silent);
  return references;
}

std::vector<TParameterRow> TSourceImplEditor::DcAcRows(const std::vector<std::string>& defaults, TValueCheck check,
                                                       const std::string& dcEditName) {
  std::vector<TParameterRow> rows;
  for (const auto& [name, editName] : {std::pair<const char*, std::string>{"DC Magnitude", dcEditName},
                                       {"AC Magnitude", "Edit_ACMagnitude"},
                                       {"AC Phase", "Edit_ACPhase"}}) {
    // Taken before the push, i is both the default's index and the row number less one: AC
    // Magnitude has i = 1, hence row 2 and the second default. A short defaults list leaves the
    // remaining rows empty.
    const std::size_t i = rows.size();
    rows.push_back(
        EditRow(name, static_cast<int>(i) + 1, i < defaults.size() ? defaults[i] : "", false, check).Named(editName));
  }
  return rows;
}

// Row numbers are not adjusted, so the second table must already be numbered to follow the first.
std::vector<TParameterRow> operator+(std::vector<TParameterRow> first, const std::vector<TParameterRow>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace drevan
