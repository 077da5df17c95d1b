#pragma once
// The netlist template parser bound to a schematic component: parameters come from the
// component and its simulation implementation, pins through the port map to the nets of the
// host workspace.

#include <memory>
#include <optional>
#include <string>

#include "New_SchClass.h"
#include "Rt_DrevanTemplate.h"
#include "framework/RT_ClientServerInterface.h"

namespace drevan {

struct IWorkspacePin;

class TNetlistTemplateToken_Sch : public TAbstractNetlistTemplateToken {
 public:
  using TAbstractNetlistTemplateToken::TAbstractNetlistTemplateToken;
};

class TNetlistTemplateParser_Sch : public TAbstractNetlistTemplateParser {
 public:
  // Creates and reads the component and implementation wrappers.
  TNetlistTemplateParser_Sch(std::string templateText, std::vector<std::string>* errors, TPinHook pinHook, bool silent,
                             TSchHandle component, TInt partId, TSchHandle implementation);

  std::unique_ptr<TSchComponent> Component;
  // The part of a multi-part component whose pins are meant.
  TInt PartId;
  std::unique_ptr<TComponentImplementation> Implementation;
  // Cleared when a pin has no compiled net.
  bool FullyConnected = true;

 protected:
  std::unique_ptr<TAbstractNetlistTemplateToken> CreateToken() override;
  std::unique_ptr<TAbstractNetlistTemplateParser> CreateSubParser(const std::string& text) override;
  std::string ResolvePin(const std::string& portId, const TParameterDataList* parameters) override;
  std::string ResolveParameter(const std::string& name) override;

 private:
  std::unique_ptr<TSchPin> FindSchematicPin(const std::string& designator);
  void ClearFullyConnected();

  TSchHandle componentHandle_;
  TSchHandle implementationHandle_;
};

// The document of the host's current view, and its file name (empty without one).
halvane::InterfacePtr<rt::IServerDocument> CurrentHostDocument();
std::string CurrentDocumentFileName();
// True when the host tells the file's document kind as a schematic library ("SchLib" or "Lib").
bool IsLibraryDocumentFile(const std::string& fileName);

// The net name of a compiled pin by the workspace's naming rule.
std::string NetNameOfCompiledPin(IWorkspacePin& pin);
// The net at a schematic pin in the focused project of the host workspace; none when the
// workspace has no compiled pin for it.
std::optional<std::string> CompiledNetOfPin(const TSchPin& pin);

}  // namespace drevan
