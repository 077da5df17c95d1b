/*
 * Carries out a simulation run: Run deletes old outputs, starts the default or the named engine on
 * NetlistFileName and turns the result code into a message or an opened output file. The netlist
 * name must be set before, for instance by CheckCurrentDocument. The shared run state selects the
 * engine and tells whether this is a regression test, which opens neither the listing nor the
 * error file afterwards. The project is optional and is dropped at the end of a run, so it has to
 * be found again for the next one.
 */
#include "SimInterface.h"

#include <QString>
#include <functional>

#include "KorvelAPI.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/RT_API.h"
#include "framework/Rt_Param.h"
#include "framework/Rt_Util.h"
#include "framework/VFSAPI.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace drevan {

TSimulator* Simulator = nullptr;

TSimRunState& SimRunState() {
  static TSimRunState state;
  return state;
}

namespace {
// Frees the named engine and forgets the project on every way out of a run.
struct TRunEnd {
  // The body runs in a destructor, so it must not throw: an exception leaving it would end the
  // process.
  std::function<void()> Body;
  ~TRunEnd() { Body(); }
};

std::u16string toWide(const std::string& s) { return QString::fromStdString(s).toStdU16String(); }
std::string fromWide(const char16_t* s) { return s ? QString::fromUtf16(s).toStdString() : std::string(); }

// Only the bare name selects the default engine; "sub/quarn.dll" is run as a named engine.
bool EngineIsDefault(const std::string& name) { return rt::IsSameText(name, kDefaultEngineName); }

void ShowEngineNotLoaded(const std::string& enginePath) {
  rt::ShowError("Could not load " + enginePath + ". Simulation cannot proceed.");
}

// Shows an output of the run as a text document. One the host has open already loads its file
// again: it still shows what an earlier run wrote.
bool ShowOutputDocument(const std::string& fileName, const char* kind) {
  if (!rt::Client) return false;
  auto document = rt::Client->GetDocumentByPath(fileName.c_str());
  if (document)
    document->LoadFromFile();
  else
    document = rt::Client->OpenDocument(kind, fileName.c_str());
  if (document) rt::Client->ShowDocument(document.get());
  return document != nullptr;
}
}  // namespace

bool TSimulator::FindProject(const std::string& fullPath) {
  Project.reset();
  halvane::InterfacePtr<IWorkspace> workspace;
  // A failure status is thrown, whereas a workspace library that is not loaded just gives false.
  CheckWorkspaceStatus(GetHostWorkspace(workspace));
  if (!workspace) return false;
  std::int32_t count = 0;
  CheckWorkspaceStatus(workspace->GetProjectCount(&count));
  for (std::int32_t i = 0; i < count; ++i) {
    IProject* found = nullptr;
    CheckWorkspaceStatus(workspace->GetProject(i, &found));
    // Ownership is taken before the next status check, which can throw and would otherwise leak
    // the project.
    auto project = halvane::InterfacePtr<IProject>::adopt(found);
    if (!project) continue;
    const char16_t* path = nullptr;
    CheckWorkspaceStatus(project->GetFullPath(&path));
    if (rt::IsSameText(fromWide(path), fullPath)) {
      Project = project;
      return true;
    }
  }
  return false;
}

bool TSimulator::CheckCurrentDocument(rt::IServerView* view) {
  // Both members are cleared before any check, so a refused view leaves no netlist or project from
  // an earlier command.
  NetlistFileName.clear();
  Project.reset();
  auto documentView = halvane::queryInterface<rt::IServerDocumentView>(view);
  auto document = documentView ? documentView->GetOwnerDocument() : nullptr;
  auto module = document ? document->GetServerModule() : nullptr;
  if (!module) return false;
  // A null module name becomes an empty string, which then fails the comparison below as a wrong
  // editor.
  const std::string editor = module->GetModuleName() ? module->GetModuleName() : "";
  if (!rt::IsSameText(editor, "VadeVor")) {
    rt::ShowError("Cannot run simulation\rWrong editor: " + halvane::text::shortText(editor));
    return false;
  }
  if (!rt::IsSameText(rt::VFS_ExtractFileExt(document->GetFileName()), ".nsx")) {
    rt::ShowError("Simulations can only be run on SPICE netlists\nwith the .nsx file extension.");
    return false;
  }
  halvane::InterfacePtr<IWorkspace> workspace;
  CheckWorkspaceStatus(GetHostWorkspace(workspace));
  // This has to precede the save below; without a workspace the document is saved all the same.
  if (workspace) CheckWorkspaceStatus(workspace->PrepareNetlistSave());
  NetlistFileName = document->GetFileName();
  document->SaveToFile("NSX");
  return true;
}

// For the netlist "amp.nsx" the extension "err" gives "amp.err".
std::string TSimulator::OutputName(const std::string& extension) const {
  return rt::ClientAPI_ForceFileNameExtension(NetlistFileName, extension);
}

void TSimulator::Run() {
  TRunEnd end{[this] { Project.reset(); }};
  // The reports open these two files by name after the run, so leftovers would pass for the new
  // run's output.
  rt::VFS_DeleteFile(OutputName("err"), 0);
  rt::VFS_DeleteFile(OutputName("sim"), 0);
  if (EngineIsDefault(SimRunState().QuarnDllName))
    RunDefaultEngine();
  else
    RunNamedEngine();
}

void TSimulator::OpenResultDocument(const std::string& fileName) {
  if (!rt::Client) return;
  // The viewer creates the document and its window before the engine streams into it.
  if (auto document = rt::Client->OpenDocument("SimData", fileName.c_str())) rt::Client->ShowDocument(document.get());
}

void TSimulator::RunDefaultEngine() {
  const TSimRunState& state = SimRunState();
  // The start text grows as needed: a cut netlist name would name another file.
  std::string parameters;
  // A regression run names this plug-in as the viewer, so the engine's streaming calls arrive at
  // the forwarders exported here.
  if (state.RegressionTest) rt::SetParameterValue(parameters, "KorvelPath", PluginModuleFile("Drevan.dll"));
  rt::SetParameterValue(parameters, "NetlistFilename", NetlistFileName);
  const std::string resultFile = OutputName("sdf");
  if (Project) CheckWorkspaceStatus(Project->SetResultFile(toWide(resultFile).c_str()));
  OpenResultDocument(resultFile);
  // Binding looks only among modules already loaded, so it waits until the viewer's document has
  // been opened, and it must be done before the engine starts to stream.
  if (state.RegressionTest) BindKorvelApi();
  const std::int32_t code = EngineStart(parameters.c_str());
  // Without its engine the run does nothing; its result code alone would say nothing either.
  if (!DefaultEngine().Start) ShowEngineNotLoaded(PluginFilePath(kDefaultEngineName));
  ReportDefaultResult(code);
}

void TSimulator::RunNamedEngine() {
  const TSimRunState& state = SimRunState();
  // The guard acts when the function ends, so the result is reported while the library is still
  // loaded; a later Stop finds no entry and does nothing.
  TRunEnd end{[] { ReleaseNamedEngine(); }};
  ReleaseNamedEngine();
  const std::string viewer = PluginModuleFile("Korvel.dll");
  const std::string self = PluginModuleFile("Drevan.dll");
  const std::string engine = PluginFilePath(state.QuarnDllName);
  // With viewer "/p/v.so", this plug-in "/p/d.so" and netlist "/n/a.nsx" the text is
  // "1/p/v.so|/p/d.so|/n/a.nsx"; no separator follows the "1". In a regression run "/p/d.so"
  // stands in both places.
  const std::string commandLine = "1" + (state.RegressionTest ? self : viewer) + "|" + self + "|" + NetlistFileName;
  // A parameter string must not choose arbitrary code to load into the host.
  const TNamedEngineLoad load =
      IsAllowedEngineName(state.QuarnDllName) ? LoadNamedEngine(engine) : TNamedEngineLoad::NotLoaded;
  // A name refused by IsAllowedEngineName gets the same message as a library that failed to load.
  if (load == TNamedEngineLoad::NotLoaded) {
    ShowEngineNotLoaded(engine);
    return;
  }
  if (load == TNamedEngineLoad::EntriesMissing) {
    rt::ShowError("Could not obtain the necessary addresses from " + engine + ". Simulation cannot proceed.");
    return;
  }
  OpenResultDocument(rt::ClientAPI_ExtractWholeFileNameFromPath(OutputName("sdf")));
  if (state.RegressionTest) BindKorvelApi();
  ReportNamedResult(NamedEngine().Start(commandLine.c_str()));
}

void TSimulator::ReportDefaultResult(std::int32_t code) {
  const bool regression = SimRunState().RegressionTest;
  switch (code) {
    case quarn::kDrevanNotFound:
      rt::ShowError("Quarn could not locate Drevan.dll");
      break;
    case quarn::kOutOfMemory:
      rt::ShowError("Quarn could not allocate required memory");
      break;
    case quarn::kNetlistNotFound:
      rt::ShowError("Quarn could not locate the netlist file");
      break;
    case quarn::kNetlistUnreadable:
      rt::ShowError("Quarn could not open the netlist file");
      break;
    case quarn::kListingNotWritable:
      rt::ShowError("Quarn could not open the sim output file");
      break;
    case quarn::kErrorFileNotWritable:
      rt::ShowError("Quarn could not open the error output file");
      break;
    // Neither of these outcomes shows a message or opens a file.
    case quarn::kStoppedByUser:
    case quarn::kNoResultWindow:
      break;
    case quarn::kListingOnly:
      if (!regression) OpenOutput("sim");
      break;
    case quarn::kViewerNotFound:
      rt::ShowError("Quarn could not locate Korvel server");
      break;
    // Codes without a case of their own lead to the error file, and its existence decides whether
    // the user sees anything.
    default:
      if (!regression) OfferErrorFile();
      break;
  }
}

void TSimulator::OfferErrorFile() {
  // The setting replaces the question. This branch needs no existence test because OpenErrorFile
  // makes its own.
  if (ReadAlwaysLoadErrorFile())
    OpenErrorFile();
  else if (ErrorFileExists() &&
           rt::ConfirmYesNo("Errors occured during simulation. Do you want to view the errors now?"))
    OpenErrorFile();
}

// Fewer codes have their own message here than for the default engine: kOutOfMemory, for example,
// takes the default branch, which opens the error file without asking.
void TSimulator::ReportNamedResult(std::int32_t code) {
  const bool regression = SimRunState().RegressionTest;
  switch (code) {
    case quarn::kNetlistNotFound:
      rt::ShowError("Quarn could not locate the netlist file");
      break;
    case quarn::kStoppedByUser:
    case quarn::kNoResultWindow:
      break;
    case quarn::kListingOnly:
      if (!regression) OpenOutput("sim");
      break;
    default:
      if (!regression) OpenErrorFile();
      break;
  }
}

// The engine name in the run state picks the binding to stop, so it must not change while a run is
// in progress. Without a loaded engine nothing happens.
void TSimulator::Stop() {
  if (EngineIsDefault(SimRunState().QuarnDllName))
    EngineStop();
  else if (NamedEngine().Stop)
    NamedEngine().Stop();
}

bool TSimulator::OpenOutput(const std::string& extension) {
  const std::string fileName = OutputName(extension);
  if (ShowOutputDocument(fileName, "Text")) return true;
  rt::ShowError("Cannot locate file : " + rt::VFS_ExtractFileName(fileName));
  return false;
}

void TSimulator::OpenErrorFile() {
  const std::string fileName = OutputName("err");
  // A missing error file is passed over silently, whereas OpenOutput reports a file it cannot
  // show.
  if (rt::VFS_FileExists(fileName)) ShowOutputDocument(fileName, "TEXT");
}

bool TSimulator::ErrorFileExists() { return rt::VFS_FileExists(OutputName("err")); }

bool ReadAlwaysLoadErrorFile() {
  const std::string folder = rt::GetUserLocalDataFolder();
  // Without a folder there is no settings file to look for, so the setting counts as false.
  if (folder.empty()) return false;
  const halvane::platform::IniFile settings(rt::IncludeTrailingBackslash(folder) + "Drevan.ini");
  // The value is read as text for the word and again as a number: "true" passes the first test,
  // "1" the second, "0" neither.
  const std::string value = settings.readString("Ferrow", "AlwaysLoadErrorFile", "");
  // Written as a number (any but 0 is true) or as the word.
  return rt::IsSameText(value, "True") || settings.readInteger("Ferrow", "AlwaysLoadErrorFile", 0) != 0;
}

}  // namespace drevan
