/*
 * Resolves what a netlist template asks about a schematic component: ResolveParameter supplies
 * text values and ResolvePin turns a port into a net name. A port leads through the port map to a
 * pin designator, then to a schematic pin, then to the compiled pin in the focused project whose
 * name, designator and location agree. That pin's net is named by a fixed order of preference. The
 * constructor reads both wrappers before any lookup uses them. When no compiled net is found, the
 * pin's designator in angle brackets takes its place and the whole chain of parsers is marked as
 * not fully connected.
 */
#include "Rt_DrevanTemplateSch.h"

#include <cstdio>

#include "New_SchProcs.h"
#include "SimParameterNames.h"
#include "framework/RT_API.h"
#include "platform/Text.h"
#include "simulation/RT_Workspace.h"

namespace drevan {
namespace text = halvane::text;
using halvane::InterfacePtr;

namespace {

// A null text becomes an empty string, because std::string must not be built from a null pointer.
std::string takeText(const char* t) { return t ? t : ""; }

// The schematic location the compiled pin stands for: its location moved back by the pin's
// length against the pin's orientation.
bool sameLocation(const TSchPin& pin, std::int32_t x, std::int32_t y) {
  // With orientation 0 and length 20, a compiled pin at x = 120 moves back to 100 and matches
  // LocationX 100. An orientation outside 0 to 3 is compared without any move.
  switch (pin.Orientation) {
    case 0:
      x -= pin.PinLength;
      break;
    case 1:
      y -= pin.PinLength;
      break;
    case 2:
      x += pin.PinLength;
      break;
    case 3:
      y += pin.PinLength;
      break;
    default:
      break;
  }
  return x == pin.LocationX && y == pin.LocationY;
}

// Returns the first pin that passes all three tests, or an empty pointer. The location test tells
// apart pins that share a name and designator, such as those of two placed copies of a part.
InterfacePtr<IWorkspacePin> findCompiledPin(IWorkspaceDocument* document, const TSchPin& pin) {
  if (!document) return {};
  std::int32_t count = 0;
  CheckWorkspaceStatus(document->GetPinCount(&count));
  for (std::int32_t i = 0; i < count; ++i) {
    IWorkspacePin* raw = nullptr;
    CheckWorkspaceStatus(document->GetPin(i, &raw));
    auto candidate = InterfacePtr<IWorkspacePin>::adopt(raw);
    if (!candidate) continue;
    const char *name = nullptr, *designator = nullptr;
    std::int32_t x = 0, y = 0;
    CheckWorkspaceStatus(candidate->GetName(&name));
    if (!text::equalsNoCase(takeText(name), pin.PinName)) continue;
    CheckWorkspaceStatus(candidate->GetDesignator(&designator));
    if (!text::equalsNoCase(takeText(designator), pin.PinDesignator)) continue;
    CheckWorkspaceStatus(candidate->GetLocation(&x, &y));
    if (sameLocation(pin, x, y)) return candidate;
  }
  return {};
}

InterfacePtr<IWorkspacePin> findCompiledPinInProject(IProject& project, const TSchPin& pin) {
  IWorkspaceDocument* compiled = nullptr;
  CheckWorkspaceStatus(project.GetCompiledDocument(&compiled));
  // When there is a compiled document its answer is final: a miss there does not lead on to the
  // document lists below.
  if (auto flattened = InterfacePtr<IWorkspaceDocument>::adopt(compiled)) return findCompiledPin(flattened.get(), pin);
  // Logical documents are searched before physical ones, so a pin present in both is taken from
  // the logical one.
  for (std::int32_t list : {kWorkspaceLogicalDocuments, kWorkspacePhysicalDocuments}) {
    std::int32_t count = 0;
    CheckWorkspaceStatus(project.GetDocumentCount(list, &count));
    for (std::int32_t i = 0; i < count; ++i) {
      IWorkspaceDocument* raw = nullptr;
      CheckWorkspaceStatus(project.GetDocument(list, i, &raw));
      auto document = InterfacePtr<IWorkspaceDocument>::adopt(raw);
      if (auto found = findCompiledPin(document.get(), pin)) return found;
    }
  }
  return {};
}

std::string firstMemberName(IWorkspaceNet& net, std::int32_t list) {
  std::int32_t count = 0;
  CheckWorkspaceStatus(net.GetMemberCount(list, &count));
  if (count <= 0) return {};
  const char* name = nullptr;
  CheckWorkspaceStatus(net.GetMemberName(list, 0, &name));
  return takeText(name);
}

}  // namespace

InterfacePtr<rt::IServerDocument> CurrentHostDocument() {
  auto view = rt::GetCurrentView();
  auto documentView = view.query<rt::IServerDocumentView>();
  return documentView ? documentView->GetOwnerDocument() : nullptr;
}

std::string CurrentDocumentFileName() {
  auto document = CurrentHostDocument();
  return document ? takeText(document->GetFileName()) : std::string();
}

bool IsLibraryDocumentFile(const std::string& fileName) {
  // Without a host client or a file name the answer is false, which sends FindSchematicPin to the
  // component's own container.
  if (!rt::Client || fileName.empty()) return false;
  const std::string kind = takeText(rt::Client->GetDocumentKindFromFileName(fileName.c_str()));
  return text::equalsNoCase(kind, "SchLib") || text::equalsNoCase(kind, "Lib");
}

// Tries the sources from the most to the least specific name, so the order of the steps decides
// which name a net with several candidates gets.
std::string NetNameOfCompiledPin(IWorkspacePin& pin) {
  const char* flattened = nullptr;
  CheckWorkspaceStatus(pin.GetFlattenedNetName(&flattened));
  // Only null means there is no flattened name; an empty one is returned as it is.
  if (flattened) return flattened;
  IWorkspaceNet* raw = nullptr;
  CheckWorkspaceStatus(pin.GetNet(&raw));
  auto net = InterfacePtr<IWorkspaceNet>::adopt(raw);
  if (!net) {
    const char* ownText = nullptr;
    CheckWorkspaceStatus(pin.GetNetText(&ownText));
    return takeText(ownText);
  }
  // Only the first member of each list counts. A list that is empty or starts with an empty name
  // passes the choice to the next.
  for (std::int32_t list : {0, 1, 2})
    if (std::string name = firstMemberName(*net, list); !name.empty()) return name;
  std::int32_t pins = 0;
  CheckWorkspaceStatus(net->GetPinCount(&pins));
  if (pins > 0) {
    const char *part = nullptr, *designator = nullptr;
    CheckWorkspaceStatus(net->GetPinPartDesignator(0, &part));
    CheckWorkspaceStatus(net->GetPinDesignator(0, &designator));
    const std::string pinDesignator = takeText(designator);
    // Part "R1" with pin "2" gives "NetR1_2"; without a pin designator it is "NetR1".
    return "Net" + takeText(part) + (pinDesignator.empty() ? "" : "_" + pinDesignator);
  }
  // List 4 is reached only for a net without pins, since a net with pins has been named from its
  // first one.
  if (std::string name = firstMemberName(*net, 4); !name.empty()) return name;
  std::int32_t number = 0;
  CheckWorkspaceStatus(net->GetNumber(&number));
  char numbered[32];
  // The number is padded to four digits and never cut: 7 gives "N0007" and 12345 gives "N12345".
  std::snprintf(numbered, sizeof numbered, "N%04d", static_cast<int>(number));
  return numbered;
}

// An empty optional and an empty string differ: the string is the answer for a pin that was found
// but has no net text, and ResolvePin then leaves FullyConnected alone.
std::optional<std::string> CompiledNetOfPin(const TSchPin& pin) {
  // A workspace that fails a call is treated like one without a compiled pin: the preview
  // never fails.
  try {
    InterfacePtr<IWorkspace> workspace;
    if (GetHostWorkspace(workspace) != halvane::kOk || !workspace) return std::nullopt;
    IProject* raw = nullptr;
    CheckWorkspaceStatus(workspace->GetFocusedProject(&raw));
    auto project = InterfacePtr<IProject>::adopt(raw);
    if (!project) return std::nullopt;
    auto compiled = findCompiledPinInProject(*project, pin);
    if (!compiled) return std::nullopt;
    return NetNameOfCompiledPin(*compiled);
  } catch (const EWorkspaceError&) {
    return std::nullopt;
  }
}

// ---- TNetlistTemplateParser_Sch ---------------------------------------------------------------

TNetlistTemplateParser_Sch::TNetlistTemplateParser_Sch(std::string templateText, std::vector<std::string>* errors,
                                                       TPinHook pinHook, bool silent, TSchHandle component, TInt partId,
                                                       TSchHandle implementation)
    : TAbstractNetlistTemplateParser(std::move(templateText), errors, pinHook, silent),
      Component(std::make_unique<TSchComponent>(component)),
      PartId(partId),
      Implementation(std::make_unique<TComponentImplementation>(implementation)),
      componentHandle_(component),
      implementationHandle_(implementation) {
  // ResolvePin and ResolveParameter use fields such as PortMap, ModelName and ChildContainer
  // without reading again, so both wrappers are read here.
  Component->Exchange(kSchRead);
  Implementation->Exchange(kSchRead);
}

std::unique_ptr<TAbstractNetlistTemplateToken> TNetlistTemplateParser_Sch::CreateToken() {
  return std::make_unique<TNetlistTemplateToken_Sch>(this);
}

std::unique_ptr<TAbstractNetlistTemplateParser> TNetlistTemplateParser_Sch::CreateSubParser(const std::string& text) {
  // The sub-parser reads its own wrappers from the same handles but adds its messages to the same
  // error list. It has its own FullyConnected flag, which is why ClearFullyConnected also walks
  // the parents.
  return std::make_unique<TNetlistTemplateParser_Sch>(text, Errors, PinHook, Silent, componentHandle_, PartId,
                                                      implementationHandle_);
}

std::string TNetlistTemplateParser_Sch::ResolveParameter(const std::string& name) {
  if (name.empty() || implementationHandle_ == 0 || componentHandle_ == 0) return {};
  // The implementation's own parameter wins over the special names below, even when its value is
  // empty.
  if (auto own = Implementation->FindParameter(name)) return own->ParamValue;
  std::string value;
  const bool designator = text::equalsNoCase(name, kParamDesignator);
  // The designator is settled here in every case, so without a prefix the result is empty and the
  // component's parameters are not consulted.
  if (designator) {
    const std::string prefix = Implementation->GetSpicePrefix();
    if (prefix.empty())
      ReportError("No Spice Prefix specified in SIM implementation");
    else
      value = ApplySpicePrefix(Component->GetDesignator(), prefix);
    return value;
  }
  // A model name or location that comes out empty falls through to a component parameter of the
  // same name. The link count is tested first because link 0 exists only when there is one.
  if (text::equalsNoCase(name, kParamModel))
    value = Implementation->ModelName;
  else if (text::equalsNoCase(name, kParamModelLocation) && Implementation->DatafileLinkCount() > 0)
    value = Implementation->GetDatafileLink(0)->Location;
  if (!value.empty()) return value;
  std::vector<std::unique_ptr<TSchParameter>> parameters;
  Component->GetParameters(parameters);
  for (const auto& p : parameters)
    if (text::equalsNoCase(p->ParamName, name)) return p->ParamValue;
  return {};
}

std::unique_ptr<TSchPin> TNetlistTemplateParser_Sch::FindSchematicPin(const std::string& designator) {
  auto matches = [&](TSchHandle handle) -> std::unique_ptr<TSchPin> {
    auto pin = std::make_unique<TSchPin>(handle);
    pin->Exchange(kSchRead);
    // Owner part 0 is accepted for whichever part is meant. With PartId 2, pins of parts 2 and 0
    // qualify, while one of part 1 with the same designator does not.
    if ((pin->OwnerPartId == PartId || pin->OwnerPartId == 0) && text::equalsNoCase(pin->PinDesignator, designator))
      return pin;
    return nullptr;
  };
  std::unique_ptr<TSchPin> found;
  auto visit = [&](TSchHandle handle) {
    // The visitor has no way to stop the walk, so after the first match the remaining pins are
    // passed over unread.
    if (!found) found = matches(handle);
  };
  const std::string fileName = CurrentDocumentFileName();
  if (IsLibraryDocumentFile(fileName)) {
    const TSchHandle document = SchAPI_GetDocumentHandleFromFileName(fileName);
    // The component currently shown in the library document is walked through the document itself,
    // another one through its child container if it has one.
    if (SchAPI_GetCurrentLibraryComponent(document) == componentHandle_)
      ForEachDocumentObject(document, kSchKindPin, visit);
    else if (Component->ChildContainer != 0)
      ForEachGroupObject(Component->ChildContainer, true, visit);
    return found;
  }
  ForEachGroupObject(Component->ChildContainer, true, visit);
  return found;
}

void TNetlistTemplateParser_Sch::ClearFullyConnected() {
  // Starts at this parser and goes up to the outermost, so a missing net inside a sub-template
  // also shows on the parser the caller holds. Parents of other types are passed over.
  for (TAbstractNetlistTemplateParser* p = this; p; p = p->ParentParser)
    if (auto* sch = dynamic_cast<TNetlistTemplateParser_Sch*>(p)) sch->FullyConnected = false;
}

std::string TNetlistTemplateParser_Sch::ResolvePin(const std::string& portId, const TParameterDataList* parameters) {
  if (componentHandle_ == 0) return {};
  std::string portMap;
  // A given parameter list replaces the implementation's port map entirely: if it has no such
  // entry, the map is empty and no port resolves.
  if (parameters) {
    if (const TParameterData* item = parameters->Find(kParamPortMap)) portMap = item->Value;
  } else {
    portMap = Implementation->PortMap;
  }
  // Pairs "(pin:port)", read by their brackets; each "(" starts a pair.
  for (std::size_t open = portMap.find('('); open != std::string::npos; open = portMap.find('(', open + 1)) {
    // For the map "(1:A)(2:K)" and port "k", the first pair gives port "A" and is skipped; the
    // second matches without regard to case and gives designator "2".
    const auto colon = portMap.find(':', open);
    if (colon == std::string::npos) break;
    const auto close = portMap.find(')', colon);
    // A last pair without its closing bracket still counts, with the rest of the text as its port.
    const std::string port(
        text::trim(portMap.substr(colon + 1, close == std::string::npos ? std::string::npos : close - colon - 1)));
    if (!text::equalsNoCase(port, portId)) continue;
    const std::string designator(text::trim(portMap.substr(open + 1, colon - open - 1)));
    auto pin = FindSchematicPin(designator);
    // A pair whose pin is not in this part does not end the search, so a later pair for the same
    // port can still serve.
    if (!pin) continue;
    if (auto net = CompiledNetOfPin(*pin)) return *net;
    ClearFullyConnected();
    return "<" + pin->PinDesignator + ">";
  }
  // A port without a usable pair gives an empty text and leaves FullyConnected unchanged.
  return {};
}

}  // namespace drevan
