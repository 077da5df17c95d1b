/*
 * Builds the table of commands and registers it with the host's launcher when the module is
 * initialised. A command's execute handler forwards the call to one method of the document's
 * command interface, except for AbortSimulation, which runs two host processes. Its state handler
 * passes a compile-time index to GetCommandState. Both kinds of forwarding handler find the
 * interface from the view through GetKorvelCommands and do nothing when there is none. Names,
 * execute handlers and state handlers are matched purely by position.
 */
#include "Commands.h"

#include <array>
#include <utility>

#include "Editor1CommandState.h"
#include "framework/RT_API.h"
#include "platform/Text.h"

namespace korvel {

namespace {

using CommandMethod = void (IKorvelCommands::*)(const char*);

// The method is a template argument rather than a stored value, so each instantiation is a plain
// function whose address fits the handler type without any captured state.
template <CommandMethod Method>
void Execute(rt::IServerView* view, const char* parameters) {
  if (auto commands = GetKorvelCommands(view)) (commands.get()->*Method)(parameters);
}

// The view and parameters do not matter: the simulator and its controller are stopped for
// whatever is current, and neither result changes anything.
void AbortSimulation(rt::IServerView*, const char*) {
  rt::RunProcess("Sim:StopSimulator", nullptr, 0, rt::GetCurrentView().get());
  rt::RunProcess("Tolliver:AbortSimulation", nullptr, 0, rt::GetCurrentView().get());
}

// The handler's signature carries no command index, so the index is baked in as a template
// argument. When the view leads to no command interface, the three states keep whatever the caller
// put in them. The two bool references are left untouched.
template <std::uint8_t CommandIndex>
void State(rt::IServerView* view, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
           std::int32_t& visible, bool&, bool&) {
  if (auto commands = GetKorvelCommands(view))
    commands->GetCommandState(CommandIndex, parameters, enabled, checked, visible);
}

// One row of the table. The matching state handler is not a member; it sits at the same position
// in kStateHandlers.
struct TKorvelCommand {
  const char* Name;
  rt::TExecuteHandler Execute;
};

// In registration order: a command's position is the index its state handler passes on, so
// the two runs out of alphabetical order stay where they are.
constexpr std::array<TKorvelCommand, kKorvelCommandCount> kCommands = {{
    {"AbortSimulation", AbortSimulation},
    {"AddPlot", Execute<&IKorvelCommands::AddPlot>},
    {"AddWaveToPlot", Execute<&IKorvelCommands::AddWaveToPlot>},
    {"AddYAxis", Execute<&IKorvelCommands::AddYAxis>},
    {"ChartSettings", Execute<&IKorvelCommands::ChartSettings>},
    {"Clear", Execute<&IKorvelCommands::Clear>},
    {"CreateFFTChart", Execute<&IKorvelCommands::CreateFFTChart>},
    {"Copy", Execute<&IKorvelCommands::Copy>},
    {"CopyToClip", Execute<&IKorvelCommands::CopyToClip>},
    {"CrossProbeChoose", Execute<&IKorvelCommands::CrossProbeChoose>},
    {"CrossProbeNotify", Execute<&IKorvelCommands::CrossProbeNotify>},
    {"CursorA", Execute<&IKorvelCommands::CursorA>},
    {"CursorB", Execute<&IKorvelCommands::CursorB>},
    {"Cut", Execute<&IKorvelCommands::Cut>},
    {"Delete", Execute<&IKorvelCommands::Delete>},
    {"DeleteChart", Execute<&IKorvelCommands::DeleteChart>},
    {"EditWaveform", Execute<&IKorvelCommands::EditWaveform>},
    {"ExportChart", Execute<&IKorvelCommands::ExportChart>},
    {"ExportPlot", Execute<&IKorvelCommands::ExportPlot>},
    {"ExportWaveform", Execute<&IKorvelCommands::ExportWaveform>},
    {"FitWaveforms", Execute<&IKorvelCommands::FitWaveforms>},
    {"FormatWave", Execute<&IKorvelCommands::FormatWave>},
    {"ImportWaveforms", Execute<&IKorvelCommands::ImportWaveforms>},
    {"InsertCell", Execute<&IKorvelCommands::InsertCell>},
    {"ModifyWaveColors", Execute<&IKorvelCommands::ModifyWaveColors>},
    {"NewChart", Execute<&IKorvelCommands::NewChart>},
    {"Paste", Execute<&IKorvelCommands::Paste>},
    {"PlotSettings", Execute<&IKorvelCommands::PlotSettings>},
    {"PrintDocument", Execute<&IKorvelCommands::PrintDocument>},
    {"RecallWaveform", Execute<&IKorvelCommands::RecallWaveform>},
    {"RemoveWave", Execute<&IKorvelCommands::RemoveWave>},
    {"RemovePlot", Execute<&IKorvelCommands::RemovePlot>},
    {"RemoveYAxis", Execute<&IKorvelCommands::RemoveYAxis>},
    {"Scroll", Execute<&IKorvelCommands::Scroll>},
    {"SetCurrentAnalysis", Execute<&IKorvelCommands::SetCurrentAnalysis>},
    {"SetupDocumentOptions", Execute<&IKorvelCommands::SetupDocumentOptions>},
    {"SetupPrinter", Execute<&IKorvelCommands::SetupPrinter>},
    {"SetupScaling", Execute<&IKorvelCommands::SetupScaling>},
    {"SourceData", Execute<&IKorvelCommands::SourceData>},
    {"StoreWaveform", Execute<&IKorvelCommands::StoreWaveform>},
    {"YAxisSettings", Execute<&IKorvelCommands::YAxisSettings>},
    {"Zoom", Execute<&IKorvelCommands::Zoom>},
}};

// Expands the positions 0, 1, 2 and so on into one State instantiation each. Position 4,
// "ChartSettings", gets State<4>, which hands 4 to GetCommandState.
template <std::size_t... Index>
constexpr std::array<rt::TStateHandler, sizeof...(Index)> StateHandlers(std::index_sequence<Index...>) {
  return {State<static_cast<std::uint8_t>(Index)>...};
}

// Sized by the same constant as kCommands, so the arrays stay parallel. More rows than the
// constant fail to compile, but fewer leave rows with a null name at the end. Inserting a row
// shifts the index of each command after it.
constexpr auto kStateHandlers = StateHandlers(std::make_index_sequence<kKorvelCommandCount>{});

}  // namespace

TKorvelServerModule::TKorvelServerModule(rt::IClient* client) : TServerModule(client, "Korvel") {}

void TKorvelServerModule::initialise() {
  TServerModule::initialise();
  // One index walks both arrays, which is what makes the registration order equal to the index a
  // state handler reports.
  for (std::size_t i = 0; i < kCommands.size(); ++i)
    CommandLauncher()->RegisterCommand(kCommands[i].Name, kCommands[i].Execute, kStateHandlers[i]);
}

InterfacePtr<rt::IServerDocument> TKorvelServerModule::CreateServerDocument(const std::string& kind,
                                                                            const std::string& fileName) {
  // The upper-cased copy serves the comparison alone: "simdata" and "SimData" both pass. For
  // another kind the host gets an empty pointer and no document is made.
  if (halvane::text::asciiUpper(kind) != "SIMDATA") return {};
  return rt::CreateServerDocument<TKorvelDocument>(this, kind, fileName);
}

// Goes from the view to its document view, from there to the owner document, and asks that for the
// interface, which TKorvelDocument::findInterface answers by IID.
InterfacePtr<IKorvelCommands> GetKorvelCommands(rt::IServerView* view) {
  auto documentView = halvane::queryInterface<rt::IServerDocumentView>(view);
  if (!documentView) return {};
  auto document = documentView->GetOwnerDocument();
  return document.query<IKorvelCommands>();
}

}  // namespace korvel
