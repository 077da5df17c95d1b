#pragma once
// The simulation run: the netlist to run and the project it belongs to, the run of the
// default or a named engine, and the report of the engine's result code.

#include <cstdint>
#include <string>

#include "QuarnAPI.h"
#include "RT_Workspace.h"
#include "framework/RT_ClientServerInterface.h"

namespace drevan {

// What the server module keeps about the command in progress.
struct TSimRunState {
  bool Busy = false;            // a "RunSimulator" command is in progress
  bool RegressionTest = false;  // the current run is a regression test
  std::string QuarnDllName = kDefaultEngineName;
};

TSimRunState& SimRunState();

class TSimulator {
 public:
  // True and the project kept when an open project has that full path (ignoring ASCII case).
  // Workspace failures raise EWorkspaceError.
  bool FindProject(const std::string& fullPath);
  // Takes the netlist from the document of the view: a ".nsx" document of the netlist editor,
  // which saves itself first. False (after its message, if any) otherwise.
  bool CheckCurrentDocument(rt::IServerView* view);
  // Runs the engine the run state names on the netlist and reports its result.
  void Run();
  // Asks the engine that runs to stop.
  void Stop();

  // Opens and shows the netlist's output with that extension as a text document.
  bool OpenOutput(const std::string& extension);
  // Shows the netlist's error file, loading it again when the host has it open already.
  void OpenErrorFile();
  bool ErrorFileExists();

  // The netlist's file with its extension replaced ("sdf", "sim", "err").
  std::string OutputName(const std::string& extension) const;

  std::string NetlistFileName;
  halvane::InterfacePtr<IProject> Project;

 private:
  void RunDefaultEngine();
  void RunNamedEngine();
  void OpenResultDocument(const std::string& fileName);
  void ReportDefaultResult(std::int32_t code);
  void ReportNamedResult(std::int32_t code);
  void OfferErrorFile();
};

// The simulator of the server module; none while no module exists.
extern TSimulator* Simulator;

// "AlwaysLoadErrorFile" of section "Ferrow" in the per-user "Drevan.ini"; false when missing.
bool ReadAlwaysLoadErrorFile();

}  // namespace drevan
