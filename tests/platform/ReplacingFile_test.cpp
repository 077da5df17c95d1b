/*
 * Checks saving through a temporary file beside the target that takes its place only at the
 * commit. The calls run open, write, commit; an object that fails or is destroyed before that
 * leaves the old content and removes its temporary file. replaceFileContent does the whole
 * sequence in one call, and an ini file's save gives the same guarantee. Failures are provoked
 * with FileSizeLimit, which acts while it is in scope, and folder listings reveal any leftover
 * file.
 */
#include "platform/ReplacingFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/IniFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadFile.h"

namespace fs = std::filesystem;
using halvane::platform::ReplacingFile;
using testing::ElementsAre;

namespace {

constexpr const char* kOld = "the old content\n";

// Gives each test an empty folder named after it, cleared of anything an earlier run left, so that
// a folder listing holds just what the test itself made.
class Replacing : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) /
              ("replacing-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::string folder() const { return folder_.string(); }
  static void write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file is closed before the test goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static fs::perms permissionsOf(const std::string& path) { return fs::status(path).permissions(); }

  fs::path folder_;
};

TEST_F(Replacing, TheTargetChangesOnlyAtTheCommit) {
  const std::string target = pathOf("file.txt");
  write(target, kOld);
  ReplacingFile file(target);
  ASSERT_TRUE(file.open());
  ASSERT_TRUE(file.write("the new content\n"));
  EXPECT_EQ(readWholeFile(target), kOld);
  EXPECT_EQ(folderEntries(folder()).size(), 2u);  // the temporary file beside it
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(readWholeFile(target), "the new content\n");
  EXPECT_THAT(folderEntries(folder()), ElementsAre("file.txt"));
}

TEST_F(Replacing, AFailedOrAbandonedSaveLeavesTheOldFileAndNoTemporaryFile) {
  // Small content fails when it is flushed at the commit, large content already on the way.
  for (const std::size_t size : {600u, 300000u}) {
    const std::string target = pathOf("file.txt");
    write(target, kOld);
    {
      // Declared before file and therefore destroyed after it, so the removal of the temporary
      // file also happens under the limit. The checks below the block run without it.
      const FileSizeLimit disk(512);
      ReplacingFile file(target);
      ASSERT_TRUE(file.open());
      // The result is left unchecked because it depends on the size: 600 bytes may still sit in a
      // buffer and seem written. The commit has to report the failure in both cases, with the
      // error of the step that failed.
      file.write(std::string(size, 'x'));
      EXPECT_FALSE(file.commit()) << size;
      EXPECT_EQ(file.error(), EFBIG) << size;
    }
    EXPECT_EQ(readWholeFile(target), kOld) << size;
    EXPECT_THAT(folderEntries(folder()), ElementsAre("file.txt")) << size;
  }
  {
    ReplacingFile abandoned(pathOf("file.txt"));
    ASSERT_TRUE(abandoned.open());
    abandoned.write("half of it");
  }
  EXPECT_EQ(readWholeFile(pathOf("file.txt")), kOld);
  EXPECT_THAT(folderEntries(folder()), ElementsAre("file.txt"));
}

TEST_F(Replacing, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheKindsOwn) {
  // The mask decides the mode of a new user file: 0666 without the bits of 022 is 0644. It belongs
  // to the whole process, so the old value is put back at the end.
  const mode_t mask = ::umask(022);
  // The existing files carry 0640 and 0604, which neither kind gives to a new file here, so a kept
  // mode cannot be mistaken for a default one.
  const struct {
    ReplacingFile::Kind kind;
    bool existing;
    fs::perms expected;
  } cases[] = {
      {ReplacingFile::Kind::User, true, fs::perms(0640)},
      {ReplacingFile::Kind::Private, true, fs::perms(0604)},
      {ReplacingFile::Kind::User, false, fs::perms(0644)},
      {ReplacingFile::Kind::Private, false, fs::perms(0600)},
  };
  for (const auto& c : cases) {
    const std::string target = pathOf("file.txt");
    // Without this the file from the previous round would turn a new-file case into a replacement.
    fs::remove(target);
    if (c.existing) {
      write(target, kOld);
      fs::permissions(target, c.expected);
    }
    EXPECT_TRUE(halvane::platform::replaceFileContent(target, "new", c.kind));
    EXPECT_EQ(readWholeFile(target), "new");
    EXPECT_EQ(permissionsOf(target), c.expected) << static_cast<int>(c.kind) << c.existing;
  }
  ::umask(mask);
}

TEST_F(Replacing, AUserFileIsWrittenThroughItsLinksAndAPrivateFileRefusesThem) {
  fs::create_directories(folder_ / "real");
  const std::string real = pathOf("real/file.txt");
  write(real, kOld);
  const std::string link = pathOf("link.txt");
  const std::string chained = pathOf("chained.txt");
  // A relative link target counts from the folder of the link and not from the working directory.
  fs::create_symlink("real/file.txt", link);
  fs::create_symlink("link.txt", chained);

  EXPECT_FALSE(halvane::platform::replaceFileContent(link, "private", ReplacingFile::Kind::Private));
  EXPECT_EQ(readWholeFile(real), kOld);
  EXPECT_TRUE(halvane::platform::replaceFileContent(chained, "through two links"));
  EXPECT_EQ(readWholeFile(real), "through two links");
  // Renaming a file onto a link would replace the link with a plain file. That both are still
  // links shows that the file at the end of the chain was the one replaced.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(chained));
  EXPECT_THAT(folderEntries(pathOf("real")), ElementsAre("file.txt"));
  EXPECT_THAT(folderEntries(folder()), ElementsAre("chained.txt", "link.txt", "real"));

  // A link to a file not made yet makes it where the link points.
  fs::create_symlink("real/new.txt", pathOf("dangling.txt"));
  EXPECT_TRUE(halvane::platform::replaceFileContent(pathOf("dangling.txt"), "made"));
  EXPECT_EQ(readWholeFile(pathOf("real/new.txt")), "made");
}

TEST_F(Replacing, WhatCannotBeReplacedFailsAtTheOpen) {
  fs::create_directories(folder_ / "folder");
  // A folder, a file in a missing folder, an empty name and a device: each has to be refused at
  // the open with an error set, and a commit after that must fail too.
  const std::string cases[] = {pathOf("folder"), pathOf("missing/file.txt"), "", "/dev/null"};
  for (const auto& target : cases) {
    ReplacingFile file(target);
    EXPECT_FALSE(file.open()) << target;
    EXPECT_NE(file.error(), 0) << target;
    EXPECT_FALSE(file.commit()) << target;
  }
  // The link points to itself, so following it must end in a failure and not go round forever.
  fs::create_symlink("loop.txt", pathOf("loop.txt"));
  EXPECT_FALSE(halvane::platform::replaceFileContent(pathOf("loop.txt"), "x"));
  EXPECT_THAT(folderEntries(folder()), ElementsAre("folder", "loop.txt"));
}

TEST_F(Replacing, ASettingsFileThatCannotBeSavedKeepsItsOldValues) {
  const std::string path = pathOf("settings.ini");
  write(path, "[Main]\nKey=old\n");
  halvane::platform::IniFile ini(path);
  ini.writeString("Main", "Key", std::string(2000, 'n'));
  {
    const FileSizeLimit disk(100);
    EXPECT_FALSE(ini.save());
  }
  EXPECT_EQ(readWholeFile(path), "[Main]\nKey=old\n");
  EXPECT_THAT(folderEntries(folder()), ElementsAre("settings.ini"));
  // The failed save did not lose the edit: the same object still holds the 2000-character value
  // and can write it once the limit is lifted.
  EXPECT_TRUE(ini.save());
  EXPECT_EQ(halvane::platform::IniFile(path).readString("Main", "Key", ""), std::string(2000, 'n'));
}

}  // namespace
