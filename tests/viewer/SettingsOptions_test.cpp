// The document options and wave colour dialogs, and the host's colour dialog they use.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <array>
#include <cstring>

#include "SettingsFixture.h"
#include "host/CommonDialogs.h"
#include "viewer/DialogControls.h"
#include "viewer/ModifyWaveColors.h"
#include "viewer/Options.h"

using korvel::DocumentDefaults;
using korvel::TModifyWaveColorsDialog;
using korvel::TOptionsDialog;
using korvel::TWaveChart;

namespace {

class DocumentOptions : public SettingsTest {
 protected:
  // The defaults live as long as the plug-in: each test leaves them as it found them.
  korvel::TDocumentDefaults savedDefaults = DocumentDefaults;
  // Runs after a failed test as well, so values saved as defaults in one test do not reach the
  // next.
  ~DocumentOptions() override { DocumentDefaults = savedDefaults; }

  // Sets the dialog to values that differ from those the test charts start with, and picks the
  // scope that decides where they go. Chosen() looks for exactly these values, so the two must be
  // changed together.
  static void Choose(TOptionsDialog& d, const char* scope) {
    d.ActionScopeComboBox->setCurrentText(scope);
    d.BackgroundColorPanel->SetColor(0x000000);
    d.ForegroundColorPanel->SetColor(0xFFFFFF);
    d.GridColorPanel->SetColor(0x808080);
    d.BoldWavesCheckBox->setChecked(true);
    d.ChartTitleCB->setChecked(false);
    d.NumChartsCombo->setCurrentText("3");
  }
  // Tells whether a chart has everything Choose() entered. The charts passed to it have three
  // plots or more, so that three per page can really be reached.
  static bool Chosen(const TWaveChart& chart) {
    return chart.BackgroundColor == 0 && chart.ForegroundColor == 0xFFFFFF && chart.GridColor == 0x808080 &&
           chart.BoldWaves && !chart.ShowTitle && chart.PlotsPerPage == 3;
  }
};

TEST_F(DocumentOptions, AreFilledFromTheActiveChart) {
  // Two plots with room for three: the dialog offers 2, because the count shown is limited by the
  // plots there are.
  TWaveChart* chart = Chart("Tran", 2, 3);
  chart->ShowDataPoints = true;
  chart->GridColor = 0x010203;
  responder->queue(Fill<TOptionsDialog>(
      [](TOptionsDialog& d) {
        EXPECT_EQ(d.ActionScopeComboBox->currentText(), "Apply to Active Chart Only");
        EXPECT_EQ(d.NumChartsCombo->currentText(), "2");
        EXPECT_TRUE(d.ShowDataPointsCheckBox->isChecked());
        EXPECT_FALSE(d.BoldWavesCheckBox->isChecked());
        EXPECT_EQ(d.GridColorPanel->Color(), 0x010203);
        // Swapping changes just the colours held by the dialog. Cancel then drops them, so the
        // document stays unmodified.
        d.SwapButton->click();
      },
      "CancelButton"));
  window->SetupDocumentOptions("");
  EXPECT_FALSE(window->Modified);
}

TEST_F(DocumentOptions, WithoutAChartShowTheDefaultsAndSwapExchangesTheColours) {
  // No chart exists, so the dialog reads these defaults, which must be set before it opens. A
  // count of 7 is not in the list and is shown as "All". The two colours differ, so that the
  // exchange can be seen.
  DocumentDefaults.PlotsVisible = 7;
  DocumentDefaults.ForegroundColor = 0x111111;
  DocumentDefaults.BackgroundColor = 0x222222;
  responder->queue(Fill<TOptionsDialog>(
      [](TOptionsDialog& d) {
        EXPECT_EQ(d.NumChartsCombo->currentText(), "All");
        d.SwapButton->click();
        EXPECT_EQ(d.ForegroundColorPanel->Color(), 0x222222);
        EXPECT_EQ(d.BackgroundColorPanel->Color(), 0x111111);
      },
      "CancelButton"));
  window->SetupDocumentOptions("");
}

// Both charts are built alike and the second, made last, is the active one. Any difference between
// them afterwards comes from the chosen scope.
TEST_F(DocumentOptions, ApplyToTheActiveChartOnly) {
  TWaveChart* first = Chart("One", 3, 1);
  TWaveChart* second = Chart("Two", 3, 1);
  responder->queue(Fill<TOptionsDialog>([](TOptionsDialog& d) { Choose(d, "Apply to Active Chart Only"); }));
  window->SetupDocumentOptions("");
  EXPECT_TRUE(Chosen(*second));
  EXPECT_FALSE(Chosen(*first));
  EXPECT_TRUE(window->Modified);
  EXPECT_TRUE(window->NeedsFullRedraw);
}

TEST_F(DocumentOptions, ApplyToEveryChartOfTheDocument) {
  for (const char* name : {"One", "Two", "Three"}) Chart(name, 3, 1);
  responder->queue(Fill<TOptionsDialog>([](TOptionsDialog& d) { Choose(d, "Apply to Entire Document"); }));
  window->SetupDocumentOptions("");
  for (const auto& chart : window->Charts) EXPECT_TRUE(Chosen(*chart)) << chart->ChartName;
}

// Saving defaults leaves the open chart alone but still marks the document as modified.
TEST_F(DocumentOptions, SaveAsDefaultsChangesNoChartButTheNextOne) {
  TWaveChart* open = Chart("Open", 3, 1);
  responder->queue(Fill<TOptionsDialog>([](TOptionsDialog& d) { Choose(d, "Save as Defaults"); }));
  window->SetupDocumentOptions("");
  EXPECT_FALSE(Chosen(*open));
  EXPECT_EQ(DocumentDefaults.PlotsVisible, 3);
  EXPECT_TRUE(window->Modified);
  // The fixture itself asks for three plots per page, the same number as the saved default. That a
  // new chart takes the defaults is therefore shown by its colours, bold waves and hidden title;
  // the stored count is checked above.
  TWaveChart* next = Chart("Next", 4, 3);
  EXPECT_TRUE(Chosen(*next));
}

// With no chart to change, the choice must not fall through to the defaults, yet OK marks the
// document all the same.
TEST_F(DocumentOptions, ActiveChartOnlyWithoutAChartStillMarksTheDocument) {
  responder->queue(Fill<TOptionsDialog>([](TOptionsDialog& d) { Choose(d, "Apply to Active Chart Only"); }));
  window->SetupDocumentOptions("");
  EXPECT_TRUE(window->Modified);
  EXPECT_EQ(DocumentDefaults.BackgroundColor, savedDefaults.BackgroundColor);
}

TEST_F(DocumentOptions, ATypedPlotCountThatIsNoItemShowsAllPlotsStacked) {
  TWaveChart* chart = Chart("Tran", 3, 1);
  // 7 can be typed because the box is editable, but it matches no item. The chart starts with one
  // plot per page, so the switch to all plots is a visible change.
  responder->queue(Fill<TOptionsDialog>([](TOptionsDialog& d) { d.NumChartsCombo->setCurrentText("7"); }));
  window->SetupDocumentOptions("");
  EXPECT_FALSE(chart->LimitsVisiblePlots());
}

class WaveColors : public SettingsTest {
 protected:
  // Lists the wave colours plot by plot, and wave by wave within a plot, so that two lists can be
  // compared as a whole.
  std::vector<korvel::TColor> Colors(const TWaveChart& chart) const {
    std::vector<korvel::TColor> colors;
    for (const auto& plot : chart.Cells)
      for (const korvel::TPlottedWave* wave : plot->GetWaves()) colors.push_back(wave->Color);
    return colors;
  }
};

TEST_F(WaveColors, CancelGivesEveryWaveItsColourBack) {
  TWaveChart* chart = Chart("Tran", 3, 2);
  // Taken once for both rounds. The second round thus also depends on the first having restored
  // the colours completely.
  const auto before = Colors(*chart);
  // The dialog can be left without OK by its button or by the Escape key, and both ways have to
  // undo the changes.
  for (const char* close : {"CancelBtn", "Escape"}) {
    responder->queue(halvane::platform::ModalAnswer::fillThenPress(
        [&](QDialog& d) {
          auto& dialog = dynamic_cast<TModifyWaveColorsDialog&>(d);
          dialog.DarkenButton->click();
          dialog.DarkenButton->click();
          // The buttons recolour the chart's waves while the dialog is still open, which is why
          // cancelling needs to put the old colours back.
          EXPECT_NE(Colors(*chart), before);
        },
        close));
    window->ModifyWaveColors("");
    EXPECT_EQ(Colors(*chart), before) << close;
  }
  EXPECT_FALSE(window->Modified);
}

TEST_F(WaveColors, OkKeepsLightenedOrReassignedColours) {
  TWaveChart* chart = Chart("Tran", 2, 2);
  // All waves start from one known colour, so a single press of Lighten must give the same result
  // for both of them.
  for (const auto& plot : chart->Cells) plot->FirstWave()->Color = 0x404040;
  responder->queue(
      Fill<TModifyWaveColorsDialog>([](TModifyWaveColorsDialog& d) { d.LightenButton->click(); }, "OKBtn"));
  window->ModifyWaveColors("");
  EXPECT_EQ(Colors(*chart), std::vector<korvel::TColor>(2, korvel::LightenColor(0x404040)));
  EXPECT_TRUE(window->Modified);

  responder->queue(
      Fill<TModifyWaveColorsDialog>([](TModifyWaveColorsDialog& d) { d.ReassignButton->click(); }, "OKBtn"));
  window->ModifyWaveColors("");
  // Palette numbers count through the whole chart and do not start again in each plot: the waves
  // of the first and second plot get 0 and 1. The chart's background also has a say in the colour.
  EXPECT_EQ(Colors(*chart), (std::vector{korvel::PaletteColor(0, chart->BackgroundColor),
                                         korvel::PaletteColor(1, chart->BackgroundColor)}));
}

TEST_F(WaveColors, NeedAChart) {
  window->ModifyWaveColors("");
  EXPECT_EQ(LastMessage(), "There is no active chart.");
}

// The host's colour dialog, answered as the test chooses.
class HostColorDialog : public testing::Test {
 protected:
  halvane::platform::ScopedScriptedResponder responder;
  // Carries the request in and the answer out: the dialog's result overwrites the parameters that
  // were passed.
  std::array<char, 200> buffer{};

  // Copies the request into the buffer and runs the dialog on it, passing the buffer's full size.
  // The text must fit in 200 characters with its terminator. The result tells whether the request
  // was handled, not whether the user pressed OK.
  bool Run(const char* parameters) {
    std::strcpy(buffer.data(), parameters);
    return halvane::host::runCommonDialog(buffer.data(), static_cast<std::int32_t>(buffer.size()));
  }
};

TEST_F(HostColorDialog, StartsFromTheGivenColourAndWritesTheChosenOneBack) {
  QColor shown;
  responder->queue(halvane::platform::ModalAnswer::fillThenPress(
      [&](QDialog& d) {
        auto& dialog = dynamic_cast<QColorDialog&>(d);
        shown = dialog.currentColor();
        // Colours are numbers with red in the lowest byte, so 255 is pure red. Red 0x56, green
        // 0x34 and blue 0x12 combine to 0x123456, which is 1193046 in the answer.
        dialog.setCurrentColor(QColor(0x56, 0x34, 0x12));
      },
      "OK"));
  // Blanks around the equals sign and the bar are accepted in the request; the answer is written
  // without them.
  ASSERT_TRUE(Run("Dialog = Color | Color = 255"));
  EXPECT_EQ(shown, QColor(255, 0, 0));
  EXPECT_STREQ(buffer.data(), "Result=True|Color=1193046");  // 0x123456
  EXPECT_EQ(responder->shown().back().caption, "Color");
}

// No answer is queued, so the dialog ends as a cancel. That still counts as handled, and the
// answer holds no colour. The lower-case name is accepted too. An unknown dialog returns false and
// leaves the buffer untouched, so the caller can still read its request.
TEST_F(HostColorDialog, CancelAnswersFalseAndOtherDialogsAreNotOffered) {
  ASSERT_TRUE(Run("Dialog=color|Color=0"));
  EXPECT_STREQ(buffer.data(), "Result=False");
  EXPECT_FALSE(Run("Dialog=Font"));
  EXPECT_STREQ(buffer.data(), "Dialog=Font");
}

}  // namespace
