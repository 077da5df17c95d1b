#pragma once
// The files of one run beside the netlist: the netlist read as lines, the ".sim" listing, the
// ".err" file (written only when there are errors), and the common opening of a run.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Bindings.h"
#include "CommandLine.h"

namespace quarn {

// The path with its extension replaced ("a/b.nsx", "sim" -> "a/b.sim"); a name without an
// extension gets one.
std::string replaceExtension(const std::string& path, std::string_view extension);

// The file name part of a path.
std::string fileNamePart(const std::string& path);

// Reads a text file as lines without their line ends (LF or CR LF). Answers kSuccess,
// kNetlistNotFound or kNetlistUnreadable.
int readLines(const std::string& path, std::vector<std::string>& lines);

// The listing, written line by line as the run goes.
class Listing {
 public:
  Listing() = default;
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  ~Listing();
  bool open(const std::string& path);
  void line(std::string_view text);
  void close();

 private:
  std::FILE* file_ = nullptr;
};

// Writes the error file; answers kSuccess or kErrorFileNotWritable.
int writeErrorFile(const std::string& path, const std::vector<std::string>& lines);

// What every run starts with: the start text understood, both modules bound, the netlist read,
// a stale error file removed and the listing opened.
struct RunSetup {
  CommandLine commandLine;
  Bindings bindings;
  std::vector<std::string> netlistLines;
  std::string listingPath;
  std::string errorPath;
  Listing listing;
};

// Answers kSuccess, or the result code that ends the run before it starts.
int prepareRun(const char* startText, RunSetup& setup);

}  // namespace quarn
