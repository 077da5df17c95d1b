/*
 * The side panel of a simulation window: a list of the chart's source waves, readouts for cursors
 * A and B, and measurements of the active wave. UpdateFromChart and FillWaveList push a chart's
 * state into the controls, while clicks go the other way, changing the chart through window_ and
 * asking the window to redraw. The chosen readout is kept in the chart's DeltaItem, so each chart
 * has its own. Changes of that choice count only after the panel was first activated. Sizes are
 * set by hand in FormResize, which ends by fitting fonts and readouts to the width.
 */
#include "Panel1.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "Editor1.h"
#include "framework/RT_API.h"
#include "framework/Rt_Util.h"
#include "framework/Rt_forms.h"
#include "framework/controls/XPButton.h"
#include "framework/controls/XPOutbar.h"
#include "platform/BoundaryGuard.h"
#include "waveform/WaveMath.h"
#include "waveform/WaveUtils.h"

namespace korvel {

using halvane::platform::guarded;
namespace {

// The readout choices; a chart's DeltaItem is the index in this list.
constexpr std::array<std::string_view, 7> kDeltaChoices = {
    "B - A",           "Minimum  A . . B", "Maximum  A . . B",  "Average  A . . B",
    "AC RMS  A . . B", "RMS  A . . B",     "Frequency  A . . B"};
// Indexed by readout choice. Entry 0 belongs to the difference, for which ShowStatistic returns
// before using the table, and the frequency has its own caption in the code.
constexpr std::array<std::string_view, 6> kStatisticCaptions = {"", "Min: ", "Max: ", "Avg: ", "AC RMS: ", "RMS: "};
// The index of the frequency in kDeltaChoices. It lies past the end of kStatisticCaptions, so it
// has to be handled before that table is read.
constexpr int kFrequencyChoice = 6;
// Charts of other analyses offer the difference and the first three statistics only.
constexpr int kShortChoiceCount = 4;
// Compared with the chart's name for equality; a chart of another name gets the short list.
constexpr std::string_view kAllChoicesChart = "Transient Analysis";
// What marks a wave name as tagged: the part before it is what the list shows.
constexpr std::string_view kNameTag = "!@#";
// The frequency shown when both cursors sit at the same X.
constexpr double kZeroSpanFrequency = 1.5e-45;
// Start value for the minimum, and negated for the maximum, close to the largest float, so that
// the first real value replaces it.
constexpr double kHugeValue = 3.4e38;
constexpr int kCursorDigits = 4;
constexpr int kMeasurementDigits = 3;

// Geometry of the form, in pixels.
constexpr int kLabelHeight = 16;
constexpr int kButtonHeight = 22;
constexpr int kListTop = 8;
constexpr int kSectionTop = 22;
constexpr int kWaveformsHeight = 217;
constexpr int kSplitterHeight = 8;
constexpr int kCursorsHeight = 138;
// Works out at 22 + 138 + 26 = 186. The cursor section ends at 160, and the caption "Waveform
// Measurements" stands in the gap, 18 pixels higher at 168.
constexpr int kMeasurementsTop = kSectionTop + kCursorsHeight + 26;
constexpr int kMeasurementsHeight = 124;
constexpr int kNarrowerThanMeasurements = 26;
constexpr int kCaptionMargin = 4;
constexpr int kCaptionIndent = 4;
constexpr QRgb kCaptionBand = 0xFF008080;
// Readout rows: cursor values start right of the row caption, measurement values right of
// the widest measurement caption (whose text ends in a blank); a gap keeps neighbouring
// values apart.
constexpr int kCursorRowLeft = 22;
constexpr int kReadoutLeft = 8;
constexpr int kReadoutGap = 2;
// The widest readouts of a measurement row, and the least point size the fit goes down to.
constexpr const char* kWidestValue = "-1000.0mV";
// Sample texts for the fit only, never shown; FitFonts measures them in each candidate font.
constexpr const char* kWidestPosition = "-1000.0ms";
constexpr int kSmallestReadoutPoints = 6;

// Passes the length along because a string_view need not end in a zero, as with the cut names in
// FillWaveList.
QString ToQ(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
QString Digits(std::int32_t digits, double value) { return ToQ(FormatEngineeringDigits(digits, value)); }

// A cursor holds its place on the axis, which on a logarithmic scale is an exponent: with base 10
// an XVal of 3 means 1000. Differences and frequencies need the data value, so they go through
// here.
double CursorDataX(const TWaveChart& chart, const TChartCursor& cursor) {
  return InverseAxisScale(chart.XScaleMode, chart.XScaleLogBase, cursor.XVal);
}

void ClearLabels(std::initializer_list<QLabel*> labels) {
  for (QLabel* label : labels) label->clear();
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* control : controls) control->setEnabled(enabled);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, width, kLabelHeight);
  return label;
}

// A section caption: white bold text on a band of the splitter's teal, across the section.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, int y) {
  QLabel* label = MakeLabel(parent, name, text, kCaptionMargin, y, 180);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setIndent(kCaptionIndent);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Window, QColor::fromRgb(kCaptionBand));
  label->setPalette(palette);
  return label;
}

// The width is only a start; FormResize stretches the panel to 4 pixels from either side of its
// parent.
QFrame* MakeRollUpPanel(QWidget* parent, const char* name, int top, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(4, top, 200, height);
  return panel;
}

// The hourglass and "Updating waveforms list box..." on a saved status bar while the list
// fills; both are restored however the filling ends.
class TListUpdateScope {
 public:
  // Qt stacks override cursors, so this one needs exactly one restore, which the destructor makes.
  TListUpdateScope() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rt::PushStatusBar();
    rt::SetStatusBarText(2, "Updating waveforms list box...");
  }
  ~TListUpdateScope() {
    // Undone in reverse: the text belongs to the pushed status bar and is cleared before the pop.
    rt::SetStatusBarText(2, "");
    rt::PopStatusBar();
    QApplication::restoreOverrideCursor();
  }
  // A copy would pop the status bar and restore the cursor a second time.
  TListUpdateScope(const TListUpdateScope&) = delete;
  TListUpdateScope& operator=(const TListUpdateScope&) = delete;
};

// The Y range and unit text that measurements of the active wave use: its axis in the paged
// view, its plot's combined range when all plots are stacked, and the wave's own extents
// when it is on no plot (a table row).
struct TMeasuredRange {
  double Low = 0, High = 0;
  std::string Units;
};

// Picks the range in three steps. Without a plot or axis for the wave the extents of its data are
// used, and both pointers are tested here so the code below can rely on them.
TMeasuredRange MeasuredRange(const TWaveChart& chart, const TPlottedWave& wave) {
  TMeasuredRange range;
  const TWaveCell* plot = chart.FindCellOfWave(&wave);
  const TCellAxis* axis = plot ? plot->FindAxisOfWave(&wave) : nullptr;
  if (!plot || !axis) {
    // GetExtents reports all four bounds; the X pair is not needed, as the caller takes X from the
    // chart's visible range.
    double xMin, xMax;
    wave.GetExtents(xMin, xMax, range.Low, range.High);
    range.Units = wave.GetYUnitStr();
    return range;
  }
  if (chart.LimitsVisiblePlots()) {
    axis->GetRange(range.Low, range.High);
  } else {
    range.Low = plot->GetYMin();
    range.High = plot->GetYMax();
  }
  range.Units = axis->GetUnitsLabel(&wave);
  return range;
}

// The point is read only when found is true, since otherwise the search left nothing to show; a
// dash then stands for the value and the position is blank.
void ShowExtreme(QLabel* value, QLabel* position, bool found, const TCorner& point, const std::string& units,
                 const std::string& xUnits) {
  if (!found) {
    value->setText("-");
    position->clear();
    return;
  }
  value->setText(Digits(kMeasurementDigits, point.Y) + ToQ(units));
  position->setText(Digits(kMeasurementDigits, point.X) + ToQ(xUnits));
}

// Reports the first focus or click in any of the panel's controls.
class TActivationWatcher final : public QObject {
 public:
  TActivationWatcher(QObject* parent, std::function<void()> activated)
      : QObject(parent), activated_(std::move(activated)) {}

 protected:
  // Only listens: the event goes on to the control, so the click or focus still has its normal
  // effect. The callback runs each time, and ActivateOnce is what ignores the repeats.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) activated_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> activated_;
};

}  // namespace

// Both sections must exist before the last calls, because WatchPointer finds the labels, buttons
// and other widgets by searching the children and FormResize places them through the members.
TSimDataPanel::TSimDataPanel(QWidget* owner) : QWidget(owner) {
  setObjectName("SimDataPanel");
  resize(224, 576);
  Splitter1 = new rt::TXPSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(kSplitterHeight);
  Splitter1->setChildrenCollapsible(false);
  Panel_Waveforms = new rt::TXPTransparentPanel(Splitter1);
  Panel_Waveforms->setObjectName("Panel_Waveforms");
  Panel_Waveforms->resize(width(), kWaveformsHeight);
  Panel_Measurement = new rt::TXPTransparentPanel(Splitter1);
  Panel_Measurement->setObjectName("Panel_Measurement");
  // What is left under the wave list: 576 - 217 - 8 = 351 pixels.
  Panel_Measurement->resize(width(), height() - kWaveformsHeight - kSplitterHeight);
  Splitter1->setSizes({kWaveformsHeight, height() - kWaveformsHeight - kSplitterHeight});
  Splitter1->setGeometry(rect());
  CreateWaveformsSection();
  CreateMeasurementSection();
  // Matches "B - A", the first choice in the box.
  SetDeltaLabelsShown(true);
  WatchPointer();
  // Called directly because Qt holds back the resize event of a hidden widget until it is shown.
  FormResize();
}

void TSimDataPanel::CreateWaveformsSection() {
  Label8 = MakeCaption(Panel_Waveforms, "Label8", "Waveforms", 4);
  WaveformsPanel = MakeRollUpPanel(Panel_Waveforms, "WaveformsPanel", kSectionTop, kWaveformsHeight - kSectionTop);
  WavesListBox = new QListWidget(WaveformsPanel);
  WavesListBox->setObjectName("WavesListBox");
  // Several waves can be picked at once; Show and Delete handle the whole selection.
  WavesListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  WavesListBox->setGeometry(8, kListTop, 184, 100);
  QPalette palette = WavesListBox->palette();
  palette.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
  WavesListBox->setPalette(palette);
  connect(WavesListBox, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { WavesListBoxClick(); }); });
  connect(WavesListBox, &QListWidget::itemDoubleClicked, this, [this] { guarded([this] { WavesListBoxDblClick(); }); });

  // The buttons differ only in name, caption and handler, which comes as a member pointer. Their
  // positions are left to FormResize.
  auto makeButton = [this](const char* name, const char* caption, void (TSimDataPanel::*handler)()) {
    auto* button = new QPushButton(caption, WaveformsPanel);
    button->setObjectName(name);
    button->resize(60, kButtonHeight);
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return button;
  };
  NewWaveformButton = makeButton("NewWaveformButton", "New", &TSimDataPanel::NewWaveformButtonClick);
  DeleteButton = makeButton("DeleteButton", "Delete", &TSimDataPanel::DeleteButtonClick);
  ShowButton = makeButton("ShowButton", "Show", &TSimDataPanel::ShowButtonClick);
  // Nothing is selected yet; WavesListBoxClick enables both.
  DeleteButton->setEnabled(false);
  ShowButton->setEnabled(false);
}

void TSimDataPanel::CreateMeasurementSection() {
  Label9 = MakeCaption(Panel_Measurement, "Label9", "Measurement Cursors", 4);
  CursorsPanel = MakeRollUpPanel(Panel_Measurement, "CursorsPanel", kSectionTop, kCursorsHeight);
  Label10 = MakeCaption(Panel_Measurement, "Label10", "Waveform Measurements", kMeasurementsTop - 18);
  MeasurementsPanel = MakeRollUpPanel(Panel_Measurement, "MeasurementsPanel", kMeasurementsTop, kMeasurementsHeight);
  CreateCursorRows();
  CreateMeasurementRows();
}

// Builds the two cursor blocks and the readout row below them. The lambda receives the addresses
// of the label members, so the order of each list must follow the order of its fields.
void TSimDataPanel::CreateCursorRows() {
  QWidget* p = CursorsPanel;
  // Caption, wave, X tag, X, Y tag and Y of one cursor's two rows.
  auto makeRows = [p](const QString& letter, int top, std::array<QLabel**, 6> fields) {
    *fields[0] = MakeLabel(p, "Cursor" + letter + "Label", letter, 6, top, 14);
    *fields[1] = MakeLabel(p, letter + "CursorLabel", "", 22, top, 160);
    *fields[2] = MakeLabel(p, "Cursor" + letter + "XTagLabel", "X:", 22, top + 18, 16);
    *fields[3] = MakeLabel(p, "Cursor" + letter + "XLabel", "", 38, top + 18, 62);
    *fields[4] = MakeLabel(p, "Cursor" + letter + "YTagLabel", "Y:", 104, top + 18, 16);
    *fields[5] = MakeLabel(p, "Cursor" + letter + "YLabel", "", 120, top + 18, 62);
  };
  // The block starts at 6 with its second line at 24; cursor B's starts at 46 with its second line
  // at 64.
  makeRows("A", 6,
           {&CursorALabel, &ACursorLabel, &CursorAXTagLabel, &CursorAXLabel, &CursorAYTagLabel, &CursorAYLabel});
  makeRows("B", 46,
           {&CursorBLabel, &BCursorLabel, &CursorBXTagLabel, &CursorBXLabel, &CursorBYTagLabel, &CursorBYLabel});

  DeltaComboBox = new QComboBox(p);
  DeltaComboBox->setObjectName("DeltaComboBox");
  // Editable, so the text can be something outside the list; ApplyDeltaChoice ignores such text.
  DeltaComboBox->setEditable(true);
  DeltaComboBox->setMaxVisibleItems(8);
  // These two items last until FillDeltaChoices replaces the list. They are added before the
  // signal is connected, so no handler runs for them.
  DeltaComboBox->addItems({"B - A", "Frequency"});
  DeltaComboBox->setGeometry(22, 86, 160, kButtonHeight);
  connect(DeltaComboBox, &QComboBox::currentTextChanged, this, [this] { guarded([this] { DeltaComboBoxChange(); }); });

  XDeltaTagLabel = MakeLabel(p, "XDeltaTagLabel", "X:", 22, 114, 16);
  XDeltaLabel = MakeLabel(p, "XDeltaLabel", "", 38, 114, 62);
  YDeltaTagLabel = MakeLabel(p, "YDeltaTagLabel", "Y:", 104, 114, 16);
  YDeltaLabel = MakeLabel(p, "YDeltaLabel", "", 120, 114, 62);
  // Lies over the same row as the four difference labels; SetDeltaLabelsShown makes one set or the
  // other visible.
  SingleItemLabel = MakeLabel(p, "SingleItemLabel", "", 22, 114, 160);
}

void TSimDataPanel::CreateMeasurementRows() {
  QWidget* p = MeasurementsPanel;
  // Rows are 19 pixels apart: 6, 25, 44 and so on to 101, where the last label ends at 117, inside
  // the panel's 124.
  auto rowTop = [](int row) { return 6 + 19 * row; };
  Label1 = MakeLabel(p, "Label1", "Rise Time: ", 8, rowTop(0), 66);
  Label2 = MakeLabel(p, "Label2", "Fall Time: ", 8, rowTop(1), 66);
  Label3 = MakeLabel(p, "Label3", "Minimum: ", 8, rowTop(2), 66);
  Label4 = MakeLabel(p, "Label4", "Maximum: ", 8, rowTop(3), 66);
  Label5 = MakeLabel(p, "Label5", "Base Line: ", 8, rowTop(4), 66);
  Label6 = MakeLabel(p, "Label6", "Top Line: ", 8, rowTop(5), 66);
  RiseLabel = MakeLabel(p, "RiseLabel", "", 76, rowTop(0), 60);
  FallLabel = MakeLabel(p, "FallLabel", "", 76, rowTop(1), 60);
  MinLabel = MakeLabel(p, "MinLabel", "", 76, rowTop(2), 60);
  MaxLabel = MakeLabel(p, "MaxLabel", "", 76, rowTop(3), 60);
  BaseLabel = MakeLabel(p, "BaseLabel", "", 76, rowTop(4), 60);
  TopLabel = MakeLabel(p, "TopLabel", "", 76, rowTop(5), 60);
  MinXLabel = MakeLabel(p, "MinXLabel", "", 138, rowTop(2), 60);
  MaxXLabel = MakeLabel(p, "MaxXLabel", "", 138, rowTop(3), 60);
}

// The pointer over the panel, its list, buttons or labels lets the window forget what the
// pointer was over in the chart.
void TSimDataPanel::WatchPointer() {
  // The list's mouse events arrive at its viewport, not at the list widget, so the viewport is the
  // one to watch.
  std::vector<QWidget*> watched{this, WavesListBox->viewport()};
  for (QLabel* label : findChildren<QLabel*>()) watched.push_back(label);
  for (QPushButton* button : findChildren<QPushButton*>()) watched.push_back(button);
  for (QWidget* widget : watched) {
    // Without tracking, Qt reports moves only while a mouse button is held.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
  }
  // Watched for its height: dragging the splitter handle resizes this part while the panel as a
  // whole keeps its size.
  Panel_Waveforms->installEventFilter(this);
  // Focus and clicks reach the controls, not the panel: they are watched for its activation.
  auto* activation = new TActivationWatcher(this, [this] { ActivateOnce(); });
  // Covers the widgets that exist now, those inside the combo box included; a control added later
  // would need its own filter.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(activation);
}

void TSimDataPanel::SetWindow(TSimDataWindow* window) {
  // Setting the same window again costs no refresh. A null window just detaches the panel and
  // leaves what it shows, which ClearReadouts can empty.
  if (window_ == window) return;
  window_ = window;
  if (window) window->RefreshPanel();
}

// Null both without a window and when the window has no active chart, so handlers need a single
// test.
TWaveChart* TSimDataPanel::WindowChart() const { return window_ ? window_->ActiveChart : nullptr; }

// ---- Wave list --------------------------------------------------------------------------

std::string TSimDataPanel::WaveNameOfItem(const QString& text) {
  // Takes off the leading marks that FillWaveList puts on: "   vout" and "*  vout" both give
  // "vout". A change to those prefixes must keep to blanks and asterisks.
  qsizetype start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '*')) ++start;
  return text.mid(start).toStdString();
}

// The list keeps its items sorted, ignoring case.
void TSimDataPanel::AddWaveItem(const QString& text) {
  // The comparison includes the prefix, and a blank sorts before an asterisk, so untagged waves
  // come ahead of tagged ones. An equal text goes after those already there.
  int row = 0;
  while (row < WavesListBox->count() &&
         QString::compare(WavesListBox->item(row)->text(), text, Qt::CaseInsensitive) <= 0)
    ++row;
  // Made without a parent so that it is not appended at once; insertItem puts it in its sorted row
  // and the list takes ownership.
  auto* item = new QListWidgetItem(text);
  item->setSizeHint(QSize(0, 13));
  WavesListBox->insertItem(row, item);
}

void TSimDataPanel::FillWaveList(TWaveChart* chart) {
  {
    // Clearing a selected list signals a selection change, and WavesListBoxClick would then enable
    // the buttons for an empty list.
    const QSignalBlocker blocker(WavesListBox);
    WavesListBox->clear();
  }
  ShowButton->setEnabled(false);
  DeleteButton->setEnabled(false);
  if (!chart) return;
  // Starts after the test for a null chart and lasts until the function returns.
  const TListUpdateScope busy;
  for (const auto& wave : chart->Waves) {
    const std::string_view name = wave->Name;
    const std::size_t tag = name.find(kNameTag);
    // A name such as "vout!@#2" is listed as "*  vout", an untagged "vout" with three blanks
    // instead, so the names line up.
    AddWaveItem(tag == std::string_view::npos ? "   " + ToQ(name) : "*  " + ToQ(name.substr(0, tag)));
  }
}

// Runs on every change of selection, even to none; the button handlers check for an empty
// selection themselves.
void TSimDataPanel::WavesListBoxClick() {
  ShowButton->setEnabled(true);
  DeleteButton->setEnabled(true);
}

void TSimDataPanel::WavesListBoxDblClick() { ShowButtonClick(); }

// Plots each selected source wave in the active chart. The selection is walked by row, so waves
// are added in the order the list shows them and not in the order they were clicked.
void TSimDataPanel::ShowButtonClick() {
  TWaveChart* chart = WindowChart();
  if (!chart || WavesListBox->selectedItems().isEmpty()) return;
  // Taken before any wave is added: only a chart that was empty is fitted in X, so an existing
  // zoom survives.
  const bool hadNoWave = chart->PlottedWaveCount() == 0;
  for (int row = 0; row < WavesListBox->count(); ++row) {
    const QListWidgetItem* item = WavesListBox->item(row);
    if (!item->isSelected()) continue;
    TSourceWave* source = chart->FindWave(WaveNameOfItem(item->text()));
    // An unknown name ends the loop; waves added before it stay, and the redraw below still
    // follows.
    if (!source) break;
    auto wave = source->CreatePlottedWave();
    wave->Recalculate();
    chart->AddWave(std::move(wave), false, false, false);
  }
  if (hadNoWave) chart->FitX();
  // Needs no test of its own, as a chart from WindowChart implies a window.
  window_->FullRedraw();
  window_->Modified = true;
}

void TSimDataPanel::NewWaveformButtonClick() {
  // A false result leaves the window unmodified and the list as it is.
  if (!window_ || !window_->NewSourceWave()) return;
  window_->Modified = true;
  FillWaveList(window_->ActiveChart);
}

void TSimDataPanel::DeleteButtonClick() {
  if (!window_) return;
  // These pointers hold only as long as the list keeps the items, so the names are copied out
  // first and the items are used before the panel is refreshed.
  const QList<QListWidgetItem*> selected = WavesListBox->selectedItems();
  if (selected.isEmpty()) return;
  std::vector<std::string> names;
  for (int row = WavesListBox->count() - 1; row >= 0; --row)
    if (WavesListBox->item(row)->isSelected()) names.push_back(WaveNameOfItem(WavesListBox->item(row)->text()));
  // Deleting a QListWidgetItem also takes it out of its list. When the window reports false, the
  // rows stay.
  if (window_->DeleteSourceWaves(names)) qDeleteAll(selected);
  window_->FullRedraw();
  window_->RefreshPanel();
}

// ---- Enable state and readout choices ---------------------------------------------------

void TSimDataPanel::EnableControls(bool enabled) {
  SetEnabled({WaveformsPanel, WavesListBox, NewWaveformButton, CursorsPanel, CursorALabel, CursorAXTagLabel,
              CursorAXLabel, CursorAYTagLabel, CursorAYLabel, CursorBLabel, CursorBXTagLabel, CursorBXLabel,
              CursorBYTagLabel, CursorBYLabel, DeltaComboBox, XDeltaTagLabel, XDeltaLabel, YDeltaTagLabel, YDeltaLabel},
             enabled);
  // Show and Delete are only switched off here. Enabling them depends on a selection, so that is
  // left to WavesListBoxClick.
  if (!enabled) SetEnabled({ShowButton, DeleteButton}, false);
}

// A table chart's waves can be listed and shown, but not created here.
void TSimDataPanel::UpdateEnabledState(TWaveChart* chart) {
  // Without a window the controls keep the state they had.
  if (!window_) return;
  if (chart && !chart->IsTable) {
    EnableControls(true);
    return;
  }
  EnableControls(false);
  // The panel is re-enabled along with the list, because a child of a disabled widget stays
  // disabled. The New button was disabled by itself and remains so.
  if (chart) SetEnabled({WaveformsPanel, WavesListBox}, true);
}

void TSimDataPanel::FillDeltaChoices(TWaveChart* chart) {
  {
    // Clearing and refilling changes the current text, and the handler would then write the first
    // item over the chart's stored choice.
    const QSignalBlocker blocker(DeltaComboBox);
    DeltaComboBox->clear();
    const int count =
        chart && chart->ChartName == kAllChoicesChart ? static_cast<int>(kDeltaChoices.size()) : kShortChoiceCount;
    for (int i = 0; i < count; ++i) DeltaComboBox->addItem(ToQ(kDeltaChoices[static_cast<std::size_t>(i)]));
    // A stored choice past the short list is pulled back: 6 with four items becomes 3, the
    // average. The call below then stores that 3 in the chart.
    DeltaComboBox->setCurrentIndex(std::clamp(chart ? int{chart->DeltaItem} : 0, 0, count - 1));
  }
  ApplyDeltaChoice(chart);
}

// Finds the choice by its text, stores its index in the chart and shows the labels it needs. Text
// that is no choice changes nothing. The box holds the start of kDeltaChoices, so its indexes and
// the stored ones agree.
void TSimDataPanel::ApplyDeltaChoice(TWaveChart* chart) {
  const std::string text = DeltaComboBox->currentText().toStdString();
  const auto choice = std::find(kDeltaChoices.begin(), kDeltaChoices.end(), text);
  if (choice == kDeltaChoices.end()) return;
  if (chart) chart->DeltaItem = static_cast<std::uint8_t>(choice - kDeltaChoices.begin());
  SetDeltaLabelsShown(choice == kDeltaChoices.begin());
}

void TSimDataPanel::SetDeltaLabelsShown(bool differences) {
  for (QLabel* label : {XDeltaTagLabel, XDeltaLabel, YDeltaTagLabel, YDeltaLabel}) label->setVisible(differences);
  SingleItemLabel->setVisible(!differences);
}

void TSimDataPanel::DeltaComboBoxChange() {
  // Changes before the first activation are left out, so they cannot alter the chart.
  if (!active_) return;
  TWaveChart* chart = WindowChart();
  ApplyDeltaChoice(chart);
  UpdateCursorReadouts(chart);
}

// ---- Readouts ---------------------------------------------------------------------------

void TSimDataPanel::UpdateFromChart(TWaveChart* chart) {
  // Order matters: the readout box is filled before the cursor readouts, which look at its index,
  // and the cursors' Y values are renewed before they are printed.
  UpdateEnabledState(chart);
  FillDeltaChoices(chart);
  if (chart)
    for (TChartCursor* cursor : {&chart->CursorA, &chart->CursorB})
      if (cursor->Wave) cursor->YVal = cursor->Wave->ValueAt(cursor->XVal);
  UpdateCursorReadouts(chart);
  UpdateWaveMeasurements(chart);
}

void TSimDataPanel::UpdateCursorReadouts(TWaveChart* chart) {
  ClearLabels({ACursorLabel, CursorAXLabel, CursorAYLabel, BCursorLabel, CursorBXLabel, CursorBYLabel});
  if (chart && chart->CursorA.Wave && chart->CursorB.Wave) {
    // B minus A with its sign: with A at 5 and B at 2 the label shows -3. X is subtracted as data
    // values, so a logarithmic axis gives a true difference and not one of exponents.
    XDeltaLabel->setText(
        Digits(kCursorDigits, CursorDataX(*chart, chart->CursorB) - CursorDataX(*chart, chart->CursorA)));
    YDeltaLabel->setText(Digits(kCursorDigits, chart->CursorB.YVal - chart->CursorA.YVal));
    // Differences make sense between two waves, but a statistic needs both cursors on the same
    // one.
    if (chart->CursorA.Wave == chart->CursorB.Wave)
      ShowStatistic(*chart);
    else
      SingleItemLabel->setText("Requires 1 Wave");
  } else {
    ClearLabels({XDeltaLabel, YDeltaLabel});
    SingleItemLabel->setText("Requires 2 Cursors");
  }
  if (!chart) return;
  // Each call checks its own cursor, so a single placed cursor is still shown while the
  // differences are blank.
  ShowCursor(*chart, false);
  ShowCursor(*chart, true);
}

void TSimDataPanel::ShowStatistic(const TWaveChart& chart) {
  const int choice = DeltaComboBox->currentIndex();
  // The difference has its own labels, filled by the caller.
  if (choice <= 0) return;
  if (choice == kFrequencyChoice) {
    const double span = CursorDataX(chart, chart.CursorB) - CursorDataX(chart, chart.CursorA);
    // The absolute value makes the order of the cursors irrelevant: a span of 2 ms either way
    // gives 500 Hz. The zero test avoids the division.
    const double frequency = span == 0 ? kZeroSpanFrequency : std::fabs(1 / span);
    SingleItemLabel->setText("Freq: " + Digits(kCursorDigits, frequency) + "Hz");
    return;
  }
  // Choices 1 to 5 serve both as statistic and as caption index, so the enum, kStatisticCaptions
  // and kDeltaChoices must keep one order.
  const auto kind = static_cast<TCursorStatistic>(choice);
  SingleItemLabel->setText(ToQ(kStatisticCaptions[static_cast<std::size_t>(choice)]) +
                           Digits(kCursorDigits, MeasureBetweenCursors(chart, kind)));
}

void TSimDataPanel::ShowCursor(const TWaveChart& chart, bool cursorB) {
  const TChartCursor& cursor = cursorB ? chart.CursorB : chart.CursorA;
  if (!cursor.Wave) return;
  (cursorB ? BCursorLabel : ACursorLabel)->setText((cursorB ? "B: " : "A: ") + ToQ(cursor.Wave->Name));
  (cursorB ? CursorBXLabel : CursorAXLabel)->setText(Digits(kCursorDigits, CursorDataX(chart, cursor)));
  (cursorB ? CursorBYLabel : CursorAYLabel)->setText(Digits(kCursorDigits, cursor.YVal));
}

// Walks the wave from the left cursor to the right one and keeps a running result, using the
// cursors' own values as end points. Both cursors must be on the wave of cursor A. Integrals are
// sums of trapezoids divided by the width covered so far, so uneven point spacing is weighted
// correctly. If the data ends before the right cursor, the result covers the part that exists.
double TSimDataPanel::MeasureBetweenCursors(const TWaveChart& chart, TCursorStatistic kind) {
  const TPlottedWave& wave = *chart.CursorA.Wave;
  const double xA = CursorDataX(chart, chart.CursorA), xB = CursorDataX(chart, chart.CursorB);
  const double yA = chart.CursorA.YVal, yB = chart.CursorB.YVal;
  // No width to integrate over, so the value at the cursor is the answer; this also avoids
  // dividing by zero.
  if (xA == xB) return yA;
  // Cursor A may stand on either side, so the pairs are sorted into left and right, each Y staying
  // with its X.
  const bool aLeft = xA < xB;
  const float xL = static_cast<float>(aLeft ? xA : xB), yL = static_cast<float>(aLeft ? yA : yB);
  const float xR = static_cast<float>(aLeft ? xB : xA), yR = static_cast<float>(aLeft ? yB : yA);
  // AC RMS is taken about the mean, which needs a pass of its own. The inner call asks for the
  // average and so goes no deeper.
  const double mean = kind == csACRMS ? MeasureBetweenCursors(chart, csAverage) : 0;

  double previousX = xL, previousY = yL;
  // The result starts at cursor A's value, which is returned if no point lies to the right of the
  // left cursor.
  double minimum = kHugeValue, maximum = -kHugeValue, area = 0, result = yA;
  for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
    const double pointX = wave.GetX(wave.Points[i]);
    // Skips points up to the left cursor and those that repeat an X. Written as a negation, it
    // also skips an X that is not a number.
    if (!(pointX > previousX)) continue;
    // The first point at or beyond the right cursor is replaced by the cursor itself. With cursors
    // at 1 and 4 and points at 0, 2, 3 and 5, the segments are 1 to 2, 2 to 3 and 3 to 4.
    const bool last = pointX >= xR;
    const double x = last ? double{xR} : pointX;
    const double y = last ? double{yR} : double{wave.DisplayY(i)};
    switch (kind) {
      case csMinimum:
        // Includes the previous Y so that the left cursor's own value takes part.
        result = minimum = std::min({minimum, previousY, y});
        break;
      case csMaximum:
        result = maximum = std::max({maximum, previousY, y});
        break;
      case csAverage:
        area += TrapezoidArea(previousX, previousY, x, y);
        result = area / (x - xL);
        break;
      case csACRMS:
        // For a straight line from Y = 0 to 4 over a width of 2 the mean is 2. Both squared
        // deviations are 4, the area is 8, and the root of 8 / 2 gives 2.
        area += TrapezoidArea(previousX, (previousY - mean) * (previousY - mean), x, (y - mean) * (y - mean));
        result = std::sqrt(area / (x - xL));
        break;
      case csRMS:
        area += TrapezoidArea(previousX, previousY * previousY, x, y * y);
        result = std::sqrt(area / (x - xL));
        break;
    }
    if (last) break;
    previousX = x;
    previousY = y;
  }
  return result;
}

// The active wave over the visible X range and the Y range of its axis or plot.
void TSimDataPanel::UpdateWaveMeasurements(TWaveChart* chart) {
  const TPlottedWave* wave = chart ? chart->ActiveWave : nullptr;
  // No chart or no active wave: all eight values are blanked, while the dash is kept for a
  // measurement that failed.
  if (!wave) {
    ClearLabels({RiseLabel, FallLabel, MinLabel, MaxLabel, BaseLabel, TopLabel, MinXLabel, MaxXLabel});
    return;
  }
  const TMeasuredRange range = MeasuredRange(*chart, *wave);
  // XMin and XMax are axis positions (exponents on a logarithmic axis); the waves hold data X.
  const TCorner low{InverseAxisScale(chart->XScaleMode, chart->XScaleLogBase, chart->XMin), range.Low};
  const TCorner high{InverseAxisScale(chart->XScaleMode, chart->XScaleLogBase, chart->XMax), range.High};

  double rise = 0, fall = 0, base = 0, top = 0;
  // A Fourier chart skips the measurement altogether, and the dash is shown just as when it fails.
  const bool edges = !chart->Fourier && wave->MeasureRiseFall(low, high, rise, fall);
  RiseLabel->setText(edges ? Digits(kMeasurementDigits, rise) : "-");
  FallLabel->setText(edges ? Digits(kMeasurementDigits, fall) : "-");
  TCorner point;
  // The point is handed on by reference, so ShowExtreme sees what the search wrote although both
  // are arguments of one call. Passed by value, it might be copied before the search ran.
  ShowExtreme(MinLabel, MinXLabel, wave->FindMinimum(low, high, point), point, range.Units, chart->XUnitStr);
  ShowExtreme(MaxLabel, MaxXLabel, wave->FindMaximum(low, high, point), point, range.Units, chart->XUnitStr);
  const bool levels = !chart->Fourier && wave->MeasureTopBase(low, high, base, top);
  BaseLabel->setText(levels ? Digits(kMeasurementDigits, base) + ToQ(range.Units) : "-");
  TopLabel->setText(levels ? Digits(kMeasurementDigits, top) + ToQ(range.Units) : "-");
}

// The row captions "A" and "B" and the statistic stay.
void TSimDataPanel::ClearReadouts() {
  {
    // Keeps the selection handler from enabling Show and Delete while the list is emptied.
    const QSignalBlocker blocker(WavesListBox);
    WavesListBox->clear();
  }
  ClearLabels({ACursorLabel, BCursorLabel, CursorAXLabel, CursorAYLabel, CursorBXLabel, CursorBYLabel, XDeltaLabel,
               YDeltaLabel, RiseLabel, FallLabel, MinLabel, MaxLabel, BaseLabel, TopLabel, MinXLabel, MaxXLabel});
}

// ---- Form -------------------------------------------------------------------------------

void TSimDataPanel::LayoutColumn(QWidget* control, int column, int columns, int margin) {
  // Places a control in one of several equal columns, counted from 1, keeping its top and height.
  // The last column takes the rounding remainder: in a parent of 200 with margin 8, three columns
  // start at 8, 69 and 130 with widths 61, 61 and 62, ending at 192.
  const int parentWidth = control->parentWidget()->width();
  const int width = (parentWidth - 2 * margin) / columns;
  const int left = margin + width * (column - 1);
  const int right = column == columns ? parentWidth - margin : left + width;
  control->setGeometry(left, control->y(), right - left, control->height());
}

void TSimDataPanel::FormResize() {
  // Remembered because this can be re-entered: resizing the splitter resizes Panel_Waveforms,
  // whose filter calls here again. The inner call must not switch drawing back on for the outer
  // one.
  const bool updates = updatesEnabled();
  setUpdatesEnabled(false);
  Splitter1->setGeometry(rect());
  for (QWidget* panel : {static_cast<QWidget*>(WaveformsPanel), static_cast<QWidget*>(CursorsPanel),
                         static_cast<QWidget*>(MeasurementsPanel)})
    LayoutColumn(panel, 1, 1, 4);
  // Follows the splitter: the frame reaches from its top to the bottom of the upper part, and
  // never below zero height.
  WaveformsPanel->resize(WaveformsPanel->width(), std::max(0, Panel_Waveforms->height() - WaveformsPanel->y()));
  // Measured from the bottom: a frame 195 high puts the buttons at 168, and the list then gets 168
  // - 3 - 8 = 157 pixels above them.
  const int buttonsTop = WaveformsPanel->height() - 5 - kButtonHeight;
  int column = 1;
  for (QPushButton* button : {NewWaveformButton, DeleteButton, ShowButton}) {
    button->move(button->x(), buttonsTop);
    LayoutColumn(button, column++, 3, 8);
  }
  WavesListBox->setGeometry(WavesListBox->x(), kListTop, WavesListBox->width(), std::max(0, buttonsTop - 3 - kListTop));
  LayoutColumn(WavesListBox, 1, 1, 8);
  const int narrowWidth = std::max(0, MeasurementsPanel->width() - kNarrowerThanMeasurements);
  for (QWidget* control :
       {static_cast<QWidget*>(ACursorLabel), static_cast<QWidget*>(BCursorLabel), static_cast<QWidget*>(DeltaComboBox)})
    control->resize(narrowWidth, control->height());
  for (QLabel* caption : {Label8, Label9, Label10}) LayoutColumn(caption, 1, 1, kCaptionMargin);
  // Comes last because the font fit reads the widths just given to the measurement panel and the
  // captions.
  LayoutReadouts();
  setUpdatesEnabled(updates);
}

// A large desktop font would cut the widest measurement row at the panel's width: the two
// readout sections then take the largest point size at which it fits.
void TSimDataPanel::FitFonts() {
  // Starts from the panel's own font each time and not from the reduced one, so the text grows
  // back when the panel is widened.
  QFont font = this->font();
  const auto rowWidth = [this](const QFont& candidate) {
    const QFontMetrics metrics(candidate);
    int captions = 0;
    for (QLabel* caption : {Label1, Label2, Label3, Label4, Label5, Label6})
      captions = std::max(captions, metrics.horizontalAdvance(caption->text()));
    // The widest caption, value and position side by side with three gaps, as LayoutReadouts will
    // place them.
    return kReadoutLeft + captions + metrics.horizontalAdvance(kWidestValue) +
           metrics.horizontalAdvance(kWidestPosition) + 3 * kReadoutGap;
  };
  // Goes down a point at a time and stops at 6 even if the row is still too wide. A font sized in
  // pixels reports a point size of -1, so it is left alone.
  while (font.pointSize() > kSmallestReadoutPoints && rowWidth(font) > MeasurementsPanel->width())
    font.setPointSize(font.pointSize() - 1);
  // Set only when different, which spares the section a font change on every resize.
  for (QWidget* section : {CursorsPanel, MeasurementsPanel})
    if (section->font() != font) section->setFont(font);

  // So do the section captions, in bold on their bands.
  QFont bold = this->font();
  bold.setBold(true);
  // All three captions share one size, so the longest decides.
  const auto captionsFit = [this](const QFont& candidate) {
    const QFontMetrics metrics(candidate);
    for (QLabel* caption : {Label8, Label9, Label10})
      if (metrics.horizontalAdvance(caption->text()) + kCaptionIndent > caption->width()) return false;
    return true;
  };
  while (bold.pointSize() > kSmallestReadoutPoints && !captionsFit(bold)) bold.setPointSize(bold.pointSize() - 1);
  for (QLabel* caption : {Label8, Label9, Label10})
    if (caption->font() != bold) caption->setFont(bold);
}

// Tag and value of each readout share the row by the widths their texts need, so that no
// value runs into its neighbour or is cut at the panel's own width.
void TSimDataPanel::LayoutReadouts() {
  // Has to run first, since every width below is measured in the font it chooses.
  FitFonts();
  const QFontMetrics metrics = CursorsPanel->fontMetrics();
  const int tagWidth = std::max(metrics.horizontalAdvance("X:"), metrics.horizontalAdvance("Y:")) + kReadoutGap;
  // Splits the row into an X half and a Y half. In a panel of 200 each half is 88; with tags 14
  // wide, X runs from 36 to 108, the Y tag starts at 110, and Y runs from 124 to 198.
  const int half = (CursorsPanel->width() - kReadoutGap - kCursorRowLeft) / 2;
  auto placeCursorRow = [&](QLabel* xTag, QLabel* x, QLabel* yTag, QLabel* y) {
    xTag->setGeometry(kCursorRowLeft, xTag->y(), tagWidth, kLabelHeight);
    x->setGeometry(kCursorRowLeft + tagWidth, x->y(), half - tagWidth - kReadoutGap, kLabelHeight);
    yTag->setGeometry(kCursorRowLeft + half, yTag->y(), tagWidth, kLabelHeight);
    y->setGeometry(kCursorRowLeft + half + tagWidth, y->y(), half - tagWidth, kLabelHeight);
  };
  placeCursorRow(CursorAXTagLabel, CursorAXLabel, CursorAYTagLabel, CursorAYLabel);
  placeCursorRow(CursorBXTagLabel, CursorBXLabel, CursorBYTagLabel, CursorBYLabel);
  placeCursorRow(XDeltaTagLabel, XDeltaLabel, YDeltaTagLabel, YDeltaLabel);

  const std::initializer_list<QLabel*> captions = {Label1, Label2, Label3, Label4, Label5, Label6};
  int captionWidth = 0;
  for (QLabel* caption : captions)
    captionWidth = std::max(captionWidth, caption->fontMetrics().horizontalAdvance(caption->text()));
  const int valueLeft = kReadoutLeft + captionWidth;
  // Values and positions get equal columns after the captions. In a panel of 200 with captions 62
  // wide, values start at 70 and positions at 134, each column being 64.
  const int column = (MeasurementsPanel->width() - kReadoutGap - valueLeft) / 2;
  for (QLabel* caption : captions) caption->setGeometry(kReadoutLeft, caption->y(), captionWidth, kLabelHeight);
  for (QLabel* value : {RiseLabel, FallLabel, MinLabel, MaxLabel, BaseLabel, TopLabel})
    value->setGeometry(valueLeft, value->y(), column - kReadoutGap, kLabelHeight);
  for (QLabel* position : {MinXLabel, MaxXLabel})
    position->setGeometry(valueLeft + column, position->y(), column, kLabelHeight);
}

void TSimDataPanel::FormMouseMove() {
  if (window_) window_->ResetHoverCursor();
}

void TSimDataPanel::FormActivate() {
  // Set once and not reset here; from now on DeltaComboBoxChange acts on changes.
  active_ = true;
  FormMouseMove();
}

// Docked in the host, the panel is part of the main window and never activated as a form
// of its own: its first show, a focus or a click in it counts as its activation.
void TSimDataPanel::ActivateOnce() {
  // The flag stays set, so later shows, clicks and focus changes pass without effect.
  if (!active_) guarded([this] { FormActivate(); });
}

void TSimDataPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ActivateOnce();
}

void TSimDataPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor face, frame;
  rt::GetPanelColors(face, frame);
  rt::FillVerticalGradient(painter, rect(), face, frame);
}

void TSimDataPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  guarded([this] { FormResize(); });
}

void TSimDataPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on losing activation as well, hence the second test. Unlike ActivateOnce this
  // runs at each activation, so the hover cursor is reset every time.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) guarded([this] { FormActivate(); });
}

bool TSimDataPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) guarded([this] { FormMouseMove(); });
  // Limited to this one widget: the filter also sits on labels and buttons, which FormResize
  // itself resizes.
  if (event->type() == QEvent::Resize && watched == Panel_Waveforms) guarded([this] { FormResize(); });
  // The events are only observed and continue to their widgets.
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvel
