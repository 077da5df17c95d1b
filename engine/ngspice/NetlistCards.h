#pragma once
// What the engine reads from a netlist itself: the sweep range of each analysis card (the
// viewer wants the X axis before the first point arrives) and the lines as ngspice gets them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// A SPICE number: "10m", "1meg", "2.5e-3", "1uF" (letters after the scale factor ignored).
std::optional<double> parseSpiceNumber(std::string_view text);

struct SweepRange {
  double start = 0;
  double end = 1;
  int scaleMode = 0;      // 0 linear, 1 decades, 2 octaves
  std::string sweptName;  // the swept source of a DC sweep ("v1")
};

struct AnalysisCards {
  std::optional<SweepRange> transient;
  std::optional<SweepRange> ac;
  std::optional<SweepRange> dc;
};

AnalysisCards readAnalysisCards(const std::vector<std::string>& lines);

// A ".control" ... ".endc" block, by its lines' numbers counted from 1.
struct ControlBlock {
  std::size_t first = 0;
  std::size_t last = 0;
};

// Takes the control blocks out of the lines and answers where they were. Their commands would
// run while the circuit loads, beside the analyses the engine runs itself; a block without
// its ".endc" reaches to the end.
std::vector<ControlBlock> removeControlBlocks(std::vector<std::string>& lines);

// The netlist's lines for ngspice: relative include and library paths made relative to the
// netlist's folder (ngspice would take them from the process's working folder), and an
// ".end" line added when the netlist has none.
std::vector<std::string> circuitLines(const std::vector<std::string>& lines, const std::string& netlistFolder);

}  // namespace quarn
