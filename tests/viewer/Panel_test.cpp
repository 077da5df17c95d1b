/*
 * Checks the side panel next to the data window: its list of source waves, the cursor readouts,
 * the statistics between two cursors, the pulse measurements and its layout. A test puts source
 * waves into a chart, plots them where needed, sets the cursors' fields directly and has the panel
 * read the chart again. UpdateFromChart does that for a given chart, RefreshPanel for the window's
 * active one. The results are then read from the labels and controls. Combo box changes count only
 * after FormActivate, so the helper Choose activates the panel first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <memory>
#include <ostream>

#include "FakeHost.h"
#include "platform/Modal.h"
#include "viewer/Editor1.h"
#include "viewer/Panel1.h"
#include "waveform/WaveUtils.h"

using korvel::TCursorStatistic;
using korvel::TPlottedWave;
using korvel::TSimDataPanel;
using korvel::TSimDataWindow;
using korvel::TSourceWave;
using korvel::TWaveChart;

// Failures show the texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Expected texts go through the product's own formatter, so these tests check which value reaches
// which label with how many digits, not how numbers are written.
QString Digits(int digits, double value) {
  return QString::fromStdString(korvel::FormatEngineeringDigits(digits, value));
}

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

QStringList Choices(const QComboBox& combo) {
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  return items;
}

}  // namespace

// A data window with its side panel, as a document pairs them.
class SidePanel : public testing::Test {
 protected:
  FakeHost host;
  halvane::platform::ScopedScriptedResponder responder;
  std::unique_ptr<TSimDataPanel> panel = std::make_unique<TSimDataPanel>(nullptr);
  // Declared after the panel and so destroyed before it: the window holds a plain pointer to the
  // panel and must not outlive it.
  std::unique_ptr<TSimDataWindow> window = std::make_unique<TSimDataWindow>(nullptr, panel.get());

  // The window got the panel in its constructor; this gives the panel its window, so that both
  // directions are linked.
  void SetUp() override { panel->SetWindow(window.get()); }

  // Makes the new chart the active one, because RefreshPanel and the combo box work on the active
  // chart. A test may call it again to switch to another chart.
  TWaveChart& Chart(const std::string& name, std::uint8_t xScaleMode = 0, bool table = false) {
    TWaveChart* chart = window->CreateChart(name, "", "s", "", false, xScaleMode, table, false, true);
    window->ActiveChart = chart;
    return *chart;
  }
  static TSourceWave& Source(TWaveChart& chart, const std::string& name,
                             const std::vector<std::array<double, 2>>& points) {
    TSourceWave* wave = chart.AddSourceWave(name, false, false, "V");
    // The zeros fill the parts of a point these tests do not use; X and the value are the first
    // and third arguments.
    for (const auto& p : points) wave->AddPoint(p[0], 0, p[1], 0);
    return *wave;
  }
  // The source shown in a plot of its own and made the active wave.
  static TPlottedWave& Plotted(TWaveChart& chart, TSourceWave& source) {
    auto wave = source.CreatePlottedWave();
    wave->Recalculate();
    // Taken before the move, which leaves `wave` empty. The chart owns the plotted wave from then
    // on, so the returned reference lives as long as the wave stays in it.
    TPlottedWave* shown = wave.get();
    chart.AddWave(std::move(wave), true, false, false);
    chart.ActiveWave = shown;
    chart.FitX();
    // As drawing the chart does: the stacked view's plots get their Y ranges.
    chart.AutoScaleCells();
    for (const auto& plot : chart.Cells) plot->ComputeYRange();
    return *shown;
  }
  // Writes the fields directly, past the window's rules on range and spacing, so both cursors may
  // share an X. It sets no YVal: that is filled in when the panel updates from the chart. A null
  // wave stands for a cursor that is off.
  static void PlaceCursors(TWaveChart& chart, TPlottedWave* a, double xA, TPlottedWave* b, double xB) {
    chart.CursorA.Wave = a;
    chart.CursorA.XVal = xA;
    chart.CursorB.Wave = b;
    chart.CursorB.XVal = xB;
  }
  void Choose(int choice) {
    // Has to come first: a change of the combo box before activation does not reach the chart.
    panel->FormActivate();
    panel->DeltaComboBox->setCurrentIndex(choice);
  }
};

TEST_F(SidePanel, ListsSourceWavesSortedWithTaggedNamesStarred) {
  TWaveChart& chart = Chart("Transient Analysis");
  Source(chart, "v(b)", {});
  Source(chart, "V(x)!@#run2", {});
  Source(chart, "V(a)", {});
  window->RefreshPanel();

  // The order ignores case, so "v(b)" follows "V(a)", and starred names come after the plain ones.
  // The part from "!@#" on is not shown: it only earns the star.
  EXPECT_EQ(Items(*panel->WavesListBox), (QStringList{"   V(a)", "   v(b)", "*  V(x)"}));
  EXPECT_EQ(panel->WavesListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_FALSE(panel->ShowButton->isEnabled());
  EXPECT_FALSE(panel->DeleteButton->isEnabled());
  // Undoes the three characters in front of the name, and so gives the name without its tag.
  EXPECT_EQ(TSimDataPanel::WaveNameOfItem("*  V(x)"), "V(x)");

  panel->WavesListBox->item(0)->setSelected(true);
  EXPECT_TRUE(panel->ShowButton->isEnabled());
  EXPECT_TRUE(panel->DeleteButton->isEnabled());

  // A refill clears the selection's buttons again.
  panel->FillWaveList(&chart);
  // The item selected above is gone with the old list, so the buttons that act on a selection must
  // go off with it.
  EXPECT_FALSE(panel->ShowButton->isEnabled());
  panel->FillWaveList(nullptr);
  EXPECT_EQ(panel->WavesListBox->count(), 0);
}

TEST_F(SidePanel, ShowPlotsEverySelectedWaveAndStopsAtOneItCannotFind) {
  TWaveChart& chart = Chart("Transient Analysis");
  Source(chart, "V(a)", {{0, 0}, {4, 1}});
  Source(chart, "V(b)", {{0, 2}, {4, 3}});
  Source(chart, "V(d)", {{0, 2}, {4, 3}});
  Source(chart, "V(c)!@#1", {{0, 2}, {4, 3}});
  Source(chart, "V(d)!@#2", {{0, 2}, {4, 3}});
  window->RefreshPanel();
  // The rows used below are fixed here: 3 is "*  V(c)" and 4 is "*  V(d)".
  ASSERT_EQ(Items(*panel->WavesListBox), (QStringList{"   V(a)", "   V(b)", "   V(d)", "*  V(c)", "*  V(d)"}));
  window->Modified = false;
  for (int row : {0, 1}) panel->WavesListBox->item(row)->setSelected(true);
  panel->ShowButton->click();

  // Collected plot by plot, so the order shows that the waves were plotted in list order.
  std::vector<TPlottedWave*> shown;
  for (const auto& plot : chart.Cells)
    for (TPlottedWave* wave : plot->GetWaves()) shown.push_back(wave);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->Name, "V(a)");
  EXPECT_EQ(shown[1]->Name, "V(b)");
  EXPECT_NE(shown[0]->Color, shown[1]->Color);
  EXPECT_EQ(shown[0]->Points.Count(), 2);
  EXPECT_GT(chart.XMax, chart.XMin) << "the first waves shown fit X";
  EXPECT_TRUE(window->Modified);

  // "*  V(c)" names no source wave: the walk ends before "*  V(d)".
  panel->WavesListBox->clearSelection();
  for (int row : {3, 4}) panel->WavesListBox->item(row)->setSelected(true);
  panel->WavesListBoxDblClick();
  // Still the two from before: "*  V(c)" is looked up as V(c), but the source is named "V(c)!@#1".
  // The walk stops there and "*  V(d)" is not reached.
  EXPECT_EQ(chart.PlottedWaveCount(), 2);
  // "*  V(d)" alone shows the wave named V(d).
  panel->WavesListBox->item(3)->setSelected(false);
  // Now "*  V(d)" is looked up as V(d), which the untagged source answers to, so one wave is added
  // and three are plotted.
  panel->ShowButtonClick();
  EXPECT_EQ(chart.PlottedWaveCount(), 3);
}

// One case: the analysis name, the choice stored in the chart, how many choices the box then
// offers, the text shown and the choice stored afterwards.
struct ChoiceCase {
  const char* chart;
  std::uint8_t stored;
  int offered;
  const char* shown;
  std::uint8_t kept;
};

class ReadoutChoices : public SidePanel, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ReadoutChoices, DependOnTheAnalysisAndKeepTheStoredChoiceInRange) {
  const ChoiceCase& c = GetParam();
  TWaveChart& chart = Chart(c.chart);
  // Stored before the update, so the panel meets it as a chart brings it along and has to pull it
  // into range.
  chart.DeltaItem = c.stored;
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->DeltaComboBox->count(), c.offered);
  EXPECT_EQ(panel->DeltaComboBox->currentText().toStdString(), c.shown);
  EXPECT_EQ(chart.DeltaItem, c.kept);
  // The panel is not on screen, where isVisible() would be false for everything; isVisibleTo()
  // tells what would show with the panel. Choice 0 shows the two differences, the others a single
  // line.
  EXPECT_EQ(panel->SingleItemLabel->isVisibleTo(panel.get()), c.kept != 0);
  EXPECT_EQ(panel->XDeltaLabel->isVisibleTo(panel.get()), c.kept == 0);
}

// A choice past the end becomes the last one: 200 of 7 gives 6, and 5 of 4 gives 3. The lower-case
// name gets only the 4 choices, so the comparison with the analysis name minds case.
INSTANTIATE_TEST_SUITE_P(SidePanel, ReadoutChoices,
                         testing::Values(ChoiceCase{"Transient Analysis", 6, 7, "Frequency  A . . B", 6},
                                         ChoiceCase{"Transient Analysis", 0, 7, "B - A", 0},
                                         ChoiceCase{"Transient Analysis", 200, 7, "Frequency  A . . B", 6},
                                         ChoiceCase{"AC Analysis", 5, 4, "Average  A . . B", 3},
                                         ChoiceCase{"AC Analysis", 2, 4, "Maximum  A . . B", 2},
                                         ChoiceCase{"transient analysis", 4, 4, "Average  A . . B", 3}));

TEST_F(SidePanel, ReadoutChoiceFollowsTheComboOnlyOnceActiveAndIgnoresUnknownText) {
  TWaveChart& chart = Chart("Transient Analysis");
  panel->UpdateFromChart(&chart);
  // The update fills the box, which the index below needs: an index without an item would select
  // nothing.
  EXPECT_EQ(Choices(*panel->DeltaComboBox).front(), "B - A");

  panel->DeltaComboBox->setCurrentIndex(2);
  EXPECT_EQ(chart.DeltaItem, 0) << "not active yet";
  EXPECT_FALSE(panel->IsActive());

  Choose(3);
  EXPECT_TRUE(panel->IsActive());
  EXPECT_EQ(chart.DeltaItem, 3);
  // Text that matches no choice leaves the stored one alone, so typing in the box cannot put the
  // chart into an undefined state. A full match, as below, takes effect at once.
  panel->DeltaComboBox->setEditText("Median");
  EXPECT_EQ(chart.DeltaItem, 3);
  EXPECT_TRUE(panel->SingleItemLabel->isVisibleTo(panel.get()));
  panel->DeltaComboBox->setEditText("B - A");
  EXPECT_EQ(chart.DeltaItem, 0);
  EXPECT_FALSE(panel->SingleItemLabel->isVisibleTo(panel.get()));
}

TEST_F(SidePanel, CursorReadoutsShowDataXOnLinearAndLogarithmicAxes) {
  for (const std::uint8_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    TWaveChart& chart = Chart(mode ? "AC Analysis" : "Transient Analysis", mode);
    // On the logarithmic axis the cursors sit at the exponents 1 and 2: 10 and 100.
    TSourceWave& source = Source(chart, "V(out)", {{mode ? 1.0 : 0.0, 0}, {mode ? 1000.0 : 4.0, 6}});
    TPlottedWave& wave = Plotted(chart, source);
    // Cursor positions are in axis units. On the logarithmic axis 1 and 2 are exponents and the
    // panel shows 10 and 100; on the linear axis 1 and 3 are shown as they are.
    PlaceCursors(chart, &wave, mode ? 1 : 1, &wave, mode ? 2 : 3);
    panel->UpdateFromChart(&chart);

    const double xA = mode ? 10 : 1, xB = mode ? 100 : 3;
    EXPECT_EQ(panel->ACursorLabel->text(), "A: V(out)");
    EXPECT_EQ(panel->BCursorLabel->text(), "B: V(out)");
    EXPECT_EQ(panel->CursorAXLabel->text(), Digits(4, xA));
    EXPECT_EQ(panel->CursorBXLabel->text(), Digits(4, xB));
    EXPECT_EQ(panel->CursorAYLabel->text(), Digits(4, chart.CursorA.YVal));
    // The check before compares the label with the cursor, this one with the wave, so a YVal left
    // over from earlier would be noticed. ValueAt takes the axis position, not the data X.
    EXPECT_EQ(panel->CursorAYLabel->text(), Digits(4, wave.ValueAt(chart.CursorA.XVal)));
    // The difference is taken between the data values: 100 - 10 = 90 on the logarithmic axis, not
    // the exponents' difference of 1.
    EXPECT_EQ(panel->XDeltaLabel->text(), Digits(4, xB - xA));
    EXPECT_EQ(panel->YDeltaLabel->text(), Digits(4, chart.CursorB.YVal - chart.CursorA.YVal));
  }
}

TEST_F(SidePanel, StatisticNeedsTwoCursorsOnOneWave) {
  TWaveChart& chart = Chart("Transient Analysis");
  // Two flat waves at 1 and 2, so the cursors' exact places do not matter to the results.
  TPlottedWave& a = Plotted(chart, Source(chart, "V(a)", {{0, 1}, {4, 1}}));
  TPlottedWave& b = Plotted(chart, Source(chart, "V(b)", {{0, 2}, {4, 2}}));
  Choose(3);

  // Only cursor A is on. The statistic asks for the second one, and the readouts that need B are
  // empty while A's remain.
  PlaceCursors(chart, &a, 1, nullptr, 0);
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->SingleItemLabel->text(), "Requires 2 Cursors");
  EXPECT_EQ(panel->XDeltaLabel->text(), "");
  EXPECT_EQ(panel->BCursorLabel->text(), "");
  EXPECT_EQ(panel->CursorBXLabel->text(), "");
  EXPECT_EQ(panel->ACursorLabel->text(), "A: V(a)");

  PlaceCursors(chart, &a, 1, &b, 3);
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->SingleItemLabel->text(), "Requires 1 Wave");
  // The difference 2 - 1 is still worked out with the cursors on two waves; only the statistic
  // needs them to be on the same one.
  EXPECT_EQ(panel->YDeltaLabel->text(), Digits(4, 1));

  PlaceCursors(chart, &a, 1, &a, 3);
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->SingleItemLabel->text(), "Avg: " + Digits(4, 1));
}

TEST_F(SidePanel, FrequencyIsTheInverseOfTheCursorSpan) {
  TWaveChart& chart = Chart("Transient Analysis");
  TPlottedWave& wave = Plotted(chart, Source(chart, "V(a)", {{0, 0}, {0.004, 1}}));
  chart.DeltaItem = 6;
  panel->FormActivate();
  // B stands left of A. The span of 0.002 counts without its sign, and 1 / 0.002 gives 500.
  PlaceCursors(chart, &wave, 0.003, &wave, 0.001);
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->SingleItemLabel->text(), "Freq: " + Digits(4, 500) + "Hz");

  // Both cursors at one X leave no span to invert. The readout then shows the fixed tiny value
  // 1.5e-45, not an infinite or empty one.
  PlaceCursors(chart, &wave, 0.002, &wave, 0.002);
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->SingleItemLabel->text(), "Freq: " + Digits(4, 1.5e-45) + "Hz");
}

struct StatisticCase {
  const char* what;
  std::vector<std::array<double, 2>> points;
  double xA, xB;
  TCursorStatistic kind;
  double expected;
};

class CursorStatistics : public SidePanel, public testing::WithParamInterface<StatisticCase> {};

TEST_P(CursorStatistics, MeasureTheWaveBetweenTheCursorsInEitherOrder) {
  const StatisticCase& c = GetParam();
  TWaveChart& chart = Chart("Transient Analysis");
  TPlottedWave& wave = Plotted(chart, Source(chart, "w", c.points));
  // The second pass swaps the cursors: a statistic depends on the stretch between them, not on
  // which is A.
  for (const bool swapped : {false, true}) {
    PlaceCursors(chart, &wave, swapped ? c.xB : c.xA, &wave, swapped ? c.xA : c.xB);
    // Needed before measuring, as it fills in the cursors' Y values, which the next line and the
    // same-X cases read.
    panel->UpdateFromChart(&chart);
    // With both cursors at one X there is nothing to measure over, and any kind gives the wave's
    // value there: the ramp at 1.5 gives 3. The case's own expected value is not used then.
    const double expected = c.xA == c.xB ? chart.CursorA.YVal : c.expected;
    EXPECT_NEAR(TSimDataPanel::MeasureBetweenCursors(chart, c.kind), expected, 1e-6)
        << c.what << (swapped ? ", B left of A" : "");
  }
}

using korvel::csACRMS;
using korvel::csAverage;
using korvel::csMaximum;
using korvel::csMinimum;
using korvel::csRMS;
// The level drops from 1 to -1 between X 1 and 2. Squared at the points, each value is 1, so the
// expected RMS is 1; integrating the sloping edge exactly would give about 0.88. The average is 0,
// which makes AC RMS and RMS equal.
const std::vector<std::array<double, 2>> kSquare{{0, 1}, {1, 1}, {2, -1}, {3, -1}};
// The dip to -3 and the peak of 4 lie at inner points, away from the cursors, so a minimum or
// maximum read only at the cursors would be wrong.
const std::vector<std::array<double, 2>> kRamp{{0, 0}, {1, 2}, {2, 4}, {3, -3}, {4, 6}};

INSTANTIATE_TEST_SUITE_P(
    SidePanel, CursorStatistics,
    testing::Values(StatisticCase{"average of a constant", {{0, 2.5}, {1, 2.5}, {5, 2.5}}, 0.5, 4, csAverage, 2.5},
                    StatisticCase{"RMS of a square", kSquare, 0, 3, csRMS, 1},
                    StatisticCase{"average of a square", kSquare, 0, 3, csAverage, 0},
                    StatisticCase{"AC RMS of a square", kSquare, 0, 3, csACRMS, 1},
                    // Between x 0.5 (y 1) and 3.5 (y 1.5) the points 1, 2 and 3 count.
                    StatisticCase{"minimum", kRamp, 0.5, 3.5, csMinimum, -3},
                    StatisticCase{"maximum", kRamp, 0.5, 3.5, csMaximum, 4},
                    StatisticCase{"maximum up to a cursor on a point", kRamp, 0.5, 2.0, csMaximum, 4},
                    StatisticCase{"same X", kRamp, 1.5, 1.5, csRMS, 0},
                    StatisticCase{"same X", kRamp, 1.5, 1.5, csMinimum, 0}));

// A pulse from 0 to 1: rising over 1 .. 2, falling over 6 .. 8. Its levels are sampled finely
// and its edges coarsely, so that the histogram finds the levels exactly.
class PulseMeasurements : public SidePanel {
 protected:
  static std::vector<std::array<double, 2>> Pulse() {
    std::vector<std::array<double, 2>> points;
    auto add = [&](double from, double to, double step, auto level) {
      // Stops short of `to`, because the next piece begins there. The 1e-9 catches the rounding
      // that adding up the steps leaves, which could otherwise put that point in twice.
      for (double x = from; x < to - 1e-9; x += step) points.push_back({x, level(x)});
    };
    add(0, 1, 0.01, [](double) { return 0.0; });
    add(1, 2, 0.1, [](double x) { return x - 1; });
    add(2, 6, 0.01, [](double) { return 1.0; });
    add(6, 8, 0.2, [](double x) { return (8 - x) / 2; });
    // Ends slightly past 10 so that the point at 10 is included.
    add(8, 10.001, 0.01, [](double) { return 0.0; });
    return points;
  }
};

TEST_F(PulseMeasurements, ShowRiseFallExtremesAndLevelsOverTheVisibleRange) {
  for (const bool paged : {false, true}) {
    SCOPED_TRACE(paged ? "paged" : "stacked");
    TWaveChart* chart = window->CreateChart("Transient Analysis", "", "s", "", false, 0, false, paged, true);
    window->ActiveChart = chart;
    Plotted(*chart, Source(*chart, "V(p)", Pulse()));
    panel->UpdateFromChart(chart);

    // Edges are timed from 10 to 90 percent of the height: the rise from 1.1 to 1.9 takes 0.8, the
    // fall from 6.2 to 7.8 takes 1.6.
    EXPECT_EQ(panel->RiseLabel->text(), Digits(3, 0.8));
    EXPECT_EQ(panel->FallLabel->text(), Digits(3, 1.6));
    EXPECT_EQ(panel->MinLabel->text(), Digits(3, 0) + "V");
    EXPECT_EQ(panel->MinXLabel->text(), Digits(3, 0) + "s");
    EXPECT_EQ(panel->MaxLabel->text(), Digits(3, 1) + "V");
    // The top is flat from 2 to 6, and the first point that reaches it is reported. The minimum
    // likewise gives 0, not the later stretch at 8.
    EXPECT_EQ(panel->MaxXLabel->text(), Digits(3, 2) + "s");
    EXPECT_EQ(panel->BaseLabel->text(), Digits(3, 0) + "V");
    EXPECT_EQ(panel->TopLabel->text(), Digits(3, 1) + "V");

    // An FFT chart measures no edges or levels.
    chart->Fourier = true;
    panel->UpdateWaveMeasurements(chart);
    for (QLabel* label : {panel->RiseLabel, panel->FallLabel, panel->BaseLabel, panel->TopLabel})
      EXPECT_EQ(label->text(), "-") << label->objectName().toStdString();
    // The extremes do not depend on edges, so they are still shown for an FFT chart.
    EXPECT_EQ(panel->MaxLabel->text(), Digits(3, 1) + "V");

    // Nothing visible of the wave: nothing measurable.
    chart->Fourier = false;
    // The pulse ends at 10, so a view from 20 to 30 holds none of its points.
    chart->XMin = 20;
    chart->XMax = 30;
    panel->UpdateWaveMeasurements(chart);
    EXPECT_EQ(panel->MinLabel->text(), "-");
    EXPECT_EQ(panel->MinXLabel->text(), "");
    EXPECT_EQ(panel->MaxLabel->text(), "-");

    // Two kinds of nothing: a wave that cannot be measured shows a dash, no active wave at all
    // leaves the labels empty.
    chart->ActiveWave = nullptr;
    panel->UpdateWaveMeasurements(chart);
    EXPECT_EQ(panel->RiseLabel->text(), "");
    EXPECT_EQ(panel->MinXLabel->text(), "");
  }
}

TEST_F(SidePanel, MeasuresOverTheVisibleDecadesOfALogarithmicAxis) {
  TWaveChart& chart = Chart("AC Analysis", 1);
  Plotted(chart, Source(chart, "V(f)", {{10, 3}, {100, 5}, {1000, 4}}));
  panel->UpdateFromChart(&chart);
  EXPECT_EQ(panel->MaxLabel->text(), Digits(3, 5) + "V");
  // The peak is reported at its data X of 100, not at the axis position 2.
  EXPECT_EQ(panel->MaxXLabel->text(), Digits(3, 100) + "s");
}

TEST_F(SidePanel, TableChartsListAndShowWavesButCreateNoneAndHaveNoCursors) {
  TWaveChart& table = Chart("Operating Point", 0, true);
  Source(table, "V(a)", {{0, 1}});
  window->RefreshPanel();
  EXPECT_TRUE(panel->WaveformsPanel->isEnabled());
  EXPECT_TRUE(panel->WavesListBox->isEnabled());
  EXPECT_FALSE(panel->NewWaveformButton->isEnabled());
  EXPECT_FALSE(panel->CursorsPanel->isEnabled());
  EXPECT_FALSE(panel->DeltaComboBox->isEnabled());

  panel->WavesListBox->item(0)->setSelected(true);
  panel->ShowButton->click();
  // In a table chart showing a wave adds a row, where other charts would get a plot.
  EXPECT_EQ(table.TableRowCount(), 1);

  // Back on a chart of waves everything is enabled again.
  Chart("Transient Analysis");
  window->RefreshPanel();
  for (QWidget* control : {static_cast<QWidget*>(panel->NewWaveformButton), static_cast<QWidget*>(panel->CursorsPanel),
                           static_cast<QWidget*>(panel->CursorAXLabel), static_cast<QWidget*>(panel->DeltaComboBox)})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(SidePanel, WithoutAChartTheReadoutsAreClearedAndTheControlsDisabled) {
  TWaveChart& chart = Chart("Transient Analysis");
  TPlottedWave& wave = Plotted(chart, Source(chart, "V(a)", {{0, 0}, {1, 1}, {2, 0}}));
  PlaceCursors(chart, &wave, 0.5, &wave, 1.5);
  window->RefreshPanel();
  panel->WavesListBox->item(0)->setSelected(true);
  // Makes sure the readouts held text first; without that, finding them empty later would prove
  // nothing.
  ASSERT_FALSE(panel->ACursorLabel->text().isEmpty());
  ASSERT_FALSE(panel->MaxLabel->text().isEmpty());

  window->ActiveChart = nullptr;
  window->RefreshPanel();
  EXPECT_EQ(panel->WavesListBox->count(), 0);
  for (QLabel* label : {panel->ACursorLabel, panel->BCursorLabel, panel->CursorAXLabel, panel->CursorBYLabel,
                        panel->XDeltaLabel, panel->YDeltaLabel, panel->RiseLabel, panel->MaxLabel, panel->MaxXLabel})
    EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
  // These two captions stay when there is no chart; only the labels that name the waves are
  // emptied.
  EXPECT_EQ(panel->CursorALabel->text(), "A");
  EXPECT_EQ(panel->CursorBLabel->text(), "B");
  for (QWidget* control : {static_cast<QWidget*>(panel->WavesListBox), static_cast<QWidget*>(panel->ShowButton),
                           static_cast<QWidget*>(panel->DeleteButton), static_cast<QWidget*>(panel->DeltaComboBox),
                           static_cast<QWidget*>(panel->YDeltaLabel)})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

  // Switching on leaves "Show" and "Delete" to the list's selection.
  panel->EnableControls(true);
  EXPECT_TRUE(panel->WavesListBox->isEnabled());
  // The list is empty and so has no selection, which keeps the button off although the controls
  // are on.
  EXPECT_FALSE(panel->ShowButton->isEnabled());
}

TEST_F(SidePanel, PointerOverThePanelEndsTheWindowsHoverUnlessADragRuns) {
  // State set by hand, as if the pointer had gone straight from a cursor's handle in the chart to
  // the panel.
  window->HoverZone = korvel::THoverZone::CursorHandle;
  window->DragState = korvel::TDragState::MeasurementCursor;
  panel->FormMouseMove();
  EXPECT_EQ(window->HoverZone, korvel::THoverZone::CursorHandle);
  window->DragState = korvel::TDragState::None;
  // Activating the panel ends the hover as the mouse move does; without a drag running the zone is
  // given up.
  panel->FormActivate();
  EXPECT_EQ(window->HoverZone, korvel::THoverZone::Nothing);
}

TEST_F(SidePanel, ResizingSharesTheWidthBetweenColumns) {
  // Shown before the resize, because Qt holds back the resize event of a hidden widget and the
  // layout code would not run yet.
  panel->show();
  panel->resize(300, 576);
  const int width = panel->WaveformsPanel->width();
  EXPECT_EQ(width, 300 - 8);
  EXPECT_EQ(panel->NewWaveformButton->x(), 8);
  // The panel is 292 wide; less 8 on either side, a third is 92, so the second button starts at
  // 100. The last one ends 8 before the right edge, at 284.
  EXPECT_EQ(panel->DeleteButton->x(), 8 + (width - 16) / 3);
  EXPECT_EQ(panel->ShowButton->x() + panel->ShowButton->width(), width - 8);
  EXPECT_EQ(panel->WavesListBox->y() + panel->WavesListBox->height(), panel->NewWaveformButton->y() - 3);
  EXPECT_EQ(panel->DeltaComboBox->width(), panel->MeasurementsPanel->width() - 26);
}

// At the panel's own width the longest readouts (four and three significant digits, negative,
// with units) fit their labels and no label of a row reaches into its neighbour, with the
// application's font and with a large desktop font.
class SidePanelFonts : public SidePanel, public testing::WithParamInterface<int> {};

TEST_P(SidePanelFonts, ReadoutsNeitherOverlapNorAreCutAtTheOpeningWidth) {
  // Set before the panel is shown and filled, so that the labels are laid out with the large font
  // from the start.
  if (GetParam() > 0) {
    QFont large = panel->font();
    large.setPointSize(GetParam());
    panel->setFont(large);
  }
  TWaveChart& chart = Chart("Transient Analysis");
  // 0.99996 V is 999.96 mV, which rounds to 1000.0 and so gets a digit more before the point than
  // usual. The negative value adds a sign to that.
  TSourceWave& source = Source(chart, "V(out)", {{0, -0.99996}, {0.0099996, -0.99996}, {0.01, 0.99996}});
  TPlottedWave& wave = Plotted(chart, source);
  // B stands left of A, so the X difference is negative and needs room for its sign too.
  PlaceCursors(chart, &wave, 0.0099996, &wave, 0.00000012345);
  panel->show();
  ASSERT_EQ(panel->width(), 224);
  // Choice 0 shows the two differences, choice 4 the single line in their place, so both layouts
  // of that row are measured.
  for (int choice : {0, 4}) {
    Choose(choice);
    window->RefreshPanel();
    EXPECT_EQ(panel->MaxLabel->text(), "1000.0mV") << "the texts stay as the panel writes them";
    std::vector<QLabel*> shown;
    for (QLabel* label : panel->findChildren<QLabel*>())
      if (label->isVisibleTo(panel.get()) && !label->text().isEmpty()) shown.push_back(label);
    for (QLabel* label : shown) {
      // The indent takes room from the text. It is -1 when not set, which max() turns into 0 so
      // that it does not shorten the sum.
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()) + std::max(label->indent(), 0), label->width())
          << "cut: " << label->objectName().toStdString() << " " << label->text().toStdString();
      EXPECT_LE(label->x() + label->width(), label->parentWidget()->width()) << label->objectName().toStdString();
      for (QLabel* other : shown) {
        // Geometry is relative to the parent, so only labels of the same parent can be compared; a
        // label is not compared with itself.
        if (other == label || other->parentWidget() != label->parentWidget()) continue;
        EXPECT_FALSE(label->geometry().intersects(other->geometry()))
            << label->objectName().toStdString() << " and " << other->objectName().toStdString();
      }
    }
  }
}

// 0: the application's font as it is.
INSTANTIATE_TEST_SUITE_P(SidePanel, SidePanelFonts, testing::Values(0, 12));
