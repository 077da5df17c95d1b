/*
 * Keeps a working copy of a component's simulation model link and finds the SPICE definition
 * behind it. Load reads the component, its pins, the link and the parameters into plain fields; an
 * editor changes those fields, and Save reads the host objects afresh, puts the fields into them
 * and writes them back. Parameters need more care than the rest, because an edit can move one
 * between the component's container and the model's. SetModelFile asks the current finder for the
 * model file and parses ports and parameters from its text; what it finds also decides the kind of
 * link that Save stores.
 */
#include "ImplementationData.h"

#include <algorithm>
#include <sstream>

#include "New_SchProcs.h"
#include "Rt_Drevan.h"
#include "Rt_DrevanTemplateSch.h"
#include "SimParameterNames.h"
#include "framework/VFSAPI.h"
#include "platform/Text.h"
#include "simulation/RT_Tessaly.h"

namespace drevan {
namespace text = halvane::text;

namespace {

// Turns a host answer into an optional: a failed status or a null path means no model, while a
// null found-in place becomes an empty string. The texts are copied into strings while the
// caller's manager is still in scope.
std::optional<TModelFileLocation> answerOf(halvane::HResult status, const char* modelFilePath, const char* foundIn) {
  if (status != halvane::kOk || !modelFilePath) return std::nullopt;
  return TModelFileLocation{modelFilePath, foundIn ? foundIn : ""};
}

// The host's library manager, looked for on every question; no answer without it.
class HostLibraryManager final : public TModelFileFinder {
 public:
  std::optional<TModelFileLocation> FindModelForComponent(const std::string& modelName, const std::string& modelType,
                                                          const std::string& libraryReference,
                                                          const std::string& sourceLibraryName) override {
    auto manager = GetHostLibraryManager();
    if (!manager) return std::nullopt;
    // Both start as null, so a manager that leaves them untouched reads as no model found.
    const char *path = nullptr, *foundIn = nullptr;
    const auto status = manager->FindModelForComponent(modelName.c_str(), modelType.c_str(), libraryReference.c_str(),
                                                       sourceLibraryName.c_str(), &path, &foundIn);
    return answerOf(status, path, foundIn);
  }
  std::optional<TModelFileLocation> FindModelInFile(const std::string& modelName, const std::string& kind,
                                                    const std::string& fileName) override {
    auto manager = GetHostLibraryManager();
    if (!manager) return std::nullopt;
    const char *path = nullptr, *foundIn = nullptr;
    const auto status = manager->FindModelInFile(modelName.c_str(), kind.c_str(), fileName.c_str(), &path, &foundIn);
    return answerOf(status, path, foundIn);
  }
};

TModelFileFinder& hostLibraryManager() {
  static HostLibraryManager manager;
  return manager;
}

// Not owned: nothing here deletes it, so whoever installs a finder must keep it alive until
// another one or null replaces it.
TModelFileFinder* installedFinder = nullptr;

// The part of a path after its last folder separator.
std::string fileNamePart(const std::string& path) {
  // Both separators count: "Lib/opamp.ckt" gives "opamp.ckt". A name without a folder comes back
  // whole, and a path ending in a separator gives an empty string.
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's lines, read through the host's file functions (which also serve the documents
// the host holds in its own storage).
bool ReadHostFileLines(const std::string& path, std::vector<std::string>& lines) {
  rt::TVFSFileRecord file{};
  rt::VFSAssignFile(file, path);
  rt::VFS_Reset(file);
  bool readable = rt::VFS_IOResult() == 0;
  std::string content;
  char chunk[65536];
  while (readable) {
    std::int32_t done = 0;
    rt::VFSBlockRead(file, chunk, static_cast<std::int32_t>(sizeof chunk), done);
    readable = rt::VFS_IOResult() == 0;
    // A read of zero bytes ends the file, while an error clears the flag and makes the whole
    // result false. A file of 150000 bytes read in full chunks comes as 65536, 65536 and 18928
    // bytes, then zero.
    if (!readable || done <= 0) break;
    content.append(chunk, static_cast<std::size_t>(done));
  }
  // Closed also after a failed open, which frees the host's record of the file.
  rt::VFSCloseFile(file);
  // The result of closing is fetched and dropped; success rests on the open and the reads.
  rt::VFS_IOResult();
  if (!readable) return false;
  std::istringstream stream(content);
  ReadTextLines(stream, lines);
  return true;
}

// Words of a text split at blanks, empty words dropped.
std::vector<std::string> splitAtBlanks(std::string_view s) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // The loop runs one step past the last character so that a word at the very end is also stored.
  // In "a  b" the blank at 1 stores "a", the blank at 2 finds nothing since start is already 2,
  // and the end at 4 stores "b".
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || IsBlankChar(s[i])) {
      if (i > start) words.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  return words;
}

constexpr std::string_view kParamsKeyword = "PARAMS:";

// These four names in the model's container have fields of their own in TImplementationData, so
// the clean-up in WriteParameters must leave them alone although they are absent from the wanted
// list.
bool isSpecialParameter(const std::string& name) {
  for (const char* special : {kParamNetlist, kParamKind, kParamSubKind, kParamSpicePrefix})
    if (text::equalsNoCase(name, special)) return true;
  return false;
}

using TSchParameters = std::vector<std::unique_ptr<TSchParameter>>;

// Each parameter of a container, read.
TSchParameters ParametersOf(TSchHandle container) {
  // The result is complete before the caller sees it, so callers can move or delete parameters in
  // the container while looping over it.
  TSchParameters parameters;
  if (container == 0) return parameters;
  ForEachGroupObject(container, false, [&](TSchHandle child) {
    if (SchAPI_GetObjectIdFromObjectHandle(child) != kSchKindParameter) return;
    auto parameter = std::make_unique<TSchParameter>(child);
    parameter->Exchange(kSchRead);
    parameters.push_back(std::move(parameter));
  });
  return parameters;
}

TSchParameters ComponentParameters(TSchComponent& component) {
  TSchParameters parameters;
  component.GetParameters(parameters);
  return parameters;
}

// Hands the objects over to a list that can be searched by name, which WriteParameter needs.
TSchParameterList Retained(TSchParameters parameters) {
  TSchParameterList list;
  for (auto& p : parameters) list.Add(std::move(p));
  return list;
}

// Takes the parameter out of one container and puts the same object into another.
void MoveParameter(TSchParameter& parameter, TSchHandle from, TSchHandle to) {
  // The handle stays the same across the move, and WriteParameters relies on that to recognise the
  // parameters it has moved.
  SchApiQuery_DeleteObjectFromContainer(from, parameter.Handle);
  SchApiQuery_AddObjectToContainer(to, parameter.Handle);
}

void RemoveParameter(TSchParameter& parameter, TSchHandle container) {
  // Taken out before it is destroyed, so the container does not keep a handle to a dead object.
  SchApiQuery_DeleteObjectFromContainer(container, parameter.Handle);
  SchAPI_DestroyObject(parameter.Handle);
}

void AssignAndWrite(TSchParameter& parameter, const std::string& name, const std::string& value, TByte type,
                    TByte readOnlyState) {
  // Reading first keeps the host's current values for the properties not set below. The name may
  // be a reference to this parameter's own ParamName; assigning it to itself then changes nothing.
  parameter.Exchange(kSchRead);
  parameter.ParamName = name;
  parameter.ParamValue = value;
  parameter.ParamType = type;
  parameter.ReadOnlyState = readOnlyState;
  parameter.Exchange(kSchWrite);
}

// Writes one parameter into the retained object of exactly that name, or into a new object
// added to the container; nothing when no object can be made.
void WriteParameter(const std::string& name, const std::string& value, TByte type, TByte readOnlyState,
                    TSchHandle container, TSchParameterList& retained) {
  // The lookup ignores case, so an object named "gain" is reused for "Gain" and takes the new
  // spelling when written.
  TSchParameter* target = retained.FindByName(name);
  if (!target) {
    const TSchHandle created = SchAPI_CreateObjectEx(kSchKindParameter);
    if (created == 0) return;
    // An object the container refuses belongs to nobody, so it is destroyed here.
    if (SchApiQuery_AddObjectToContainer(container, created) != kSchOk) {
      SchAPI_DestroyObject(created);
      return;
    }
    auto parameter = std::make_unique<TSchParameter>(created);
    // The plain pointer is taken before ownership moves to the list. Being in the list, the new
    // object is found again if the same name is written later in this save.
    target = parameter.get();
    retained.Add(std::move(parameter));
  }
  AssignAndWrite(*target, name, value, type, readOnlyState);
}

void WriteParameter(const TParameterData& item, TSchHandle container, TSchParameterList& retained) {
  WriteParameter(item.Name, item.Value, item.ParamType, item.ReadOnlyState, container, retained);
}

}  // namespace

// Evaluated at each call, so a newly installed finder serves the model files constructed after it.
TModelFileFinder& ModelFileFinder() { return installedFinder ? *installedFinder : hostLibraryManager(); }
void SetModelFileFinder(TModelFileFinder* finder) { installedFinder = finder; }

// ---- TModelFile -------------------------------------------------------------------------------

TModelFile::TModelFile(const std::string& fileName, const std::string& modelName, const std::string& modelType,
                       bool useLibraryModel, const std::string& libraryReference, const std::string& sourceLibraryName,
                       const std::string& kind)
    : Kind(kind) {
  TModelFileFinder& finder = ModelFileFinder();
  // A library model is looked up by the component's library reference and source library, and
  // fileName and kind play no part; otherwise those two decide and the library names are ignored.
  const auto found = useLibraryModel
                         ? finder.FindModelForComponent(modelName, modelType, libraryReference, sourceLibraryName)
                         : finder.FindModelInFile(modelName, kind, fileName);
  if (!found) return;
  ModelFilePath = found->ModelFilePath;
  FoundIn = found->FoundIn;
  FoundInFileName = fileNamePart(FoundIn);
  if (ModelFilePath.empty() || !rt::VFS_FileExists(ModelFilePath)) return;
  std::vector<std::string> lines;
  if (!ReadHostFileLines(ModelFilePath, lines)) return;
  Lines = std::move(lines);
  // Set once the file has been read. SetModelFile compares this name, so after a failed read a
  // request for the same non-empty name searches again.
  ModelName = modelName;
  const int line = FindModelLine(*Lines, modelName);
  // Without a definition line the text stays in Lines, but PortNames remains unset and
  // HasDefinition is false.
  if (line >= 0) ReadDefinition(line);
}

// Joins the definition line with its continuations, then cuts out parameters and ports. Given
// ".SUBCKT OPA 1 2" followed by "+ 3 PARAMS: A=1", the ports are 1, 2 and 3 and the one parameter
// entry is "A=1". PortNames is set even when there are no ports, since its presence marks a
// definition as read.
void TModelFile::ReadDefinition(int line) {
  const std::vector<std::string>& lines = *Lines;
  const std::string& definition = lines[static_cast<std::size_t>(line)];
  IsSubcircuit = text::asciiUpper(definition).find(".SUBCKT") != std::string::npos;
  std::string joined = definition;
  for (std::size_t next = static_cast<std::size_t>(line) + 1; next < lines.size(); ++next) {
    const std::string_view continuation = text::trim(lines[next]);
    // A blank line does not end the definition; the first other line without a leading "+" does.
    if (!continuation.empty() && continuation.front() != '+') break;
    joined += " ";
    joined += continuation.empty() ? continuation : continuation.substr(1);
  }
  // Upper-casing ASCII letters keeps each character at its position, so the place found in the
  // copy also fits the original text, whose spelling is kept. Without the keyword ParamEntries
  // stays unset and ParamCount gives 0.
  if (const auto params = text::asciiUpper(joined).find(kParamsKeyword); params != std::string::npos)
    ParamEntries = splitAtBlanks(std::string_view(joined).substr(params + kParamsKeyword.size()));
  // The ports run on over continuation lines, up to "PARAMS:", which may have a parameter
  // written straight after it.
  std::vector<std::string> ports;
  const std::vector<std::string> words = splitAtBlanks(joined);
  // Words 0 and 1 are the directive and the model name, so ports start at 2. Testing the start of
  // the word also stops at "PARAMS:A=1".
  for (std::size_t i = 2; i < words.size() && !text::startsWithNoCase(words[i], kParamsKeyword); ++i)
    ports.push_back(words[i]);
  PortNames = std::move(ports);
}

std::string TModelFile::GetParamName(int index) const {
  if (index < 0 || index >= ParamCount()) return {};
  const std::string& entry = (*ParamEntries)[static_cast<std::size_t>(index)];
  // "GAIN=10" gives "GAIN". An entry without "=" is returned whole, because the failed search
  // makes substr run to the end.
  return entry.substr(0, entry.find('='));
}

bool TModelFile::HasParam(const std::string& name) const {
  for (int i = 0; i < ParamCount(); ++i)
    if (text::equalsNoCase(GetParamName(i), name)) return true;
  return false;
}

std::string TModelFile::GetPortName(int index) const {
  return index >= 0 && index < PortCount() ? (*PortNames)[static_cast<std::size_t>(index)] : std::string();
}

// ---- TSchPinList and TSchParameterList --------------------------------------------------------

TSchPin* TSchPinList::Items(int index) const {
  return index >= 0 && index < Count() ? pins_[static_cast<std::size_t>(index)].get() : nullptr;
}

template <class F>
void TSchPinList::ForEachPinOfPart(TInt part, F visit) const {
  // Pins with owner part 0 are common to all parts: asking for part 2 visits the pins of part 2
  // and of part 0.
  for (const auto& pin : pins_)
    if (pin->OwnerPartId == part || pin->OwnerPartId == 0) visit(*pin);
}

void TSchPinList::GetPinDesignators(TInt part, std::vector<std::string>& designators) const {
  designators.clear();
  ForEachPinOfPart(part, [&](const TSchPin& pin) { designators.push_back(pin.PinDesignator); });
}

void TSchPinList::GetPinCaptions(TInt part, std::vector<TPinCaption>& captions) const {
  captions.clear();
  // The captions hold plain pointers into this list. Adding pins leaves them valid, but Clear,
  // which Load calls, ends them.
  ForEachPinOfPart(part, [&](TSchPin& pin) {
    captions.push_back({pin.PinDesignator + " (" + pin.PinName + ")", &pin});
  });
}

TSchParameter* TSchParameterList::Items(int index) const {
  return index >= 0 && index < Count() ? parameters_[static_cast<std::size_t>(index)].get() : nullptr;
}

TSchParameter* TSchParameterList::FindByName(const std::string& name) const {
  for (const auto& p : parameters_)
    if (text::equalsNoCase(p->ParamName, name)) return p.get();
  return nullptr;
}

// ---- TImplementationData ----------------------------------------------------------------------

TImplementationData::TImplementationData(TSchHandle implementationHandle, TSchHandle componentHandle)
    : ComponentHandle(componentHandle), ImplementationHandle(implementationHandle) {
  // The document is the one current at construction, not one derived from the handles. Without a
  // document or a file name IsLibraryDocument stays false. The other fields wait for Load.
  HostDocument = CurrentHostDocument();
  const char* fileName = HostDocument ? HostDocument->GetFileName() : nullptr;
  IsLibraryDocument = fileName && IsLibraryDocumentFile(fileName);
}

void TImplementationData::Load() {
  TSchComponent component(ComponentHandle);
  component.Exchange(kSchRead);
  TComponentImplementation implementation(ImplementationHandle);
  implementation.Exchange(kSchRead);

  LibraryReference = component.LibraryReference;
  SourceLibraryName = component.SourceLibraryName;
  PartCount = component.PartCount;
  Designator = component.GetDesignator();

  // Emptied first, so loading again does not list the pins twice.
  Pins.Clear();
  std::vector<TSchHandle> pinHandles;
  component.GetPinHandles(pinHandles);
  for (TSchHandle handle : pinHandles) {
    auto pin = std::make_unique<TSchPin>(handle);
    pin->Exchange(kSchRead);
    Pins.Add(std::move(pin));
  }

  Description = implementation.Description;
  ModelName = implementation.ModelName;
  // The first link alone is kept. If there is none, the location is empty and StoredLinkKind
  // unset, and Save then adds a link only for a model file or a location set since.
  const TModelDatafileLink* link = implementation.GetDatafileLink(0);
  ModelLocation = link ? link->Location : std::string();
  StoredLinkKind = link ? std::optional(link->Kind) : std::nullopt;
  PortMap = implementation.PortMap;
  UseLibraryModel = implementation.UseLibraryModel != 0;
  LibraryModelAvailable = implementation.LibraryModelAvailable != 0;

  LoadParameters(component, implementation);
}

void TImplementationData::LoadParameters(TSchComponent& component, const TComponentImplementation& implementation) {
  auto add = [&](const TSchParameter& p, bool isComponentParameter) {
    auto item = std::make_unique<TParameterData>();
    item->Name = p.ParamName;
    item->Value = p.ParamValue;
    item->ParamType = p.ParamType;
    item->ReadOnlyState = p.ReadOnlyState;
    item->IsComponentParameter = isComponentParameter;
    Parameters.Add(std::move(item));
  };
  // Component parameters go in before the model's, and WriteParameters depends on this order when
  // it decides which of several equal names survives.
  for (const auto& p : ComponentParameters(component)) add(*p, true);
  for (const auto& linked : ParametersOf(implementation.ParameterContainer)) {
    const TSchParameter& p = *linked;
    // Special names are picked out in the model's container only; a component parameter with such
    // a name is treated as an ordinary one. A field whose parameter is absent keeps the value it
    // had.
    if (text::equalsNoCase(p.ParamName, kParamNetlist))
      Netlist = p.ParamValue;
    else if (text::equalsNoCase(p.ParamName, kParamKind))
      Kind = p.ParamValue;
    else if (text::equalsNoCase(p.ParamName, kParamSubKind))
      SubKind = p.ParamValue;
    else if (text::equalsNoCase(p.ParamName, kParamSpicePrefix))
      SpicePrefix = p.ParamValue;
    else
      add(p, false);
  }
}

void TImplementationData::Save() {
  TSchComponent component(ComponentHandle);
  // Both objects are read again, so properties without a field in the working copy go back as the
  // host has them now.
  component.Exchange(kSchRead);
  TComponentImplementation implementation(ImplementationHandle);
  implementation.Exchange(kSchRead);

  implementation.Description = Description;
  implementation.ModelName = ModelName;
  implementation.PortMap = PortMap;
  // The old links go first, so that at most one remains after the save.
  implementation.ClearDatafileLinks();
  // A location stands without a model name (a source's file of values), and a stored link
  // stays when no model file was looked for.
  if (ModelFile || !ModelLocation.empty() || StoredLinkKind)
    implementation.AddDatafileLink(ModelName, ModelLocation, LinkKind());
  implementation.UseLibraryModel = UseLibraryModel ? 1 : 0;

  // Needs the container handles fetched by the two reads above. Parameters are written one by one
  // inside, apart from the two writes that follow.
  WriteParameters(component, implementation);

  component.Exchange(kSchWrite);
  implementation.Exchange(kSchWrite);
}

std::string TImplementationData::LinkKind() const {
  // The text of the file outranks what was asked for or stored: a model requested as "MDL" whose
  // line holds ".SUBCKT" is linked as "CKT".
  if (ModelFile && ModelFile->HasDefinition()) return ModelFile->IsSubcircuit ? kModelKindSubcircuit : kModelKindModel;
  if (StoredLinkKind) return *StoredLinkKind;
  return ModelFile ? ModelFile->Kind : kModelKindModel;
}

// Works in passes: drop or move the component's parameters, do the same for the model's, write the
// special four, then write the wanted items into what is left. If the component holds "Gain"
// twice, the model holds it once, and it is wanted as a model parameter, the first is moved, the
// second removed, and the model's own one removed in the next pass.
void TImplementationData::WriteParameters(TSchComponent& component, const TComponentImplementation& implementation) {
  // Null until SetParametersToWrite has been called; then nothing is moved or removed and the
  // function ends after the special four.
  const TParameterDataList* w = ParametersToWrite.get();
  const TSchHandle own = component.ChildContainer;
  const TSchHandle linked = implementation.ParameterContainer;

  // The load took the first parameter of each name (the component's before the model's, names
  // ignoring case); any later one of a name was never shown, and goes, so that one remains.
  std::vector<std::string> taken;
  auto isTaken = [&](const std::string& name) {
    for (const std::string& t : taken)
      if (text::equalsNoCase(t, name)) return true;
    return false;
  };
  // Moved parameters turn up again when the model's container is read below. Their names are
  // already taken, so without this list they would be removed as duplicates.
  std::vector<TSchHandle> movedToLinked;
  if (w) {
    for (const auto& p : ComponentParameters(component)) {
      const TParameterData* wanted = w->Find(p->ParamName);
      if (!wanted || isTaken(p->ParamName)) {
        RemoveParameter(*p, own);
        continue;
      }
      taken.push_back(p->ParamName);
      // A parameter that stays with the component is left as it is here; its new value is written
      // in the last loop.
      if (!wanted->IsComponentParameter) {
        MoveParameter(*p, own, linked);
        AssignAndWrite(*p, p->ParamName, wanted->Value, wanted->ParamType, wanted->ReadOnlyState);
        movedToLinked.push_back(p->Handle);
      }
    }
  }

  TSchParameterList retained;
  for (auto& parameter : ParametersOf(linked)) {
    const bool moved = std::find(movedToLinked.begin(), movedToLinked.end(), parameter->Handle) != movedToLinked.end();
    // Without a wanted list, and for moved or special parameters, the test is skipped and the
    // object is retained.
    if (w && !moved && !isSpecialParameter(parameter->ParamName)) {
      const TParameterData* wanted = w->Find(parameter->ParamName);
      if (!wanted || isTaken(parameter->ParamName)) {
        RemoveParameter(*parameter, linked);
        continue;
      }
      taken.push_back(parameter->ParamName);
      if (wanted->IsComponentParameter) {
        MoveParameter(*parameter, linked, own);
        AssignAndWrite(*parameter, parameter->ParamName, wanted->Value, wanted->ParamType, wanted->ReadOnlyState);
        // Skips the retained list, since the object now belongs to the component's container.
        continue;
      }
    }
    retained.Add(std::move(parameter));
  }

  // Written on every save, and created when the model has none yet.
  WriteParameter(kParamKind, Kind, ptString, 0, linked, retained);
  WriteParameter(kParamSubKind, SubKind, ptString, 0, linked, retained);
  WriteParameter(kParamSpicePrefix, SpicePrefix, ptString, 0, linked, retained);
  WriteParameter(kParamNetlist, Netlist, ptString, 0, linked, retained);
  if (!w) return;
  // Existing objects are found by name in the retained list, and items new to the model get an
  // object of their own.
  for (int i = 0; i < w->Count(); ++i)
    if (!w->Items(i)->IsComponentParameter) WriteParameter(*w->Items(i), linked, retained);

  // Read again after the moves and removals, so a parameter that came over from the model is found
  // and not created a second time.
  TSchParameterList ownRetained = Retained(ComponentParameters(component));
  for (int i = 0; i < w->Count(); ++i)
    if (w->Items(i)->IsComponentParameter) WriteParameter(*w->Items(i), own, ownRetained);
}

void TImplementationData::SetParametersToWrite(const TParameterDataList* parameters) {
  // Even an empty list counts as set: the next Save then removes the component's parameters and
  // the model's, apart from the special four.
  ParametersToWrite = std::make_unique<TParameterDataList>();
  ParametersToWrite->AddCopies(parameters);
}

std::unique_ptr<TParameterDataList> TImplementationData::CopyParameters() const {
  // Edits to the copy do not touch Parameters; they reach the schematic when handed to
  // SetParametersToWrite before Save.
  auto copy = std::make_unique<TParameterDataList>();
  copy->AddCopies(&Parameters);
  return copy;
}

void TImplementationData::SetModelFile(const std::string& modelName, const std::string& fileName, bool isSubcircuit,
                                       bool useLibraryModel) {
  // The comparison is exact and uses the bare file name, so a name given with its folder does not
  // match and leads to a new search. A change in isSubcircuit or useLibraryModel alone does not
  // replace the file.
  if (ModelFile && ModelFile->FoundInFileName == fileName && ModelFile->ModelName == modelName) return;
  // Pointers and references into the old model file end here, before the new search starts.
  ModelFile.reset();
  // LibraryReference and SourceLibraryName are filled by Load, so a library lookup needs Load to
  // have run first.
  ModelFile = std::make_unique<TModelFile>(fileName, modelName, kModelTypeSimulation, useLibraryModel, LibraryReference,
                                           SourceLibraryName, isSubcircuit ? kModelKindSubcircuit : kModelKindModel);
}

}  // namespace drevan
