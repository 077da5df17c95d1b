#include "Main.h"

#include "Commands.h"
#include "QuarnAPI.h"
#include "framework/Rt_Types.h"
#include "models/ImplEditorRegistrations.h"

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
  if (Simulator == simulator_.get()) Simulator = nullptr;
  simulator_.reset();
  ReleaseDefaultEngine();
}

rt::InterfacePtr<rt::IServerDocument> TDrevanServerModule::CreateServerDocument(const std::string&, const std::string&) {
  return {};
}

}  // namespace drevan

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  if (!module) return;
  try {
    *module = rt::CreateServerModule<drevan::TDrevanServerModule>(client);
  } catch (...) {
    *module = nullptr;
  }
}
