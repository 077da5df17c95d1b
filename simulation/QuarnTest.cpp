#include "QuarnTest.h"

#include <charconv>
#include <cstdio>

#include "SimInterface.h"
#include "framework/DecimalSeparator.h"
#include "framework/RT_API.h"
#include "framework/Rt_Util.h"
#include "framework/VFSAPI.h"
#include "platform/Text.h"

namespace drevan {
namespace {
std::FILE*& dumpFile() {
  static std::FILE* file = nullptr;
  return file;
}
}  // namespace

std::string RegressionDumpPath(const std::string& netlistFileName) {
  const std::string dumpName = rt::ClientAPI_ForceFileNameExtension(netlistFileName, "txt");
  if (!rt::VFS_IsVFSFileName(netlistFileName)) return dumpName;
  const std::string folder = rt::VFS_ExtractFileDir(rt::VFS_GetExternalPathForFile(netlistFileName));
  return rt::IncludeTrailingBackslash(folder) + rt::VFS_ExtractFileName(dumpName);
}

void StartDump(const std::string& documentName) {
  CloseDump();
  if (!Simulator) return;
  dumpFile() = std::fopen(RegressionDumpPath(Simulator->NetlistFileName).c_str(), "wb");
  DumpLine("Dump For: " + halvane::text::asciiUpper(documentName));
}

void DumpLine(const std::string& line) {
  if (!dumpFile()) return;
  std::fputs(line.c_str(), dumpFile());
  std::fputs("\r\n", dumpFile());
}

void CloseDump() {
  if (dumpFile()) std::fclose(dumpFile());
  dumpFile() = nullptr;
}

bool DumpIsOpen() { return dumpFile() != nullptr; }

std::string FormatDumpReal(double value) {
  // Written independently of the process locale, which the toolkit takes from the user's
  // environment; the plug-in's own separator (the run sets ".") takes the point's place.
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 7).ptr;
  std::string text = halvane::text::asciiUpper(std::string_view(buffer, end - buffer));
  for (char& c : text)
    if (c == '.') c = rt::DecimalSeparator();
  return text;
}

}  // namespace drevan
