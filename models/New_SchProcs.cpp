/*
 * Keeps one table of raw function pointers in the order of kSchFunctionNames, filled while the
 * plug-in loads, and forwards typed calls through it. A wrapper gets its index at compile time,
 * casts the pointer to the entry's type and calls it only when it is not null. The long text
 * buffer also lives here, one for all callers.
 */
#include "New_SchProcs.h"

#include <cstring>
#include <vector>

#include "platform/Modules.h"

namespace drevan {

namespace {

// A static inside a function exists from its first use, so binding can fill it during static
// initialization, whatever order the other globals are set up in. The slots start as null, so a
// call made earlier finds its entry unbound.
std::array<void*, kSchFunctionNames.size()>& table() {
  static std::array<void*, kSchFunctionNames.size()> pointers{};
  return pointers;
}

std::vector<char>& longTextBuffer() {
  static std::vector<char> buffer(kSchLongTextBufferSize, '\0');
  return buffer;
}

// Binding happens when the plug-in is loaded, before any other call reaches it.
const bool boundAtLoad = (BindSchematicFunctions(), ResetSchLongTextBuffer(), true);

// The cast is not checked: F has to match the signature and calling convention of the export at
// this index. A null pointer stays null, which is what the wrappers test.
template <class F>
F entry(std::size_t index) {
  return reinterpret_cast<F>(SchFunctionAt(index));
}

}  // namespace

void BindSchematicFunctions() { BindSchematicFunctionsFrom(halvane::platform::findLoadedModule("Pellor.dll")); }

// Every slot is written again, so a second call replaces the earlier binding completely and a null
// module undoes it.
void BindSchematicFunctionsFrom(void* module) {
  for (std::size_t i = 0; i < kSchFunctionNames.size(); ++i)
    table()[i] = module ? halvane::platform::moduleSymbol(module, kSchFunctionNames[i]) : nullptr;
}

void* SchFunctionAt(std::size_t index) { return index < table().size() ? table()[index] : nullptr; }

// The search compares exact spelling, and the list mixes SchAPI and SchApi, so a name in the other
// case answers null.
void* SchFunction(const char* name) {
  for (std::size_t i = 0; i < kSchFunctionNames.size(); ++i)
    if (std::strcmp(kSchFunctionNames[i], name) == 0) return table()[i];
  return nullptr;
}

char* SchLongTextBuffer() { return longTextBuffer().data(); }

// Two bytes are enough: a reader stops at the terminator and sees one blank, though older
// characters may remain behind it.
void ResetSchLongTextBuffer() {
  longTextBuffer()[0] = ' ';
  longTextBuffer()[1] = '\0';
}

// Each wrapper below calls its entry when it is bound and otherwise answers the entry's default.

TSchHandle SchAPI_GetDocumentHandleFromFileName(const std::string& fileName) {
  auto f = entry<TSchAPI_GetDocumentHandleFromFileName>(SchIndex("SchAPI_GetDocumentHandleFromFileName"));
  return f ? f(fileName.c_str()) : 0;
}

char SchAPI_GetObjectIdFromObjectHandle(TSchHandle object) {
  auto f = entry<TSchAPI_GetObjectIdFromObjectHandle>(SchIndex("SchAPI_GetObjectIdFromObjectHandle"));
  return f ? f(object) : kSchKindGeneric;
}

TSchHandle SchAPI_CreateObjectEx(char kind) {
  auto f = entry<TSchAPI_CreateObjectEx>(SchIndex("SchAPI_CreateObjectEx"));
  return f ? f(kind) : 0;
}

void SchAPI_DestroyObject(TSchHandle object) {
  if (auto f = entry<TSchAPI_ObjectAction>(SchIndex("SchAPI_DestroyObject"))) f(object);
}

void SchAPI_RedrawObject(TSchHandle object) {
  if (auto f = entry<TSchAPI_ObjectAction>(SchIndex("SchAPI_RedrawObject"))) f(object);
}

bool SchAPI_ImportFromUser(TSchHandle object) {
  auto f = entry<TSchAPI_ImportFromUser>(SchIndex("SchAPI_ImportFromUser"));
  return f && object != 0 && f(object);
}

void SchAPI_GetObjectBoundingRectangle(TSchHandle object, TInt& left, TInt& top, TInt& right, TInt& bottom) {
  if (auto f = entry<TSchAPI_GetObjectBoundingRectangle>(SchIndex("SchAPI_GetObjectBoundingRectangle")))
    f(object, &left, &top, &right, &bottom);
}

bool SchAPI_IsCurrentLibraryComponent(TSchHandle component, TSchHandle& document) {
  auto f = entry<TSchAPI_IsCurrentLibraryComponent>(SchIndex("SchAPI_IsCurrentLibraryComponent"));
  return f && f(component, &document);
}

TSchHandle SchAPI_CreateIterator(TSchHandle document, char kind) {
  auto f = entry<TSchAPI_CreateIterator>(SchIndex("SchAPI_CreateIterator"));
  return f ? f(document, kind) : 0;
}

TInt SchAPI_DestroyIterator(TSchHandle iterator) {
  auto f = entry<TSchAPI_DestroyIterator>(SchIndex("SchAPI_DestroyIterator"));
  return f ? f(iterator) : 1;
}

TInt SchAPI_DestroyGroupIterator(TSchHandle iterator) {
  auto f = entry<TSchAPI_DestroyIterator>(SchIndex("SchAPI_DestroyGroupIterator"));
  return f ? f(iterator) : 1;
}

namespace {
// Serves the entries that take one handle and return one. Answering 0 when unbound makes a walk
// look empty: the iterator is 0 and the caller stops.
TSchHandle handleToHandle(std::size_t index, TSchHandle handle) {
  auto f = entry<TSchAPI_HandleToHandle>(index);
  return f ? f(handle) : 0;
}
}  // namespace

TSchHandle SchAPI_GetFirstObject(TSchHandle it) { return handleToHandle(SchIndex("SchAPI_GetFirstObject"), it); }
TSchHandle SchAPI_GetNextObject(TSchHandle it) { return handleToHandle(SchIndex("SchAPI_GetNextObject"), it); }
TSchHandle SchAPI_CreateGroupIterator(TSchHandle c) {
  return handleToHandle(SchIndex("SchAPI_CreateGroupIterator"), c);
}
TSchHandle SchAPI_CreateSimpleGroupIterator(TSchHandle c) {
  return handleToHandle(SchIndex("SchAPI_CreateSimpleGroupIterator"), c);
}
TSchHandle SchAPI_GetFirstGroupObject(TSchHandle it) {
  return handleToHandle(SchIndex("SchAPI_GetFirstGroupObject"), it);
}
TSchHandle SchAPI_GetNextGroupObject(TSchHandle it) {
  return handleToHandle(SchIndex("SchAPI_GetNextGroupObject"), it);
}
TSchHandle SchAPI_GetCurrentLibraryComponent(TSchHandle document) {
  return handleToHandle(SchIndex("SchAPI_GetCurrentLibraryComponent"), document);
}

void SchAPI_CreatePainter(halvane::InterfacePtr<halvane::IInterface>& painter) {
  painter.reset();
  if (auto f = entry<TSchAPI_CreatePainter>(SchIndex("SchAPI_CreatePainter"))) {
    // Starts as null, so that adopt gets null and not a random address when the entry stores
    // nothing.
    halvane::IInterface* created = nullptr;
    f(&created);
    painter = halvane::InterfacePtr<halvane::IInterface>::adopt(created);
  }
}

void SchAPI_DrawComponentByHandle(halvane::IInterface* painter, TSchHandle component, TInt part) {
  if (auto f = entry<TSchAPI_DrawComponentByHandle>(SchIndex("SchAPI_DrawComponentByHandle")))
    f(painter, component, part);
}

}  // namespace drevan
