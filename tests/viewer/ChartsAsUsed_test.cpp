// Charts worked as a user works them: an opened document in a window with its side panel, the
// settings dialogs filled in as typed and clicked, the plot wizard, and what the window shows
// when the document is saved and opened again.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <cmath>

#include "WavesFixture.h"
#include "framework/DecimalSeparator.h"
#include "tests/e2e/SampleDocument.h"
#include "viewer/ChartSettings.h"
#include "viewer/Options.h"
#include "viewer/Panel1.h"
#include "viewer/PlotWizard.h"

using korvel::TChartSettingsDialog;
using korvel::TOptionsDialog;
using korvel::TPlotWizardDialog;
using korvel::TSimDataPanel;
using korvel::TSimDataWindow;
using korvel::TWaveChart;

namespace {

// What the X axis of a chart shows: the visible window and how it is divided.
struct ShownX {
  double start = 0, end = 0;
  std::int32_t divisions = 0;
  // Equal as far as the file's 15 digits carry the division size.
  bool operator==(const ShownX& other) const {
    const double room = 1e-12 * std::abs(end - start);
    return divisions == other.divisions && std::abs(start - other.start) <= room && std::abs(end - other.end) <= room;
  }
};

ShownX Shown(const TWaveChart& chart) {
  const double start = chart.XMin + chart.XOffset;
  return {start, start + chart.XDivisions * chart.XDivSize, chart.XDivisions};
}

void PrintTo(const ShownX& x, std::ostream* os) {
  *os << x.start << " .. " << x.end << " in " << x.divisions << " divisions";
}

// Typed into an edit as the user types: over what it held.
void TypeOver(QLineEdit& edit, const char* text) {
  edit.setFocus();
  edit.selectAll();
  edit.insert(QString::fromUtf8(text));
}

// A window of the size a user works in, with its side panel.
struct PanelledWindow {
  std::unique_ptr<TSimDataPanel> panel = std::make_unique<TSimDataPanel>(nullptr);
  std::unique_ptr<TSimDataWindow> window = std::make_unique<TSimDataWindow>(nullptr, panel.get());
  PanelledWindow() {
    panel->SetWindow(window.get());
    window->resize(1000, 700);
  }
  void Draw() {
    window->NeedsFullRedraw = true;
    window->grab();
  }
};

class ChartsAsUsed : public WavesTest {
 protected:
  rt::TDecimalSeparatorScope point{'.'};
  PanelledWindow shown;

  // The sample document (a transient chart of two plots, an AC chart) opened and drawn.
  void OpenSample(const std::string& transientState = "") {
    WriteBytes(PathOf("sample.sdf"), e2e::sampleDocument(transientState));
    ASSERT_TRUE(shown.window->LoadDocument(PathOf("sample.sdf")));
    shown.Draw();
  }
  TSimDataWindow& Window() const { return *shown.window; }
  // The document saved and opened in a new window, drawn there.
  std::unique_ptr<PanelledWindow> SavedAndReopened(const std::string& name) {
    const std::string path = PathOf(name);
    EXPECT_TRUE(Window().SaveDocument(path));
    auto reopened = std::make_unique<PanelledWindow>();
    EXPECT_TRUE(reopened->window->LoadDocument(path));
    reopened->Draw();
    return reopened;
  }
};

// ---- The chart options' X scale --------------------------------------------------------------

struct ManualXCase {
  const char* what;
  const char* chart;
  bool logarithmic;
  const char *minimum, *maximum, *divisionSize;  // nullptr: the "Auto" box stays checked
};

void PrintTo(const ManualXCase& c, std::ostream* os) { *os << c.what; }

class ManualXScale : public ChartsAsUsed, public testing::WithParamInterface<ManualXCase> {};

TEST_P(ManualXScale, ComesBackWhenTheDocumentIsOpenedAgain) {
  const ManualXCase& c = GetParam();
  OpenSample();
  Window().ActivateChart(c.chart, true);
  Answer(
      [&](QDialog& shownDialog) {
        auto& d = dynamic_cast<TChartSettingsDialog&>(shownDialog);
        if (c.logarithmic) d.LogRadio->click();
        const std::pair<QCheckBox*, QLineEdit*> boxes[] = {
            {d.MinimumCheck, d.MinXTE}, {d.MaximumCheck, d.MaxXTE}, {d.DivSizeCheck, d.XDivTE}};
        const char* typed[] = {c.minimum, c.maximum, c.divisionSize};
        for (std::size_t i = 0; i < 3; ++i)
          if (typed[i]) {
            if (boxes[i].first->isChecked()) boxes[i].first->click();
            TypeOver(*boxes[i].second, typed[i]);
          }
      },
      "OKButton");
  Window().ChartSettings("Axis");
  ASSERT_TRUE(Messages().empty()) << Messages().front();
  TWaveChart& chart = *Window().ActiveChart;
  const ShownX chosen = Shown(chart);
  shown.Draw();
  ASSERT_EQ(Shown(chart), chosen) << "drawing keeps the chosen scale";

  const auto reopened = SavedAndReopened("manual-x.sdf");
  TWaveChart* again = reopened->window->FindChart(c.chart);
  ASSERT_NE(again, nullptr);
  reopened->window->ActivateChart(c.chart, true);
  reopened->Draw();
  EXPECT_EQ(Shown(*again), chosen);
  EXPECT_EQ(again->XScaleMode, chart.XScaleMode);
  EXPECT_EQ(again->AutoXMin, chart.AutoXMin);
  EXPECT_EQ(again->AutoXMax, chart.AutoXMax);
  EXPECT_EQ(again->AutoXDiv, chart.AutoXDiv);
  EXPECT_EQ(reopened->window->HScrollBar->maximum(), Window().HScrollBar->maximum()) << "the same room to scroll";
}

INSTANTIATE_TEST_SUITE_P(Choices, ManualXScale,
                         testing::Values(ManualXCase{"both ends and the division size", "Transient", false, "0.5m",
                                                     "1.5m", "0.1m"},
                                         ManualXCase{"the minimum alone", "Transient", false, "0.4m", nullptr, nullptr},
                                         ManualXCase{"logarithmic decades", "AC", true, "100", "1M", nullptr}));

// ---- The plot wizard -------------------------------------------------------------------------

class PlotWizardAsUsed : public ChartsAsUsed {
 protected:
  // A new chart with one source wave typed into the new waveform dialog: (0, 0) .. (30, 9).
  TWaveChart& NewChartWithTypedWave() {
    Answer([](QDialog& d) { TypeOver(Child<QLineEdit>(d, "ChartNameTE"), "Typed"); }, "OKButton");
    Window().NewChart("");
    Answer(
        [](QDialog& d) {
          Type(d, "DPNameTE", "pts");
          auto& grid = Child<QTableWidget>(d, "DatapointGrid");
          for (int i = 0; i < 4; ++i) {
            grid.setItem(i, 0, new QTableWidgetItem(QString::number(i * 10)));
            grid.setItem(i, 1, new QTableWidgetItem(QString::number(i * i)));
          }
        },
        "CreateButton");
    EXPECT_TRUE(Window().NewSourceWave());
    return *Window().ActiveChart;
  }
  // The wizard run to its end with one wave collected through its expression dialog.
  void AddPlotShowing(const char* expression) {
    Answer(
        [this, expression](QDialog& shownDialog) {
          auto& wizard = dynamic_cast<TPlotWizardDialog&>(shownDialog);
          wizard.NextButton->click();
          wizard.NextButton->click();
          AnswerExpression(expression);
          wizard.AddWaveButton->click();
          wizard.NextButton->click();
        },
        "NextButton");
    Window().AddPlot("");
  }
};

TEST_F(PlotWizardAsUsed, TheFirstWavesOfANewChartComeWithAnXAxisThatFitsThemAndLaterOnesKeepIt) {
  OpenSample();
  TWaveChart& chart = NewChartWithTypedWave();
  ASSERT_EQ(chart.ChartName, "Typed");
  ASSERT_TRUE(chart.Cells.empty()) << "a new chart has no plot to add a wave to";

  AddPlotShowing("pts*2");
  ASSERT_EQ(chart.PlottedWaveCount(), 1);
  shown.Draw();
  const ShownX first = Shown(chart);
  EXPECT_GT(first.end, first.start);
  EXPECT_LE(first.start, 0);
  EXPECT_GE(first.end, 30);
  EXPECT_LE(first.end - first.start, 60) << "fitted to the wave, not an axis of its own";

  Window().Zoom("Action=InAtCenter");
  const ShownX zoomed = Shown(chart);
  AddPlotShowing("pts");
  EXPECT_EQ(chart.PlottedWaveCount(), 2);
  EXPECT_EQ(Shown(chart), zoomed) << "a chart that shows waves keeps its X axis";
}

// ---- Scrolling the plots --------------------------------------------------------------------

class ScrollingAsUsed : public ChartsAsUsed {
 protected:
  void ShowPlotsPerPage(const char* count) {
    Answer([count](QDialog& d) { dynamic_cast<TOptionsDialog&>(d).NumChartsCombo->setCurrentText(count); }, "OKButton");
    Window().SetupDocumentOptions("");
    shown.Draw();
  }
  void Wheel(int delta) {
    QWheelEvent event(QPointF(300, 200), QPointF(300, 200), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window().ChartArea(), &event);
    shown.Draw();
  }
  // The plot at the top of the page as drawn, and whether the scroll bar agrees.
  std::int32_t PageTop() const {
    const TWaveChart& chart = *Window().ActiveChart;
    EXPECT_EQ(Window().VScrollBar->value(), chart.TopCellIndex()) << "the scroll bar shows the page drawn";
    return chart.TopCellIndex();
  }
};

TEST_F(ScrollingAsUsed, TheWheelAndTheScrollCommandBringEveryPlotOntoThePageAndItReopensThere) {
  OpenSample();
  ShowPlotsPerPage("1");
  TWaveChart& chart = *Window().ActiveChart;
  ASSERT_TRUE(chart.LimitsVisiblePlots());
  ASSERT_EQ(PageTop(), 0);
  ASSERT_EQ(Window().VScrollBar->maximum(), 1);

  Wheel(-120);
  EXPECT_EQ(PageTop(), 1);
  EXPECT_EQ(chart.ActiveCell, chart.Cells[1].get()) << "the active plot is one the page shows";
  Window().Scroll("Direction=Vertical|StepType=Up");
  shown.Draw();
  EXPECT_EQ(PageTop(), 0);
  Window().Scroll("Direction=Vertical|StepType=Bottom");
  shown.Draw();
  EXPECT_EQ(PageTop(), 1);

  const auto reopened = SavedAndReopened("paged.sdf");
  EXPECT_EQ(reopened->window->ActiveChart->TopCellIndex(), 1);
  EXPECT_EQ(reopened->window->VScrollBar->value(), 1);
}

TEST_F(ScrollingAsUsed, ADocumentSavedScrolledDownOpensUnmodifiedUntilTheUserScrolls) {
  OpenSample("ChartTopCellIndex: 1\n");
  ASSERT_EQ(PageTop(), 1) << "the stacked view starts at the plot it was saved at";
  EXPECT_FALSE(Window().Modified);
  Wheel(120);
  EXPECT_EQ(PageTop(), 0);
  EXPECT_TRUE(Window().Modified);
}

}  // namespace
