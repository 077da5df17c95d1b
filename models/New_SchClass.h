#pragma once
// Wrappers of schematic objects: each is created on a handle of the schematic library, read,
// changed, written back and freed within one operation. Attributes the system does not
// interpret are carried and written back unchanged.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boundary/SchematicLibrary.h"

namespace drevan {

// Visits each object of a walk: create the iterator, first, next until 0, destroy.
void ForEachGroupObject(TSchHandle container, bool simple, const std::function<void(TSchHandle)>& visit);
void ForEachDocumentObject(TSchHandle document, char kind, const std::function<void(TSchHandle)>& visit);

class TSchObject {
 public:
  explicit TSchObject(TSchHandle handle, char objectKind = kSchKindGeneric) : Handle(handle), ObjectKind(objectKind) {}
  virtual ~TSchObject() = default;

  // Direction kSchWrite writes the fields into the object, kSchRead reads them; 0 on success.
  virtual TInt Exchange(TByte direction);
  virtual void GetBoundingRectangle(TInt& left, TInt& top, TInt& right, TInt& bottom);
  virtual bool ImportFromUser();
  virtual void Redraw();
  virtual TSchHandle GetHandle() const { return Handle; }
  virtual char GetObjectKind() const { return ObjectKind; }

  TSchHandle Handle;
  char ObjectKind;
  TInt LocationX = 0;
  TInt LocationY = 0;
  // The part of a multi-part component that owns the object; 0 means all parts.
  TInt OwnerPartId = 0;
  // Carried unchanged.
  TByte State = 0;
  TInt Attribute = 0;
  std::array<TByte, 6> Display{};
};

class TSchParameter : public TSchObject {
 public:
  explicit TSchParameter(TSchHandle handle) : TSchObject(handle, kSchKindParameter) {}
  TInt Exchange(TByte direction) override;

  std::string ParamName;
  std::string ParamValue;
  TByte ParamType = 0;
  TByte ReadOnlyState = 0;
  std::string UniqueId;
  std::string CalculatedValue;
  // Carried unchanged.
  TInt CarriedInt = 0;
  std::array<TByte, 4> CarriedBytes{};
  std::string CarriedText;
};

class TSchPin : public TSchObject {
 public:
  explicit TSchPin(TSchHandle handle) : TSchObject(handle, kSchKindPin) {}
  TInt Exchange(TByte direction) override;

  std::string PinName;
  // The pin number, which port maps refer to.
  std::string PinDesignator;
  TInt PinLength = 0;
  // 0 to 3: the direction the pin points from its location.
  TByte Orientation = 0;
  // Carried unchanged.
  std::array<std::string, 4> CarriedTexts;
  std::array<TByte, 10> CarriedBytes{};
  TInt CarriedInt = 0;
};

class TSchComponent : public TSchObject {
 public:
  explicit TSchComponent(TSchHandle handle) : TSchObject(handle) {}
  TInt Exchange(TByte direction) override;

  // Empty when the component has no designator parameter.
  std::string GetDesignator();
  // Appends a read wrapper of each parameter of the component; the caller owns them.
  void GetParameters(std::vector<std::unique_ptr<TSchParameter>>& parameters);
  // The component's pins, and for the current component of an open library document every
  // pin of that document after them.
  void GetPinHandles(std::vector<TSchHandle>& pins);

  std::string SourceLibraryName;
  std::string LibraryReference;
  TInt PartCount = 1;
  TSchHandle DesignatorParameter = 0;
  TSchHandle ChildContainer = 0;
  // Carried unchanged.
  std::array<std::string, 4> CarriedTexts;
  std::array<TByte, 7> CarriedBytes{0, 0, 0, 1, 0, 0, 0};
  std::array<TInt, 4> CarriedInts{0, 0, 1, 0};
  std::array<TByte, 2> DesignatorLocks{};
};

class TModelDatafileLink {
 public:
  TModelDatafileLink(std::string entityName, std::string location, std::string kind)
      : EntityName(std::move(entityName)), Location(std::move(location)), Kind(std::move(kind)) {}

  // The model name in the file.
  std::string EntityName;
  // The file name or full path.
  std::string Location;
  // "CKT" for a subcircuit file, "MDL" for a model file.
  std::string Kind;
};

class TComponentImplementation {
 public:
  explicit TComponentImplementation(TSchHandle handle) : Handle(handle) {}

  TInt Exchange(TByte direction);
  TModelDatafileLink* GetDatafileLink(int index) const;
  int DatafileLinkCount() const { return static_cast<int>(DatafileLinks.size()); }
  void ClearDatafileLinks() { DatafileLinks.clear(); }
  void AddDatafileLink(const std::string& entityName, const std::string& location, const std::string& kind);
  // A new, read wrapper of the first parameter of that name (ignoring case), or null.
  std::unique_ptr<TSchParameter> FindParameter(const std::string& name) const;
  std::string GetSpicePrefix() const;

  TSchHandle Handle;
  std::string ModelName;
  std::string ModelKind;
  std::string Description;
  TSchHandle ParameterContainer = 0;
  std::string PortMap;
  std::vector<std::unique_ptr<TModelDatafileLink>> DatafileLinks;
  TByte LibraryModelAvailable = 0;
  TByte UseLibraryModel = 0;
  TInt CarriedInt = 0;

 private:
  TInt ExchangeDatafileLink(TByte direction, int index, TModelDatafileLink& link);
};

}  // namespace drevan
