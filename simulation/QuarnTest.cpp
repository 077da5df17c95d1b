#include "QuarnTest.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "SimInterface.h"
#include "framework/DecimalSeparator.h"
#include "framework/RT_API.h"
#include "framework/Rt_Util.h"
#include "framework/VFSAPI.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace drevan {
namespace {
// The dump replaces the previous one when it is closed; a run that never closes it leaves
// the previous dump as it was.
std::unique_ptr<halvane::platform::ReplacingFile>& dumpFile() {
  static std::unique_ptr<halvane::platform::ReplacingFile> file;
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
  auto file = std::make_unique<halvane::platform::ReplacingFile>(RegressionDumpPath(Simulator->NetlistFileName));
  if (file->open()) dumpFile() = std::move(file);
  DumpLine("Dump For: " + halvane::text::asciiUpper(documentName));
}

void DumpLine(const std::string& line) {
  if (!dumpFile()) return;
  dumpFile()->write(line + "\r\n");
}

void CloseDump() {
  if (dumpFile()) dumpFile()->commit();
  dumpFile().reset();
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
