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

using TPellor_OpenDocument = std::int32_t (*)(const char* fileName);
using TPellor_CloseDocument = void (*)(std::int32_t document);
using TPellor_SaveDocument = std::int32_t (*)(std::int32_t document, const char* fileName);
using TPellor_LastError = void (*)(char* buffer, std::int32_t size);
