/*
 * Opens schematic documents and workspace projects for the tests and finds components and their
 * implementations in them. Projects are reached through functions looked up by name in the
 * workspace library, which is loaded once and kept. A global test environment loads it before the
 * first test, after checking that no workspace can be found yet.
 */
#include "SchematicFixture.h"

#include <gtest/gtest.h>

#include "host/marrowick/Marrowick.h"
#include "host/pellor/Pellor.h"
#include "models/New_SchProcs.h"
#include "platform/Modules.h"
#include "simulation/RT_Workspace.h"

namespace fixture {
using namespace drevan;

std::string dataPath(const std::string& name) {
  return name.starts_with("/") ? name : std::string(TEST_DATA_DIR) + "/" + name;
}

TSchHandle openDocument(const std::string& name) {
  const TSchHandle document = Pellor_OpenDocument(dataPath(name).c_str());
  char error[256];
  // The error text is fetched straight after the opening. A zero handle is recorded as a failure
  // but still returned, so the caller goes on.
  Pellor_LastError(error, sizeof error);
  EXPECT_NE(document, 0) << error;
  return document;
}

TSchHandle component(TSchHandle document, const std::string& designator) {
  TSchHandle found = 0;
  ForEachDocumentObject(document, kSchKindComponent, [&](TSchHandle handle) {
    TSchComponent candidate(handle);
    candidate.Exchange(kSchRead);
    // The walk cannot be stopped from here, so the first match is kept and later duplicates are
    // ignored.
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

namespace {

void* workspaceLibrary() {
  static void* library = nullptr;
  // A failed load leaves the pointer null, so the next call tries again.
  if (!library) library = halvane::platform::loadModule(MARROWICK_LIBRARY);
  return library;
}

// The workspace library is loaded the way the host loads it, after the plug-in code started.
class WorkspaceLoading : public testing::Environment {
 public:
  void SetUp() override {
    halvane::InterfacePtr<IWorkspace> workspace;
    EXPECT_EQ(GetHostWorkspace(workspace), halvane::kOk);
    EXPECT_FALSE(workspace) << "found a workspace before its library was loaded";
    ASSERT_NE(workspaceLibrary(), nullptr) << halvane::platform::lastModuleError();
    EXPECT_EQ(GetHostWorkspace(workspace), halvane::kOk);
    EXPECT_TRUE(workspace) << "the workspace library was loaded but not found";
  }
};

// The variable exists so that registration happens before main; the test framework owns and
// deletes the environment.
[[maybe_unused]] testing::Environment* const workspaceLoading = testing::AddGlobalTestEnvironment(new WorkspaceLoading);

template <class F>
F workspaceFunction(const char* name) {
  return reinterpret_cast<F>(halvane::platform::moduleSymbol(workspaceLibrary(), name));
}

}  // namespace

// The name is passed on unchanged, without dataPath, so callers give the full path. A missing
// function counts as a failed opening.
bool openProject(const std::string& fileName) {
  auto open = workspaceFunction<TMarrowick_OpenProject>("Marrowick_OpenProject");
  return open && open(fileName.c_str()) != 0;
}

void closeProject(const std::string& fileName) {
  if (auto close = workspaceFunction<TMarrowick_CloseProject>("Marrowick_CloseProject")) close(fileName.c_str());
}

}  // namespace fixture
