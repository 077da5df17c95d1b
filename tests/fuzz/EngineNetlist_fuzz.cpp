// The engine's own reading of a netlist: the analysis cards, the lines handed to ngspice, its
// SPICE numbers and the wave names of ngspice's vectors.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ngspice/NetlistCards.h"
#include "ngspice/VectorNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = fuzz::Lines(fuzz::Text(data, size));
  quarn::readAnalysisCards(lines);
  quarn::circuitLines(lines, "/netlists/run");
  for (const std::string& line : lines) {
    quarn::parseSpiceNumber(line);
    quarn::userWaveName(line);
  }
  return 0;
}
