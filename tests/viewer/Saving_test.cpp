/*
 * Saves a document, a stored wave and a CSV export over an existing file, and checks what is left
 * on disk after success and after failure. The fixture builds one chart with one wave and an empty
 * folder for each test; a table of save functions then lets the same checks run on each format.
 * Failures are forced by capping the file size while the save runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "WindowFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "viewer/FileIO.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

constexpr const char* kOld = "the file the user had\n";

// Each kind of file the viewer writes over one the user may already have.
struct TKindOfFile {
  const char* Name;
  const char* Head;  // how the new content begins
  std::function<bool(korvel::TSimDataWindow&, const std::string&)> Save;
};

class Saving : public DataWindowTest {
 protected:
  void SetUp() override {
    korvel::TWaveChart* chart = window->CreateChart("Tran", "", "s", "", false, 0, false, false, true);
    window->ActiveChart = chart;
    wave_ = chart->AddSourceWave("W", false, false, "V");
    // The point count matters twice: 2000 is expected in the stored wave's header, and the output
    // has to outgrow the 4096-byte limit or the forced failures would not happen.
    for (int i = 0; i < 2000; ++i) wave_->AddPoint(i * 1e-3, 0, 0.5 * i, 0);
    folder_ = Folder() / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  // The lambdas capture the fixture and read wave_ when called, so SetUp must have run and the
  // list must not outlive the test.
  std::vector<TKindOfFile> Kinds() {
    return {
        {"document", "SDF: 1.0\n", [](auto& window, auto& path) { return korvel::WriteDocumentFile(path, window); }},
        {"stored wave", "W\r\n2000\t0\r\n",
         [this](auto& window, auto& path) { return korvel::WriteStoredWave(path, window, *wave_); }},
        {"CSV export", "s,W\r\n",
         [this](auto& window, auto& path) {
           // Success is judged by the message box count staying the same across the export.
           const std::size_t boxes = BoxesShown();
           korvel::ExportWavesCsv(path, {wave_}, window);
           return BoxesShown() == boxes;  // else "File write error."
         }},
    };
  }
  std::string In(const std::string& name) const { return (folder_ / name).string(); }

  korvel::TSourceWave* wave_ = nullptr;
  fs::path folder_;
};

TEST_F(Saving, AFailedSaveOfEachKindLeavesTheOldFileAndNoTemporaryFileAndASaveReplacesIt) {
  for (const TKindOfFile& kind : Kinds()) {
    const std::string path = In("target");
    WriteBytes(path, kOld);
    {
      // The inner block ends the limit before the second save, which has to succeed on the same
      // path.
      const FileSizeLimit nearlyFullDisk(4096);
      EXPECT_FALSE(kind.Save(*window, path)) << kind.Name;
    }
    EXPECT_EQ(ReadBytes(path), kOld) << kind.Name;
    EXPECT_THAT(folderEntries(folder_.string()), ElementsAre("target")) << kind.Name;

    EXPECT_TRUE(kind.Save(*window, path)) << kind.Name;
    EXPECT_THAT(ReadBytes(path), StartsWith(kind.Head)) << kind.Name;
    EXPECT_THAT(folderEntries(folder_.string()), ElementsAre("target")) << kind.Name;
  }
}

TEST_F(Saving, EachKindKeepsTheFilesPermissionsAndIsWrittenThroughALinkToIt) {
  for (const TKindOfFile& kind : Kinds()) {
    // Start afresh for each kind, since create_symlink throws if the previous round's link is
    // still there.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "real");
    const std::string real = In("real/target");
    WriteBytes(real, kOld);
    // With the common umask 022 a newly created file would get 0644, so 0640 shows that the old
    // mode was carried over.
    fs::permissions(real, fs::perms(0640));
    // The relative target resolves from the link's own folder, not the working directory.
    fs::create_symlink("real/target", In("link"));

    EXPECT_TRUE(kind.Save(*window, In("link"))) << kind.Name;
    EXPECT_TRUE(fs::is_symlink(In("link"))) << kind.Name;
    EXPECT_THAT(ReadBytes(real), StartsWith(kind.Head)) << kind.Name;
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640)) << kind.Name;
    EXPECT_THAT(folderEntries(In("real")), ElementsAre("target")) << kind.Name;
  }
}

TEST_F(Saving, ADocumentThatCouldNotBeSavedStaysModifiedAndTheMessageNamesTheFile) {
  const std::string path = In("run.sdf");
  WriteBytes(path, kOld);
  window->Modified = true;
  {
    const FileSizeLimit nearlyFullDisk(4096);
    EXPECT_FALSE(window->SaveDocument(path));
  }
  EXPECT_TRUE(window->Modified);
  // An assertion, because back() on an empty list would be undefined.
  ASSERT_EQ(BoxesShown(), 1u);
  EXPECT_EQ(responder->shown().back().text, "The document could not be saved to " + path + ".");
  EXPECT_EQ(ReadBytes(path), kOld);
}

}  // namespace
