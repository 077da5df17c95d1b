// The plot wizard, the plot options and the wave format dialogs and the commands that open
// them.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "SettingsFixture.h"
#include "viewer/DialogControls.h"
#include "viewer/Editor1Streaming.h"
#include "viewer/FormatWave.h"
#include "viewer/PlotSettings.h"
#include "viewer/PlotWizard.h"
#include "viewer/WaveMath.h"

using korvel::TFormatWaveDialog;
using korvel::TNewPlotWave;
using korvel::TPlotSettingsDialog;
using korvel::TPlotWizardDialog;
using korvel::TWaveChart;

namespace {

class PlotWizard : public SettingsTest {
 protected:
  // A wave the expression dialog could have given the wizard.
  static void Collect(TPlotWizardDialog& d, TWaveChart& chart, const std::string& name, bool newAxis) {
    // The wizard keeps its waves in NewWaves and their names in the list box, and a row number is
    // used for both. Each wave is therefore added to the two together and in the same order. The
    // wizard takes ownership of the wave.
    auto wave = chart.Waves[0]->CreatePlottedWave();
    wave->Name = name;
    d.NewWaves.push_back(std::make_unique<TNewPlotWave>(std::move(wave), newAxis));
    d.WaveformsLB->addItem(QString::fromStdString(name));
  }
};

TEST_F(PlotWizard, StepsForwardAndBackWithTheirCaptionsAndButtons) {
  Chart();
  responder->queue(Fill<TPlotWizardDialog>(
      [](TPlotWizardDialog& d) {
        // Step counts from 0 while the captions count from 1. The finish page comes after step
        // index 2, as going back from it shows.
        EXPECT_EQ(d.Step, 0);
        EXPECT_EQ(d.windowTitle(), "Plot Wizard - Step 1 of 3 - Plot Title");
        EXPECT_FALSE(d.BackButton->isEnabled());
        EXPECT_TRUE(d.SolidButton->isChecked());
        d.NextButton->click();
        EXPECT_EQ(d.windowTitle(), "Plot Wizard - Step 2 of 3 - Plot Appearance");
        EXPECT_TRUE(d.BackButton->isEnabled());
        d.NextButton->click();
        EXPECT_EQ(d.windowTitle(), "Plot Wizard - Step 3 of 3 - Add Waves To Plot");
        EXPECT_FALSE(d.RemoveButton->isEnabled());
        d.NextButton->click();
        EXPECT_EQ(d.windowTitle(), "Plot Wizard - Finish");
        EXPECT_EQ(d.NextButton->text(), "&Finish");
        d.BackButton->click();
        EXPECT_EQ(d.Step, 2);
        EXPECT_EQ(d.NextButton->text(), "&Next >");
        d.BackButton->click();
        d.BackButton->click();
        EXPECT_EQ(d.Step, 0);
        EXPECT_FALSE(d.BackButton->isEnabled());
      },
      "CancelButton"));
  window->AddPlot("");
  // The wizard was walked to its end and back before the cancel, and none of that may touch the
  // chart: it keeps its one plot.
  EXPECT_EQ(window->ActiveChart->Cells.size(), 1u);
  EXPECT_FALSE(window->Modified);
}

// The fill walks the wizard as far as the finish page, and the button pressed after it is the same
// Next button, which by then finishes the wizard.
TEST_F(PlotWizard, FinishAddsThePlotWithItsSettingsAndCollectedWaves) {
  TWaveChart* chart = Chart();
  responder->queue(Fill<TPlotWizardDialog>(
      [&](TPlotWizardDialog& d) {
        d.PlotTitleTE->setText("Currents");
        d.NextButton->click();
        d.MinorCheck->setChecked(false);
        d.DottedButton->setChecked(true);
        d.NextButton->click();
        // Three waves are collected so that removing the middle one shows that its neighbours
        // survive in order, in the list and in NewWaves alike.
        Collect(d, *chart, "I1", false);
        Collect(d, *chart, "Dropped", false);
        Collect(d, *chart, "I2", true);
        d.WaveformsLB->setCurrentRow(1);
        // Selecting a row from code does not emit itemClicked, so the signal is sent by hand. The
        // wizard enables its buttons in response to it.
        d.WaveformsLB->itemClicked(d.WaveformsLB->item(1));
        ASSERT_TRUE(d.RemoveButton->isEnabled());
        d.RemoveButton->click();
        EXPECT_EQ(d.NewWaves.size(), 2u);
        // After the removal no row counts as chosen any more, so there is nothing for the Edit
        // button to work on.
        EXPECT_FALSE(d.EditButton->isEnabled());
        d.NextButton->click();
      },
      "NextButton"));
  window->AddPlot("");
  ASSERT_EQ(chart->Cells.size(), 2u);
  korvel::TWaveCell* plot = chart->Cells.back().get();
  EXPECT_EQ(chart->ActiveCell, plot);
  EXPECT_EQ(plot->GetTitle(), "Currents");
  EXPECT_TRUE(plot->XGrid && plot->YGrid);
  EXPECT_FALSE(plot->MinorGrid);
  // 2 is the stored value for dotted grid lines and 0 the one for solid.
  EXPECT_EQ(plot->GridStyle, 2);
  // I1 was collected without a new axis and goes to the plot's first one. I2 asked for its own and
  // gets the second. The removed wave leaves no axis behind.
  ASSERT_EQ(plot->Axes.size(), 2u);
  ASSERT_EQ(plot->Axes[0]->Waves.size(), 1u);
  EXPECT_EQ(plot->Axes[0]->Waves[0]->Name, "I1");
  ASSERT_EQ(plot->Axes[1]->Waves.size(), 1u);
  EXPECT_EQ(plot->Axes[1]->Waves[0]->Name, "I2");
  EXPECT_NE(plot->Axes[0]->Waves[0]->Color, -1);
  EXPECT_TRUE(window->Modified);
}

TEST_F(PlotWizard, EditingACollectedWaveOffersTheNewAxisChoiceAgain) {
  TWaveChart* chart = Chart();
  bool boxShown = false;
  // Two answers are queued in the order in which the dialogs open: first the wizard, then the wave
  // dialog that its Edit button brings up while this fill is still running.
  responder->queue(Fill<TPlotWizardDialog>(
      [&](TPlotWizardDialog& d) {
        d.NextButton->click();
        d.NextButton->click();
        Collect(d, *chart, "I1", true);
        d.WaveformsLB->setCurrentRow(0);
        // The row is selected from code, without the click that would enable the button, so the
        // test enables it directly. A disabled button would ignore click().
        d.EditButton->setEnabled(true);
        d.EditButton->click();
        // click() returns after the nested dialog has closed, so the wizard's list and its
        // collected wave can be checked for the edits straight away.
        EXPECT_EQ(d.WaveformsLB->item(0)->text(), "Renamed");
        EXPECT_TRUE(d.NewWaves[0]->NewAxis);
        EXPECT_EQ(d.Step, 2);
      },
      "CancelButton"));
  responder->queue(Fill<korvel::TNewWaveDLG>(
      [&](korvel::TNewWaveDLG& d) {
        EXPECT_EQ(d.windowTitle(), "Edit Waveform");
        // Copied out so that the test fails if the wave dialog is not opened at all.
        boxShown = !d.NewAxisCheck->isHidden() && d.NewAxisCheck->isEnabled();
        d.NewAxisCheck->setChecked(true);
        d.NameTE->setText("Renamed");
      },
      "CreateButton"));
  window->AddPlot("");
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(chart->Cells.size(), 1u);
}

TEST_F(PlotWizard, FinishingWithoutWavesMakesAnEmptyPlot) {
  TWaveChart* chart = Chart();
  responder->queue(Fill<TPlotWizardDialog>(
      [](TPlotWizardDialog& d) {
        d.PlotTitleTE->setText("Empty");
        // Three presses lead from the first step to the finish page. The closing press then
        // creates the plot, with no waves and with solid grid lines, the wizard's preset.
        for (int i = 0; i < 3; ++i) d.NextButton->click();
      },
      "NextButton"));
  window->AddPlot("");
  ASSERT_EQ(chart->Cells.size(), 2u);
  EXPECT_EQ(chart->Cells.back()->WaveCount(), 0);
  EXPECT_EQ(chart->Cells.back()->GetTitle(), "Empty");
  EXPECT_EQ(chart->Cells.back()->GridStyle, 0);
}

TEST_F(PlotWizard, IsRefusedWithoutAChartAndOnATable) {
  window->AddPlot("");
  EXPECT_EQ(LastMessage(), "There is no active chart.");
  window->CreateChart("Rows", "", "", "", false, 0, true, false, true);
  window->AddPlot("");
  EXPECT_EQ(LastMessage(), "Cannot add a plot to a table.");
  // Two messages and nothing else: the checks come before the wizard is created, so it does not
  // appear even for a moment.
  EXPECT_EQ(responder->shown().size(), 2u);
}

class PlotOptions : public SettingsTest {};

TEST_F(PlotOptions, ShowDottedGridsAndStoreSolidAsZero) {
  TWaveChart* chart = Chart();
  korvel::TWaveCell* plot = chart->ActiveCell;
  // Starts from dotted lines so that the choice of solid is a real change, and so that both
  // directions are covered: 2 is read as "Dotted", and "Solid" is written as 0.
  plot->GridStyle = 2;
  plot->SetTitle("Old");
  responder->queue(Fill<TPlotSettingsDialog>([](TPlotSettingsDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Plot Options");
    EXPECT_EQ(d.TitleTE->text(), "Old");
    EXPECT_EQ(d.LineStyleCombo->currentText(), "Dotted");
    EXPECT_TRUE(d.XGridCheck->isChecked());
    d.LineStyleCombo->setCurrentText("Solid");
    d.YGridCheck->setChecked(false);
    d.TitleTE->setText("New");
  }));
  window->PlotSettings("");
  EXPECT_EQ(plot->GridStyle, 0);
  EXPECT_FALSE(plot->YGrid);
  EXPECT_EQ(plot->GetTitle(), "New");
  EXPECT_TRUE(window->Modified);
}

// OK marks the document just when a setting differs, so pressing it on an untouched dialog leaves
// the document as it was.
TEST_F(PlotOptions, OkWithoutAChangeLeavesTheDocumentUnmodified) {
  Chart();
  responder->queue(Fill<TPlotSettingsDialog>([](TPlotSettingsDialog&) {}));
  window->PlotSettings("");
  EXPECT_FALSE(window->Modified);
  window->ActiveChart->ActiveCell = nullptr;
  window->PlotSettings("");
  EXPECT_EQ(LastMessage(), "There is no active plot/cell.");
}

class FormatWave : public SettingsTest {};

// The dialog must show the wave's current values before they are replaced. The blanks around the
// caption belong to it.
TEST_F(FormatWave, OkStoresNameUnitsAndColour) {
  TWaveChart* chart = Chart();
  korvel::TPlottedWave* wave = chart->ActiveWave;
  responder->queue(Fill<TFormatWaveDialog>([&](TFormatWaveDialog& d) {
    EXPECT_EQ(d.windowTitle(), " Format Wave ");
    EXPECT_EQ(d.NameTE->text(), "V(a)");
    EXPECT_EQ(d.UnitsTE->text(), "V");
    EXPECT_EQ(d.ColorPanel->Color(), wave->Color);
    d.NameTE->setText("Out");
    d.UnitsTE->setText("mV");
    d.ColorPanel->SetColor(0x123456);
  }));
  window->FormatWave("");
  EXPECT_EQ(wave->Name, "Out");
  EXPECT_EQ(wave->GetYUnitStr(), "mV");
  EXPECT_EQ(wave->Color, 0x123456);
  // The new colour and name affect what is drawn, so OK asks for a full redraw as well as marking
  // the document.
  EXPECT_TRUE(window->NeedsFullRedraw);
  EXPECT_TRUE(window->Modified);
}

// The unit entered here is valid, but the empty name stops the whole change: neither value reaches
// the wave.
TEST_F(FormatWave, AnEmptyNameKeepsTheDialogOpenAndTheWaveUnchanged) {
  TWaveChart* chart = Chart();
  korvel::TPlottedWave* wave = chart->ActiveWave;
  responder->queue(Fill<TFormatWaveDialog>([](TFormatWaveDialog& d) {
    d.NameTE->clear();
    d.UnitsTE->setText("A");
  }));
  window->FormatWave("");
  EXPECT_EQ(LastMessage(), "Wave name cannot be empty.");
  EXPECT_EQ(wave->Name, "V(a)");
  EXPECT_EQ(wave->GetYUnitStr(), "V");
  EXPECT_FALSE(window->Modified);
}

TEST_F(FormatWave, TheColourPanelAsksTheHostAndKeepsItsColourWithoutAnAnswer) {
  Chart();
  responder->queue(Fill<TFormatWaveDialog>(
      [](TFormatWaveDialog& d) {
        // A colour other than the wave's own is set first, so the check after the click shows that
        // the panel's colour was kept and not read from the wave again.
        d.ColorPanel->SetColor(0x00FF00);
        d.ColorPanel->Click();
        EXPECT_EQ(d.ColorPanel->Color(), 0x00FF00);
      },
      "CancelButton"));
  window->FormatWave("");
  // The panel does not open a colour dialog itself. It runs one command of the host and passes a
  // buffer, through which the chosen colour would come back.
  ASSERT_EQ(host.runs.size(), 1u);
  EXPECT_EQ(host.runs[0].name, "Client:RunCommonDialog");
  EXPECT_TRUE(host.runs[0].hadBuffer);
}

TEST_F(FormatWave, NeedsAWave) {
  // The fixture selects the first wave, so the selection has to be cleared for the message to
  // appear.
  Chart()->ActiveWave = nullptr;
  window->FormatWave("");
  EXPECT_EQ(LastMessage(), "There is no wave selected.");
}

// Units the user gave a wave that shows a source wave as it is are the user's: they come back
// with the document and after a re-run, and only a wave without units takes its source's.
TEST_F(FormatWave, UnitsGivenToAWaveShowingASourceSurviveReopeningAndARerun) {
  // Two stacked plots show the same source wave. The first wave is given mV by the user and the
  // second has its unit removed, so one document covers both rules.
  TWaveChart* chart = Chart("Tran", 2, 0);
  responder->queue(Fill<TFormatWaveDialog>([](TFormatWaveDialog& d) {
    d.NameTE->setText("Out");
    d.UnitsTE->setText("mV");
  }));
  window->FormatWave("");
  // An empty unit means that none was given, and the wave then shows the V of its source.
  chart->Cells[1]->FirstWave()->SetYUnitStr("");
  const std::string path = PathOf("units.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  // Reads the units by wave id, so the same comparison serves the original chart, the reopened one
  // and the one from the re-run.
  const auto unitsOf = [](const TWaveChart& c) {
    return std::vector<std::string>{c.WaveById(0)->GetYUnitStr(), c.WaveById(1)->GetYUnitStr()};
  };
  const std::vector<std::string> expected{"mV", "V"};

  korvel::TSimDataWindow reopened(nullptr, nullptr);
  ASSERT_TRUE(reopened.LoadDocument(path));
  ASSERT_EQ(reopened.Charts.size(), 1u);
  EXPECT_EQ(reopened.Charts[0]->WaveById(0)->Name, "Out");
  EXPECT_EQ(unitsOf(*reopened.Charts[0]), expected);

  // Plays a re-run: the window is emptied, then a chart and a source wave of the same names arrive
  // with fresh data. The test adds no plotted waves to the new chart, so the waves found at the
  // end, with their units, are those the window carried over from before.
  window->FlushWindow(true);
  TWaveChart* rerun = window->CreateChart("Tran", "", "s", "Time", false, 0, false, false, true);
  korvel::TSourceWave* source = rerun->AddSourceWave("V(a)", false, false, "V");
  for (int x = 0; x <= 10; ++x) source->AddPoint(x, 0, x, 0);
  window->UpdateChart(*rerun);
  korvel::CompleteStreamedData(*window);
  EXPECT_EQ(unitsOf(*rerun), expected);
}

// The copy is made after the unit was changed and gets wave id 1. It shows the same source, whose
// unit is V, so mV can have come from the copied wave alone.
TEST_F(FormatWave, UnitsGivenToAWaveShowingASourceGoWithItsCopy) {
  TWaveChart* chart = Chart("Tran", 1, 0);
  responder->queue(Fill<TFormatWaveDialog>([](TFormatWaveDialog& d) { d.UnitsTE->setText("mV"); }));
  window->FormatWave("");
  window->Copy("");
  window->Paste("");
  ASSERT_EQ(chart->PlottedWaveCount(), 2);
  EXPECT_EQ(chart->WaveById(1)->GetYUnitStr(), "mV");
}

}  // namespace

// The wizard's new plot is brought into view with the scroll bar at its end: in the stacked
// view it becomes the top plot, the others above it a scroll up away; on a page it is the
// last plot of the last page. The document keeps that top plot and opens on it again.
TEST_F(PlotWizard, TheNewPlotIsScrolledIntoViewAndADocumentReopensAtItsTopPlot) {
  const struct {
    int perPage;
    int top;
  } cases[] = {{0, 3}, {2, 2}};
  // There are four plots after the wizard, numbered from 0. Stacked, the new plot 3 is itself the
  // top one. With two per page the pages are 0-1 and 2-3, so the top of the last page is plot 2
  // and the new plot stands below it.
  for (const auto& c : cases) {
    // Each case gets a new window, so that neither the chart nor the scroll position of the case
    // before it has any influence.
    window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
    TWaveChart* chart = Chart("Tran", 3, c.perPage);
    window->FullRedraw();
    responder->queue(Fill<TPlotWizardDialog>(
        [](TPlotWizardDialog& d) {
          for (int i = 0; i < 3; ++i) d.NextButton->click();
        },
        "NextButton"));
    window->AddPlot("");
    ASSERT_EQ(chart->Cells.size(), 4u);
    EXPECT_EQ(chart->TopCellIndex(), c.top) << c.perPage;
    EXPECT_EQ(window->VScrollBar->value(), window->VScrollBar->maximum()) << c.perPage;
    EXPECT_EQ(window->VScrollBar->minimum(), 0);

    // The page size is part of the file name, which keeps the two cases from writing to the same
    // document.
    const std::string path = PathOf("wizard-" + std::to_string(c.perPage) + ".sdf");
    ASSERT_TRUE(window->SaveDocument(path));
    korvel::TSimDataWindow reopened(nullptr, nullptr);
    ASSERT_TRUE(reopened.LoadDocument(path));
    reopened.FullRedraw();
    EXPECT_EQ(reopened.ActiveChart->TopCellIndex(), c.top) << c.perPage;
    // The scroll bar counts in plots, so its value equals the index of the top plot. It is read
    // after a redraw of the reopened window.
    EXPECT_EQ(reopened.VScrollBar->value(), c.top) << c.perPage;
  }
}
