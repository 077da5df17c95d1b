/*
 * Covers which engine names may be loaded, how starting and stopping behave when there is no
 * default engine, and how one setting is read from an ini file. The engine test works on
 * process-wide state and releases it at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/Rt_Util.h"
#include "simulation/QuarnAPI.h"
#include "simulation/SimInterface.h"

namespace {

TEST(EngineNames, OnlyNamesBelowThePlugInFolderMayBeLoaded) {
  // Two dots inside a name, as in "a..b.dll", are harmless; only a whole ".." path part is
  // refused, with either kind of slash.
  for (const char* allowed : {"quarn.dll", "Quarn_Scripted.dll", "engines/spice.dll", "engines\\spice.dll", "a..b.dll"})
    EXPECT_TRUE(drevan::IsAllowedEngineName(allowed)) << allowed;
  for (const char* refused : {"/usr/lib/libevil.so", "\\\\server\\evil.dll", "C:\\evil.dll", "../evil.dll",
                              "engines/../../evil.dll", "engines\\..\\evil.dll", ""})
    EXPECT_FALSE(drevan::IsAllowedEngineName(refused)) << refused;
}

TEST(DefaultEngine, ThatCannotBeLoadedLeavesBothEntriesNoneAndEveryRunGets17) {
  // The test program's folder holds no engine.
  drevan::LoadDefaultEngine();
  EXPECT_EQ(drevan::DefaultEngine().Library, nullptr);
  EXPECT_EQ(drevan::DefaultEngine().Start, nullptr);
  EXPECT_EQ(drevan::DefaultEngine().Stop, nullptr);
  // With Start null, the call has to answer 17 instead of going through the entry.
  EXPECT_EQ(drevan::EngineStart("NetlistFilename=x.nsx"), 17);
  drevan::EngineStop();  // harmless
  drevan::ReleaseDefaultEngine();
}

TEST(Settings, AlwaysLoadErrorFileIsReadFromTheUsersLocalDataFolder) {
  const std::string ini = rt::IncludeTrailingBackslash(rt::GetUserLocalDataFolder()) + "Drevan.ini";
  // A file left by an aborted run would spoil the next check, which expects false when there is no
  // file.
  std::filesystem::remove(ini);
  EXPECT_FALSE(drevan::ReadAlwaysLoadErrorFile());
  const std::vector<std::pair<std::string, bool>> cases = {
      {"[Ferrow]\nAlwaysLoadErrorFile=1\n", true},  {"[ferrow]\nalwaysloaderrorfile = True\n", true},
      {"[Ferrow]\nAlwaysLoadErrorFile=0\n", false}, {"[Ferrow]\nAlwaysLoadErrorFile=no\n", false},
      {"[Other]\nAlwaysLoadErrorFile=1\n", false},
  };
  for (const auto& [content, expected] : cases) {
    // The temporary stream closes at the end of this statement, so the content is written before
    // it is read; opening it also discards the previous case.
    std::ofstream(ini) << content;
    EXPECT_EQ(drevan::ReadAlwaysLoadErrorFile(), expected) << content;
  }
  std::filesystem::remove(ini);
}

}  // namespace
