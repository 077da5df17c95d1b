/*
 * Lists the library's exported names once and derives the rest from that list: the size of the
 * pointer table, the index of an entry and the wrappers that call it. Wrappers use an index worked
 * out by the compiler, while SchFunction and SchFunctionAs search by name at run time and also
 * reach names that have no wrapper here. Callers of a wrapper need not test for a missing library,
 * but they have to know its neutral answer, such as 0 for a handle, false for a yes or no question
 * and kSchFailed for a record query.
 */
#pragma once
// The binder of the schematic library's exported functions: found by name in the already
// loaded module "Pellor.dll" (never loaded here) when the plug-in loads, and a guarded wrapper
// of every entry the system calls, which answers its default while the entry is unbound.

#include <array>
#include <string>
#include <string_view>

#include "boundary/SchematicLibrary.h"

namespace drevan {

// Each name has to be spelled exactly as the library exports it, including the mix of SchAPI and
// SchApi. The order is free, but indexes are compiled into the wrappers, so all code using this
// header must be rebuilt together after a change. The number in the type must equal the count of
// names: more names do not compile, and fewer leave null pointers at the end, which the
// comparisons in SchFunction and SchIndex cannot take.
inline constexpr std::array<const char*, 162> kSchFunctionNames = {
    "SchAPI_GetDocumentHandleFromFileName",
    "SchAPI_GetObjectIdFromObjectHandle",
    "SchAPI_CreateObjectEx",
    "SchAPI_DestroyObject",
    "SchAPI_RedrawObject",
    "SchAPI_ImportFromUser",
    "SchAPI_GetObjectBoundingRectangle",
    "SchAPI_IsCurrentLibraryComponent",
    "SchAPI_CreateIterator",
    "SchAPI_DestroyIterator",
    "SchAPI_GetFirstObject",
    "SchAPI_GetNextObject",
    "SchAPI_CreateGroupIterator",
    "SchAPI_CreateSimpleGroupIterator",
    "SchAPI_DestroyGroupIterator",
    "SchAPI_GetFirstGroupObject",
    "SchAPI_GetNextGroupObject",
    "SchAPI_GetCurrentLibraryComponent",
    "SchAPI_CreatePainter",
    "SchAPI_DrawComponentByHandle",
    "SchAPIQuery_WorkspaceObject",
    "SchAPIQuery_GrafObject",
    "SchApiQuery_SchComponent",
    "SchAPIQuery_ComponentDesignatorLocks",
    "SchAPIQuery_Pin",
    "SchApiQuery_UniqueId",
    "SchApiQuery_SchParameter",
    "SchApiQuery_SchParameterCalculatedValue",
    "SchApiQuery_Implementation",
    "SchApiQuery_ImplementationDatafileCount",
    "SchApiQuery_ImplementationDatafile",
    "SchApiQuery_AddObjectToContainer",
    "SchApiQuery_DeleteObjectFromContainer",
    "SchAPI_GetCurrentEditorWindowHandle",
    "SchAPI_GetCurrentDocumentHandle",
    "SchAPI_GetWindowHandleFromSheetHandle",
    "SchApi_GetSheetHandleFromServerWindowHandle",
    "SchAPI_GetCurrentDocumentName",
    "SchAPI_QueryDocumentName",
    "SchAPI_GetDocumentCountInProject",
    "SchAPI_GetDocumentHandleByIndex",
    "SchAPI_SendCommand",
    "SchAPI_SendEventMessage",
    "SchAPI_JumpToLocation",
    "SchAPI_GetPalette",
    "SchAPI_GetDefaultTemplateFilename",
    "SchAPI_ChooseRectangleByCorners",
    "SchAPI_ChooseLocation",
    "SchAPI_ImportFromUser_SystemOptions",
    "SchAPI_GetOpenedDocumentsCount",
    "SchAPI_GetOpenedDocumentDetails",
    "SchAPI_DefaultGroundPowerObjectName",
    "SchAPI_QueryVariable",
    "SchAPI_GetSheetEntryContainer",
    "SchAPI_AddObjectToContainer",
    "SchAPI_RedrawSheet",
    "SchAPI_GetObjectWithFocus",
    "SchAPI_GetObjectAtCursor",
    "SchAPI_ResetPartTextFieldsLocation",
    "SchAPI_CreateSimpleIterator",
    "SchAPI_CreateSpatialIterator",
    "SchAPI_DestroySpatialIterator",
    "SchAPI_GetNextSpatialObject",
    "SchAPI_GetFirstSpatialObject",
    "SchAPI_ReplicatePartItem",
    "SchAPI_DestroyPartItem",
    "SchAPI_CreateLibraryIterator",
    "SchAPI_DestroyLibraryIterator",
    "SchAPI_GetFirstLibraryComponent",
    "SchAPI_GetNextLibraryComponent",
    "SchAPI_GetLibraryComponentForPart",
    "SchAPI_CreateLibraryObject",
    "SchAPI_DestroyLibraryObject",
    "SchAPI_ImportLibraryObject_FromFile",
    "SchAPI_ExportLibraryObject_ToFile",
    "SchAPI_AddComponentToLibraryObject",
    "SchAPI_DeleteComponentFromLibraryObject",
    "SchAPI_GetLibraryComponentGroupNameCount",
    "SchAPI_GetLibraryComponentGroupNameAt",
    "SchAPI_AddLibraryComponentGroupName",
    "SchAPI_RemoveLibraryComponentGroupName",
    "SchAPI_GetLibraryComponentAliasCount",
    "SchAPI_GetLibraryComponentAliasNameAt",
    "SchAPI_AddLibraryComponentAliasName",
    "SchAPI_RemoveLibraryComponentAliasName",
    "SchAPI_ClearLibraryComponentAliasNames",
    "SchAPI_GetFontSpecification",
    "SchAPI_GetFontID",
    "SchAPI_GetLibraryComponentHandle",
    "SchAPI_GetLibraryPartCount",
    "SchAPI_GetLibraryPartContainer",
    "SchAPI_LoadComponentFromLibrary",
    "SchAPI_DestroyLibraryComponentObject",
    "SchAPI_QueryLibraryComponent",
    "SchAPI_QuerySystemOptions",
    "SchAPI_QueryDocumentOptions",
    "SchAPI_QuerySchLibOptions",
    "SchAPI_QueryVertexCount",
    "SchAPI_QueryVertexAt",
    "SchAPI_QueryPrimitive",
    "SchAPI_QueryText",
    "SchAPI_QueryArc",
    "SchAPI_QueryBezier",
    "SchAPI_QueryBus",
    "SchAPI_QueryBusEntry",
    "SchAPI_QueryEllipse",
    "SchAPI_QueryEllipticalArc",
    "SchAPI_QueryErrorMarker",
    "SchAPI_QueryImage",
    "SchAPI_QueryJunction",
    "SchAPI_QueryLabel",
    "SchAPI_QueryTextFrame",
    "SchAPI_QueryLayoutDirective",
    "SchAPI_QueryLine",
    "SchAPI_QueryNetLabel",
    "SchAPI_QueryNoERC",
    "SchAPI_QuerySchPart",
    "SchAPI_QuerySchPartUniqueId",
    "SchAPI_QueryPie",
    "SchAPI_QueryPin",
    "SchAPI_QueryPolygon",
    "SchAPI_QueryPolyline",
    "SchAPI_QueryPort",
    "SchAPI_QueryPowerObject",
    "SchAPI_QueryProcessContainer",
    "SchAPI_ProcessContainer_Execute",
    "SchAPI_ProcessContainer_Configure",
    "SchAPI_ProcessContainer_SetDefaults",
    "SchAPI_QueryRectangle",
    "SchAPI_QueryRoundRectangle",
    "SchAPI_QuerySheetSymbol",
    "SchAPI_QuerySheetEntry",
    "SchAPI_QuerySimProbe",
    "SchAPI_QuerySimStimulus",
    "SchAPI_QuerySimVector",
    "SchAPI_QuerySymbol",
    "SchAPI_QueryWire",
    "SchAPIQuery_ComponentImplementationsCount",
    "SchAPIQuery_ComponentImplementationAt",
    "SchAPIQuery_Port",
    "SchAPIQuery_SheetSymbol",
    "SchAPIQuery_SheetSymbolEx",
    "SchApiQuery_SchParameterSet",
    "SchApiQuery_EditImplementationMap",
    "SchApiQuery_AllowSwapWithPin",
    "SchApiQuery_SwapWithPin",
    "SchApiQuery_AllowSwapToPart",
    "SchApiQuery_SwapToPart",
    "SchApiQuery_AddImplementationToComponent",
    "SchApiQuery_DeleteImplementationFromComponent",
    "SchApiQuery_DestroyImplementation",
    "SchAPI_GetCurrentLibraryHandle",
    "SchAPI_GetBoundingRect",
    "SchAPI_PartAvailableInLibrary",
    "SchAPI_CreateObject",
    "SchApi_QueryComponentLibraryInfo",
    "SchAPI_QuerySchematicPreferences",
    "SchAPI_DrawComponent",
    "SchAPI_CreateCompInfoReader",
    "SchAPI_GetCompInfoReaderCount",
    "SchAPI_GetCompInfoFromReader",
    "SchAPI_DestroyCompInfoReader",
};

// Binds every name from the loaded schematic library (runs when the plug-in loads; a library
// loaded later stays unbound).
void BindSchematicFunctions();
// Binds from a given module; null leaves every entry unbound.
void BindSchematicFunctionsFrom(void* module);
// The bound pointer of an entry, or null.
void* SchFunction(const char* name);
// F is not checked: the cast compiles for any function pointer type, and a wrong one shows only
// when it is called. The result is null for an unknown name as well as for an unbound one, so test
// it before the call.
template <class F>
F SchFunctionAs(const char* name) {
  return reinterpret_cast<F>(SchFunction(name));
}

// The shared buffer of the port map and a datafile's location: kSchLongTextBufferSize bytes,
// holding a single blank between calls.
char* SchLongTextBuffer();
void ResetSchLongTextBuffer();

TSchHandle SchAPI_GetDocumentHandleFromFileName(const std::string& fileName);
char SchAPI_GetObjectIdFromObjectHandle(TSchHandle object);
TSchHandle SchAPI_CreateObjectEx(char kind);
void SchAPI_DestroyObject(TSchHandle object);
void SchAPI_RedrawObject(TSchHandle object);
// False for a zero object, for an unbound entry and when the library says so; TSchObject reads its
// fields again only after true.
bool SchAPI_ImportFromUser(TSchHandle object);
// The four values are left as they are while the entry is unbound, so the caller sets its own
// defaults first, as TSchObject does with -1.
void SchAPI_GetObjectBoundingRectangle(TSchHandle object, TInt& left, TInt& top, TInt& right, TInt& bottom);
// Use document only after true; an unbound entry leaves it unchanged.
bool SchAPI_IsCurrentLibraryComponent(TSchHandle component, TSchHandle& document);
// The caller passes the iterator to SchAPI_DestroyIterator after the walk. Iterators from the two
// group functions go to SchAPI_DestroyGroupIterator instead.
TSchHandle SchAPI_CreateIterator(TSchHandle document, char kind);
TInt SchAPI_DestroyIterator(TSchHandle iterator);
TSchHandle SchAPI_GetFirstObject(TSchHandle iterator);
TSchHandle SchAPI_GetNextObject(TSchHandle iterator);
TSchHandle SchAPI_CreateGroupIterator(TSchHandle container);
TSchHandle SchAPI_CreateSimpleGroupIterator(TSchHandle container);
TInt SchAPI_DestroyGroupIterator(TSchHandle iterator);
TSchHandle SchAPI_GetFirstGroupObject(TSchHandle iterator);
TSchHandle SchAPI_GetNextGroupObject(TSchHandle iterator);
TSchHandle SchAPI_GetCurrentLibraryComponent(TSchHandle document);
// The painter comes back through `painter`, which is cleared first.
void SchAPI_CreatePainter(halvane::InterfacePtr<halvane::IInterface>& painter);
void SchAPI_DrawComponentByHandle(halvane::IInterface* painter, TSchHandle component, TInt part);

// The position of an entry in kSchFunctionNames, found at compile time.
consteval std::size_t SchIndex(std::string_view name) {
  // The first match counts, as in SchFunction: "SchAPI_GetObjectIdFromObjectHandle" skips position
  // 0 and gives 1.
  for (std::size_t i = 0; i < kSchFunctionNames.size(); ++i)
    if (name == kSchFunctionNames[i]) return i;
  // Reached only for a name that is not in the list. A throw cannot be part of a constant
  // expression, so a misspelled name stops the build instead of failing at run time.
  throw "not a schematic function";
}
// Answers null for an index past the table as well as for an unbound entry. It is declared ahead
// of the macro because the query templates below name it directly.
void* SchFunctionAt(std::size_t index);

// The record queries: each calls its entry when it is bound; an unbound query answers
// failure and changes nothing.
#define DREVAN_SCH_QUERY(Name)                                              \
  template <class... Args>                                                  \
  TInt Name(Args... args) {                                                 \
    auto query = reinterpret_cast<T##Name>(SchFunctionAt(SchIndex(#Name))); \
    return query ? query(args...) : kSchFailed;                             \
  }
// Each line makes a template that copies its arguments and passes them on, so values reach the
// caller only through pointers such as &LocationX. SchAPIQuery_Pin, for instance, casts slot 24 to
// TSchAPIQuery_Pin and calls it. That type checks the number and types of the arguments when a
// call is compiled, so a pointer to a field of the wrong type is an error there. A new query needs
// its name in kSchFunctionNames and a declared function type with a T in front.
DREVAN_SCH_QUERY(SchAPIQuery_WorkspaceObject)
DREVAN_SCH_QUERY(SchAPIQuery_GrafObject)
DREVAN_SCH_QUERY(SchApiQuery_SchComponent)
DREVAN_SCH_QUERY(SchAPIQuery_ComponentDesignatorLocks)
DREVAN_SCH_QUERY(SchAPIQuery_Pin)
DREVAN_SCH_QUERY(SchApiQuery_UniqueId)
DREVAN_SCH_QUERY(SchApiQuery_SchParameter)
DREVAN_SCH_QUERY(SchApiQuery_SchParameterCalculatedValue)
DREVAN_SCH_QUERY(SchApiQuery_Implementation)
DREVAN_SCH_QUERY(SchApiQuery_ImplementationDatafileCount)
DREVAN_SCH_QUERY(SchApiQuery_ImplementationDatafile)
DREVAN_SCH_QUERY(SchApiQuery_AddObjectToContainer)
DREVAN_SCH_QUERY(SchApiQuery_DeleteObjectFromContainer)
#undef DREVAN_SCH_QUERY

}  // namespace drevan
