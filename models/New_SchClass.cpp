/*
 * Copies schematic objects between the library and plain wrapper fields: an Exchange call hands
 * the library pointers to the fields, and the direction byte decides which side is filled. Texts
 * travel in buffers and are copied into the strings after the call, while numbers are written in
 * place. The child walks start from container handles stored by an earlier reading Exchange, so a
 * wrapper has to be read before its designator, parameters or pins are asked for. The port map and
 * a datafile's location use one global buffer, so those calls must not overlap.
 */
#include "New_SchClass.h"

#include <cstring>

#include "New_SchProcs.h"
#include "SimParameterNames.h"
#include "platform/Text.h"

namespace drevan {

namespace {

// One text attribute on its way to and from the library: copied into a buffer of its own
// size before the call, and read back only up to the buffer's end.
class TextBuffer {
 public:
  // The buffer is filled with zeros first, and text() looks at no more than size - 1 bytes, so a
  // text without a terminator still ends: with size 4, at most 3 characters come back. The size
  // must be at least 1.
  TextBuffer(const std::string& value, std::size_t size = kSchTextBufferSize) : data_(size, '\0') {
    halvane::text::copyToBuffer(value, data_.data(), size);
  }
  char* get() { return data_.data(); }
  std::string text() const { return std::string(data_.data(), strnlen(data_.data(), data_.size() - 1)); }
  void readInto(std::string& target, TInt result) const {
    if (result == kSchOk) target = text();
  }

 private:
  std::vector<char> data_;
};

// The shared long buffer for one call: a blank before and after, the text in between.
class LongTextUse {
 public:
  // Only one instance may be alive at a time: a second one would overwrite the text of the first,
  // and its destructor would blank the buffer under it.
  explicit LongTextUse(const std::string& value) {
    ResetSchLongTextBuffer();
    halvane::text::copyToBuffer(value, SchLongTextBuffer(), kSchLongTextBufferSize);
  }
  ~LongTextUse() { ResetSchLongTextBuffer(); }
  char* get() { return SchLongTextBuffer(); }
  std::string text() const {
    return std::string(SchLongTextBuffer(), strnlen(SchLongTextBuffer(), kSchLongTextBufferSize - 1));
  }
};

// The buffers of four carried texts, and their reading back.
std::array<TextBuffer, 4> carriedBuffers(const std::array<std::string, 4>& texts) {
  return {TextBuffer(texts[0]), TextBuffer(texts[1]), TextBuffer(texts[2]), TextBuffer(texts[3])};
}
void readCarried(const std::array<TextBuffer, 4>& buffers, std::array<std::string, 4>& texts, TInt result) {
  for (std::size_t i = 0; i < texts.size(); ++i) buffers[i].readInto(texts[i], result);
}

}  // namespace

void ForEachGroupObject(TSchHandle container, bool simple, const std::function<void(TSchHandle)>& visit) {
  const TSchHandle it = simple ? SchAPI_CreateSimpleGroupIterator(container) : SchAPI_CreateGroupIterator(container);
  // A handle of 0 stands both for an iterator that could not be created and for the end of the
  // walk. In the first case visit is not called and nothing is destroyed.
  if (it == 0) return;
  for (TSchHandle object = SchAPI_GetFirstGroupObject(it); object != 0; object = SchAPI_GetNextGroupObject(it))
    visit(object);
  SchAPI_DestroyGroupIterator(it);
}

void ForEachDocumentObject(TSchHandle document, char kind, const std::function<void(TSchHandle)>& visit) {
  const TSchHandle it = SchAPI_CreateIterator(document, kind);
  if (it == 0) return;
  for (TSchHandle object = SchAPI_GetFirstObject(it); object != 0; object = SchAPI_GetNextObject(it)) visit(object);
  SchAPI_DestroyIterator(it);
}

// ---- TSchObject -------------------------------------------------------------------------------

TInt TSchObject::Exchange(TByte direction) {
  // The query gets a copy of the kind, so whatever the library stores there leaves ObjectKind as
  // the constructor set it.
  char kind = ObjectKind;
  // The generic attributes take two queries, and Display is split between them: element 0 goes
  // with the first, 1 to 5 with the second. A failed first query skips the second.
  if (SchAPIQuery_GrafObject(direction, Handle, &kind, &LocationX, &LocationY, &Attribute, &State, &OwnerPartId,
                             &Display[0]) == kSchFailed)
    return kSchFailed;
  return SchAPIQuery_WorkspaceObject(direction, Handle, &Display[1], &Display[2], &Display[3], &Display[4],
                                     &Display[5]);
}

void TSchObject::GetBoundingRectangle(TInt& left, TInt& top, TInt& right, TInt& bottom) {
  left = top = right = bottom = -1;
  if (Handle != 0) SchAPI_GetObjectBoundingRectangle(Handle, left, top, right, bottom);
}

bool TSchObject::ImportFromUser() {
  if (!SchAPI_ImportFromUser(Handle)) return false;
  // Exchange is virtual, so a parameter or pin also reads its own fields again after the user's
  // edit.
  Exchange(kSchRead);
  return true;
}

void TSchObject::Redraw() {
  if (Handle != 0) SchAPI_RedrawObject(Handle);
}

// ---- TSchParameter ----------------------------------------------------------------------------

TInt TSchParameter::Exchange(TByte direction) {
  TSchObject::Exchange(direction);
  TextBuffer name(ParamName), value(ParamValue), carried(CarriedText), blank1(" "), blank2(" ");
  const TInt result =
      SchApiQuery_SchParameter(direction, Handle, &LocationX, &LocationY, &Attribute, &State, &CarriedInt,
                               &CarriedBytes[0], &ParamType, name.get(), value.get(), &CarriedBytes[1], &ReadOnlyState,
                               carried.get(), blank1.get(), blank2.get(), &CarriedBytes[2], &CarriedBytes[3]);
  // A write ends here: UniqueId and CalculatedValue are only read from the library, so changing
  // these fields does not change the object.
  if (direction != kSchRead) return result;
  name.readInto(ParamName, result);
  value.readInto(ParamValue, result);
  carried.readInto(CarriedText, result);
  // Both buffers start empty, so an unanswered query stores an empty text.
  TextBuffer uniqueId(""), calculated("");
  SchApiQuery_UniqueId(direction, Handle, uniqueId.get());
  SchApiQuery_SchParameterCalculatedValue(direction, Handle, calculated.get());
  UniqueId = uniqueId.text();
  CalculatedValue = calculated.text();
  return result;
}

// ---- TSchPin ----------------------------------------------------------------------------------

TInt TSchPin::Exchange(TByte direction) {
  TSchObject::Exchange(direction);
  auto t = carriedBuffers(CarriedTexts);
  TextBuffer designator(PinDesignator), name(PinName);
  auto& b = CarriedBytes;
  // Each carried byte and text has a fixed place in the argument list, the same for reading and
  // writing. Moving an index in one version only would write a value back into another attribute
  // than it was read from.
  const TInt result =
      SchAPIQuery_Pin(direction, Handle, &LocationX, &LocationY, &Attribute, &State, &OwnerPartId, &Display[0], &b[0],
                      &b[1], t[0].get(), t[1].get(), designator.get(), name.get(), &b[2], &b[3], &b[4], &PinLength,
                      &Orientation, &b[5], &b[6], &b[7], &b[8], &b[9], t[2].get(), t[3].get(), &CarriedInt);
  if (direction == kSchRead) {
    designator.readInto(PinDesignator, result);
    name.readInto(PinName, result);
    readCarried(t, CarriedTexts, result);
  }
  return result;
}

// ---- TSchComponent ----------------------------------------------------------------------------

TInt TSchComponent::Exchange(TByte direction) {
  // A component does not go through TSchObject::Exchange. Its location, Attribute and State travel
  // in the component query below, while OwnerPartId and Display are not exchanged.
  SchAPIQuery_ComponentDesignatorLocks(direction, Handle, &DesignatorLocks[0], &DesignatorLocks[1]);
  auto t = carriedBuffers(CarriedTexts);
  TextBuffer source(SourceLibraryName), reference(LibraryReference);
  auto& b = CarriedBytes;
  auto& n = CarriedInts;
  const TInt result = SchApiQuery_SchComponent(direction, Handle, t[0].get(), &LocationX, &LocationY, &b[0], &b[1],
                                               &Attribute, &n[0], &n[1], &b[2], &State, &b[3], &b[4], &b[5], &b[6],
                                               t[1].get(), source.get(), reference.get(), t[2].get(), t[3].get(), &n[2],
                                               &PartCount, &DesignatorParameter, &ChildContainer, &n[3]);
  if (direction == kSchRead) {
    source.readInto(SourceLibraryName, result);
    reference.readInto(LibraryReference, result);
    readCarried(t, CarriedTexts, result);
  }
  return result;
}

std::string TSchComponent::GetDesignator() {
  if (DesignatorParameter == 0) return {};
  TSchParameter designator(DesignatorParameter);
  designator.Exchange(kSchRead);
  return halvane::text::shortText(designator.ParamValue);
}

void TSchComponent::GetParameters(std::vector<std::unique_ptr<TSchParameter>>& parameters) {
  if (ChildContainer == 0) return;
  ForEachGroupObject(ChildContainer, true, [&](TSchHandle child) {
    // The kind is tested on the bare handle before a wrapper is made, so the parameter query runs
    // only on parameters.
    if (SchAPI_GetObjectIdFromObjectHandle(child) != kSchKindParameter) return;
    auto parameter = std::make_unique<TSchParameter>(child);
    parameter->Exchange(kSchRead);
    parameters.push_back(std::move(parameter));
  });
}

void TSchComponent::GetPinHandles(std::vector<TSchHandle>& pins) {
  if (ChildContainer != 0)
    ForEachGroupObject(ChildContainer, true, [&](TSchHandle child) {
      if (SchAPI_GetObjectIdFromObjectHandle(child) == kSchKindPin) pins.push_back(child);
    });
  TSchHandle document = 0;
  if (SchAPI_IsCurrentLibraryComponent(Handle, document))
    ForEachDocumentObject(document, kSchKindPin, [&](TSchHandle pin) { pins.push_back(pin); });
}

// ---- TComponentImplementation -----------------------------------------------------------------

TInt TComponentImplementation::ExchangeDatafileLink(TByte direction, int index, TModelDatafileLink& link) {
  LongTextUse location(link.Location);
  TextBuffer entity(link.EntityName), kind(link.Kind);
  const TInt result = SchApiQuery_ImplementationDatafile(direction, Handle, static_cast<TInt>(index), location.get(),
                                                         entity.get(), kind.get());
  // The library may answer the texts on either direction.
  if (result == kSchOk) {
    link.Location = location.text();
    link.EntityName = entity.text();
    link.Kind = kind.text();
  }
  return result;
}

TInt TComponentImplementation::Exchange(TByte direction) {
  TInt result;
  {
    // This block ends the use of the shared buffer before the datafile links need it for their
    // locations. PortMap has to be copied out before the closing brace, where the destructor
    // blanks the buffer.
    LongTextUse portMap(PortMap);
    TextBuffer model(ModelName), modelKind(ModelKind), description(Description);
    result = SchApiQuery_Implementation(direction, Handle, model.get(), modelKind.get(), &LibraryModelAvailable,
                                        &UseLibraryModel, description.get(), &ParameterContainer, portMap.get(),
                                        &CarriedInt);
    // A failure here returns before the links are touched, so the list keeps its previous
    // contents.
    if (result == kSchFailed) return kSchFailed;
    if (direction == kSchRead) {
      model.readInto(ModelName, result);
      modelKind.readInto(ModelKind, result);
      description.readInto(Description, result);
      PortMap = portMap.text();
    }
  }
  if (direction == kSchRead) {
    TInt count = 0;
    result = SchApiQuery_ImplementationDatafileCount(direction, Handle, &count);
    ClearDatafileLinks();
    // The loop stops at the first failing link and keeps those before it: with a count of 3 and a
    // failure at index 1, one link remains and the failing code is returned. A failed count query
    // leaves the list empty.
    for (TInt i = 0; result == kSchOk && i < count; ++i) {
      auto link = std::make_unique<TModelDatafileLink>("", "", "");
      result = ExchangeDatafileLink(direction, i, *link);
      if (result == kSchOk) DatafileLinks.push_back(std::move(link));
    }
    return result;
  }
  // The library gets the count ahead of the links. It is a local copy because the query takes a
  // pointer; the loop runs over the list's own size and so ignores a changed value.
  TInt count = DatafileLinkCount();
  result = SchApiQuery_ImplementationDatafileCount(direction, Handle, &count);
  for (int i = 0; result == kSchOk && i < DatafileLinkCount(); ++i)
    result = ExchangeDatafileLink(direction, i, *DatafileLinks[static_cast<std::size_t>(i)]);
  return result;
}

// The list keeps ownership, and the pointer is valid until the links are cleared, which a reading
// Exchange also does. Adding links does not move it, since the vector holds pointers.
TModelDatafileLink* TComponentImplementation::GetDatafileLink(int index) const {
  return index >= 0 && index < DatafileLinkCount() ? DatafileLinks[static_cast<std::size_t>(index)].get() : nullptr;
}

void TComponentImplementation::AddDatafileLink(const std::string& entityName, const std::string& location,
                                               const std::string& kind) {
  DatafileLinks.push_back(std::make_unique<TModelDatafileLink>(entityName, location, kind));
}

std::unique_ptr<TSchParameter> TComponentImplementation::FindParameter(const std::string& name) const {
  std::unique_ptr<TSchParameter> found;
  ForEachGroupObject(ParameterContainer, false, [&](TSchHandle child) {
    // The walk cannot be stopped, so once a match is held the remaining children are passed over
    // unread. With two parameters of the same name the first one wins.
    if (found) return;
    auto parameter = std::make_unique<TSchParameter>(child);
    parameter->Exchange(kSchRead);
    if (halvane::text::equalsNoCase(parameter->ParamName, name)) found = std::move(parameter);
  });
  return found;
}

std::string TComponentImplementation::GetSpicePrefix() const {
  auto prefix = FindParameter(kParamSpicePrefix);
  return prefix ? prefix->ParamValue : std::string();
}

}  // namespace drevan
