#pragma once
// The stand-in schematic library's own functions for the host: opening, saving and closing
// schematic documents. The plug-ins reach the documents only through the SchAPI_* exports.

#include <cstdint>

#define PELLOR_EXPORT extern "C" __attribute__((visibility("default")))

// The document's handle (already open documents give their handle again), 0 when the file
// cannot be read; Pellor_LastError then tells why.
PELLOR_EXPORT std::int32_t Pellor_OpenDocument(const char* fileName);
PELLOR_EXPORT void Pellor_CloseDocument(std::int32_t document);
// Writes the document in the schematic text format; non-zero on success.
PELLOR_EXPORT std::int32_t Pellor_SaveDocument(std::int32_t document, const char* fileName);
PELLOR_EXPORT void Pellor_LastError(char* buffer, std::int32_t size);
// The document as it is now (edits not saved yet included), in the schematic text format, cut
// to fit the buffer; answers the size the whole text needs with its terminating zero, 0 for
// an unknown document.
PELLOR_EXPORT std::int32_t Pellor_DocumentText(std::int32_t document, char* buffer, std::int32_t size);
// The component of that designator (matched exactly) and its first simulation implementation
// (0 when it has none); 0 when the document has no such component.
PELLOR_EXPORT std::int32_t Pellor_FindComponent(std::int32_t document, const char* designator,
                                                std::int32_t* implementation);

using TPellor_OpenDocument = std::int32_t (*)(const char* fileName);
using TPellor_CloseDocument = void (*)(std::int32_t document);
using TPellor_SaveDocument = std::int32_t (*)(std::int32_t document, const char* fileName);
using TPellor_LastError = void (*)(char* buffer, std::int32_t size);
using TPellor_DocumentText = std::int32_t (*)(std::int32_t document, char* buffer, std::int32_t size);
using TPellor_FindComponent = std::int32_t (*)(std::int32_t document, const char* designator,
                                               std::int32_t* implementation);
