/*
 * Runs the window's export, import, store, recall, print and clipboard commands through their
 * dialogs. A test queues an answer with the responder, calls the command, then reads the last
 * dialog shown and the file or picture produced; with no answer queued, a file dialog counts as
 * cancelled. Most commands work on the active chart, cell or wave, which PlottedChart sets up.
 * Printing goes to a PDF file through a process-wide setting, and both printing and copying must
 * put the chart's canvas back afterwards.
 */
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QSvgRenderer>

#include "WindowFixture.h"
#include "platform/ClipboardPicture.h"
#include "platform/CommonDialogs.h"
#include "platform/Printing.h"
#include "viewer/Editor1Exchange.h"

using halvane::platform::chooseFileAnswer;
using halvane::platform::ModalAnswer;
using korvel::TWaveChart;

class ExchangeCommands : public DataWindowTest {
 protected:
  // A fixed size, so the drawing area does not depend on the window's default.
  ExchangeCommands() { window->resize(640, 400); }
  // The setting outlives the fixture, so it is cleared here, where it is also reached after a
  // failed assertion. Otherwise later tests would go on printing to the file.
  ~ExchangeCommands() override { halvane::platform::setPdfPrinterForTesting(""); }

  // A chart with V(a) plotted and active.
  TWaveChart* PlottedChart() {
    TWaveChart* chart = window->CreateChart("Tran", "", "s", "", false, 0, false, false, true);
    korvel::TSourceWave* wave = AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // Plotting the wave gives the chart the cell that Cells.back() reads next, so this must come
    // first.
    chart->AddWave(wave->CreatePlottedWave(), true, false, false);
    chart->Cells.back()->EvaluateWaves({"V(a)"});
    chart->FitX();
    // Export and store take their subject from the active cell and wave, so both are set by hand.
    chart->ActiveCell = chart->Cells.back().get();
    chart->ActiveWave = chart->ActiveCell->GetWaves().front();
    return chart;
  }
  // Needs at least one dialog to have been shown, since back() on an empty list is undefined.
  const halvane::platform::ModalDescription& Last() const { return responder->shown().back(); }
};

TEST_F(ExchangeCommands, EachBodyNamesWhatIsMissing) {
  using Body = void (korvel::TSimDataWindow::*)(const char*);
  const struct {
    Body body;
    const char* withoutChart;
    // Null marks the commands that are not run in the second round.
    const char* withoutWave;  // with a chart but no active plot or wave
  } cases[] = {
      {&korvel::TSimDataWindow::ExportChart, "There is no active chart.", nullptr},
      {&korvel::TSimDataWindow::ExportPlot, "There is no active chart.", "There is no plot/cell selected."},
      {&korvel::TSimDataWindow::ExportWaveform, "There is no active chart.", "There is no wave selected."},
      {&korvel::TSimDataWindow::StoreWaveform, "There is no active chart.", "There is no waveform selected."},
      {&korvel::TSimDataWindow::ImportWaveforms, "There is no active chart.", nullptr},
      {&korvel::TSimDataWindow::RecallWaveform, "There is no active chart.", nullptr},
  };
  for (const auto& c : cases) {
    (window.get()->*c.body)("");
    EXPECT_EQ(Last().text, c.withoutChart);
    EXPECT_EQ(Last().dialogType, "error");
  }
  // The new chart becomes the active one but has no plot, so the commands get past the first
  // message.
  window->CreateChart("Empty", "", "", "", false, 0, false, false, true);
  // Tested on its own, since an empty chart gives it a message about shown waves and not about a
  // selection.
  window->ExportChart("");
  EXPECT_EQ(Last().text, "No waves shown in current chart.");
  for (const auto& c : cases)
    if (c.withoutWave) {
      (window.get()->*c.body)("");
      EXPECT_EQ(Last().text, c.withoutWave);
    }
  window->ExportWaves({}, "x");
  EXPECT_EQ(Last().text, "There are no waveforms selected.");
}

TEST_F(ExchangeCommands, ExportsProposeANameAndWriteTheChosenFile) {
  TWaveChart* chart = PlottedChart();
  // This wave joins the chart but is not plotted. ExportChart looks the name up and finds this
  // later one, hence the single row 0,5, while the other two exports write the plotted wave with
  // its three points.
  AddWave(*chart, "V(a)", {{0, 5, 0}});  // the last of equal names is exported
  const struct {
    void (korvel::TSimDataWindow::*body)(const char*);
    const char* proposed;
    const char* bytes;
  } cases[] = {
      {&korvel::TSimDataWindow::ExportChart, "Tran.csv", "s,V(a)\r\n0,5\r\n"},
      {&korvel::TSimDataWindow::ExportPlot, "V(a).csv", "s,V(a)\r\n0,0\r\n1,1\r\n2,0\r\n"},
      {&korvel::TSimDataWindow::ExportWaveform, "V(a).csv", "s,V(a)\r\n0,0\r\n1,1\r\n2,0\r\n"},
  };
  for (const auto& c : cases) {
    // The same path serves all three cases, so each export has to replace the previous content
    // entirely.
    const std::string path = PathOf("export.csv");
    responder->queue(chooseFileAnswer(path));
    (window.get()->*c.body)("");
    EXPECT_EQ(Last().caption, "Export Selected Waveforms");
    EXPECT_EQ(Last().text, c.proposed);
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.proposed;
  }
  // Cancelled: nothing is written.
  std::filesystem::remove(PathOf("export.csv"));
  // No answer is queued this time, so the dialog is cancelled.
  window->ExportChart("");
  EXPECT_FALSE(std::filesystem::exists(PathOf("export.csv")));
}

TEST_F(ExchangeCommands, StoringAndRecallingAWaveGoThroughTheirDialogs) {
  TWaveChart* chart = PlottedChart();
  const std::string path = PathOf("stored.wdf");
  responder->queue(chooseFileAnswer(path));
  window->StoreWaveform("");
  // The file dialog comes first and the success message second, so the two are read by position
  // and through Last().
  EXPECT_EQ(responder->shown()[0].caption, "Store Selected Waveform");
  EXPECT_EQ(responder->shown()[0].text, "V(a).wdf");
  EXPECT_EQ(Last().text, "V(a) stored successfully.");
  // The layout is the name, the point count with the complex flag, the x unit, the y unit, then
  // one line per point.
  EXPECT_EQ(ReadBytes(path), "V(a)\r\n3\t0\r\ns\r\nV\r\n0\t0\r\n1\t1\r\n2\t0\r\n");

  // Cleared so that the true below can only come from the recall.
  window->Modified = false;
  responder->queue(chooseFileAnswer(path));
  window->RecallWaveform("");
  EXPECT_EQ(Last().caption, "Recall Stored Waveform");
  ASSERT_EQ(chart->Waves.size(), 2u);
  // The chart already holds a V(a), so the recalled wave gets a number.
  EXPECT_EQ(chart->Waves[1]->Name, "V(a)_1");
  EXPECT_TRUE(window->Modified);

  responder->queue(chooseFileAnswer("/nonexistent-folder/x.wdf"));
  window->StoreWaveform("");
  EXPECT_EQ(Last().text, "File write error.");
}

TEST_F(ExchangeCommands, ImportingReadsTheChosenFileAndACancelChangesNothing) {
  TWaveChart* chart = PlottedChart();
  WriteBytes(PathOf("in.csv"), "s,W\r\n0,1\r\n");
  window->ImportWaveforms("");
  EXPECT_EQ(Last().caption, "Import Waveforms");
  EXPECT_EQ(chart->Waves.size(), 1u);
  responder->queue(chooseFileAnswer(PathOf("in.csv")));
  window->ImportWaveforms("");
  ASSERT_EQ(chart->Waves.size(), 2u);
  EXPECT_EQ(chart->Waves[1]->Name, "W");
}

// ---- Printing

TEST(PrinterMapping, AThreeQuarterInchMarginAndTheWindowsProportions) {
  // At 600 dots per inch the margin is 450 dots. The page offset of 100 is taken off it, which
  // gives 350 for left and top. Two margins leave 5100 - 900 = 4200 across and 6600 - 900 = 5700
  // down.
  const halvane::platform::PageGeometry letter600{600, 600, 100, 100, 5100, 6600};
  const struct {
    halvane::platform::PageGeometry page;
    // Only the proportion shapes the picture. At 2 to 1 the width of 4200 limits it and the height
    // is 2100; at 1 to 2 the height of 5700 limits it and the width is 2850. In the third case the
    // margin of 225 is less than the offset of 400, so left stops at 0.
    std::int32_t widthMils, heightMils;
    korvel::TPrinterMapping expected;
  } cases[] = {
      {letter600, 2000, 1000, {13, 350, 350, 4200, 2100}},  // a wide window: a band across
      {letter600, 1000, 2000, {13, 350, 350, 2850, 5700}},  // a tall one: the full height
      {{300, 300, 400, 0, 2550, 3300}, 1000, 1000, {27, 0, 225, 2100, 2100}},
  };
  for (const auto& c : cases) {
    const korvel::TPrinterMapping m = korvel::ComputePrinterMapping(c.page, c.widthMils, c.heightMils);
    EXPECT_EQ(m.FontSize, c.expected.FontSize);
    EXPECT_EQ(m.Left, c.expected.Left);
    EXPECT_EQ(m.Top, c.expected.Top);
    EXPECT_EQ(m.Width, c.expected.Width);
    EXPECT_EQ(m.Height, c.expected.Height);
  }
}

TEST_F(ExchangeCommands, PrintingWritesAPageAndTheScreenPictureComesBack) {
  TWaveChart* chart = PlottedChart();
  // Puts the chart on the back bitmap and clears NeedsFullRedraw, the state that printing must
  // restore.
  window->FullRedraw();
  const std::string pdf = PathOf("page.pdf");
  std::filesystem::remove(pdf);
  halvane::platform::setPdfPrinterForTesting(pdf);
  window->PrintDocument("");
  EXPECT_EQ(BoxesShown(), 0u);
  EXPECT_EQ(ReadBytes(pdf).substr(0, 5), "%PDF-");
  EXPECT_FALSE(chart->Printing);
  EXPECT_FALSE(window->NeedsFullRedraw);
  // Had the chart kept the printer's canvas, later drawing would miss the screen.
  EXPECT_EQ(chart->Canvas(), &window->GetBackBitmap().canvas());
  EXPECT_GT(chart->PrintWidth, 0);

  // The folder does not exist, so the job cannot start and the user is told.
  halvane::platform::setPdfPrinterForTesting("/nonexistent-folder/page.pdf");
  window->PrintDocument("");
  EXPECT_EQ(Last().text, "The printer could not start the print job.");
}

TEST_F(ExchangeCommands, WithoutAPrinterPrintingAndItsSetupSaySo) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  // With a chart in place, the missing printer is the only reason left for the message.
  PlottedChart();
  window->PrintDocument("");
  EXPECT_EQ(Last().text, "There are no printers installed on your computer.");
  EXPECT_EQ(Last().dialogType, "information");
  window->SetupPrinter("");
  EXPECT_EQ(Last().text, "There are no printers installed on your computer.");
}

TEST_F(ExchangeCommands, ThePrinterSetupDialogIsOwnedByTheWindow) {
  halvane::platform::setPdfPrinterForTesting(PathOf("setup.pdf"));
  // Starts as true, so the expected false shows that the callback ran while the dialog was open.
  // The callback writes to this local by reference, which works because SetupPrinter returns only
  // after the dialog has closed.
  bool enabledDuringDialog = true;
  responder->queue(ModalAnswer::fillThenPress(
      [&](QDialog& dialog) { enabledDuringDialog = dialog.parentWidget() && dialog.parentWidget()->isEnabled(); },
      "Cancel"));
  window->SetupPrinter("");
  EXPECT_EQ(Last().caption, "Print Setup");
  EXPECT_FALSE(enabledDuringDialog);
  EXPECT_TRUE(window->isEnabled());
}

// ---- The clipboard

TEST_F(ExchangeCommands, TheClipboardReceivesAPictureOfTheDrawingArea) {
  // The clipboard is emptied first, so a picture from elsewhere cannot spoil the check that
  // nothing was copied.
  halvane::platform::setClipboardPicture({});
  window->CopyToClip("");
  EXPECT_TRUE(halvane::platform::clipboardPicture().isEmpty());  // no chart: nothing
  TWaveChart* chart = PlottedChart();
  window->FullRedraw();  // as on the screen: the scroll bars have settled
  window->CopyToClip("");
  const QByteArray svg = halvane::platform::clipboardPicture();
  QSvgRenderer picture(svg);
  ASSERT_TRUE(picture.isValid());
  // The picture is one unit larger than the drawing area in each direction.
  EXPECT_EQ(picture.viewBox(), QRect(0, 0, window->DrawWidthPixels() + 1, window->DrawHeightPixels() + 1));
  // The wave's name stays in the picture as text and is not broken into outlines.
  EXPECT_NE(svg.indexOf("V(a)"), -1);
  EXPECT_FALSE(chart->MetafileOutput);
  // Unlike printing, copying leaves the chart on the form's canvas and asks for a full redraw.
  EXPECT_TRUE(window->NeedsFullRedraw);
  EXPECT_EQ(chart->Canvas(), &window->FormCanvas());
}
