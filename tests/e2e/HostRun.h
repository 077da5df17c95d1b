#pragma once
// Runs the headless host as a separate process and collects what it printed.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The headless host's exit code when its script ran to the end but an error box was shown.
constexpr int kErrorBoxShown = 3;

struct HostRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `halvane --headless` with the test plug-in (and an empty plug-in folder unless
// `pluginFolder` names one) and the given extra arguments.
// `environment` holds NAME=VALUE settings added to the host's environment; a file size limit
// other than 0 makes the host's disk nearly full: no file it writes grows past that size.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& pluginFolder = "",
                const std::vector<std::string>& environment = {}, std::uint64_t fileSizeLimit = 0);

// A fresh folder under the test binary folder.
std::string freshFolder(const std::string& name);

// A fresh folder for the running test ("PREFIX-TESTNAME").
std::string freshTestFolder(const std::string& prefix);

// Creates FOLDER/plugins holding links to the given libraries under the given file names
// ({"libdrevan.so", DREVAN_PLUGIN}, ...) and answers its path.
std::string pluginFolder(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& links);
