#pragma once
// The regression dump: a text file beside the netlist (or in the external folder of a
// netlist the host holds) with one line, ending in CR LF, for each streaming call the
// regression forwarders see between the document name and the completion of the data.

#include <string>

namespace drevan {

// Where the dump of a netlist goes: its name with the extension ".txt".
std::string RegressionDumpPath(const std::string& netlistFileName);
// Starts a new dump of the simulator's netlist and writes its first line; a dump that is
// still open is closed first. Without a file the run goes on without a dump.
void StartDump(const std::string& documentName);
// Writes a line while the dump is open.
void DumpLine(const std::string& line);
// The new dump takes the place of the previous one only here, once all its lines arrived.
void CloseDump();
bool DumpIsOpen();
// A real as the dump writes it: 8 significant digits in exponent form ("-2.5000000E-04"),
// with this plug-in's decimal separator.
std::string FormatDumpReal(double value);

}  // namespace drevan
