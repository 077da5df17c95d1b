#include "QuarnTest.h"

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
  // The process locale is never changed, so the C library writes "."; the plug-in's own
  // separator (the run sets ".") takes its place.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.7E", value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = rt::DecimalSeparator();
  return text;
}

}  // namespace drevan
