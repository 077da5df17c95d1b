/*
 * Takes a text of pin and port pairs apart into two lists of equal length, where the same index
 * joins a pin to its port, and puts the lists together again. Lookups ignore case and use the
 * first matching pin. SetPort and SetOrAddPort change the lists, so GetMapText shows the change
 * while MapText keeps the text first given.
 */
#include "PortMapping.h"

#include <charconv>

#include "platform/Text.h"

namespace drevan {

TPortMapping::TPortMapping(std::string_view mapText, const std::vector<std::string>&) : MapText(mapText) {
  std::string rest(mapText);
  // Every pair taken removes at least "(:)", and text that is no pair ends the parse, so the
  // loop ends whatever the text holds.
  while (rest.find(':') != std::string::npos) {
    const auto open = rest.find('(');
    if (open == std::string::npos) break;
    const auto colon = rest.find(':', open);
    if (colon == std::string::npos) break;
    const auto close = rest.find(')', colon);
    if (close == std::string::npos) break;
    // "(1:3),(2:4)" gives pin 1 with port 3, leaves ",(2:4)", and loses the comma before the next
    // round.
    MapPins.push_back(rest.substr(open + 1, colon - open - 1));
    MapPorts.push_back(rest.substr(colon + 1, close - colon - 1));
    rest.erase(open, close - open + 1);
    if (!rest.empty() && rest[0] == ',') rest.erase(0, 1);
  }
}

int TPortMapping::indexOfPin(std::string_view pinDesignator) const {
  for (std::size_t i = 0; i < MapPins.size(); ++i)
    if (halvane::text::equalsNoCase(MapPins[i], pinDesignator)) return static_cast<int>(i);
  return -1;
}

std::string TPortMapping::GetPort(std::string_view pinDesignator) const {
  const int i = indexOfPin(pinDesignator);
  return i < 0 ? std::string() : MapPorts[static_cast<std::size_t>(i)];
}

int TPortMapping::GetPortNumber(std::string_view pinDesignator) const {
  const std::string port = GetPort(pinDesignator);
  // std::from_chars takes no plus sign, so one is skipped here: "+3" gives 3, while "0", "3a" and
  // an unknown pin give -1.
  const std::size_t start = port.starts_with('+') ? 1 : 0;
  int number = -1;
  const auto r = std::from_chars(port.data() + start, port.data() + port.size(), number);
  if (port.size() == start || r.ec != std::errc() || r.ptr != port.data() + port.size() || number <= 0) return -1;
  return number;
}

void TPortMapping::SetPort(std::string_view pinDesignator, std::string_view port) {
  const int i = indexOfPin(pinDesignator);
  if (i >= 0) MapPorts[static_cast<std::size_t>(i)] = std::string(port);
}

void TPortMapping::SetOrAddPort(std::string_view pinDesignator, std::string_view port) {
  // A known pin keeps its place in the order; a new one goes to the end.
  if (indexOfPin(pinDesignator) >= 0) return SetPort(pinDesignator, port);
  MapPins.emplace_back(pinDesignator);
  MapPorts.emplace_back(port);
}

std::string TPortMapping::GetMapText() const {
  std::string text;
  for (std::size_t i = 0; i < MapPins.size(); ++i) {
    if (i > 0) text += ',';
    text += "(" + MapPins[i] + ":" + MapPorts[i] + ")";
  }
  return text;
}

}  // namespace drevan
