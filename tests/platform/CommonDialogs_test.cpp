/*
 * Drives the file and printer dialogs without a user. A test queues an answer on a
 * ScopedScriptedResponder, calls the dialog function, then checks the result and the description
 * that the responder recorded. The answer has to be queued before the call, since a dialog that
 * finds the queue empty ends as a cancel. The printing tests work on PDF printers, and the files
 * go into one folder below the test temp directory.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <fstream>

#include "platform/CommonDialogs.h"
#include "platform/Printing.h"

using namespace halvane::platform;
namespace fs = std::filesystem;

namespace {
fs::path Folder() {
  const fs::path folder = fs::path(testing::TempDir()) / "common-dialogs";
  fs::create_directories(folder);
  return folder;
}
}  // namespace

TEST(CommonDialogs, FilterPairsBecomeNameFiltersMatchingEitherCase) {
  EXPECT_EQ(fileDialogNameFilters("Comma-separated value files (*.csv)|*.csv|Text files (*.txt)|*.TXT"),
            QStringList({"Comma-separated value files (*.csv) (*.csv *.CSV)", "Text files (*.txt) (*.TXT *.txt)"}));
  // An empty label is replaced by the patterns themselves. Each pattern keeps its own spelling
  // first and is followed by its other-case twin, so *.a gives *.a *.A while *.B gives *.B *.b.
  EXPECT_EQ(fileDialogNameFilters("|*.a;*.B"), QStringList({"*.a *.A *.B *.b (*.a *.A *.B *.b)"}));
  EXPECT_TRUE(fileDialogNameFilters("").isEmpty());
}

TEST(CommonDialogs, AnOpenDialogChoosesAnExistingFileAndDescribesItself) {
  const std::string path = (Folder() / "wave.wdf").string();
  std::ofstream(path) << "x";
  ScopedScriptedResponder responder;
  responder->queue(chooseFileAnswer(path));
  std::string chosen;
  ASSERT_TRUE(openFileDialog({"Recall Stored Waveform", "Stored Wave files (*.wdf)|*.WDF", "wdf", "*.wdf"}, chosen));
  EXPECT_EQ(chosen, path);
  const ModalDescription& shown = responder->shown().back();
  EXPECT_EQ(shown.caption, "Recall Stored Waveform");
  EXPECT_EQ(shown.dialogType, "openFile");
  EXPECT_EQ(shown.cancelButton, "Cancel");
}

TEST(CommonDialogs, AnOpenDialogOnAMissingFileOrUnansweredEndsAsACancel) {
  ScopedScriptedResponder responder;
  std::string chosen = "unchanged";
  // Nothing creates missing.csv, so the first call refuses the answer it gets, and the second call
  // finds the queue empty. Both return false and must leave the caller's string alone.
  responder->queue(chooseFileAnswer((Folder() / "missing.csv").string()));
  EXPECT_FALSE(openFileDialog({"Import Waveforms", "", "csv", ""}, chosen));
  EXPECT_FALSE(openFileDialog({"Import Waveforms", "", "csv", ""}, chosen));
  EXPECT_EQ(chosen, "unchanged");
}

TEST(CommonDialogs, ASaveDialogAddsTheDefaultExtensionAndOverwritesWithoutAsking) {
  const fs::path existing = Folder() / "kept.wdf";
  std::ofstream(existing) << "old";
  ScopedScriptedResponder responder;
  const struct {
    fs::path typed;
    fs::path chosen;
  } cases[] = {{Folder() / "new", Folder() / "new.wdf"}, {existing, existing}};
  for (const auto& c : cases) {
    responder->queue(chooseFileAnswer(c.typed.string()));
    std::string chosen;
    ASSERT_TRUE(saveFileDialog({"Store Selected Waveform", "Stored Wave files (*.wdf)|*.WDF", "wdf", "x.wdf"}, chosen))
        << c.typed;
    EXPECT_EQ(chosen, c.chosen.string());
    // For the existing file this also shows that no overwrite question followed, because the last
    // box shown is still the save dialog itself.
    EXPECT_EQ(responder->shown().back().dialogType, "saveFile");
    EXPECT_EQ(responder->shown().back().text, "x.wdf");
  }
}

TEST(CommonDialogs, ThePrinterSetupDialogRunsOnTheCurrentPrinter) {
  setPdfPrinterForTesting((Folder() / "setup.pdf").string());
  ASSERT_TRUE(printerInstalled());
  ASSERT_NE(currentPrinter(), nullptr);
  EXPECT_EQ(currentPrinter()->outputFormat(), QPrinter::PdfFormat);
  ScopedScriptedResponder responder;
  // With no answer queued the dialog is cancelled and returns false; the queued OK below turns the
  // same call into true.
  EXPECT_FALSE(printerSetupDialog(nullptr));
  EXPECT_EQ(responder->shown().back().caption, "Print Setup");
  responder->queue(ModalAnswer::press("OK"));
  EXPECT_TRUE(printerSetupDialog(nullptr));
  setPdfPrinterForTesting("");
}

TEST(Printing, APagesGeometryIsInPrinterPixels) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  const PageGeometry page = pageGeometry(printer);
  EXPECT_EQ(page.dpiX, 600);
  EXPECT_EQ(page.dpiY, 600);
  // Letter paper is 8.5 by 11 inches, so at 600 dots per inch the sheet measures 8.5 * 600 = 5100
  // by 11 * 600 = 6600 pixels, margins included.
  EXPECT_EQ(page.paperWidth, 5100);
  EXPECT_EQ(page.paperHeight, 6600);
  EXPECT_GE(page.offsetX, 0);
  EXPECT_GE(page.offsetY, 0);
}
