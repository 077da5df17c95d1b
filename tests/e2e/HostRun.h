#pragma once
// Runs the headless host as a separate process and collects what it printed.

#include <string>
#include <vector>

struct HostRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `halvane --headless` with the test plug-in (and an empty plug-in folder unless
// `pluginFolder` names one) and the given extra arguments.
// `environment` holds NAME=VALUE settings added to the host's environment.
HostRun runHost(const std::vector<std::string>& arguments, const std::string& pluginFolder = "",
                const std::vector<std::string>& environment = {});

// A fresh folder under the test binary folder.
std::string freshFolder(const std::string& name);
