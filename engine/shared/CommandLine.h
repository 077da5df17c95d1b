#pragma once
// The two forms of an engine's start text: the default engine's parameter string
// ("KorvelPath=...|NetlistFilename=...") and a named engine's line ("1viewer|plug-in|netlist").

#include <string>
#include <string_view>

namespace quarn {

struct CommandLine {
  std::string netlist;  // empty when the text names none
  // The file path of a loaded module, or its module name when the start text gives no path.
  std::string viewerModule;
  std::string drevanModule;
};

CommandLine parseCommandLine(std::string_view text);

}  // namespace quarn
