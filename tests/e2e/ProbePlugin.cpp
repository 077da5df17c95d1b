// A test plug-in standing in for a sibling server that another plug-in has the host run a
// process of: the server PROBE_SERVER with the one process PROBE_PROCESS, which prints that
// it ran, with its parameters and the view it was given.

#include <cstdio>
#include <string>

#include "framework/RT_ServerImplementation.h"

namespace {

class ProbeModule : public rt::TServerModule {
 public:
  explicit ProbeModule(rt::IClient* client) : TServerModule(client, PROBE_SERVER) {}

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string&, const std::string&) override {
    return {};
  }
};

void Ran(rt::IServerView* view, const char* parameters) {
  std::printf("%s:%s ran [%s] view=%s\n", PROBE_SERVER, PROBE_PROCESS, parameters, view ? view->GetViewName() : "none");
  std::fflush(stdout);
}

}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<ProbeModule>(module, client, [](ProbeModule& created) {
    created.CommandLauncher()->RegisterCommand(PROBE_PROCESS, Ran, nullptr);
  });
}
