/*
 * Ties the life of the simulator and the default engine to that of the server module. On
 * initialise it registers commands and editors, publishes the simulator through the global pointer
 * and loads the engine; the destructor clears that pointer before freeing the simulator and
 * releases the engine last. The host gets the module from the exported factory and reaches the
 * editor through the interface lookup.
 */
#include "Main.h"

#include "Commands.h"
#include "MainImplementationEditor.h"
#include "QuarnAPI.h"
#include "framework/Rt_Types.h"
#include "platform/BoundaryGuard.h"

namespace drevan {

TDrevanServerModule::TDrevanServerModule(rt::IClient* client) : TServerModule(client, "SIM") {}

void TDrevanServerModule::initialise() {
  TServerModule::initialise();
  RegisterSimCommands(*CommandLauncher());
  RegisterImplementationEditors();
  simulator_ = std::make_unique<TSimulator>();
  Simulator = simulator_.get();
  LoadDefaultEngine();
}

TDrevanServerModule::~TDrevanServerModule() {
  // Only this module's own simulator is withdrawn; a pointer that names another one stays.
  if (Simulator == simulator_.get()) Simulator = nullptr;
  simulator_.reset();
  ReleaseDefaultEngine();
}

rt::InterfacePtr<rt::IServerDocument> TDrevanServerModule::CreateServerDocument(const std::string&,
                                                                                const std::string&) {
  return {};
}

void* TDrevanServerModule::findInterface(const halvane::Guid& iid) {
  if (iid == rt::ISimImplementationEditor::IID) return static_cast<rt::ISimImplementationEditor*>(this);
  return TServerModule::findInterface(iid);
}

halvane::HResult TDrevanServerModule::EditImplementation(std::int32_t implementationHandle,
                                                         std::int32_t componentHandle, bool flag, bool& written) {
  // An exception from the editor must not reach the host, so it becomes kEditImplementationFailed.
  return halvane::platform::guarded(
      [&] {
        written = RunImplementationEditor(implementationHandle, componentHandle, flag);
        return halvane::kOk;
      },
      rt::kEditImplementationFailed);
}

}  // namespace drevan

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<drevan::TDrevanServerModule>(module, client);
}
