#include "VectorNames.h"

#include "platform/Text.h"

namespace quarn {
namespace {

namespace text = halvane::text;

// "x(inner)" with the given function letter, ignoring case.
bool isFunctionOf(std::string_view vector, char function) {
  return vector.size() >= 3 && (vector[0] | 0x20) == function && vector[1] == '(' && vector.back() == ')';
}

}  // namespace

WaveName userWaveName(std::string_view vector) {
  // A source's branch ("v1#branch"), or a code model port's, which ngspice numbers
  // ("aamp#branch_1_0"), or the current a code model senses at an input ("aamp#ibranch_0_0").
  const std::string lower = text::asciiLower(vector);
  for (const std::string_view branch : {"#branch", "#ibranch"}) {
    const auto at = lower.find(branch);
    if (at == std::string::npos || at == 0) continue;
    const std::string_view suffix = vector.substr(at + branch.size());
    if (!suffix.empty() && suffix.front() != '_') continue;
    return {"I(" + text::asciiUpper(vector.substr(0, at)) + std::string(suffix) + ")", "A"};
  }
  constexpr std::string_view kDeviceCurrent = "[i]";
  if (vector.starts_with('@') && text::endsWithNoCase(vector, kDeviceCurrent))
    return {"I(" + text::asciiUpper(vector.substr(1, vector.size() - 1 - kDeviceCurrent.size())) + ")", "A"};
  // ngspice names numbered nodes in function form already ("V(1)").
  if (isFunctionOf(vector, 'v')) return {"V" + std::string(vector.substr(1)), "V"};
  if (isFunctionOf(vector, 'i')) return {"I" + std::string(vector.substr(1)), "A"};
  // Another function form ("vdb(out)") or a device quantity ("@m1[gm]"): as it is.
  if (vector.find('(') != std::string_view::npos || vector.starts_with('@')) return {std::string(vector), ""};
  return {"V(" + std::string(vector) + ")", "V"};
}

WaveName transferFunctionName(std::string_view vector) {
  // The gain's unit depends on what the card relates; the two impedances are in ohms.
  return {std::string(vector), text::asciiLower(vector).find("impedance") != std::string::npos ? "\316\251" : ""};
}

}  // namespace quarn
