#include "RunFiles.h"

#include <array>
#include <filesystem>

#include "boundary/QuarnEngine.h"
#include "platform/Modules.h"

namespace quarn {
namespace {
// A netlist the host holds in its own storage is read from the real file behind that name; its
// listing and error file go beside that file, where the host's file functions look for them
// under the netlist's own name. Without the host's file functions every name is a real file.
std::string realFileOf(const std::string& name) {
  namespace platform = halvane::platform;
  using IsStoreName = bool (*)(const char* fileName);
  using TextQuery = void (*)(const char* path, char* result);
  const platform::ModuleHandle host = platform::mainProgram();
  const auto isStoreName = reinterpret_cast<IsStoreName>(platform::moduleSymbol(host, "VFSAPI_VFS_IsVFSFileName"));
  const auto externalPath =
      reinterpret_cast<TextQuery>(platform::moduleSymbol(host, "VFSAPI_VFS_GetExternalPathForFile"));
  if (!isStoreName || !externalPath || !isStoreName(name.c_str())) return name;
  std::array<char, 4096> path{};  // the host's text results fill at most 4096 bytes
  externalPath(name.c_str(), path.data());
  path.back() = '\0';
  return path.data();
}
}  // namespace

std::string replaceExtension(const std::string& path, std::string_view extension) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + "." + std::string(extension);
}

std::string fileNamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int readLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return kNetlistNotFound;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return kNetlistUnreadable;
  std::string current;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(c));
    }
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return kNetlistUnreadable;
  if (!current.empty() && current.back() == '\r') current.pop_back();
  if (!current.empty()) lines.push_back(std::move(current));
  return kSuccess;
}

Listing::~Listing() { close(); }

bool Listing::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void Listing::line(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
}

void Listing::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

int writeErrorFile(const std::string& path, const std::vector<std::string>& lines) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return kErrorFileNotWritable;
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
  }
  return std::fclose(file) == 0 ? kSuccess : kErrorFileNotWritable;
}

int prepareRun(const char* startText, RunSetup& setup) {
  setup.commandLine = parseCommandLine(startText ? startText : "");
  if (const int code = bindModules(setup.commandLine.viewerModule, setup.commandLine.drevanModule, setup.bindings))
    return code;
  setup.commandLine.netlist = realFileOf(setup.commandLine.netlist);
  if (const int code = readLines(setup.commandLine.netlist, setup.netlistLines)) return code;
  setup.listingPath = replaceExtension(setup.commandLine.netlist, "sim");
  setup.errorPath = replaceExtension(setup.commandLine.netlist, "err");
  // An error file left by an earlier run would be offered as this run's errors.
  std::error_code ignored;
  std::filesystem::remove(setup.errorPath, ignored);
  return setup.listing.open(setup.listingPath) ? kSuccess : kListingNotWritable;
}

}  // namespace quarn
