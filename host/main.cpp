// halvane: the stand-in host environment. Interactive by default; with --headless it runs
// script lines on Qt's offscreen platform and exits non-zero when a line fails or an error box
// was shown (the codes are listed in the README).

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Host.h"
#include "MainMenus.h"
#include "Script.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"

namespace {

// The exit code of a headless run whose script ran to its end but showed an error box.
constexpr int kErrorBoxShown = 3;

struct Options {
  bool headless = false;
  std::vector<std::string> lines;
  std::vector<std::string> scripts;
  std::vector<std::string> plugins;
  std::string pluginFolder;
  bool ok = true;
};

void usage() {
  std::cerr << "usage: halvane [--headless] [--plugins DIR] [--plugin FILE]... [-e LINE]... [--script FILE]...\n";
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        o.ok = false;
        return {};
      }
      return argv[++i];
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "-e")
      o.lines.push_back(next());
    else if (a == "--script")
      o.scripts.push_back(next());
    else if (a == "--plugin")
      o.plugins.push_back(next());
    else if (a == "--plugins")
      o.pluginFolder = next();
    else
      o.ok = false;
  }
  return o;
}

// Qt's offscreen platform warns about size hints each time a window is shown; the headless
// host's output stays readable without them, and every other message passes on.
QtMessageHandler passOn = nullptr;
void filterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.contains("does not support propagateSizeHints")) return;
  if (passOn) passOn(type, context, message);
}

std::filesystem::path programFolder() {
  return std::filesystem::path(halvane::platform::modulePath(halvane::platform::mainProgram())).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  if (!options.ok) {
    usage();
    return 2;
  }
  if (options.headless) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A script cannot see what a guard stopped: each one is told on standard error.
    halvane::platform::setGuardTrace(true);
  }
  passOn = qInstallMessageHandler(filterQtMessages);
  // Qt sees none of the host's own arguments (it would take "--plugin" as one of its own).
  int qtArgc = 1;
  QApplication app(qtArgc, argv);

  int status = 0;
  {
    halvane::host::Host host(options.headless);
    host.loadSiblingLibraries(programFolder().string());
    const std::string folder =
        options.pluginFolder.empty() ? (programFolder() / "plugins").string() : options.pluginFolder;
    host.loadPluginFolder(folder);
    for (const auto& p : options.plugins)
      if (!host.loadPlugin(p)) status = 1;

    halvane::host::ScriptRunner runner(host);
    halvane::host::MainMenus menus(host, runner);
    std::vector<std::string> lines;
    for (const auto& s : options.scripts) {
      bool read = false;
      auto scriptLines = halvane::host::ScriptRunner::readScript(s, read);
      if (!read) {
        std::cerr << "halvane: cannot read script " << s << "\n";
        status = 1;
      }
      lines.insert(lines.end(), scriptLines.begin(), scriptLines.end());
    }
    lines.insert(lines.end(), options.lines.begin(), options.lines.end());

    if (status == 0 && !runner.runAll(lines)) status = 1;
    // A script cannot see a box: one that reported an error makes the run fail.
    if (status == 0 && host.errorBoxesShown() > 0) status = kErrorBoxShown;
    if (!options.headless && status == 0) status = app.exec();
    host.shutdown();
  }
  return status;
}
