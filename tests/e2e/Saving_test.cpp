/*
 * Saves each kind of document over an existing file or into the host's own store, and compares the
 * files left on disk. The fixture prepares a fresh folder, the viewer plug-in and a sample
 * document, and its host method turns a kind and some script lines into one run. A file size limit
 * on that run makes writing fail as a full disk would. The old file is written by the test itself,
 * outside that limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "HostRun.h"
#include "SampleDocument.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadFile.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr const char* kOld = "the file the user had\n";
// Smaller than every document below.
constexpr std::uint64_t kNearlyFullDisk = 200;

// Each kind of document the host saves, opened from a file and saved over another.
struct KindOfDocument {
  std::string name;
  std::string source;
  std::string extension;
  std::vector<std::string> changes;  // script lines that leave the document modified
  // For the netlist this is the whole source file, so the saved text must repeat all of it; the
  // other two kinds are known by their first line.
  std::string head;                  // how the saved file begins
};

class Saving : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshTestFolder("saving");
    plugins_ = pluginFolder(folder_, {{"libkorvel.so", KORVEL_PLUGIN}});
    std::ofstream(folder_ + "/filter.sdf", std::ios::binary) << e2e::sampleDocument();
    // Saved files go to a folder of their own, apart from the sources and plug-ins.
    std::filesystem::create_directories(out());
  }
  std::vector<KindOfDocument> kinds() const {
    return {
        {"viewer document", folder_ + "/filter.sdf", "sdf", {"Korvel:InsertCell"}, "SDF: 1.0\n"},
        {"netlist",
         std::string(EXAMPLES_DIR) + "/rc_lowpass.nsx",
         "nsx",
         {},
         readWholeFile(std::string(EXAMPLES_DIR) + "/rc_lowpass.nsx")},
        {"schematic", std::string(EXAMPLES_DIR) + "/rc_filter.sch", "sch", {}, "SCH 1.0\n"},
    };
  }
  std::string out() const { return folder_ + "/out"; }
  HostRun host(const KindOfDocument& kind, std::vector<std::string> lines, std::uint64_t fileSizeLimit) const {
    // Both inserts go to the front, so the later one ends up first: the document is opened, then
    // changed, then the caller's lines run. For the viewer document that is "open",
    // "Korvel:InsertCell" and then, say, "save".
    lines.insert(lines.begin(), kind.changes.begin(), kind.changes.end());
    lines.insert(lines.begin(), "open " + kind.source);
    std::vector<std::string> arguments;
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    return runHost(arguments, plugins_, {}, fileSizeLimit);
  }

  std::string folder_;
  std::string plugins_;
};

TEST_F(Saving, ASaveThatFailsOnANearlyFullDiskLeavesTheOldFileAndReportsItAndASaveReplacesIt) {
  for (const KindOfDocument& kind : kinds()) {
    const std::string folder = out() + "/" + kind.extension;
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/target." + kind.extension;
    // Written afresh for each kind, so that a save which fails has something to lose.
    std::ofstream(target, std::ios::binary) << kOld;
    // Through the menu (the run goes on after the failure), then as a script line.
    const HostRun failed =
        host(kind, {"answer-file " + target, "menu File/Save As", "Echo:Modified", "save " + target}, kNearlyFullDisk);
    EXPECT_NE(failed.exitCode, 0) << kind.name;
    EXPECT_THAT(failed.err, HasSubstr("cannot save the current document")) << kind.name;
    EXPECT_EQ(readWholeFile(target), kOld) << kind.name;
    // The target must be the only entry, so a failed save may not leave a partly written file
    // beside it.
    EXPECT_THAT(folderEntries(folder), ElementsAre("target." + kind.extension)) << kind.name;

    // A limit of 0 means no limit. The same target is used again, so this save has to replace the
    // old file.
    const HostRun saved = host(kind, {"save " + target, "Echo:Modified"}, 0);
    EXPECT_EQ(saved.exitCode, 0) << kind.name << saved.err;
    EXPECT_THAT(readWholeFile(target), StartsWith(kind.head)) << kind.name;
    EXPECT_THAT(folderEntries(folder), ElementsAre("target." + kind.extension)) << kind.name;
    EXPECT_THAT(saved.out, HasSubstr("Echo:Modified no")) << kind.name;
  }
}

TEST_F(Saving, AViewerDocumentThatCouldNotBeSavedStaysModifiedAndTheMessageNamesTheFile) {
  // A copy, because kinds() returns a temporary list and a reference into it would not outlive
  // this statement.
  const KindOfDocument document = kinds().front();
  const std::string target = out() + "/target.sdf";
  std::ofstream(target, std::ios::binary) << kOld;
  const HostRun failed =
      host(document, {"answer-file " + target, "menu File/Save As", "Echo:Modified"}, kNearlyFullDisk);
  EXPECT_THAT(failed.err, HasSubstr("The document could not be saved to " + target + "."));
  // InsertCell modified the document before the attempt, and a failed save must not clear that
  // flag.
  EXPECT_THAT(failed.out, HasSubstr("Echo:Modified yes"));
  EXPECT_EQ(readWholeFile(target), kOld);
}

// The host's own store begins empty: its first save makes the folders it needs, and what it
// holds opens and saves as the document saved to a disk file does.
TEST_F(Saving, ANetlistAndAViewerDocumentAreSavedIntoAnEmptyStoreAndOpenFromIt) {
  const std::string temporary = out() + "/temporary";
  std::filesystem::create_directories(temporary);
  // The viewer document and the netlist; the schematic is not part of this check.
  for (const KindOfDocument& kind : {kinds()[0], kinds()[1]}) {
    const std::string stored = "vfs:/saved/copy." + kind.extension;
    const std::string direct = out() + "/direct." + kind.extension;
    const std::string copy = out() + "/copy." + kind.extension;
    // The store lies under the folder given as TMPDIR, so removing it makes each kind begin with
    // an empty one. On the first pass there is nothing to remove, which is no error.
    std::filesystem::remove_all(temporary + "/halvane-store");
    // The document is closed before the stored one is opened, so the last save can only write what
    // was read back from the store.
    const std::vector<std::string> lines{"open " + kind.source, "save " + direct, "save " + stored, "close",
                                         "open " + stored,      "save " + copy};
    std::vector<std::string> arguments;
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    const HostRun run = runHost(arguments, plugins_, {"TMPDIR=" + temporary});
    EXPECT_EQ(run.exitCode, 0) << kind.name << run.err;
    EXPECT_THAT(readWholeFile(direct), StartsWith(kind.head)) << kind.name;
    // Comparing inside EXPECT_TRUE keeps the files' contents, binary for the viewer document, out
    // of a failure message.
    EXPECT_TRUE(readWholeFile(copy) == readWholeFile(direct)) << kind.name;
  }
}

}  // namespace
