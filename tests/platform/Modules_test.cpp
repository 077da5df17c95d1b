/*
 * Checks how Windows-style module names are turned into shared library files, and how loaded
 * modules are found by name or by an address in their code.
 */
#include "platform/Modules.h"

#include <gtest/gtest.h>

namespace platform = halvane::platform;

// Lives in the test executable itself, so its address has to lead to mainProgram() and not to a
// library.
static int functionInTheTestProgram() { return 0; }

TEST(Modules, WindowsNamesMapToSharedLibraryFiles) {
  // Only the last path part is renamed: it is lowercased, loses .dll and gains lib and .so.
  // Folders keep their case, backslashes become slashes, and a finished name such as libfoo.so
  // passes unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"Korvel.dll", "libkorvel.so"},
      {"QUARN.DLL", "libquarn.so"},
      {"C:\\plug\\Drevan.dll", "C:/plug/libdrevan.so"},
      {"/opt/x/libfoo.so", "/opt/x/libfoo.so"},
      {"sub/Engine", "sub/libengine.so"},
  };
  for (const auto& [windows, file] : cases) EXPECT_EQ(platform::moduleFileName(windows), file) << windows;
}

TEST(Modules, FindsLoadedModulesByNameWithoutLoading) {
  // The platform library is loaded by this test program; "Halvane_Platform.dll" names it.
  platform::ModuleHandle self = platform::findLoadedModule("HALVANE_PLATFORM.dll");
  ASSERT_NE(self, nullptr);
  EXPECT_NE(platform::modulePath(self).find("libhalvane_platform.so"), std::string::npos);
  EXPECT_EQ(platform::findLoadedModule("NotLoadedAnywhere.dll"), nullptr);
}

TEST(Modules, TheContainingModuleOfCodeIsItsLibrary) {
  const auto module = platform::moduleContaining(reinterpret_cast<const void*>(&platform::findLoadedModule));
  // Lookup by address and by name must give the same handle, so handles can be compared directly.
  EXPECT_EQ(module, platform::findLoadedModule("halvane_platform.dll"));
  EXPECT_EQ(platform::moduleContaining(reinterpret_cast<const void*>(&functionInTheTestProgram)),
            platform::mainProgram());
}

TEST(Modules, LoadingAMissingFileReportsWhy) {
  EXPECT_EQ(platform::loadModule("/nonexistent/Nothing.dll"), nullptr);
  EXPECT_FALSE(platform::lastModuleError().empty());
}
