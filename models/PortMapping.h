#pragma once
// The map from a component's schematic pins to the ports of its simulation model, held while
// a model is edited, in the text form "(pin:port),(pin:port)".

#include <string>
#include <string_view>
#include <vector>

namespace drevan {

class TPortMapping {
 public:
  // The model pin names are not used: the map is built from the text alone.
  explicit TPortMapping(std::string_view mapText, const std::vector<std::string>& modelPinNames = {});

  // The port of the first pair of that pin (ignoring case); empty when there is none.
  std::string GetPort(std::string_view pinDesignator) const;
  // GetPort as a whole number above 0, else -1.
  int GetPortNumber(std::string_view pinDesignator) const;
  // Replaces the port of the pin's first pair; a pin without a pair is not added.
  void SetPort(std::string_view pinDesignator, std::string_view port);
  // SetPort, but a pin without a pair gains one at the end: the user's own choice in the pin
  // grid for a pin that the stored map left out.
  void SetOrAddPort(std::string_view pinDesignator, std::string_view port);
  std::string GetMapText() const;

  std::string MapText;
  std::vector<std::string> MapPorts;
  std::vector<std::string> MapPins;

 private:
  int indexOfPin(std::string_view pinDesignator) const;
};

}  // namespace drevan
