#pragma once
// The schematic library's exported functions as the plug-in calls them (the unit
// New_SchAPITypes): handles, object kinds, directions, buffer sizes and the signature of every
// entry the system calls. Shared by the plug-in's binder and the library that answers it.

#include <cstddef>
#include <cstdint>

#include "platform/Interfaces.h"

namespace drevan {

// Every schematic object, container, document and iterator; 0 means none.
using TSchHandle = std::int32_t;

// Object kinds as the library tells them (and as iterators select them).
inline constexpr char kSchKindGeneric = '=';
inline constexpr char kSchKindPin = '%';
inline constexpr char kSchKindParameter = '9';
inline constexpr char kSchKindComponent = '1';
inline constexpr char kSchKindImplementation = 'I';

// Direction byte of the record queries.
inline constexpr std::uint8_t kSchWrite = 0;
inline constexpr std::uint8_t kSchRead = 1;
// Record query results.
inline constexpr std::int32_t kSchOk = 0;
inline constexpr std::int32_t kSchFailed = 1;

// Every text attribute passes through a buffer of this size; the port map and a datafile's
// location through the shared long buffer.
inline constexpr std::size_t kSchTextBufferSize = 1024;
inline constexpr std::size_t kSchLongTextBufferSize = 64000;

using TByte = std::uint8_t;
using TInt = std::int32_t;

using TSchAPI_GetDocumentHandleFromFileName = TSchHandle (*)(const char* fileName);
using TSchAPI_GetObjectIdFromObjectHandle = char (*)(TSchHandle object);
using TSchAPI_CreateObjectEx = TSchHandle (*)(char kind);
using TSchAPI_ObjectAction = void (*)(TSchHandle object);  // DestroyObject, RedrawObject
using TSchAPI_ImportFromUser = bool (*)(TSchHandle object);
using TSchAPI_GetObjectBoundingRectangle = void (*)(TSchHandle object, TInt* left, TInt* top, TInt* right,
                                                    TInt* bottom);
using TSchAPI_IsCurrentLibraryComponent = bool (*)(TSchHandle component, TSchHandle* document);
using TSchAPI_CreateIterator = TSchHandle (*)(TSchHandle document, char kind);
// CreateGroupIterator, CreateSimpleGroupIterator, GetFirst/NextObject, GetFirst/NextGroupObject,
// GetCurrentLibraryComponent: one handle in, one handle out.
using TSchAPI_HandleToHandle = TSchHandle (*)(TSchHandle handle);
using TSchAPI_DestroyIterator = TInt (*)(TSchHandle iterator);
using TSchAPI_CreatePainter = void (*)(halvane::IInterface** painter);
using TSchAPI_DrawComponentByHandle = void (*)(halvane::IInterface* painter, TSchHandle component, TInt part);

using TSchAPIQuery_WorkspaceObject = TInt (*)(TByte direction, TSchHandle object, TByte* display1, TByte* display2,
                                              TByte* display3, TByte* display4, TByte* display5);
using TSchAPIQuery_GrafObject = TInt (*)(TByte direction, TSchHandle object, char* kind, TInt* x, TInt* y,
                                         TInt* attribute, TByte* state, TInt* ownerPartId, TByte* display0);
using TSchApiQuery_SchComponent = TInt (*)(TByte direction, TSchHandle component, char* text0, TInt* x, TInt* y,
                                           TByte* byte0, TByte* byte1, TInt* attribute, TInt* int0, TInt* int1,
                                           TByte* byte2, TByte* state, TByte* byte3, TByte* byte4, TByte* byte5,
                                           TByte* byte6, char* text1, char* sourceLibraryName, char* libraryReference,
                                           char* text2, char* text3, TInt* int2, TInt* partCount,
                                           TSchHandle* designatorParameter, TSchHandle* childContainer, TInt* int3);
using TSchAPIQuery_ComponentDesignatorLocks = TInt (*)(TByte direction, TSchHandle component, TByte* lock0,
                                                       TByte* lock1);
using TSchAPIQuery_Pin = TInt (*)(TByte direction, TSchHandle pin, TInt* x, TInt* y, TInt* attribute, TByte* state,
                                  TInt* ownerPartId, TByte* display0, TByte* byte0, TByte* byte1, char* text0,
                                  char* text1, char* pinDesignator, char* pinName, TByte* byte2, TByte* byte3,
                                  TByte* byte4, TInt* pinLength, TByte* orientation, TByte* byte5, TByte* byte6,
                                  TByte* byte7, TByte* byte8, TByte* byte9, char* text2, char* text3, TInt* int0);
// A text of kSchTextBufferSize bytes.
using TSchApiQuery_UniqueId = TInt (*)(TByte direction, TSchHandle object, char* text);
using TSchApiQuery_SchParameterCalculatedValue = TSchApiQuery_UniqueId;
using TSchApiQuery_SchParameter = TInt (*)(TByte direction, TSchHandle parameter, TInt* x, TInt* y, TInt* attribute,
                                           TByte* state, TInt* int0, TByte* byte0, TByte* paramType, char* paramName,
                                           char* paramValue, TByte* byte1, TByte* readOnlyState, char* text0,
                                           char* text1, char* text2, TByte* byte2, TByte* byte3);
using TSchApiQuery_Implementation = TInt (*)(TByte direction, TSchHandle implementation, char* modelName,
                                             char* modelKind, TByte* libraryModelAvailable, TByte* useLibraryModel,
                                             char* description, TSchHandle* parameterContainer, char* portMap,
                                             TInt* int0);
using TSchApiQuery_ImplementationDatafileCount = TInt (*)(TByte direction, TSchHandle implementation, TInt* count);
using TSchApiQuery_ImplementationDatafile = TInt (*)(TByte direction, TSchHandle implementation, TInt index,
                                                     char* location, char* entityName, char* kind);
using TSchApiQuery_AddObjectToContainer = TInt (*)(TSchHandle container, TSchHandle object);
using TSchApiQuery_DeleteObjectFromContainer = TSchApiQuery_AddObjectToContainer;

// Bound but not called by the plug-in; the host and tests reach a component's
// implementations through them.
using TSchAPIQuery_ComponentImplementationsCount = TInt (*)(TByte direction, TSchHandle component, TInt* count);
using TSchAPIQuery_ComponentImplementationAt = TInt (*)(TByte direction, TSchHandle component, TInt index,
                                                        TSchHandle* implementation);

}  // namespace drevan
