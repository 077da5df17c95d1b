#pragma once
// The simulation plug-in's server module "SIM": it serves no documents, registers the three
// simulation processes, owns the simulator and the default engine's binding, and opens the
// implementation editor for the host.

#include <memory>

#include "SimInterface.h"
#include "framework/RT_ServerImplementation.h"

namespace drevan {

class TDrevanServerModule : public rt::TServerModule, public rt::ISimImplementationEditor {
 public:
  explicit TDrevanServerModule(rt::IClient* client);
  ~TDrevanServerModule() override;
  void initialise() override;

  halvane::HResult EditImplementation(std::int32_t implementationHandle, std::int32_t componentHandle, bool flag,
                                      bool& written) override;

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind,
                                                             const std::string& fileName) override;
  void* findInterface(const halvane::Guid& iid) override;

 private:
  std::unique_ptr<TSimulator> simulator_;
};

}  // namespace drevan
