/*
 * Creates a source wave for the active chart, or edits one, from typed points or from a sine or
 * pulse generator. The caller sets Window and, to edit, EditedWave before showing the dialog;
 * FormShow then adapts the grid to real or complex data and, when editing, leaves one filled
 * sheet. Two field tables drive the generator sheets, for building, filling and reading alike.
 * Create reads the visible sheet, and a new wave joins the chart only after all its input has been
 * read, so an error leaves the chart's list of waves alone.
 */
#include "NewWaveform.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include "CreateCancelButtons.h"
#include "Editor1.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

namespace korvel {

using halvane::platform::guarded;

// One edit of a generator sheet: a real generator parameter, or the cycle or point count.
struct TGeneratorField {
  // Selects the member of the wave that an edit reads and writes: an entry of GenParams, Cycles or
  // Samples.
  enum TTarget : std::uint8_t { tParameter, tCycles, tSamples };
  const char* Caption;      // beside the edit
  const char* ObjectName;   // after the sheet's prefix
  const char* MessageName;  // in the messages about it
  TTarget Target;
  // Index into GenParams; read only when Target is tParameter, so the cycle and point rows leave
  // it out.
  std::size_t Parameter = 0;
};

namespace {

using F = TGeneratorField;
// In the order they are read; the parameters are the generator's 1, 2, ...
const std::array<TGeneratorField, 8> kSineFields = {{
    {"Offset", "OffsetTE", "Offset", F::tParameter, gpSineOffset},
    {"Amplitude", "AmpTE", "Amplitude", F::tParameter, gpSineAmp},
    {"Frequency", "FreqTE", "Frequency", F::tParameter, gpSineFreq},
    {"Delay", "DelayTE", "Delay", F::tParameter, gpSineDelay},
    {"Damping Factor", "DampTE", "Damping Factor", F::tParameter, gpSineDamp},
    {"Phase", "PhaseTE", "Phase", F::tParameter, gpSinePhase},
    {"Number of cycles", "CyclesTE", "Cycles", F::tCycles},
    {"Points per cycle", "PointsTE", "Points", F::tSamples},
}};
// Each sheet keeps pointers to these entries for its whole life, so the tables must stay static.
// Their order is both the row order on the sheet and the order in which input errors are reported.
const std::array<TGeneratorField, 10> kPulseFields = {{
    {"Initial Value", "InitialTE", "Initial Value", F::tParameter, gpPulseInit},
    {"Pulsed Value", "PulsedTE", "Pulsed Value", F::tParameter, gpPulsePulse},
    {"Delay Time", "DelayTE", "Delay Time", F::tParameter, gpPulseDelay},
    {"Rise Time", "RiseTE", "Rise Time", F::tParameter, gpPulseRise},
    {"Fall Time", "FallTE", "Fall Time", F::tParameter, gpPulseFall},
    {"Pulse Width", "WidthTE", "Pulse Width", F::tParameter, gpPulseWidth},
    {"Period", "PeriodTE", "Period", F::tParameter, gpPulsePeriod},
    {"Phase", "PhaseTE", "Phase", F::tParameter, gpPulsePhase},
    {"Number of cycles", "CyclesTE", "Cycles", F::tCycles},
    {"Points per cycle", "PointsTE", "Points", F::tSamples},
}};

// The least number of rows: a wave of 40 points still shows 99, one of 150 points gets 150.
constexpr std::int32_t kGridDataRows = 99;

QString Qs(const std::string& text) { return QString::fromStdString(text); }
std::string Trimmed(const QString& text) { return std::string(halvane::text::trim(text.toStdString())); }

// Accepts the text only if the whole of it is a decimal integer that fits: "12" gives 12, while
// "12.5", "12 " and an empty text fail. Callers trim first, because from_chars skips no blanks.
bool ParseInteger(const std::string& text, std::int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// The formatted number is trimmed so that the edits and cells show no padding.
std::string ShownNumber(double value) { return std::string(halvane::text::trim(FormatEngineering(value))); }

}  // namespace

TNewWaveformDialog::TNewWaveformDialog(QWidget* owner) : TServerDialog(owner) {
  setObjectName("NewWaveformDialog");
  setWindowTitle("Create New Waveform");
  TabControl = new QTabWidget(this);
  TabControl->setObjectName("TabControl");

  // Made without a parent because addTab below hands the page to the tab control, which then owns
  // it.
  DatapointSheet = new QWidget;
  DatapointSheet->setObjectName("DatapointSheet");
  DPNameTE = new QLineEdit(DatapointSheet);
  DPNameTE->setObjectName("DPNameTE");
  DatapointGrid = new QTableWidget(kGridDataRows, 3, DatapointSheet);
  DatapointGrid->setObjectName("DatapointGrid");
  DatapointGrid->verticalHeader()->hide();
  DatapointGrid->verticalHeader()->setDefaultSectionSize(18);
  DatapointGrid->setTabKeyNavigation(true);
  auto* datapoints = new QFormLayout(DatapointSheet);
  datapoints->addRow("Name", DPNameTE);
  datapoints->addRow(DatapointGrid);
  TabControl->addTab(DatapointSheet, "Datapoints");

  // The number is the WaveGenType stored in new waves, 0 for sine and 1 for pulse; FormShow picks
  // the sheet by the same values.
  Sine = BuildGeneratorSheet("Sine Wave", "Sine", 0, kSineFields);
  SineSheet = Sine.Sheet;
  Pulse = BuildGeneratorSheet("Pulse Wave", "Pulse", 1, kPulseFields);
  PulseSheet = Pulse.Sheet;

  auto* form = new QVBoxLayout(this);
  form->addWidget(TabControl);
  form->addLayout(CreateCancelRow(
      *this, [this] { CreateButtonClick(); }, [this] { CancelButtonClick(); }));
}

// Builds one generator page from its field table and adds it as a tab. The returned struct pairs
// each field with its edit, so filling and reading walk the same list and need no code per
// parameter.
TNewWaveformDialog::TGeneratorSheet TNewWaveformDialog::BuildGeneratorSheet(const char* caption, const char* prefix,
                                                                            std::uint8_t genType,
                                                                            std::span<const TGeneratorField> fields) {
  TGeneratorSheet sheet;
  sheet.GenType = genType;
  sheet.Sheet = new QWidget;
  sheet.Sheet->setObjectName(QString(prefix) + "Sheet");
  sheet.NameEdit = new QLineEdit(sheet.Sheet);
  sheet.NameEdit->setObjectName(QString(prefix) + "NameTE");
  auto* group = new QGroupBox(sheet.Sheet);
  group->setObjectName(QString(prefix) + "Gp");
  auto* edits = new QFormLayout(group);
  for (const TGeneratorField& field : fields) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString(prefix) + field.ObjectName);
    // Only the counts start with a value; the generator's parameters start blank and must be
    // entered.
    if (field.Target == TGeneratorField::tCycles) edit->setText("1");
    if (field.Target == TGeneratorField::tSamples) edit->setText("1000");
    edits->addRow(field.Caption, edit);
    sheet.Edits.emplace_back(&field, edit);
  }
  auto* layout = new QFormLayout(sheet.Sheet);
  layout->addRow("Name", sheet.NameEdit);
  layout->addRow(group);
  TabControl->addTab(sheet.Sheet, caption);
  return sheet;
}

TWaveChart* TNewWaveformDialog::Chart() const { return Window ? Window->ActiveChart : nullptr; }

void TNewWaveformDialog::showEvent(QShowEvent* event) {
  TServerDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Prepares the dialog for its chart and wave at each showing. The column count set here is what
// ShowDataPoints and ColumnNames later go by, so it has to be settled before a wave's points are
// shown.
void TNewWaveformDialog::FormShow() {
  const TWaveChart* chart = Chart();
  if (chart && chart->HasComplexData()) {
    DatapointGrid->setColumnCount(3);
    DatapointGrid->setHorizontalHeaderLabels({"X", "Y (Real)", "Y (Imag)"});
  } else {
    DatapointGrid->setColumnCount(2);
    DatapointGrid->setHorizontalHeaderLabels({"X", "Y"});
    QHeaderView* header = DatapointGrid->horizontalHeader();
    header->setDefaultSectionSize(RoundToInt(header->defaultSectionSize() * 1.5));
  }
  TabControl->setCurrentWidget(DatapointSheet);
  DatapointGrid->setFocus();
  // Without a wave to edit all three tabs stay, with the datapoint sheet in front.
  if (!EditedWave) return;
  if (EditedWave->IsUserData()) {
    ShowOnlySheet(DatapointSheet);
    ShowDataPoints();
    DPNameTE->setText(Qs(EditedWave->Name));
    // An edited wave keeps its name: the field is locked, and Create takes the name from the wave
    // instead.
    DPNameTE->setEnabled(false);
  } else if (EditedWave->IsGenerated()) {
    // Type 1 is the pulse; any other generated type is shown on the sine sheet.
    TGeneratorSheet& sheet = EditedWave->WaveGenType == 1 ? Pulse : Sine;
    ShowOnlySheet(sheet.Sheet);
    ShowGeneratorValues(sheet);
  }
}

// Removes from the last tab to the first, because taking a tab away shifts the indexes of those
// after it. removeTab does not delete the page, so pointers such as SineSheet remain valid for the
// comparison in CreateButtonClick.
void TNewWaveformDialog::ShowOnlySheet(QWidget* sheet) {
  TabControl->setCurrentWidget(sheet);
  for (int i = TabControl->count(); i-- > 0;)
    if (TabControl->widget(i) != sheet) TabControl->removeTab(i);
}

// The reverse of the reading loop in CreateGenerated: each edit gets the member its field's Target
// names.
void TNewWaveformDialog::ShowGeneratorValues(TGeneratorSheet& sheet) {
  for (auto& [field, edit] : sheet.Edits) {
    switch (field->Target) {
      case TGeneratorField::tParameter:
        edit->setText(Qs(ShownNumber(EditedWave->GenParams[field->Parameter])));
        break;
      case TGeneratorField::tCycles:
        edit->setText(QString::number(EditedWave->Cycles));
        break;
      case TGeneratorField::tSamples:
        edit->setText(QString::number(EditedWave->Samples));
        break;
    }
  }
  sheet.NameEdit->setText(Qs(EditedWave->Name));
  sheet.NameEdit->setEnabled(false);
}

void TNewWaveformDialog::ShowDataPoints() {
  const TSourceWave& wave = *EditedWave;
  // A wave of more points than the grid's rows gets the rows it needs, so that Create
  // gives back every point.
  DatapointGrid->setRowCount(std::max(kGridDataRows, wave.Points.Count()));
  // Three columns mean that FormShow found complex data in the chart; with two there is no cell
  // for the imaginary part.
  const bool imaginary = DatapointGrid->columnCount() == 3;
  for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
    const float* row = wave.Points[i];
    DatapointGrid->setItem(i, 0, new QTableWidgetItem(Qs(ShownNumber(wave.GetX(row)))));
    DatapointGrid->setItem(i, 1, new QTableWidgetItem(Qs(ShownNumber(wave.GetY(row)))));
    if (imaginary) DatapointGrid->setItem(i, 2, new QTableWidgetItem(Qs(ShownNumber(wave.GetYIm(row)))));
  }
}

// Names for the error messages, one per grid column and in column order, since
// CreateFromDataPoints indexes them by column.
std::vector<std::string> TNewWaveformDialog::ColumnNames() const {
  if (DatapointGrid->columnCount() == 3) return {"X", "Y Real", "Y Imaginary"};
  return {"X", "Y"};
}

bool TNewWaveformDialog::CheckNewName(const std::string& name) const {
  if (name.empty()) {
    rt::ShowError("Must enter a new wave name.");
    return false;
  }
  // Dereferences the chart unchecked: CreateButtonClick has already returned if there is none.
  if (Chart()->FindWave(name)) {
    rt::ShowError("A waveform with that name already exists.");
    return false;
  }
  return true;
}

void TNewWaveformDialog::CreateButtonClick() {
  TWaveChart* chart = Chart();
  if (!chart) return;
  // Decided by the visible tab. After ShowOnlySheet just one is left, so an edited wave is read
  // from the sheet of its own kind.
  if (TabControl->currentWidget() == SineSheet)
    CreateGenerated(Sine);
  else if (TabControl->currentWidget() == PulseSheet)
    CreateGenerated(Pulse);
  else
    CreateFromDataPoints();
}

// Reads the sheet into the edited wave, or into a new one that is held aside until every field has
// been read. The first missing or unreadable field ends the reading with a message and the focus
// on its edit, and a wave held aside is then discarded.
void TNewWaveformDialog::CreateGenerated(TGeneratorSheet& sheet) {
  TWaveChart& chart = *Chart();
  std::unique_ptr<TSourceWave> created;
  TSourceWave* wave = EditedWave;
  if (!wave) {
    // The name is shortened before the check, so that the name compared with the existing ones is
    // the name the wave will get.
    const std::string name = halvane::text::shortText(sheet.NameEdit->text().toStdString());
    if (!CheckNewName(name)) return;
    created = std::make_unique<TSourceWave>(&chart, name, false, chart.HasComplexData());
    created->WaveType = TWaveType::Generated;
    created->WaveGenType = sheet.GenType;
    wave = created.get();
  }
  for (auto& [field, edit] : sheet.Edits) {
    const std::string text = Trimmed(edit->text());
    bool read = false;
    if (!text.empty()) {
      // A field that does not convert leaves its parameter as it was.
      double number = 0;
      std::int32_t count = 0;
      switch (field->Target) {
        case TGeneratorField::tParameter:
          if ((read = TryParseEngineering(text, number))) wave->GenParams[field->Parameter] = number;
          break;
        case TGeneratorField::tCycles:
          if ((read = ParseInteger(text, count))) wave->Cycles = count;
          break;
        case TGeneratorField::tSamples:
          if ((read = ParseInteger(text, count))) wave->Samples = count;
          break;
      }
    }
    // Still false for an empty text too, so both cases end here and differ only in the message.
    if (!read) {
      rt::ShowError((text.empty() ? "Must enter a value for " : "Invalid value for ") +
                    std::string(field->MessageName) + ".");
      edit->setFocus();
      return;
    }
  }
  // Generates after the loop, when all parameters and both counts are in place, and before the
  // chart takes the wave.
  wave->Generate();
  if (created) chart.Waves.push_back(std::move(created));
  accept();
}

// Builds a complete new wave from the grid first and only then adds it or swaps its points into
// the edited wave. A bad cell returns before that, so the edited wave keeps its old points.
void TNewWaveformDialog::CreateFromDataPoints() {
  TWaveChart& chart = *Chart();
  const std::string name = EditedWave ? EditedWave->Name : halvane::text::shortText(DPNameTE->text().toStdString());
  if (!EditedWave && !CheckNewName(name)) return;
  const bool complex = chart.HasComplexData();
  auto fresh = std::make_unique<TSourceWave>(&chart, name, false, complex);
  fresh->WaveType = TWaveType::UserPoints;

  struct TRowPoint {
    double X = 0, Y = 0, YIm = 0;
  };
  std::vector<TRowPoint> points;
  const std::vector<std::string> columns = ColumnNames();
  for (int row = 0; row < DatapointGrid->rowCount(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < DatapointGrid->columnCount(); ++column) {
      const QTableWidgetItem* item = DatapointGrid->item(row, column);
      // A cell that was never filled has no item at all and counts as empty.
      cells.push_back(item ? Trimmed(item->text()) : std::string());
    }
    // Wholly blank rows are skipped wherever they stand, so gaps between points are allowed; a
    // partly filled row is an error.
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) continue;
    // Zeroed for each row, so with two columns the imaginary part stays 0.
    std::array<double, 3> values{};
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (!cells[column].empty() && TryParseEngineering(cells[column], values[column])) continue;
      // With X filled and Y blank the message reads "No Y value entered."; with Y typed as "abc"
      // it reads "Invalid Y value entered.". The grid then moves to that cell.
      rt::ShowError((cells[column].empty() ? "No " : "Invalid ") + columns[column] + " value entered.");
      DatapointGrid->setCurrentCell(row, static_cast<int>(column));
      DatapointGrid->setFocus();
      return;
    }
    points.push_back({values[0], values[1], values[2]});
  }
  // Rows of equal X keep their order.
  std::stable_sort(points.begin(), points.end(), [](const TRowPoint& a, const TRowPoint& b) { return a.X < b.X; });
  // Added after sorting, so rows typed as X = 3, 1, 2 enter the wave as 1, 2, 3.
  for (const TRowPoint& p : points) fresh->AddPoint(p.X, 0, p.Y, p.YIm);

  if (EditedWave) {
    // The edited wave takes the layout its new points were made in.
    EditedWave->SetLayout(false, complex);
    // The wave object itself stays, so pointers to it remain good; the old points go away with
    // fresh.
    EditedWave->Points.Swap(fresh->Points);
  } else {
    chart.Waves.push_back(std::move(fresh));
  }
  accept();
}

void TNewWaveformDialog::CancelButtonClick() { reject(); }

}  // namespace korvel
