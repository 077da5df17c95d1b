// libpellor.so: the stand-in schematic library. Documents are read from the schematic text
// format into objects named by 32-bit handles; the SchAPI_* exports read and change them with
// the buffer sizes the plug-ins use, and never write or read past a caller's buffer.

#include "Pellor.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "boundary/SchematicLibrary.h"
#include "host/schematic/SchematicFile.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

using namespace drevan;
using halvane::platform::guarded;
namespace schematic = halvane::schematic;
namespace text = halvane::text;

namespace {

// The virtual destructor lets the store delete any node through this base, and makes the type
// polymorphic, which the dynamic_cast in Store::get requires.
struct Node {
  virtual ~Node() = default;
};

// What components, pins, parameters and containers share. The document and container are kept as
// handles, not pointers, with 0 for none, so a link to a removed object simply finds nothing.
struct Object : Node {
  explicit Object(char k) : kind(k) {}
  char kind;
  TSchHandle document = 0;
  TSchHandle container = 0;
  TInt x = 0, y = 0, attribute = 0, ownerPart = 0;
  TByte state = 0;
  // Split between two queries: element 0 goes through SchAPIQuery_GrafObject and elements 1 to 5
  // through SchAPIQuery_WorkspaceObject.
  std::array<TByte, 6> display{};
};

// Saving takes just the name and the value. The other fields can be changed through the queries
// but are lost when the document is closed.
struct Parameter : Object {
  Parameter() : Object(kSchKindParameter) {}
  std::string name, value, uniqueId, text0;
  TByte type = 0, readOnly = 0;
  TInt int0 = 0;
  std::array<TByte, 4> bytes{};
};

// The net comes from the file and goes back to it on saving, but no query exchanges it. A pin made
// by SchAPI_CreateObjectEx therefore keeps "-".
struct Pin : Object {
  Pin() : Object(kSchKindPin) {}
  std::string designator, name, net = "-";
  TInt length = 0, int0 = 0;
  TByte orientation = 0;
  std::array<std::string, 4> texts;
  std::array<TByte, 10> bytes{};
};

// Groups the parameters and pins of a component, or the parameters of an implementation. The order
// of the children is the order in which they are walked and saved.
struct Container : Object {
  Container() : Object(kSchKindGeneric) {}
  std::vector<TSchHandle> children;
};

// Its parameters hang in a container of their own, reached through parameterContainer, so they do
// not mix with those of the component.
struct Implementation : Object {
  Implementation() : Object(kSchKindImplementation) {}
  std::string modelName, modelKind, description, portMap;
  TByte libraryModelAvailable = 0, useLibraryModel = 0;
  TSchHandle parameterContainer = 0;
  TInt int0 = 0;
  std::vector<schematic::DatafileLink> datafiles;
};

struct Component : Object {
  Component() : Object(kSchKindComponent) {}
  std::string sourceLibrary, libraryReference;
  std::array<std::string, 4> texts;
  // Start values that a read returns until a write changes them; the 1 here answers as byte3, and
  // the 1 in the next field as int2. They are not saved.
  std::array<TByte, 7> bytes{0, 0, 0, 1, 0, 0, 0};
  std::array<TInt, 4> ints{0, 0, 1, 0};
  std::array<TByte, 2> locks{};
  TInt partCount = 1;
  // These links stay 0 until addComponent has built the objects they name.
  TSchHandle designatorParameter = 0, childContainer = 0;
  std::vector<TSchHandle> implementations;
};

// Each component is listed twice, in components for saving and searching and in objects with
// everything else. Closing works through objects, so an object missing from it would outlive its
// document.
struct Document : Node {
  std::string path;
  bool library = false;
  std::vector<TSchHandle> components;
  std::vector<TSchHandle> objects;  // every object of the document, in file order
};

// Walks a copy of the handles taken when it was created, so adding or deleting objects during the
// walk does not disturb it. A handle it returns may therefore name an object that has been removed
// since.
struct Iterator : Node {
  std::vector<TSchHandle> items;
  std::size_t next = 0;
};

// Owns the documents, objects and iterators under one series of handles. The number counts up from
// 1 and is not given back on removal, so an old handle finds nothing instead of a newer object.
class Store {
 public:
  template <class T>
  T* get(TSchHandle h) {
    // An unknown handle and a handle of another type both give null, so one test covers both for
    // the callers. Asking for Object accepts its derived types, but not documents or iterators.
    const auto it = nodes_.find(h);
    return it == nodes_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  template <class T>
  std::pair<TSchHandle, T*> add(std::unique_ptr<T> node) {
    // Taken before the move empties the pointer. It stays valid while other nodes come and go,
    // because the map moves only the owning pointers around, not the nodes.
    T* raw = node.get();
    nodes_[++last_] = std::move(node);
    return {last_, raw};
  }
  void remove(TSchHandle h) { nodes_.erase(h); }
  // The map is sorted by handle, so the documents come in the order in which they were opened.
  std::vector<TSchHandle> documents() {
    std::vector<TSchHandle> found;
    for (const auto& [h, node] : nodes_)
      if (dynamic_cast<Document*>(node.get())) found.push_back(h);
    return found;
  }
  std::string lastError;

 private:
  std::map<TSchHandle, std::unique_ptr<Node>> nodes_;
  TSchHandle last_ = 0;
};

// Built at the first call, so it does not depend on the order in which other static objects are
// set up.
Store& store() {
  static Store s;
  return s;
}

template <class T>
T* object(TSchHandle h) {
  return store().get<T>(h);
}

// ---- Exchange of one attribute ----------------------------------------------------------------

void exchangeText(TByte direction, std::string& field, char* buffer, std::size_t size = kSchTextBufferSize) {
  // A null buffer means that the caller does not want this attribute, in either direction; the
  // query goes on with the others.
  if (!buffer) return;
  if (direction == kSchWrite)
    field.assign(buffer, strnlen(buffer, size - 1));
  else
    text::copyToBuffer(field, buffer, size);
}

// Field and value must have exactly the same type, since T is deduced from both. A query whose
// parameter width differs from its field does not compile.
template <class T>
void exchange(TByte direction, T& field, T* value) {
  if (!value) return;
  if (direction == kSchWrite)
    field = *value;
  else
    *value = field;
}

// Has to be tested before an exchange, which takes everything other than a write for a read.
bool validDirection(TByte direction) { return direction == kSchWrite || direction == kSchRead; }

// ---- Building documents -----------------------------------------------------------------------

TSchHandle addObject(Document& doc, TSchHandle docHandle, std::unique_ptr<Object> o, TSchHandle container = 0) {
  // Set before the store takes ownership, as the unique_ptr is empty after the move.
  o->document = docHandle;
  o->container = container;
  const auto [h, raw] = store().add(std::move(o));
  doc.objects.push_back(h);
  // A container of 0 finds nothing here, so the object is listed in the document alone.
  if (auto* c = object<Container>(container)) c->children.push_back(h);
  return h;
}

// The unique id is made from the handle, "UID12" for handle 12, so it can be set only after the
// object is in the store.
TSchHandle addParameter(Document& doc, TSchHandle docHandle, const schematic::Parameter& p, TSchHandle container) {
  auto parameter = std::make_unique<Parameter>();
  parameter->name = p.name;
  parameter->value = p.value;
  const TSchHandle h = addObject(doc, docHandle, std::move(parameter), container);
  object<Parameter>(h)->uniqueId = "UID" + std::to_string(h);
  return h;
}

// Turns one component of the file into linked objects. In the first document opened, which has
// handle 1, the first component gets 2, its child container 3 and its designator 4; parameters,
// pins and implementations follow.
void addComponent(Document& doc, TSchHandle docHandle, const schematic::Component& c) {
  auto component = std::make_unique<Component>();
  component->sourceLibrary = c.sourceLibrary;
  component->libraryReference = c.libraryReference;
  component->x = c.x;
  component->y = c.y;
  component->partCount = c.partCount;
  const TSchHandle ch = addObject(doc, docHandle, std::move(component));
  doc.components.push_back(ch);
  const TSchHandle children = addObject(doc, docHandle, std::make_unique<Container>());
  // Stored with container 0, not among the children: it would otherwise be saved a second time as
  // an ordinary parameter. A group walk over the children does not meet it, but a walk over the
  // document does.
  const TSchHandle designator = addParameter(doc, docHandle, {"Designator", c.designator}, 0);
  for (const auto& p : c.parameters) addParameter(doc, docHandle, p, children);
  for (const auto& p : c.pins) {
    auto pin = std::make_unique<Pin>();
    pin->designator = p.designator;
    pin->name = p.name;
    pin->x = p.x;
    pin->y = p.y;
    pin->length = p.length;
    pin->orientation = static_cast<TByte>(p.orientation);
    pin->ownerPart = p.ownerPart;
    pin->net = p.net;
    // Pins share the container with the parameters; readers tell them apart by type.
    addObject(doc, docHandle, std::move(pin), children);
  }
  std::vector<TSchHandle> implementations;
  for (const auto& i : c.implementations) {
    auto impl = std::make_unique<Implementation>();
    impl->modelName = i.modelName;
    impl->modelKind = i.modelKind;
    impl->description = i.description;
    impl->portMap = i.portMap;
    impl->libraryModelAvailable = i.libraryModelAvailable;
    impl->useLibraryModel = i.useLibraryModel;
    impl->datafiles = i.datafiles;
    const TSchHandle ih = addObject(doc, docHandle, std::move(impl));
    // Created even when there are no parameters, so that a caller has a container to add one to.
    const TSchHandle parameters = addObject(doc, docHandle, std::make_unique<Container>());
    object<Implementation>(ih)->parameterContainer = parameters;
    for (const auto& p : i.parameters) addParameter(doc, docHandle, p, parameters);
    implementations.push_back(ih);
  }
  // The unique_ptr has been moved into the store, so the component is fetched again by its handle
  // to receive its links.
  auto* built = object<Component>(ch);
  built->childContainer = children;
  built->designatorParameter = designator;
  built->implementations = implementations;
}

// Skips pins and handles whose object is gone. A handle that names no container gives an empty
// list.
std::vector<schematic::Parameter> parametersOf(TSchHandle container) {
  std::vector<schematic::Parameter> found;
  if (auto* c = object<Container>(container))
    for (TSchHandle h : c->children)
      if (auto* p = object<Parameter>(h)) found.push_back({p->name, p->value});
  return found;
}

// The reverse of addComponent. It starts from the components and follows their links, so an object
// that hangs in none of their containers is not saved.
schematic::Schematic toSchematic(const Document& doc) {
  schematic::Schematic s;
  s.library = doc.library;
  for (TSchHandle ch : doc.components) {
    auto* c = object<Component>(ch);
    if (!c) continue;
    schematic::Component out;
    // Without a designator parameter, or with an empty one, the text stays empty and is replaced
    // by "?" further down.
    if (auto* designator = object<Parameter>(c->designatorParameter)) out.designator = designator->value;
    out.sourceLibrary = c->sourceLibrary;
    out.libraryReference = c->libraryReference;
    out.x = c->x;
    out.y = c->y;
    out.partCount = c->partCount;
    out.parameters = parametersOf(c->childContainer);
    // Reads the children as they are now, so pins added or deleted through the queries are
    // reflected in the saved file.
    if (auto* children = object<Container>(c->childContainer))
      for (TSchHandle h : children->children)
        if (auto* p = object<Pin>(h))
          out.pins.push_back({p->designator, p->name, p->x, p->y, p->length, p->orientation, p->ownerPart, p->net});
    for (TSchHandle ih : c->implementations) {
      auto* i = object<Implementation>(ih);
      if (!i) continue;
      schematic::Implementation impl;
      impl.modelName = i->modelName;
      impl.modelKind = i->modelKind;
      impl.description = i->description;
      impl.portMap = i->portMap;
      // The query can store any byte value here; whatever is not 0 is saved as true.
      impl.libraryModelAvailable = i->libraryModelAvailable != 0;
      impl.useLibraryModel = i->useLibraryModel != 0;
      impl.datafiles = i->datafiles;
      impl.parameters = parametersOf(i->parameterContainer);
      out.implementations.push_back(impl);
    }
    if (out.designator.empty()) out.designator = "?";
    s.components.push_back(out);
  }
  return s;
}

// Used for opening, finding and saving, so that the stored path and the requested one compare as
// equal text. Two links to one file remain two paths.
std::string normalPath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(text::replaceBackslashes(path), ec);
  return ec ? text::replaceBackslashes(path) : absolute.lexically_normal().string();
}

// The iterator belongs to the caller and lives until its destroy call. It is not among the
// document's objects, so closing the document does not remove it.
TSchHandle newIterator(std::vector<TSchHandle> items) {
  auto it = std::make_unique<Iterator>();
  it->items = std::move(items);
  return store().add(std::move(it)).first;
}

// With the items 5 and 6, the first call gives 5, the next 6, and further ones 0. Asking for the
// first again restarts the walk, and starting with the next call also begins at 5.
TSchHandle nextOf(TSchHandle iterator, bool first) {
  auto* it = store().get<Iterator>(iterator);
  if (!it) return 0;
  if (first) it->next = 0;
  return it->next < it->items.size() ? it->items[it->next++] : 0;
}

// The type is checked before removing, because the store would delete a document or a component
// under that handle just as readily.
TInt destroyIterator(TSchHandle iterator) {
  if (!store().get<Iterator>(iterator)) return kSchFailed;
  store().remove(iterator);
  return kSchOk;
}

}  // namespace

// ---- Host functions ---------------------------------------------------------------------------

PELLOR_EXPORT std::int32_t Pellor_OpenDocument(const char* fileName) {
  return guarded(
      [&]() -> std::int32_t {
        if (!fileName) return 0;
        const std::string path = normalPath(fileName);
        // A document that is already open is returned as it stands, with its unsaved changes, and
        // is not read again. Openings are not counted, so a single close ends it for everyone.
        for (TSchHandle h : store().documents())
          if (store().get<Document>(h)->path == path) return h;
        schematic::Schematic s;
        // Loaded completely before anything is added, so a failed load leaves no half-built
        // document behind. The reason goes to lastError, for Pellor_LastError to return.
        if (!schematic::loadSchematic(path, s, store().lastError)) return 0;
        // The document needs its handle first, since each of its objects records it.
        const auto [h, doc] = store().add(std::make_unique<Document>());
        doc->path = path;
        doc->library = s.library;
        for (const auto& c : s.components) addComponent(*doc, h, c);
        return h;
      },
      0);
}

PELLOR_EXPORT void Pellor_CloseDocument(std::int32_t document) {
  guarded(
      [&] {
        auto* doc = store().get<Document>(document);
        if (!doc) return 0;
        // Objects go before the document, which holds the list of them. Handles that a caller
        // still keeps find nothing from here on.
        for (TSchHandle h : doc->objects) store().remove(h);
        store().remove(document);
        return 0;
      },
      0);
}

PELLOR_EXPORT std::int32_t Pellor_SaveDocument(std::int32_t document, const char* fileName) {
  return guarded(
      [&]() -> std::int32_t {
        auto* doc = store().get<Document>(document);
        if (!doc) return 0;
        // A null or empty name saves to the document's own path. With another name the file is
        // written there, but the document keeps its path and is still found under the old one.
        const std::string path = fileName && *fileName ? normalPath(fileName) : doc->path;
        if (!schematic::saveSchematic(path, toSchematic(*doc))) {
          store().lastError = "cannot write " + path;
          return 0;
        }
        return 1;
      },
      0);
}

PELLOR_EXPORT void Pellor_LastError(char* buffer, std::int32_t size) {
  // A size of 0 or less is refused before the cast, which would turn -1 into a huge buffer size.
  if (size > 0) text::copyToBuffer(store().lastError, buffer, static_cast<std::size_t>(size));
}

// Gives the text that saving would write, without touching the file. A caller can ask for the size
// with a null buffer and then call again with one that is large enough.
PELLOR_EXPORT std::int32_t Pellor_DocumentText(std::int32_t document, char* buffer, std::int32_t size) {
  return guarded(
      [&]() -> std::int32_t {
        auto* doc = store().get<Document>(document);
        if (!doc) return 0;
        std::ostringstream out;
        schematic::writeSchematic(out, toSchematic(*doc));
        const std::string text = out.str();
        // The local text does not get in the way of the namespace here: a name in front of :: is
        // looked up without regard to variables.
        if (buffer && size > 0) text::copyToBuffer(text, buffer, static_cast<std::size_t>(size));
        // The full length with its terminating zero, even when the buffer was smaller: a text of 3
        // characters answers 4. An unknown document answers 0, which no text can.
        return static_cast<std::int32_t>(text.size() + 1);
      },
      0);
}

PELLOR_EXPORT std::int32_t Pellor_FindComponent(std::int32_t document, const char* designator,
                                                std::int32_t* implementation) {
  return guarded(
      [&]() -> std::int32_t {
        // Set before the first return, so the caller finds 0 both when the component is missing
        // and when it has no implementation.
        if (implementation) *implementation = 0;
        auto* doc = store().get<Document>(document);
        if (!doc || !designator) return 0;
        for (TSchHandle h : doc->components) {
          auto* c = object<Component>(h);
          auto* name = c ? object<Parameter>(c->designatorParameter) : nullptr;
          // The comparison respects case. Where two components share a designator, the first in
          // file order is returned.
          if (!name || name->value != designator) continue;
          if (implementation && !c->implementations.empty()) *implementation = c->implementations.front();
          return h;
        }
        return 0;
      },
      0);
}

// ---- Documents, objects and iterators ---------------------------------------------------------

PELLOR_EXPORT TSchHandle SchAPI_GetDocumentHandleFromFileName(const char* fileName) {
  return guarded(
      [&]() -> TSchHandle {
        if (!fileName) return 0;
        const std::string path = normalPath(fileName);
        // Searches the open documents only; a file that is not open gives 0 and is not loaded.
        for (TSchHandle h : store().documents())
          if (store().get<Document>(h)->path == path) return h;
        return 0;
      },
      0);
}

PELLOR_EXPORT char SchAPI_GetObjectIdFromObjectHandle(TSchHandle h) {
  auto* o = object<Object>(h);
  // Containers carry the generic kind themselves, so this answer does not show whether the handle
  // was valid.
  return o ? o->kind : kSchKindGeneric;
}

// Makes a loose parameter or pin that belongs to no document. It is saved, and removed with a
// document, only once SchApiQuery_AddObjectToContainer has attached it; until then the caller has
// to destroy it.
PELLOR_EXPORT TSchHandle SchAPI_CreateObjectEx(char kind) {
  return guarded(
      [&]() -> TSchHandle {
        if (kind == kSchKindParameter) {
          const auto [h, p] = store().add(std::make_unique<Parameter>());
          p->uniqueId = "UID" + std::to_string(h);
          return h;
        }
        if (kind == kSchKindPin) return store().add(std::make_unique<Pin>()).first;
        return 0;
      },
      0);
}

// Declared ahead because the function below calls it before its definition.
PELLOR_EXPORT TInt SchApiQuery_DeleteObjectFromContainer(TSchHandle container, TSchHandle h);

PELLOR_EXPORT void SchAPI_DestroyObject(TSchHandle h) {
  auto* o = object<Object>(h);
  // Components, containers and implementations are left alone, because other objects reach their
  // parts through them.
  if (!o || (o->kind != kSchKindParameter && o->kind != kSchKindPin)) return;
  // Detaching needs the object's container and document, so it comes before the removal. For a
  // loose object the call fails without changing anything, and the result is ignored.
  SchApiQuery_DeleteObjectFromContainer(o->container, h);
  store().remove(h);
}

// There is no drawing to refresh, so the call accepts a handle and does nothing.
PELLOR_EXPORT void SchAPI_RedrawObject(TSchHandle) {}

// The stand-in has no object dialogs: the user never confirms one.
PELLOR_EXPORT bool SchAPI_ImportFromUser(TSchHandle) { return false; }

PELLOR_EXPORT void SchAPI_GetObjectBoundingRectangle(TSchHandle h, TInt* left, TInt* top, TInt* right, TInt* bottom) {
  auto* o = object<Object>(h);
  // Nothing is written unless all four pointers are given.
  if (!o || !left || !top || !right || !bottom) return;
  *left = *right = o->x;
  *top = *bottom = o->y;
  // A component starts from its own location and is widened to its pins' locations, not to their
  // connecting ends. At x = 0 with pins at x = -20 and 30, left becomes -20 and right 30. Other
  // objects give a single point.
  auto* component = dynamic_cast<Component*>(o);
  auto* children = component ? object<Container>(component->childContainer) : nullptr;
  if (!children) return;
  for (TSchHandle ph : children->children)
    if (auto* p = object<Pin>(ph)) {
      *left = std::min(*left, p->x);
      *right = std::max(*right, p->x);
      *top = std::min(*top, p->y);
      *bottom = std::max(*bottom, p->y);
    }
}

// A library document's current component is its first.
PELLOR_EXPORT TSchHandle SchAPI_GetCurrentLibraryComponent(TSchHandle document) {
  // A document that is not a library, or has no components, answers 0.
  auto* doc = store().get<Document>(document);
  return doc && doc->library && !doc->components.empty() ? doc->components.front() : 0;
}

PELLOR_EXPORT bool SchAPI_IsCurrentLibraryComponent(TSchHandle component, TSchHandle* document) {
  auto* c = object<Component>(component);
  // Asks for the current component of the component's own document and compares handles. The
  // document is written only when the answer is true.
  if (!c || SchAPI_GetCurrentLibraryComponent(c->document) != component) return false;
  if (document) *document = c->document;
  return true;
}

PELLOR_EXPORT TSchHandle SchAPI_CreateIterator(TSchHandle document, char kind) {
  return guarded(
      [&]() -> TSchHandle {
        auto* doc = store().get<Document>(document);
        if (!doc) return 0;
        std::vector<TSchHandle> items;
        // The generic kind selects every object of the document, containers included; another kind
        // selects just its own.
        for (TSchHandle h : doc->objects)
          if (auto* o = object<Object>(h); o && (kind == kSchKindGeneric || o->kind == kind)) items.push_back(h);
        return newIterator(std::move(items));
      },
      0);
}

PELLOR_EXPORT TInt SchAPI_DestroyIterator(TSchHandle it) { return destroyIterator(it); }
PELLOR_EXPORT TSchHandle SchAPI_GetFirstObject(TSchHandle it) { return nextOf(it, true); }
PELLOR_EXPORT TSchHandle SchAPI_GetNextObject(TSchHandle it) { return nextOf(it, false); }

PELLOR_EXPORT TSchHandle SchAPI_CreateGroupIterator(TSchHandle container) {
  return guarded(
      [&]() -> TSchHandle {
        auto* c = object<Container>(container);
        // The iterator gets a copy of the children. A component's own handle gives 0 here: the
        // walk needs the container that SchApiQuery_SchComponent returns.
        return c ? newIterator(c->children) : 0;
      },
      0);
}

// Containers hold no groups of their own, so the simple walk is the same walk.
PELLOR_EXPORT TSchHandle SchAPI_CreateSimpleGroupIterator(TSchHandle container) {
  return SchAPI_CreateGroupIterator(container);
}
// Group iterators and document iterators are the same type, so both families of calls share their
// helpers and end with 0 in the same way.
PELLOR_EXPORT TInt SchAPI_DestroyGroupIterator(TSchHandle it) { return destroyIterator(it); }
PELLOR_EXPORT TSchHandle SchAPI_GetFirstGroupObject(TSchHandle it) { return nextOf(it, true); }
PELLOR_EXPORT TSchHandle SchAPI_GetNextGroupObject(TSchHandle it) { return nextOf(it, false); }

// ---- Record queries ---------------------------------------------------------------------------

PELLOR_EXPORT TInt SchAPIQuery_WorkspaceObject(TByte direction, TSchHandle h, TByte* d1, TByte* d2, TByte* d3,
                                               TByte* d4, TByte* d5) {
  auto* o = object<Object>(h);
  if (!o || !validDirection(direction)) return kSchFailed;
  TByte* values[] = {d1, d2, d3, d4, d5};
  // Shifted by one, because element 0 belongs to SchAPIQuery_GrafObject: d1 is display[1] and d5
  // is display[5].
  for (std::size_t i = 0; i < 5; ++i) exchange(direction, o->display[i + 1], values[i]);
  return kSchOk;
}

PELLOR_EXPORT TInt SchAPIQuery_GrafObject(TByte direction, TSchHandle h, char* kind, TInt* x, TInt* y, TInt* attribute,
                                          TByte* state, TInt* ownerPart, TByte* display0) {
  auto* o = object<Object>(h);
  if (!o || !validDirection(direction)) return kSchFailed;
  // The kind can be read but not written, since it has to match the C++ type of the object, which
  // is fixed when it is created.
  if (direction == kSchRead && kind) *kind = o->kind;
  exchange(direction, o->x, x);
  exchange(direction, o->y, y);
  exchange(direction, o->attribute, attribute);
  exchange(direction, o->state, state);
  exchange(direction, o->ownerPart, ownerPart);
  exchange(direction, o->display[0], display0);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_SchComponent(TByte direction, TSchHandle h, char* text0, TInt* x, TInt* y, TByte* byte0,
                                            TByte* byte1, TInt* attribute, TInt* int0, TInt* int1, TByte* byte2,
                                            TByte* state, TByte* byte3, TByte* byte4, TByte* byte5, TByte* byte6,
                                            char* text1, char* sourceLibrary, char* libraryReference, char* text2,
                                            char* text3, TInt* int2, TInt* partCount, TSchHandle* designator,
                                            TSchHandle* childContainer, TInt* int3) {
  auto* c = object<Component>(h);
  if (!c || !validDirection(direction)) return kSchFailed;
  // The parameters come in the order of the exported signature, with byte3 after state and text1
  // after byte6. The arrays bring them back into the order of the fields, so the position in an
  // array must match the number in the name.
  char* texts[] = {text0, text1, text2, text3};
  for (std::size_t i = 0; i < 4; ++i) exchangeText(direction, c->texts[i], texts[i]);
  TByte* bytes[] = {byte0, byte1, byte2, byte3, byte4, byte5, byte6};
  for (std::size_t i = 0; i < 7; ++i) exchange(direction, c->bytes[i], bytes[i]);
  TInt* ints[] = {int0, int1, int2, int3};
  for (std::size_t i = 0; i < 4; ++i) exchange(direction, c->ints[i], ints[i]);
  exchange(direction, c->x, x);
  exchange(direction, c->y, y);
  exchange(direction, c->attribute, attribute);
  exchange(direction, c->state, state);
  exchangeText(direction, c->sourceLibrary, sourceLibrary);
  exchangeText(direction, c->libraryReference, libraryReference);
  exchange(direction, c->partCount, partCount);
  // The designator parameter and the child container belong to the component.
  if (direction == kSchRead) {
    if (designator) *designator = c->designatorParameter;
    if (childContainer) *childContainer = c->childContainer;
  }
  return kSchOk;
}

PELLOR_EXPORT TInt SchAPIQuery_ComponentDesignatorLocks(TByte direction, TSchHandle h, TByte* lock0, TByte* lock1) {
  auto* c = object<Component>(h);
  if (!c || !validDirection(direction)) return kSchFailed;
  // Kept apart from the seven bytes of the main component query, so a write there does not change
  // the locks.
  exchange(direction, c->locks[0], lock0);
  exchange(direction, c->locks[1], lock1);
  return kSchOk;
}

PELLOR_EXPORT TInt SchAPIQuery_Pin(TByte direction, TSchHandle h, TInt* x, TInt* y, TInt* attribute, TByte* state,
                                   TInt* ownerPart, TByte* display0, TByte* byte0, TByte* byte1, char* text0,
                                   char* text1, char* designator, char* name, TByte* byte2, TByte* byte3, TByte* byte4,
                                   TInt* length, TByte* orientation, TByte* byte5, TByte* byte6, TByte* byte7,
                                   TByte* byte8, TByte* byte9, char* text2, char* text3, TInt* int0) {
  auto* p = object<Pin>(h);
  if (!p || !validDirection(direction)) return kSchFailed;
  // These are the same fields that SchAPIQuery_GrafObject exchanges, so a change made through one
  // query shows in the other.
  exchange(direction, p->x, x);
  exchange(direction, p->y, y);
  exchange(direction, p->attribute, attribute);
  exchange(direction, p->state, state);
  exchange(direction, p->ownerPart, ownerPart);
  exchange(direction, p->display[0], display0);
  // byte0 and byte1 stand apart from byte2 in the signature; here the index alone decides the
  // field.
  TByte* bytes[] = {byte0, byte1, byte2, byte3, byte4, byte5, byte6, byte7, byte8, byte9};
  for (std::size_t i = 0; i < 10; ++i) exchange(direction, p->bytes[i], bytes[i]);
  char* texts[] = {text0, text1, text2, text3};
  for (std::size_t i = 0; i < 4; ++i) exchangeText(direction, p->texts[i], texts[i]);
  exchangeText(direction, p->designator, designator);
  exchangeText(direction, p->name, name);
  exchange(direction, p->length, length);
  exchange(direction, p->orientation, orientation);
  exchange(direction, p->int0, int0);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_UniqueId(TByte direction, TSchHandle h, char* buffer) {
  auto* p = object<Parameter>(h);
  // A write is refused with kSchFailed instead of being ignored, so the id given at creation stays
  // with the parameter.
  if (!p || direction != kSchRead) return kSchFailed;
  text::copyToBuffer(p->uniqueId, buffer, kSchTextBufferSize);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_SchParameter(TByte direction, TSchHandle h, TInt* x, TInt* y, TInt* attribute,
                                            TByte* state, TInt* int0, TByte* byte0, TByte* type, char* name,
                                            char* value, TByte* byte1, TByte* readOnly, char* text0, char* text1,
                                            char* text2, TByte* byte2, TByte* byte3) {
  auto* p = object<Parameter>(h);
  if (!p || !validDirection(direction)) return kSchFailed;
  exchange(direction, p->x, x);
  exchange(direction, p->y, y);
  exchange(direction, p->attribute, attribute);
  exchange(direction, p->state, state);
  exchange(direction, p->int0, int0);
  // byte0 comes before the type in the signature and the others follow later; the array restores
  // their order.
  TByte* bytes[] = {byte0, byte1, byte2, byte3};
  for (std::size_t i = 0; i < 4; ++i) exchange(direction, p->bytes[i], bytes[i]);
  exchange(direction, p->type, type);
  exchange(direction, p->readOnly, readOnly);
  exchangeText(direction, p->name, name);
  exchangeText(direction, p->value, value);
  exchangeText(direction, p->text0, text0);
  // The two display texts of a parameter are the library's own: reads answer a blank.
  std::string blank = " ";
  if (direction == kSchRead) {
    // exchangeText takes a changeable reference, so the blank has to be a named string. A write
    // leaves text1 and text2 unread and still succeeds.
    exchangeText(direction, blank, text1);
    exchangeText(direction, blank, text2);
  }
  return kSchOk;
}

// The value as the schematic shows it; the stand-in computes nothing.
PELLOR_EXPORT TInt SchApiQuery_SchParameterCalculatedValue(TByte direction, TSchHandle h, char* buffer) {
  auto* p = object<Parameter>(h);
  // Reading is the only direction; the value itself is changed through SchApiQuery_SchParameter.
  if (!p || direction != kSchRead) return kSchFailed;
  text::copyToBuffer(p->value, buffer, kSchTextBufferSize);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_Implementation(TByte direction, TSchHandle h, char* modelName, char* modelKind,
                                              TByte* libraryModelAvailable, TByte* useLibraryModel, char* description,
                                              TSchHandle* parameterContainer, char* portMap, TInt* int0) {
  auto* i = object<Implementation>(h);
  if (!i || !validDirection(direction)) return kSchFailed;
  exchangeText(direction, i->modelName, modelName);
  exchangeText(direction, i->modelKind, modelKind);
  exchange(direction, i->libraryModelAvailable, libraryModelAvailable);
  exchange(direction, i->useLibraryModel, useLibraryModel);
  exchangeText(direction, i->description, description);
  // A write cannot move the implementation to another container; its parameters are changed
  // through the container returned here.
  if (direction == kSchRead && parameterContainer) *parameterContainer = i->parameterContainer;
  // The port map uses the long buffer size, so the caller's buffer must be that large. The other
  // texts of this query use the ordinary size.
  exchangeText(direction, i->portMap, portMap, kSchLongTextBufferSize);
  exchange(direction, i->int0, int0);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_ImplementationDatafileCount(TByte direction, TSchHandle h, TInt* count) {
  auto* i = object<Implementation>(h);
  if (!i || !count || !validDirection(direction)) return kSchFailed;
  if (direction == kSchRead) {
    *count = static_cast<TInt>(i->datafiles.size());
  } else {
    // Tested before the cast, which would turn a negative count into an enormous size.
    if (*count < 0) return kSchFailed;
    // A smaller count drops links from the end, and a larger one appends empty links. To add a
    // third link, write the count 3 first and then fill index 2, since the query below refuses an
    // index beyond the count.
    i->datafiles.resize(static_cast<std::size_t>(*count));
  }
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_ImplementationDatafile(TByte direction, TSchHandle h, TInt index, char* location,
                                                      char* entity, char* kind) {
  auto* i = object<Implementation>(h);
  if (!i || !validDirection(direction) || index < 0 || static_cast<std::size_t>(index) >= i->datafiles.size())
    return kSchFailed;
  auto& link = i->datafiles[static_cast<std::size_t>(index)];
  // The location takes the long buffer size, unlike the entity and the kind.
  exchangeText(direction, link.location, location, kSchLongTextBufferSize);
  exchangeText(direction, link.entity, entity);
  exchangeText(direction, link.kind, kind);
  return kSchOk;
}

PELLOR_EXPORT TInt SchApiQuery_AddObjectToContainer(TSchHandle container, TSchHandle h) {
  return guarded(
      [&]() -> TInt {
        auto* c = object<Container>(container);
        auto* o = object<Object>(h);
        // An object can be in one container at a time, so one that is already attached has to be
        // deleted from its container first. A container cannot be put into itself.
        if (!c || !o || o->container != 0 || h == container) return kSchFailed;
        o->container = container;
        // The document comes from the container. Listing the object there as well makes it visible
        // to document walks and removes it when the document is closed.
        o->document = c->document;
        c->children.push_back(h);
        if (auto* doc = store().get<Document>(c->document)) doc->objects.push_back(h);
        return kSchOk;
      },
      kSchFailed);
}

PELLOR_EXPORT TInt SchApiQuery_DeleteObjectFromContainer(TSchHandle container, TSchHandle h) {
  auto* c = object<Container>(container);
  auto* o = object<Object>(h);
  // The caller has to name the container that really holds the object; a wrong one changes
  // nothing.
  if (!c || !o || o->container != container) return kSchFailed;
  std::erase(c->children, h);
  if (auto* doc = store().get<Document>(o->document)) std::erase(doc->objects, h);
  // The object itself stays in the store as a loose one, so it can be added to another container
  // or destroyed. Its owner is the caller again.
  o->container = 0;
  o->document = 0;
  return kSchOk;
}

PELLOR_EXPORT TInt SchAPIQuery_ComponentImplementationsCount(TByte direction, TSchHandle h, TInt* count) {
  auto* c = object<Component>(h);
  // The list of implementations is fixed when the document is read, so a write fails.
  if (!c || !count || direction != kSchRead) return kSchFailed;
  *count = static_cast<TInt>(c->implementations.size());
  return kSchOk;
}

PELLOR_EXPORT TInt SchAPIQuery_ComponentImplementationAt(TByte direction, TSchHandle h, TInt index,
                                                         TSchHandle* implementation) {
  auto* c = object<Component>(h);
  // Valid indexes run from 0 to one below the count from the query above; the implementation
  // pointer is left untouched on failure.
  if (!c || !implementation || direction != kSchRead || index < 0 ||
      static_cast<std::size_t>(index) >= c->implementations.size())
    return kSchFailed;
  *implementation = c->implementations[static_cast<std::size_t>(index)];
  return kSchOk;
}

// Each export has the signature the plug-in binds it with (boundary/SchematicLibrary.h).
static_assert(std::is_same_v<decltype(&SchAPI_GetDocumentHandleFromFileName), TSchAPI_GetDocumentHandleFromFileName>);
// A changed parameter list stops the build here, instead of handing wrong arguments across the
// library boundary at run time.
static_assert(std::is_same_v<decltype(&SchAPI_GetObjectIdFromObjectHandle), TSchAPI_GetObjectIdFromObjectHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_CreateObjectEx), TSchAPI_CreateObjectEx>);
static_assert(std::is_same_v<decltype(&SchApiQuery_DeleteObjectFromContainer), TSchApiQuery_DeleteObjectFromContainer>);
static_assert(std::is_same_v<decltype(&SchAPI_DestroyObject), TSchAPI_ObjectAction>);
static_assert(std::is_same_v<decltype(&SchAPI_RedrawObject), TSchAPI_ObjectAction>);
static_assert(std::is_same_v<decltype(&SchAPI_ImportFromUser), TSchAPI_ImportFromUser>);
static_assert(std::is_same_v<decltype(&SchAPI_GetObjectBoundingRectangle), TSchAPI_GetObjectBoundingRectangle>);
// Exports that take one handle and return one share this type, so the check cannot tell if two of
// them are mixed up.
static_assert(std::is_same_v<decltype(&SchAPI_GetCurrentLibraryComponent), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_IsCurrentLibraryComponent), TSchAPI_IsCurrentLibraryComponent>);
static_assert(std::is_same_v<decltype(&SchAPI_CreateIterator), TSchAPI_CreateIterator>);
static_assert(std::is_same_v<decltype(&SchAPI_DestroyIterator), TSchAPI_DestroyIterator>);
static_assert(std::is_same_v<decltype(&SchAPI_GetFirstObject), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_GetNextObject), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_CreateGroupIterator), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_CreateSimpleGroupIterator), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_DestroyGroupIterator), TSchAPI_DestroyIterator>);
static_assert(std::is_same_v<decltype(&SchAPI_GetFirstGroupObject), TSchAPI_HandleToHandle>);
static_assert(std::is_same_v<decltype(&SchAPI_GetNextGroupObject), TSchAPI_HandleToHandle>);
// SchAPIQuery and SchApiQuery are different spellings within the exported names, and each must
// stay exactly as the plug-ins look it up.
static_assert(std::is_same_v<decltype(&SchAPIQuery_WorkspaceObject), TSchAPIQuery_WorkspaceObject>);
static_assert(std::is_same_v<decltype(&SchAPIQuery_GrafObject), TSchAPIQuery_GrafObject>);
static_assert(std::is_same_v<decltype(&SchApiQuery_SchComponent), TSchApiQuery_SchComponent>);
static_assert(std::is_same_v<decltype(&SchAPIQuery_ComponentDesignatorLocks), TSchAPIQuery_ComponentDesignatorLocks>);
static_assert(std::is_same_v<decltype(&SchAPIQuery_Pin), TSchAPIQuery_Pin>);
static_assert(std::is_same_v<decltype(&SchApiQuery_UniqueId), TSchApiQuery_UniqueId>);
static_assert(std::is_same_v<decltype(&SchApiQuery_SchParameter), TSchApiQuery_SchParameter>);
static_assert(
    std::is_same_v<decltype(&SchApiQuery_SchParameterCalculatedValue), TSchApiQuery_SchParameterCalculatedValue>);
static_assert(std::is_same_v<decltype(&SchApiQuery_Implementation), TSchApiQuery_Implementation>);
static_assert(
    std::is_same_v<decltype(&SchApiQuery_ImplementationDatafileCount), TSchApiQuery_ImplementationDatafileCount>);
static_assert(std::is_same_v<decltype(&SchApiQuery_ImplementationDatafile), TSchApiQuery_ImplementationDatafile>);
static_assert(std::is_same_v<decltype(&SchApiQuery_AddObjectToContainer), TSchApiQuery_AddObjectToContainer>);
static_assert(
    std::is_same_v<decltype(&SchAPIQuery_ComponentImplementationsCount), TSchAPIQuery_ComponentImplementationsCount>);
static_assert(std::is_same_v<decltype(&SchAPIQuery_ComponentImplementationAt), TSchAPIQuery_ComponentImplementationAt>);
