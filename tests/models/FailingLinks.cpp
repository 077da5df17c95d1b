// A schematic library whose implementation has three datafile links of which the second
// cannot be read; it answers nothing else.

#include <cstring>

#include "boundary/SchematicLibrary.h"
#include "platform/Text.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

using namespace drevan;

// Gives the model name LINKED for whatever handle is asked about and leaves the other outputs as
// the caller set them.
FAKE_EXPORT TInt SchApiQuery_Implementation(TByte, TSchHandle, char* modelName, char*, TByte*, TByte*, char*,
                                            TSchHandle*, char*, TInt*) {
  halvane::text::copyToBuffer("LINKED", modelName, kSchTextBufferSize);
  return kSchOk;
}

FAKE_EXPORT TInt SchApiQuery_ImplementationDatafileCount(TByte, TSchHandle, TInt* count) {
  *count = 3;
  return kSchOk;
}

FAKE_EXPORT TInt SchApiQuery_ImplementationDatafile(TByte, TSchHandle, TInt index, char* location, char* entity,
                                                    char* kind) {
  // The index counts from 0, so 1 is the second link. It fails before any buffer is written.
  if (index == 1) return kSchFailed;
  // Index 2 gives link2.mdl with the entity M2. The location has its own size limit, different
  // from the other two texts.
  halvane::text::copyToBuffer("link" + std::to_string(index) + ".mdl", location, kSchLongTextBufferSize);
  halvane::text::copyToBuffer("M" + std::to_string(index), entity, kSchTextBufferSize);
  halvane::text::copyToBuffer("MDL", kind, kSchTextBufferSize);
  return kSchOk;
}
