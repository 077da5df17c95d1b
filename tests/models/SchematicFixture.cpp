#include "SchematicFixture.h"

#include <gtest/gtest.h>

#include "host/pellor/Pellor.h"
#include "models/New_SchProcs.h"

namespace fixture {
using namespace drevan;

std::string dataPath(const std::string& name) { return name.starts_with("/") ? name : std::string(TEST_DATA_DIR) + "/" + name; }

TSchHandle openDocument(const std::string& name) {
  const TSchHandle document = Pellor_OpenDocument(dataPath(name).c_str());
  char error[256];
  Pellor_LastError(error, sizeof error);
  EXPECT_NE(document, 0) << error;
  return document;
}

TSchHandle component(TSchHandle document, const std::string& designator) {
  TSchHandle found = 0;
  ForEachDocumentObject(document, kSchKindComponent, [&](TSchHandle handle) {
    TSchComponent candidate(handle);
    candidate.Exchange(kSchRead);
    if (!found && candidate.GetDesignator() == designator) found = handle;
  });
  return found;
}

TSchHandle implementation(TSchHandle component) {
  auto at = SchFunctionAs<TSchAPIQuery_ComponentImplementationAt>("SchAPIQuery_ComponentImplementationAt");
  TSchHandle found = 0;
  if (!at || at(kSchRead, component, 0, &found) != kSchOk) return 0;
  return found;
}

}  // namespace fixture
