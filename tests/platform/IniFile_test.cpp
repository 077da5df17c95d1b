/*
 * Exercises ini text from parsing through edits to formatting, the same data kept in files, a
 * registry whose keys are sections of one ini file, and the folders such files live in. An IniFile
 * is edited in memory and reaches the disk through save, whereas registry writes can be read by
 * another object straight away. The folder tests steer the results through XDG variables and HOME,
 * which belong to the whole process, so they put back what they change. The XDG variables must be
 * set before the run, because getenv results go straight into strings and paths, where null is not
 * allowed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"

using halvane::platform::IniFile;
using halvane::platform::RegistryIniFile;
namespace fs = std::filesystem;

TEST(IniFile, FindsSectionsAndKeysIgnoringCaseAndKeepsOtherLines) {
  IniFile ini;
  ini.parse(
      "\xEF\xBB\xBF; leading comment\r\n[Alpha]\r\n Key = spaced value \r\nnot a key "
      "line\r\n\r\n[beta]\nN=12\nBad=12x\n");
  EXPECT_EQ(ini.readString("ALPHA", "key", "-"), "spaced value");
  EXPECT_EQ(ini.readString("Beta", "missing", "-"), "-");
  EXPECT_EQ(ini.readString("Gamma", "Key", "-"), "-");
  EXPECT_EQ(ini.readInteger("beta", "n", 0), 12);
  // 12x is not a number as a whole, so the default 7 comes back rather than the leading 12.
  EXPECT_EQ(ini.readInteger("beta", "bad", 7), 7);
  ini.writeString("alpha", "KEY", "new");
  ini.writeString("Alpha", "Added", "1");
  ini.writeString("Gamma", "G", "2");
  // Formatting drops the byte-order mark and ends lines with a plain newline. A changed key keeps
  // the spelling of the file, a new key goes after the last filled line of its section and before
  // the blank one, and an unknown section is appended at the end.
  EXPECT_EQ(ini.format(),
            "; leading comment\n[Alpha]\nKey=new\nnot a key line\nAdded=1\n\n[beta]\nN=12\nBad=12x\n[Gamma]\nG=2\n");
  ini.eraseSection("BETA");
  EXPECT_FALSE(ini.sectionExists("beta"));
  EXPECT_EQ(ini.keys("alpha"), (std::vector<std::string>{"Key", "Added"}));
}

// What is written reads back with every value as it was, also from a file that starts with
// its byte-order mark twice or with blanks among its marks.
TEST(IniFile, WrittenTextReadsBackTheSameValues) {
  for (const std::string text : {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nK=v\n", "\xEF\xBB\xBF \xEF\xBB\xBF[S]x=1\nK=v\n",
                                 "\xEF\xBB\xBFK=top\n[S]\r\nK = v \r\n", "junk\r\r\n[S]\nK=v\n"}) {
    IniFile ini;
    ini.parse(text);
    IniFile again;
    // If a leftover mark were written out at the start of the text, the second parse would strip
    // it and could take a line for a header that the first parse had not. Comparing the section
    // lists catches that.
    again.parse(ini.format());
    EXPECT_EQ(again.readString("S", "K", "-"), "v") << text;
    EXPECT_EQ(again.sections(), ini.sections()) << text;
  }
}

TEST(IniFile, SavesAndLoadsAFileCreatingItsFolder) {
  const fs::path file = fs::path(std::getenv("XDG_CACHE_HOME")) / "ini-test" / "sub" / "a.ini";
  // Clearing the ini-test folder forces save to create two levels of folders, also when an earlier
  // run left them behind.
  fs::remove_all(file.parent_path().parent_path());
  IniFile ini(file.string());
  ini.writeString("S", "K", "v");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(IniFile(file.string()).readString("s", "k", ""), "v");
}

TEST(Registry, KeysLiveInAnIniFileUnderTheConfigFolder) {
  RegistryIniFile registry("\\Software\\Test\\Reg\\");
  registry.eraseSection("");
  registry.writeString("Sub", "Name", "value");
  registry.writeString("Sub\\Deeper", "Other", "x");
  // The registry's root and the section name are joined into one path, so a root one level higher
  // with reg\sub reaches the same key. Case and the outer backslashes of the root make no
  // difference.
  EXPECT_EQ(RegistryIniFile("software\\test").readString("reg\\sub", "NAME", ""), "value");
  EXPECT_EQ(halvane::platform::registryFile(),
            (fs::path(std::getenv("XDG_CONFIG_HOME")) / "halvane" / "registry.ini").string());
  EXPECT_TRUE(IniFile(halvane::platform::registryFile()).sectionExists("Software\\Test\\Reg\\Sub"));
  // Erasing a key takes its subkeys along, which is why Sub\Deeper is gone as well.
  registry.eraseSection("SUB");
  EXPECT_EQ(registry.readString("Sub", "Name", "gone"), "gone");
  EXPECT_EQ(registry.readString("Sub\\Deeper", "Other", "gone"), "gone");
}

TEST(SpecialFolders, AppDataAndLocalDataAreDifferentXdgFoldersMadeWhenMissing) {
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  const std::string data = std::getenv("XDG_DATA_HOME");
  const std::string fresh = (fs::path(std::getenv("XDG_CACHE_HOME")) / "fresh-data" / "share").string();
  fs::remove_all(fs::path(fresh).parent_path());
  setenv("XDG_DATA_HOME", fresh.c_str(), 1);
  EXPECT_EQ(halvane::platform::specialFolderPath(halvane::platform::kFolderAppData), config);
  EXPECT_EQ(halvane::platform::specialFolderPath(halvane::platform::kFolderLocalAppData), fresh);
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_NE(config, data);
  EXPECT_EQ(halvane::platform::specialFolderPath(5), "");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
}

TEST(SpecialFolders, WithoutAnyHomeNothingIsMadeAtTheRoot) {
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  // The values are copied into strings because a later setenv or unsetenv may invalidate the
  // pointers that getenv returned.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // The XDG rules say a relative path is to be ignored, and with HOME unset there is no fallback
  // left, so both functions answer with an empty path.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  unsetenv("HOME");
  EXPECT_EQ(halvane::platform::appDataFolder(), "");
  EXPECT_EQ(halvane::platform::registryFile(), "");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
}
