#pragma once
// The implementation editor's working copy of one schematic component's simulation model link,
// read from and written back to the schematic, and the model or subcircuit definition found
// for it in a SPICE model file through the host's library manager.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "New_SchClass.h"
#include "Rt_DrevanTemplate.h"
#include "framework/RT_ClientServerInterface.h"

namespace drevan {

// Where the library manager found a model: the model file and the place it names as found in.
struct TModelFileLocation {
  std::string ModelFilePath;
  std::string FoundIn;
};

// The two questions the editor asks of the host's library manager; none when it finds no model.
class TModelFileFinder {
 public:
  virtual ~TModelFileFinder() = default;
  // The model of that name and type of the component with that library reference in that
  // source library.
  virtual std::optional<TModelFileLocation> FindModelForComponent(const std::string& modelName,
                                                                  const std::string& modelType,
                                                                  const std::string& libraryReference,
                                                                  const std::string& sourceLibraryName) = 0;
  // The model of that name and kind ("CKT" or "MDL") in the file of that name; any file when
  // the name is empty.
  virtual std::optional<TModelFileLocation> FindModelInFile(const std::string& modelName, const std::string& kind,
                                                            const std::string& fileName) = 0;
};

// The finder model files ask: the host's library manager, unless another is installed (null
// restores the library manager).
TModelFileFinder& ModelFileFinder();
void SetModelFileFinder(TModelFileFinder* finder);

inline constexpr const char* kModelKindSubcircuit = "CKT";
inline constexpr const char* kModelKindModel = "MDL";
inline constexpr const char* kModelTypeSimulation = "SIM";

class TModelFile {
 public:
  // Finds the model through the library manager and reads its definition from the model file.
  TModelFile(const std::string& fileName, const std::string& modelName, const std::string& modelType,
             bool useLibraryModel, const std::string& libraryReference, const std::string& sourceLibraryName,
             const std::string& kind);

  int ParamCount() const { return ParamEntries ? static_cast<int>(ParamEntries->size()) : 0; }
  // The part of that entry before "="; empty outside the range.
  std::string GetParamName(int index) const;
  bool HasParam(const std::string& name) const;
  int PortCount() const { return PortNames ? static_cast<int>(PortNames->size()) : 0; }
  std::string GetPortName(int index) const;
  // A definition line of the model was found in the model file and read.
  bool HasDefinition() const { return PortNames.has_value(); }

  // The words after "PARAMS:" of a subcircuit definition, normally name=value.
  std::optional<std::vector<std::string>> ParamEntries;
  std::optional<std::vector<std::string>> PortNames;
  std::string FoundIn;
  std::string ModelFilePath;
  std::string FoundInFileName;
  std::string ModelName;
  bool IsSubcircuit = false;
  std::optional<std::vector<std::string>> Lines;
  // The kind asked for: "CKT" or "MDL".
  std::string Kind;

 private:
  void ReadDefinition(int line);
};

// Pins of a component, owned.
class TSchPinList {
 public:
  void Add(std::unique_ptr<TSchPin> pin) { pins_.push_back(std::move(pin)); }
  TSchPin* Items(int index) const;
  int Count() const { return static_cast<int>(pins_.size()); }
  void Clear() { pins_.clear(); }

  // The designators of the pins of that part (owner part `part` or 0), in list order.
  void GetPinDesignators(TInt part, std::vector<std::string>& designators) const;
  // The same pins as designator + " (" + pin name + ")", each with its pin.
  struct TPinCaption {
    std::string Caption;
    TSchPin* Pin;
  };
  void GetPinCaptions(TInt part, std::vector<TPinCaption>& captions) const;

 private:
  template <class F>
  void ForEachPinOfPart(TInt part, F visit) const;
  std::vector<std::unique_ptr<TSchPin>> pins_;
};

// Parameters of the schematic, owned.
class TSchParameterList {
 public:
  void Add(std::unique_ptr<TSchParameter> parameter) { parameters_.push_back(std::move(parameter)); }
  TSchParameter* Items(int index) const;
  int Count() const { return static_cast<int>(parameters_.size()); }
  // The first parameter of that name, ignoring case; null when none.
  TSchParameter* FindByName(const std::string& name) const;

 private:
  std::vector<std::unique_ptr<TSchParameter>> parameters_;
};

class TImplementationData {
 public:
  TImplementationData(TSchHandle implementationHandle, TSchHandle componentHandle);

  void Load();
  // Writes the model link back. Without SetParametersToWrite only the four special
  // parameters are written and the others stay as they are.
  void Save();

  void SetKind(const std::string& value) { Kind = value; }
  void SetSubKind(const std::string& value) { SubKind = value; }
  void SetModelName(const std::string& value) { ModelName = value; }
  void SetModelLocation(const std::string& value) { ModelLocation = value; }
  void SetDescription(const std::string& value) { Description = value; }
  void SetPortMap(const std::string& value) { PortMap = value; }
  void SetNetlist(const std::string& value) { Netlist = value; }
  void SetSpicePrefix(const std::string& value) { SpicePrefix = value; }
  void SetUseLibraryModel(bool value) { UseLibraryModel = value; }
  // A copy of each item; null gives an empty list.
  void SetParametersToWrite(const TParameterDataList* parameters);
  // A copy of Parameters for the caller.
  std::unique_ptr<TParameterDataList> CopyParameters() const;
  const std::string& GetSourceLibraryName() const { return SourceLibraryName; }
  const TSchPinList& GetPins() const { return Pins; }
  // Replaces the model file unless it already stands for that model name and file name.
  void SetModelFile(const std::string& modelName, const std::string& fileName, bool isSubcircuit, bool useLibraryModel);

  halvane::InterfacePtr<rt::IServerDocument> HostDocument;
  bool IsLibraryDocument = false;
  TSchHandle ComponentHandle;
  TSchHandle ImplementationHandle;
  std::string LibraryReference;
  std::string SourceLibraryName;
  std::string Kind;
  std::string SubKind;
  std::string Description;
  std::string ModelName;
  std::string ModelLocation;
  std::string PortMap;
  std::string Netlist;
  std::string SpicePrefix;
  TParameterDataList Parameters;
  std::unique_ptr<TParameterDataList> ParametersToWrite;
  TInt PartCount = 0;
  std::string Designator;
  TSchPinList Pins;
  std::unique_ptr<TModelFile> ModelFile;
  bool UseLibraryModel = false;
  bool LibraryModelAvailable = false;

 private:
  // The kind of the model link written: the definition's when one was read, else the kind
  // stored, else the kind asked for.
  std::string LinkKind() const;
  void LoadParameters(TSchComponent& component, const TComponentImplementation& implementation);
  void WriteParameters(TSchComponent& component, const TComponentImplementation& implementation);

  // The kind of the first datafile link as loaded; none without links.
  std::optional<std::string> StoredLinkKind;
};

}  // namespace drevan
