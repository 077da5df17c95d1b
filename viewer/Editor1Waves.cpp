// The commands and operations that create, edit and delete source and expression waves.

#include <algorithm>

#include "Editor1.h"
#include "NewWaveform.h"
#include "SourceData.h"
#include "WaveMath.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/Text.h"
#include "waveform/ChartGeometry.h"
#include "waveform/WaveMath.h"

namespace korvel {

namespace {

constexpr std::size_t kMostTokens = 1000;

// The compiled expression of an accepted expression dialog.
struct TAcceptedExpression {
  std::string Name;
  std::string Expression;
  std::uint8_t ComplexFunction = 0;
  TInstructionListPtr Instructions{nullptr, nullptr};
  std::vector<TSourceWave*> UsedWaves;
};

// Shows the expression dialog until its expression compiles against the chart; false when the
// user gives up. Each showing starts from what the user typed last. `axisFlag` goes in as the
// dialog's no-axis-choice, the same for every showing, and comes back as its new-axis choice.
bool RunExpressionLoop(TSimDataWindow& window, TWaveChart& chart, TAcceptedExpression& accepted, bool& axisFlag) {
  const bool noAxisChoice = axisFlag;
  std::string name = accepted.Name;
  std::string expression = accepted.Expression;
  std::uint8_t complexFunction = accepted.ComplexFunction;
  for (;;) {
    std::vector<std::string> tokens;
    axisFlag = noAxisChoice;
    const std::uint8_t result = ShowExpressionDialog(&window, &tokens, expression, axisFlag, complexFunction, name);
    if (result == kParseOk) {
      if (tokens.size() > kMostTokens) {
        rt::ShowError("Maximum allowed operation count was exceeded. Unable to process expression.");
        continue;
      }
      std::vector<TSourceWave*> used;
      TInstructionListPtr instructions = chart.CompileExpression(&tokens, used, true);
      if (!instructions) continue;
      accepted = {name, expression, complexFunction, std::move(instructions), std::move(used)};
      return true;
    }
    if (result == kParseMismatchedParentheses) {
      rt::ShowError("Mismatched parentheses in expression.");
    } else if (result == kParseEmpty) {
      rt::ShowError("Expression is empty.");
    } else {
      axisFlag = false;
      return false;
    }
  }
}

}  // namespace

TPlottedWave* TSimDataWindow::NewExpressionWave(bool& addToNewAxis) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return nullptr;
  TAcceptedExpression accepted;
  if (!RunExpressionLoop(*this, *chart, accepted, addToNewAxis)) return nullptr;
  // The caller owns the new wave until it hands it to a chart.
  auto wave = std::make_unique<TPlottedWave>(chart, accepted.Name, accepted.Expression, -1, false,
                                             chart->HasComplexData(), nullptr);
  wave->ComplexFunction = accepted.ComplexFunction;
  EvaluateExpressionWave(*chart, std::move(accepted.Instructions), std::move(accepted.UsedWaves), *wave);
  return wave.release();
}

bool TSimDataWindow::EditExpressionWave(bool& addToNewAxis, TPlottedWave*& wave) {
  TWaveChart* chart = ActiveChart;
  if (!chart || !wave) return false;
  TAcceptedExpression accepted;
  accepted.Name = wave->Name;
  accepted.Expression = wave->Expression;
  accepted.ComplexFunction = wave->ComplexFunction;
  if (!RunExpressionLoop(*this, *chart, accepted, addToNewAxis)) return false;
  wave->Name = accepted.Name;
  // A wave that now shows another source takes that source's unit again.
  if (accepted.Expression != wave->Expression) wave->YUnitChosen = false;
  wave->Expression = accepted.Expression;
  wave->ComplexFunction = accepted.ComplexFunction;
  // From now on the expression defines the wave, even one that showed a source as it is
  // (which recalculation would otherwise copy again); the evaluated form and any compiled
  // program belong to the old expression.
  wave->Source = nullptr;
  wave->EvalExpression.clear();
  wave->Instructions.reset();
  wave->DeriveEvalExpression();
  EvaluateExpressionWave(*chart, std::move(accepted.Instructions), std::move(accepted.UsedWaves), *wave);
  return true;
}

bool TSimDataWindow::AddWaveToPlot(bool newPlot) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return false;
  bool axisFlag = chart->IsTable || newPlot;
  std::unique_ptr<TPlottedWave> wave(NewExpressionWave(axisFlag));
  if (!wave) return false;
  const bool newAxis = axisFlag;
  const TWaveCell* topBefore = chart->TopCell;
  chart->AddWave(std::move(wave), newPlot, newAxis, false);
  if (chart->PlottedWaveCount() == 1) FitWaveforms("");
  Modified = true;
  NeedsFullRedraw = true;

  // In the paged view a wave that widens nothing shared needs only its own plot drawn again.
  if (chart->LimitsVisiblePlots() && !chart->IsTable && !newPlot) {
    const std::int32_t index = chart->ActiveCellIndex();
    const std::int32_t position = chart->VisiblePosition(index);
    const bool marginKept = chart->RightMargin == PagedRightMargin(*chart);
    const bool axesKept = !newAxis || !chart->ActiveCellHasMostAxes(true);
    const bool pageKept = chart->TopCell == topBefore && position >= 0 && position < chart->VisiblePlotCount();
    if (marginKept && axesKept && pageKept && chart->Canvas() == &BackBitmap.canvas()) {
      chart->DrawPagedCell(index, position, true);
      ShowBackBitmap();
      return true;
    }
  }
  FullRedraw();
  return true;
}

void TSimDataWindow::AddWaveToPlot(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return rt::ShowError("There is no active chart.");
  if (!chart->ActiveCell && !chart->IsTable) return rt::ShowError("There is no plot/cell selected.");
  AddWaveToPlot(false);
}

void TSimDataWindow::EditWaveform(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return rt::ShowError("There is no active chart.");
  TPlottedWave* wave = chart->ActiveWave;
  if (!wave) return rt::ShowError("There is no waveform selected.");
  bool newAxis = false;
  if (!EditExpressionWave(newAxis, wave)) return;
  TWaveCell* activePlot = chart->ActiveCell;
  chart->ActiveCell = chart->FindCellOfWave(wave);
  if (!chart->IsTable) {
    // Placed again, the changed wave gets the axis its new values and units call for.
    std::unique_ptr<TPlottedWave> taken = chart->RemoveWave(wave, false, false);
    if (taken) chart->AddWave(std::move(taken), false, newAxis, true);
  }
  chart->ActiveCell = activePlot;
  chart->ActiveWave = wave;
  if (chart->PlottedWaveCount() == 1) FitWaveforms("");
  RefreshPanel();
  InvalidateChart();
  Modified = true;
}

void TSimDataWindow::SourceData(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return rt::ShowError("There is no active chart.");
  TSourceDataDialog dialog(this);
  dialog.Setup(chart, this);
  if (dialog.ShowModal() != QDialog::Accepted) return;
  chart->RecalculateExpressionWaves();
  RefreshPanel();
  InvalidateChart();
  Modified = true;
}

namespace {

// "Create New Waveform" for a new wave (none) or the given one; true, and the document
// modified, when the user created.
bool RunNewWaveformDialog(TSimDataWindow& window, TSourceWave* edited) {
  TNewWaveformDialog dialog(&window);
  dialog.Window = &window;
  dialog.EditedWave = edited;
  if (dialog.ShowModal() != QDialog::Accepted) return false;
  window.Modified = true;
  return true;
}

}  // namespace

bool TSimDataWindow::NewSourceWave() { return ActiveChart && RunNewWaveformDialog(*this, nullptr); }

bool TSimDataWindow::EditSourceWave(TSourceWave* wave) {
  if (!wave) {
    rt::ShowError("There is no waveform selected.");
    return false;
  }
  if (!wave->IsGenerated() && !wave->IsUserData()) {
    rt::ShowError("The wave cannot be edited.");
    return false;
  }
  return RunNewWaveformDialog(*this, wave);
}

namespace {

// Table rows are no plot's waves: those showing the source, or computed from it, go too.
void RemoveTableRowsUsing(TWaveChart& chart, const TSourceWave& source) {
  std::vector<std::string> names;
  for (const auto& wave : chart.Waves) names.push_back(wave->Name);
  SortLongestFirst(names);
  std::vector<TPlottedWave*> users;
  for (const auto& row : chart.TableWaves) {
    std::string expression = row->Expression;
    std::uint8_t wrapper = 0;
    if (chart.HasComplexData()) SplitComplexFunction(expression, wrapper);
    std::vector<TSourceWave*> used;
    ParseAndCompile(chart, expression, names, used, false);
    if (row->Source == &source || std::find(used.begin(), used.end(), &source) != used.end())
      users.push_back(row.get());
  }
  for (TPlottedWave* row : users) chart.RemoveWave(row, true, true);
}

}  // namespace

bool TSimDataWindow::DeleteSourceWaves(const std::vector<std::string>& names) {
  TWaveChart* chart = ActiveChart;
  if (!chart || names.empty()) return false;
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  const char* question = names.size() == 1 ? "Are you sure you want to permanently delete the waveform: "
                                           : "Are you sure you want to permanently delete the waveforms: ";
  if (!rt::ConfirmYesNo(question + halvane::text::shortText(joined) + " ?")) return false;
  NeedsFullRedraw = true;
  Modified = true;
  for (const std::string& name : names) {
    const auto last =
        std::find_if(chart->Waves.rbegin(), chart->Waves.rend(), [&](const auto& wave) { return wave->Name == name; });
    if (last == chart->Waves.rend()) continue;
    // Every wave shown from the source goes before it, so that none is left pointing at it.
    const TSourceWave* source = last->get();
    chart->RemoveWavesUsing(source);
    RemoveTableRowsUsing(*chart, *source);
    chart->Waves.erase(std::next(last).base());
  }
  return true;
}

}  // namespace korvel
