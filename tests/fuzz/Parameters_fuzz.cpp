// Parameter strings ("Name=Value|Name=Value"): reading, setting into a fixed buffer and into a
// string. The first line is the name, the rest the parameter text.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "framework/Rt_Param.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::Text(data, size);
  const std::size_t split = input.find('\n');
  const std::string name = input.substr(0, split);
  std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
  std::string value;
  rt::GetParameterValue(text.c_str(), name, value);
  rt::GetParameterValueStr(text, name, value);
  rt::SameParameterName(name, text);
  std::vector<char> buffer(text.begin(), text.end());
  buffer.resize(text.size() + 64, '\0');
  rt::SetParameterValue(buffer.data(), buffer.size(), name, value + "v");
  rt::SetParameterValue(buffer.data(), 8, name, text);
  rt::SetParameterValue(text, name, "1");
  rt::GetParameterValueStr(text, name, value);
  return 0;
}
