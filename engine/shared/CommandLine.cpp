#include "CommandLine.h"

#include "platform/Text.h"

namespace quarn {
namespace {

namespace text = halvane::text;

constexpr std::string_view kViewerModule = "Korvel.dll";
constexpr std::string_view kDrevanModule = "Drevan.dll";

// The trimmed value of the first "name=value" pair of a parameter string whose name matches,
// ignoring ASCII case; found stays false when there is none.
std::string parameterValue(std::string_view parameters, std::string_view name, bool& found) {
  found = false;
  while (!parameters.empty()) {
    const auto bar = parameters.find('|');
    const std::string_view item = parameters.substr(0, bar);
    const auto equals = item.find('=');
    if (equals != std::string_view::npos && text::equalsNoCase(text::trim(item.substr(0, equals)), name)) {
      found = true;
      return std::string(text::trim(item.substr(equals + 1)));
    }
    if (bar == std::string_view::npos) break;
    parameters.remove_prefix(bar + 1);
  }
  return {};
}

}  // namespace

CommandLine parseCommandLine(std::string_view line) {
  CommandLine result;
  const std::string_view firstItem = line.substr(0, line.find('|'));
  const bool namedLine = line.starts_with('1') && firstItem.find('=') == std::string_view::npos;
  if (!namedLine) {
    bool found = false;
    result.netlist = parameterValue(line, "NetlistFilename", found);
    result.viewerModule = parameterValue(line, "KorvelPath", found);
    if (result.viewerModule.empty()) result.viewerModule = kViewerModule;
    result.drevanModule = kDrevanModule;
    return result;
  }
  // "1", the viewer's path, "|", the plug-in's path, "|", the netlist. The netlist is
  // everything after the second bar, so a bar in its name survives.
  line.remove_prefix(1);
  const auto first = line.find('|');
  if (first == std::string_view::npos) return result;
  const auto second = line.find('|', first + 1);
  if (second == std::string_view::npos) return result;
  result.viewerModule = std::string(line.substr(0, first));
  result.drevanModule = std::string(line.substr(first + 1, second - first - 1));
  result.netlist = std::string(line.substr(second + 1));
  return result;
}

}  // namespace quarn
