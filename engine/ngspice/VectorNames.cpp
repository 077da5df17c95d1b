#include "VectorNames.h"

#include "platform/Text.h"

namespace quarn {

WaveName userWaveName(std::string_view vector) {
  namespace text = halvane::text;
  constexpr std::string_view kBranch = "#branch";
  constexpr std::string_view kDeviceCurrent = "[i]";
  if (text::endsWithNoCase(vector, kBranch))
    return {"I(" + text::asciiUpper(vector.substr(0, vector.size() - kBranch.size())) + ")", "A"};
  if (vector.starts_with('@') && text::endsWithNoCase(vector, kDeviceCurrent))
    return {"I(" + text::asciiUpper(vector.substr(1, vector.size() - 1 - kDeviceCurrent.size())) + ")", "A"};
  // Already a function form ("v(out)", "i(v1)") or a device quantity ("@m1[gm]"): as it is.
  if (vector.find('(') != std::string_view::npos || vector.starts_with('@')) return {std::string(vector), ""};
  return {"V(" + std::string(vector) + ")", "V"};
}

}  // namespace quarn
