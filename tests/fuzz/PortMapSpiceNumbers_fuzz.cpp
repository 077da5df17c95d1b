// Port maps ("(1:1),(2:NC)") and SPICE numbers ("4.7k", "1meg") of the model editor.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "models/PortMapping.h"
#include "models/Rt_Drevan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Text(data, size);
  drevan::TPortMapping map(text);
  // Taken before the loop sets ports to "9", so the second map is built from the mapping as first
  // parsed.
  const std::string mapText = map.GetMapText();
  for (const std::string& pin : map.MapPins) {
    map.GetPort(pin);
    map.GetPortNumber(pin);
    map.SetPort(pin, "9");
  }
  drevan::TPortMapping again(mapText);
  again.GetMapText();

  // The same bytes are now read as a number, and whatever value results goes to both formatters,
  // even when the text is no number.
  const double value = drevan::ParseSpiceNumber(text);
  drevan::IsSpiceNumberText(text);
  drevan::NormaliseSpiceNumber(text);
  drevan::FormatSpiceNumber(value, ',');
  drevan::FormatSpiceNumberForStorage(value);
  return 0;
}
