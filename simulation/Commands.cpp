/*
 * Carries out the simulator commands: starting a run, stopping it, and showing the document an
 * error belongs to. Each command's parameters arrive as one string that is parsed into a list, and
 * the work itself runs inside guarded(). A run keeps its engine name and flags in the shared run
 * state, which RunSimulator sets to defaults before the body reads the parameters.
 */
#include "Commands.h"

#include <array>

#include "SimInterface.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/DecimalSeparator.h"
#include "framework/RT_API.h"
#include "framework/Rt_Param.h"
#include "framework/Rt_Util.h"
#include "framework/VFSAPI.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

namespace drevan {
namespace {
using halvane::platform::guarded;

// The whole trimmed value: paths are never cut to a short text, since a cut path names
// another file.
bool GetPathValue(const rt::TParameterList& list, const char* name, std::string& value) {
  // A missing parameter empties the value and gives false; one that is present but blank gives
  // true with an empty value. Callers therefore branch on presence, not on content.
  const rt::TParameter* p = list.FindParameter(name);
  value = p ? std::string(halvane::text::trim(p->Value)) : std::string();
  return p != nullptr;
}

void RunSimulatorBody(rt::IServerView* view, const char* parameters) {
  TSimRunState& state = SimRunState();
  rt::TParameterList list;
  list.ParseParameters(parameters);
  std::string value;
  if (GetPathValue(list, "QuarnDllName", value)) state.QuarnDllName = value;
  if (list.GetValue("RegressionTest", value) && rt::IsSameText(value, "True")) state.RegressionTest = true;
  // Without this parameter no project is looked up; with it, a failed lookup ends the command
  // before anything runs.
  if (GetPathValue(list, "ProjectFullPath", value) && !Simulator->FindProject(value)) return;
  // A given File1 names the netlist directly, so the current document is checked only when it is
  // missing.
  if (GetPathValue(list, "File1", value))
    Simulator->NetlistFileName = value;
  else if (!Simulator->CheckCurrentDocument(view))
    return;
  // Drevan's own numbers (the regression dump) use "." for the run; the process locale and
  // the viewer's separator stay as they are.
  rt::TDecimalSeparatorScope dot('.');
  Simulator->Run();
}

void ViewErrorBody(const char* parameters) {
  rt::TParameterList list;
  list.ParseParameters(parameters);
  rt::InterfacePtr<rt::IServerView> view;
  std::string path;
  if (GetPathValue(list, "FullDocumentPath", path)) {
    // Taken out because the rest of the list is handed on to the process named by DoCommand, as is
    // done with DoCommand itself below.
    list.RemoveParameter("FullDocumentPath");
    if (auto document = rt::Client ? rt::Client->OpenDocument("SCH", path.c_str()) : nullptr) {
      rt::Client->ShowDocument(document.get());
      view = rt::InterfacePtr<rt::IServerView>(document->GetView(0).get());
    }
  }
  // Reached with no view when no path was given, the host client is missing, the document did not
  // open, or it had no view.
  if (!view) view = rt::GetCurrentView();
  std::string process;
  if (list.GetValue("DoCommand", process)) {
    list.RemoveParameter("DoCommand");
    // What does not fit is cut at the buffer's end; nothing is written beyond it.
    std::array<char, 1024> buffer{};
    list.WriteToBuffer(buffer.data(), buffer.size());
    rt::RunProcess(process, buffer.data(), static_cast<std::int32_t>(buffer.size()), view.get());
  }
}
}  // namespace

void RegisterSimCommands(rt::TCommandLauncher& launcher) {
  launcher.RegisterCommand("RunSimulator", RunSimulator, RunSimulatorState);
  launcher.RegisterCommand("StopSimulator", StopSimulator, nullptr);
  launcher.RegisterCommand("ViewError", ViewError, nullptr);
}

void RunSimulator(rt::IServerView* view, const char* parameters) {
  TSimRunState& state = SimRunState();
  // The engine's progress callbacks process pending events during a run, so this command can
  // arrive again before the first call has returned.
  if (state.Busy) {
    rt::ShowInformation("A simulation is currently in progress.\nStop the simulation and try again.");
    return;
  }
  state.Busy = true;
  // Set anew for each run, so that an engine named by one command does not carry over to the next
  // that names none.
  state.QuarnDllName = kDefaultEngineName;
  state.RegressionTest = false;
  guarded([&] {
    if (Simulator) RunSimulatorBody(view, parameters);
  });
  // These resets stand after the guarded body, so its early returns reach them too; a Busy left
  // set would refuse every later run.
  state.RegressionTest = false;
  state.Busy = false;
}

void RunSimulatorState(rt::IServerView* view, const char*, std::int32_t& enabled, std::int32_t&, std::int32_t&, bool&,
                       bool&) {
  // Disabled is the starting answer, so a null anywhere in the chain from view to module leaves
  // the command off.
  enabled = rt::kFalse;
  guarded([&] {
    auto documentView = halvane::queryInterface<rt::IServerDocumentView>(view);
    auto document = documentView ? documentView->GetOwnerDocument() : nullptr;
    auto module = document ? document->GetServerModule() : nullptr;
    if (module && module->GetModuleName() && rt::IsSameText(module->GetModuleName(), "VadeVor") &&
        rt::IsSameText(rt::VFS_ExtractFileExt(document->GetFileName()), ".nsx"))
      enabled = rt::kTrue;
  });
}

void StopSimulator(rt::IServerView*, const char*) {
  guarded([] {
    // Busy is left alone here: it is cleared when the RunSimulator call that set it comes to its
    // end.
    if (Simulator) Simulator->Stop();
  });
}

void ViewError(rt::IServerView*, const char* parameters) {
  guarded([parameters] { ViewErrorBody(parameters); });
}

}  // namespace drevan
