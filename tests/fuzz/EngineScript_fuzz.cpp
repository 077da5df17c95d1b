// The scripted engine's script, read from the comment lines of a netlist.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scripted/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarn::parseScript(fuzz::Lines(fuzz::Text(data, size)));
  return 0;
}
