/*
 * Loads the library manager's module into the test process and asks the manager for model files.
 * One test leads it to a folder through an environment variable; the other opens and closes a
 * design through a second module's entry points, and so shows that a relative location resolves
 * only while that design is open. Both write the small model files they search for below the test
 * output folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Modules.h"
#include "simulation/RT_Tessaly.h"

namespace {
namespace fs = std::filesystem;

struct Answer {
  bool found = false;
  std::string path;
};

// A miss is no error: the call must return kOk either way, and a path left null is what marks the
// model as not found. The text is copied into the Answer, so it does not depend on the manager's
// pointer afterwards.
Answer ask(drevan::ILibraryManager& manager, const char* model, const char* kind, const char* file) {
  const char* path = nullptr;
  const char* foundIn = nullptr;
  EXPECT_EQ(manager.FindModelInFile(model, kind, file, &path, &foundIn), halvane::kOk);
  return {path != nullptr, path ? path : ""};
}

TEST(LibraryManager, IsFoundOnceTheHostLoadedItAndFindsModelFiles) {
  // Has to run before loadModule, in a process where nothing has loaded the library yet.
  EXPECT_FALSE(drevan::GetHostLibraryManager());
  ASSERT_TRUE(halvane::platform::loadModule(TESSALY_LIBRARY)) << halvane::platform::lastModuleError();
  auto manager = drevan::GetHostLibraryManager();
  ASSERT_TRUE(manager);

  const fs::path folder = fs::path(TEST_OUTPUT_DIR) / "models";
  fs::create_directories(folder);
  std::ofstream(folder / "bjt.mdl") << "* transistors\n.MODEL Q2N2222 NPN(IS=1e-14)\n";
  std::ofstream(folder / "amp.ckt") << ".subckt OPAMP in out\n.ends\n";
  // The variable belongs to the whole process, so it is unset at the end to keep this folder out
  // of other tests' searches.
  setenv("HALVANE_MODEL_PATH", folder.c_str(), 1);

  // The lower-case name still matches ".MODEL Q2N2222", and the bare file name is looked up in the
  // folder from the variable.
  EXPECT_EQ(ask(*manager, "q2n2222", "MDL", "bjt.mdl").path, (folder / "bjt.mdl").string());
  EXPECT_TRUE(ask(*manager, "Q2N2222", "MDL", "").found);  // any file
  // The right file and name are not enough: bjt.mdl holds the name as a .MODEL, not as a .subckt.
  EXPECT_FALSE(ask(*manager, "Q2N2222", "CKT", "bjt.mdl").found);
  EXPECT_EQ(ask(*manager, "OPAMP", "CKT", (folder / "amp.ckt").c_str()).path, (folder / "amp.ckt").string());
  EXPECT_FALSE(ask(*manager, "Q2N3904", "MDL", "").found);

  const char* path = nullptr;
  const char* foundIn = nullptr;
  // The test never writes parts.schlib; the model is found in amp.ckt all the same.
  EXPECT_EQ(manager->FindModelForComponent("OPAMP", "SIM", "OpAmp", (folder / "parts.schlib").c_str(), &path, &foundIn),
            halvane::kOk);
  // Must stop the test on null, because building a std::string from a null pointer is undefined.
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path), (folder / "amp.ckt").string());
  unsetenv("HALVANE_MODEL_PATH");
}

// A location written relative to a design is found beside the design, wherever the host runs.
TEST(LibraryManager, FindsARelativeModelLocationBesideAnOpenDesign) {
  ASSERT_TRUE(halvane::platform::loadModule(TESSALY_LIBRARY)) << halvane::platform::lastModuleError();
  ASSERT_TRUE(halvane::platform::loadModule(MARROWICK_LIBRARY)) << halvane::platform::lastModuleError();
  const auto project = [](const char* entry) {
    return halvane::platform::moduleSymbol(halvane::platform::findLoadedModule("Marrowick.dll"), entry);
  };
  const auto open = reinterpret_cast<std::int32_t (*)(const char*)>(project("Marrowick_OpenProject"));
  const auto close = reinterpret_cast<void (*)(const char*)>(project("Marrowick_CloseProject"));
  ASSERT_TRUE(open && close);
  auto manager = drevan::GetHostLibraryManager();
  ASSERT_TRUE(manager);

  const fs::path design = fs::path(TEST_OUTPUT_DIR) / "design";
  fs::create_directories(design / "models");
  std::ofstream(design / "models" / "bjt.mdl") << ".MODEL Q2N2222 NPN(IS=1e-14)\n";
  std::ofstream(design / "stage.sch") << "SCH 1.0\n";
  // If the working directory were the design folder, the relative name could be found with no
  // design open and the check below would prove nothing.
  ASSERT_NE(fs::current_path(), design);
  EXPECT_FALSE(ask(*manager, "Q2N2222", "MDL", "models/bjt.mdl").found);

  ASSERT_EQ(open((design / "stage.sch").c_str()), 1);
  EXPECT_EQ(ask(*manager, "Q2N2222", "MDL", "models/bjt.mdl").path, (design / "models" / "bjt.mdl").string());
  close((design / "stage.sch").c_str());
  // The same question as before opening, so closing has to take the design's folder out of the
  // search again.
  EXPECT_FALSE(ask(*manager, "Q2N2222", "MDL", "models/bjt.mdl").found);
}

}  // namespace
