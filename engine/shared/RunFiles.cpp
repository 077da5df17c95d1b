#include "RunFiles.h"

#include <filesystem>

#include "boundary/QuarnEngine.h"

namespace quarn {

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
  if (const int code = readLines(setup.commandLine.netlist, setup.netlistLines)) return code;
  setup.listingPath = replaceExtension(setup.commandLine.netlist, "sim");
  setup.errorPath = replaceExtension(setup.commandLine.netlist, "err");
  // An error file left by an earlier run would be offered as this run's errors.
  std::error_code ignored;
  std::filesystem::remove(setup.errorPath, ignored);
  return setup.listing.open(setup.listingPath) ? kSuccess : kListingNotWritable;
}

}  // namespace quarn
