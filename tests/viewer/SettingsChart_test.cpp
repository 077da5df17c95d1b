// The chart options, new chart and Y axis dialogs and the commands that open them.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

#include "SettingsFixture.h"
#include "framework/controls/XPTabs2.h"
#include "viewer/ChartSettings.h"
#include "viewer/YAxisSettings.h"

using korvel::TChartSettingsDialog;
using korvel::TWaveChart;
using korvel::TYAxisSettingsDialog;

namespace {

using ChartFill = std::function<void(TChartSettingsDialog&)>;

// One way to open the chart options: the parameter text handed to the command, and whether the
// scale tab is then expected in front.
struct OpenCase {
  const char* parameters;
  bool scaleTab;
};

class ChartOptionsOpening : public SettingsTest, public testing::WithParamInterface<OpenCase> {};

// The command compares its parameter with "Axis" as it stands. The cases differ from it in case,
// by a trailing space, by being empty or by being another word, and they all leave the scale tab
// in the background.
TEST_P(ChartOptionsOpening, OnlyTheExactWordAxisOpensTheScaleTab) {
  Chart();
  // Starts as the opposite of what is expected, so the test fails if the dialog is not shown and
  // the fill below does not run.
  bool onScale = !GetParam().scaleTab;
  // The answer has to be queued before the command, because the command runs the dialog to its end
  // before it returns. The fill runs while the dialog is open, so state that lives only in its
  // widgets must be copied out here, as is done with the current tab.
  responder->queue(Fill<TChartSettingsDialog>(
      [&](TChartSettingsDialog& d) { onScale = d.Tabs->currentWidget() == d.ScaleTab; }, "CancelButton"));
  window->ChartSettings(GetParam().parameters);
  EXPECT_EQ(onScale, GetParam().scaleTab);
  EXPECT_FALSE(window->Modified);
}

INSTANTIATE_TEST_SUITE_P(Parameters, ChartOptionsOpening,
                         testing::Values(OpenCase{"Axis", true}, OpenCase{"axis", false}, OpenCase{"", false},
                                         OpenCase{"Title", false}, OpenCase{"Axis ", false}));

class ChartOptions : public SettingsTest {};

TEST_F(ChartOptions, AreFilledFromTheChartAndTheTitleRequestFocusesTheTitle) {
  TWaveChart* chart = Chart();
  chart->SetTitle("Step");
  // One manual limit beside an automatic one shows that a field can be edited just when its own
  // limit is manual: the maximum is enabled while the minimum stays disabled.
  chart->AutoXMax = false;
  responder->queue(Fill<TChartSettingsDialog>(
      [&](TChartSettingsDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Chart Options");
        EXPECT_EQ(d.ChartNameTE->text(), "Tran");
        EXPECT_EQ(d.ChartTitleTE->text(), "Step");
        EXPECT_EQ(d.XAxisTE->text(), "Time");
        EXPECT_EQ(d.XAxisUnitsTE->text(), "s");
        EXPECT_EQ(d.MaxXTE->text(), "10.00");
        EXPECT_TRUE(d.MaxXTE->isEnabled());
        EXPECT_FALSE(d.MinXTE->isEnabled());
        EXPECT_TRUE(d.LinearRadio->isChecked());
        EXPECT_FALSE(d.LogBaseCombo->isEnabled());
        EXPECT_EQ(d.LogBaseCombo->currentText(), "10");
        // The complex setting belongs to the creation of a chart. For an existing chart the box is
        // disabled, whereas the new chart dialog offers it.
        EXPECT_FALSE(d.ComplexCheck->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.ChartTitleTE);
      },
      "CancelButton"));
  window->ChartSettings("Title");
  // Dialogs and message boxes are both counted here, so a count of one means the options dialog
  // appeared and no message followed it.
  EXPECT_EQ(responder->shown().size(), 1u);
}

TEST_F(ChartOptions, ShowLogarithmicLimitsAsTheBaseRaisedToThem) {
  TWaveChart* chart = Chart();
  // The limits go in as plain values, 1 and 1000, with base 10, but a logarithmic chart keeps
  // exponents: XMax becomes 3. The dialog has to turn them back, 10^0 = 1 into "1.000" and 10^3 =
  // 1000 into "1.000k".
  chart->ApplyXScale(3, 1, 1, 1000, 10);
  ASSERT_EQ(chart->XMax, 3);
  responder->queue(Fill<TChartSettingsDialog>(
      [&](TChartSettingsDialog& d) {
        EXPECT_EQ(d.MinXTE->text(), "1.000");
        EXPECT_EQ(d.MaxXTE->text(), "1.000k");
        // A logarithmic scale has no division size to edit, so the field shows a dash and its
        // automatic box is ticked and locked.
        EXPECT_EQ(d.XDivTE->text(), "-");
        EXPECT_TRUE(d.LogRadio->isChecked());
        EXPECT_TRUE(d.DivSizeCheck->isChecked());
        EXPECT_FALSE(d.DivSizeCheck->isEnabled());
        EXPECT_TRUE(d.LogBaseCombo->isEnabled());
      },
      "CancelButton"));
  window->ChartSettings("");
}

// Takes every kind of change through OK at once: names, labels and a fully manual scale. The tab
// caption is checked apart from the chart's own name because the two are stored in different
// places and must stay equal.
TEST_F(ChartOptions, OkRenamesTheChartAndItsTabAndAppliesTheManualScale) {
  TWaveChart* chart = Chart();
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog& d) {
    d.ChartNameTE->setText("Renamed");
    d.ChartTitleTE->setText("A title");
    d.XAxisTE->setText("Duration");
    d.XAxisUnitsTE->setText("ms");
    // A fresh chart has all three boxes ticked for automatic, so one click on each turns it to
    // manual. Had a box started unticked, the click would make it automatic and the flags checked
    // below would fail.
    d.MinimumCheck->click();
    d.MaximumCheck->click();
    d.DivSizeCheck->click();
    d.MinXTE->setText("2");
    d.MaxXTE->setText("8");
    // Number fields accept scale suffixes: "500m" is 0.5. From 2 to 8 that gives (8 - 2) / 0.5 =
    // 12 divisions.
    d.XDivTE->setText("500m");
  }));
  window->ChartSettings("");
  EXPECT_EQ(chart->ChartName, "Renamed");
  EXPECT_EQ(window->TabSet1->Tabs().Strings(window->TabSet1->TabIndex()), "Renamed");
  EXPECT_EQ(chart->GetTitle(), "A title");
  EXPECT_EQ(chart->GetXLabel(), "Duration");
  EXPECT_EQ(chart->GetXUnitStr(), "ms");
  EXPECT_EQ(chart->XDivisions, 12);
  EXPECT_DOUBLE_EQ(chart->XMin, 2);
  EXPECT_DOUBLE_EQ(chart->XMax, 8);
  EXPECT_FALSE(chart->AutoXMin || chart->AutoXMax || chart->AutoXDiv);
  EXPECT_TRUE(window->Modified);
}

// The division size and the minimum are fixed and the maximum gives way. The data reach from 0 to
// 10, where three whole steps of 3 fit, so the maximum lands on 0 + 3 * 3 = 9. AutoXMax stays set
// even though the value was moved.
TEST_F(ChartOptions, AManualDivisionSizeWithAnAutomaticMaximumMovesTheMaximum) {
  TWaveChart* chart = Chart();
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog& d) {
    d.MinimumCheck->setChecked(false);
    d.DivSizeCheck->setChecked(false);
    d.MinXTE->setText("0");
    d.XDivTE->setText("3");
  }));
  window->ChartSettings("");
  EXPECT_EQ(chart->XDivisions, 3);
  EXPECT_DOUBLE_EQ(chart->XMin, 0);
  EXPECT_DOUBLE_EQ(chart->XMax, 9);
  EXPECT_TRUE(chart->AutoXMax);
  EXPECT_FALSE(chart->AutoXDiv);
}

TEST_F(ChartOptions, SwitchingToLogarithmicWithAutomaticLimitsGivesWholeDecades) {
  TWaveChart* chart = Chart();
  // The fixture's points begin at x = 0, which has no logarithm, so they are replaced by positive
  // ones. The plot is evaluated again afterwards so that it follows the new points.
  chart->Waves[0]->Points.Clear();
  for (double x : {1.0, 10.0, 100.0, 500.0}) chart->Waves[0]->AddPoint(x, 0, 1, 0);
  chart->Cells[0]->EvaluateWaves({"V(a)"});
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog& d) {
    d.LogRadio->click();
    d.LogBaseCombo->setCurrentText("10");
  }));
  window->ChartSettings("");
  EXPECT_EQ(chart->XScaleMode, 1);
  EXPECT_EQ(chart->GetXScaleLogBase(), 10);
  // The minimum is checked just for being a whole exponent. The maximum is exact: log10(500) is
  // about 2.7 and is rounded up to 3, so the axis ends at 1000. The divisions then come to one for
  // each decade between the two.
  EXPECT_EQ(chart->XMin, std::floor(chart->XMin));
  EXPECT_DOUBLE_EQ(chart->XMax, 3);
  EXPECT_EQ(chart->XDivisions, chart->XMax - chart->XMin);
}

TEST_F(ChartOptions, APointAtNegativeXOffersNoGridTypeChange) {
  TWaveChart* chart = Chart();
  // One negative x is enough to lock both radio buttons, since a logarithmic axis could not place
  // that point. The other points of the chart are not negative.
  chart->Waves[0]->AddPoint(-1, 0, 0, 0);
  responder->queue(Fill<TChartSettingsDialog>(
      [](TChartSettingsDialog& d) {
        EXPECT_FALSE(d.LinearRadio->isEnabled());
        EXPECT_FALSE(d.LogRadio->isEnabled());
      },
      "CancelButton"));
  window->ChartSettings("");
}

TEST_F(ChartOptions, ForATableKeepOnlyNameAndTitle) {
  // The seventh argument makes the chart a table, which has no X scale to set up.
  TWaveChart* chart = window->CreateChart("Table", "", "s", "Time", false, 0, true, false, true);
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog& d) {
    // The scale tab is taken out of the tab control and not just disabled, hence the index of -1.
    // isHidden() tells whether a widget itself was hidden, whatever the state of the tab or dialog
    // around it.
    EXPECT_EQ(d.Tabs->indexOf(d.ScaleTab), -1);
    EXPECT_TRUE(d.XAxisLabelGp->isHidden());
    EXPECT_TRUE(d.ComplexCheck->isHidden());
    d.ChartNameTE->setText("Rows");
    // Text put into the hidden field must not reach the chart: its X label is still "Time" after
    // OK.
    d.XAxisTE->setText("ignored");
  }));
  // Asking for the scale tab has to be harmless when there is none, so the dialog still opens and
  // OK still renames the chart.
  window->ChartSettings("Axis");
  EXPECT_EQ(chart->ChartName, "Rows");
  EXPECT_EQ(chart->GetXLabel(), "Time");
}

// One input that OK must refuse. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores. The fill makes the bad entry and the message is the
// exact text expected.
struct RefusalCase {
  const char* name;
  ChartFill fill;
  std::string message;
};

class ChartOptionsRefusal : public SettingsTest, public testing::WithParamInterface<RefusalCase> {};

// Each refusal keeps the dialog open; the scripted run then ends it as a cancel, so the
// chart must be exactly as it was, its scale mode and base included.
TEST_P(ChartOptionsRefusal, ShowsTheFieldsMessageAndChangesNothing) {
  TWaveChart* chart = Chart();
  // The limits and the division count are noted before the dialog opens, because they come from
  // fitting the data and are compared exactly afterwards.
  const double xMin = chart->XMin, xMax = chart->XMax;
  const int divisions = chart->XDivisions;
  responder->queue(Fill<TChartSettingsDialog>(GetParam().fill));
  window->ChartSettings("");
  EXPECT_EQ(LastMessage(), GetParam().message);
  EXPECT_EQ(chart->ChartName, "Tran");
  EXPECT_EQ(chart->XScaleMode, 0);
  EXPECT_EQ(chart->GetXScaleLogBase(), 10);
  EXPECT_EQ(chart->XMin, xMin);
  EXPECT_EQ(chart->XMax, xMax);
  EXPECT_EQ(chart->XDivisions, divisions);
  EXPECT_TRUE(chart->AutoXMin && chart->AutoXMax && chart->AutoXDiv);
  EXPECT_FALSE(window->Modified);
}

// Puts the X scale fields into a given state. A null pointer ticks the automatic box and leaves
// the text alone; any other pointer makes the value manual and enters its text. An empty string is
// therefore a manual value left blank, which is how the "Maximum" case gets its refusal.
void Manual(TChartSettingsDialog& d, const char* minimum, const char* maximum, const char* divSize) {
  d.MinimumCheck->setChecked(minimum == nullptr);
  d.MaximumCheck->setChecked(maximum == nullptr);
  d.DivSizeCheck->setChecked(divSize == nullptr);
  if (minimum) d.MinXTE->setText(minimum);
  if (maximum) d.MaxXTE->setText(maximum);
  if (divSize) d.XDivTE->setText(divSize);
}

// In "DivisionTooSmall" the range is 2 - 1 = 1, and a size of 0.05 would need 20 divisions. The
// size named in the message is 1/12, so 12 divisions are the most this range takes. Text that is
// no number and a size of zero share one message.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartOptionsRefusal,
    testing::Values(RefusalCase{"BlankName", [](TChartSettingsDialog& d) { d.ChartNameTE->clear(); },
                                "Chart name is blank."},
                    RefusalCase{"Minimum", [](TChartSettingsDialog& d) { Manual(d, "one", nullptr, nullptr); },
                                "A valid minimum value for the X scale is required."},
                    RefusalCase{"Maximum", [](TChartSettingsDialog& d) { Manual(d, nullptr, "", nullptr); },
                                "A valid maximum value for the X scale is required."},
                    RefusalCase{"DivisionText", [](TChartSettingsDialog& d) { Manual(d, nullptr, nullptr, "x"); },
                                "A valid integer value for the number of divisions on the X scale is required."},
                    RefusalCase{"DivisionZero", [](TChartSettingsDialog& d) { Manual(d, nullptr, nullptr, "0"); },
                                "A valid integer value for the number of divisions on the X scale is required."},
                    RefusalCase{"DivisionTooSmall", [](TChartSettingsDialog& d) { Manual(d, "1", "2", "0.05"); },
                                "Minimum X Division size for this range is 0.0833333333333333"},
                    RefusalCase{"MinimumAboveMaximumInBase2",
                                [](TChartSettingsDialog& d) {
                                  // This case also changes the grid type and the base before it
                                  // fails, which gives the checks of scale mode 0 and base 10
                                  // their point: neither may reach the chart ahead of the refusal.
                                  // In powers of two the limits 8 and 4 are 3 and 2, so they are
                                  // still the wrong way round.
                                  d.LogRadio->click();
                                  d.LogBaseCombo->setCurrentText("2");
                                  Manual(d, "8", "4", nullptr);
                                },
                                "Minimum X value is greater than the maximum X value."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

class NewChart : public SettingsTest {};

// An older chart is present, so the test can tell that the new one is appended, takes the second
// tab and becomes active, while the old one keeps its name. The dialog has a single tab here, as
// there are no data to scale yet.
TEST_F(NewChart, IsCreatedStackedWithTheDialogsSettingsAndBecomesActive) {
  TWaveChart* old = Chart();
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Create New Chart");
    EXPECT_EQ(d.Tabs->count(), 1);
    EXPECT_TRUE(d.ComplexCheck->isEnabled());
    d.ChartNameTE->setText("AC");
    d.ChartTitleTE->setText("Sweep");
    d.XAxisTE->setText("Frequency");
    d.XAxisUnitsTE->setText("Hz");
    d.ComplexCheck->setChecked(true);
  }));
  window->NewChart("");
  ASSERT_EQ(window->Charts.size(), 2u);
  TWaveChart* created = window->Charts.back().get();
  EXPECT_EQ(window->ActiveChart, created);
  EXPECT_EQ(created->ChartName, "AC");
  EXPECT_EQ(created->GetTitle(), "Sweep");
  EXPECT_EQ(created->GetXLabel(), "Frequency");
  EXPECT_EQ(created->GetXUnitStr(), "Hz");
  EXPECT_TRUE(created->IsComplex);
  EXPECT_FALSE(created->IsTable);
  // The new chart is stacked: it shows all its plots and sets no limit on how many are visible.
  EXPECT_FALSE(created->LimitsVisiblePlots());
  EXPECT_EQ(window->TabSet1->Tabs().Strings(1), "AC");
  EXPECT_EQ(old->ChartName, "Tran");
}

// No chart is made beforehand, so an empty list at the end proves that neither attempt created
// one. The second attempt presses OK with the name left blank; the refusal keeps the dialog open
// and the scripted run ends it as a cancel.
TEST_F(NewChart, CancelOrABlankNameCreatesNothing) {
  responder->queue(halvane::platform::ModalAnswer::press("CancelButton"));
  window->NewChart("");
  responder->queue(Fill<TChartSettingsDialog>([](TChartSettingsDialog&) {}));
  window->NewChart("");
  EXPECT_EQ(LastMessage(), "Chart name is blank.");
  EXPECT_TRUE(window->Charts.empty());
}

class YAxisSettings : public SettingsTest {};

TEST_F(YAxisSettings, OkConfiguresTheSelectedAxis) {
  TWaveChart* chart = Chart();
  korvel::TCellAxis* axis = chart->ActiveCell->ActiveAxis;
  axis->SetLabel("Out");
  responder->queue(Fill<TYAxisSettingsDialog>([](TYAxisSettingsDialog& d) {
    // With everything automatic the dialog still shows the values in use, such as the unit V taken
    // from the wave, but their fields are disabled until the matching box is unticked.
    EXPECT_EQ(d.LabelTE->text(), "Out");
    EXPECT_EQ(d.UnitsTE->text(), "V");
    EXPECT_TRUE(d.MinCheck->isChecked());
    EXPECT_FALSE(d.MinYTE->isEnabled());
    EXPECT_FALSE(d.UnitsTE->isEnabled());
    d.LabelTE->setText("Gain");
    // Automatic units must be off for the cleared field to count. The axis then keeps an empty
    // unit and does not fall back to the wave's V.
    d.AutoUnitsCheck->setChecked(false);
    d.UnitsTE->clear();
    d.MinCheck->setChecked(false);
    d.MaximumCheck->setChecked(false);
    d.DivCheck->setChecked(false);
    d.MinYTE->setText("-2");
    d.MaxYTE->setText("6");
    d.DivYTE->setText("2");
  }));
  window->YAxisSettings("");
  EXPECT_EQ(axis->GetLabel(), "Gain");
  EXPECT_FALSE(axis->AutoUnits);
  EXPECT_EQ(axis->Units, "");
  EXPECT_FALSE(axis->AutoMin || axis->AutoMax || axis->AutoDiv);
  // GetRange writes its results into these two variables. Both limits differ from zero, so neither
  // check passes on the starting values.
  double minimum = 0, maximum = 0;
  axis->GetRange(minimum, maximum);
  EXPECT_DOUBLE_EQ(minimum, -2);
  EXPECT_DOUBLE_EQ(maximum, 6);
  EXPECT_TRUE(window->Modified);
}

// The label entered beside the bad maximum is valid, yet it must not be stored: the dialog applies
// all its fields or none of them.
TEST_F(YAxisSettings, ABadNumberIsRefusedAndTheAxisKept) {
  TWaveChart* chart = Chart();
  korvel::TCellAxis* axis = chart->ActiveCell->ActiveAxis;
  responder->queue(Fill<TYAxisSettingsDialog>([](TYAxisSettingsDialog& d) {
    d.MaximumCheck->setChecked(false);
    d.MaxYTE->setText("big");
    d.LabelTE->setText("Changed");
  }));
  window->YAxisSettings("");
  EXPECT_EQ(LastMessage(), "A valid maximum value for the Y scale is required.");
  EXPECT_TRUE(axis->AutoMax);
  EXPECT_EQ(axis->GetLabel(), "");
  EXPECT_FALSE(window->Modified);
}

// The view is checked on a stacked chart that does have an active plot, so the first message can
// come from the view alone. The second chart is paged and has its active plot cleared, which
// leaves the missing plot as the reason.
TEST_F(YAxisSettings, NeedsThePagedViewAndAPlot) {
  Chart("Stacked", 1, 0);
  window->YAxisSettings("");
  EXPECT_EQ(LastMessage(), "Cannot edit Y scale in this view.");
  Chart("Paged")->ActiveCell = nullptr;
  window->YAxisSettings("");
  EXPECT_EQ(LastMessage(), "There is no plot/cell selected.");
}

}  // namespace
