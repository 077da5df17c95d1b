/*
 * Holds the source waves and plots of a collection, compiles expressions against those waves and
 * edits the list of plots. CompileExpression takes tokens in postfix order and tries each as a
 * wave, then as a function, then as a constant. A plotted wave changes place by leaving through
 * RemoveWave, which hands back its ownership, and entering through PlaceWave. TopCell and
 * ActiveCell are plain pointers into Cells, so code that takes a plot out has to repoint them.
 * Lookups give null or -1 for no match, and the removing methods then do nothing.
 */
#include "WaveCollection.h"

#include <algorithm>

#include "WaveMath.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/Text.h"

namespace korvel {
namespace {

constexpr std::int32_t kPlotHeight = 520;
constexpr std::int32_t kFirstPlotTop = 365;
constexpr std::int32_t kMostErrorsShown = 10;

}  // namespace

TWaveCollection::TWaveCollection() = default;

TWaveCollection::~TWaveCollection() {
  // Plots first: their plotted waves may show source waves.
  ClearCells();
  Waves.clear();
}

// Ignores case, and the first match in the order of Waves wins. The plot lookups by wave name
// further down do compare case.
TSourceWave* TWaveCollection::FindWave(std::string_view name) const {
  for (const auto& wave : Waves)
    if (halvane::text::equalsNoCase(wave->Name, name)) return wave.get();
  return nullptr;
}

// Worked out anew on each call, so one source wave with complex Y is enough to switch the whole
// collection to the rules for complex data.
bool TWaveCollection::HasComplexData() const {
  return IsComplex || std::any_of(Waves.begin(), Waves.end(), [](const auto& w) { return w->IsYComplex(); });
}

// Returns a null list when tokens is null or an error was found. usedWaves is added to without
// duplicates and never cleared here, and it may hold waves even if compiling fails.
TInstructionListPtr TWaveCollection::CompileExpression(const std::vector<std::string>* tokens,
                                                       std::vector<TSourceWave*>& usedWaves, bool showErrors) {
  if (!tokens) return TInstructionListPtr{nullptr, nullptr};
  TInstructionListPtr instructions = NewInstructionList();
  std::string errors;
  std::int32_t errorCount = 0;
  const bool complexData = HasComplexData();
  // The values the steps so far leave on the stack: an operation that would find fewer than it
  // takes, or a list that leaves none, lacks an operand the user left out ("PWR(A,)", "A+").
  std::int32_t depth = 0;
  const auto reportMissingOperand = [&] {
    CollectCompileError(errors, errorCount, std::string(kMissingOperand) + " : unknown function or waveform.");
  };
  for (const std::string& token : *tokens) {
    auto& instruction = *instructions->emplace_back(std::make_unique<TInstruction>());
    if (TSourceWave* wave = FindWave(token)) {
      instruction.SetWave(wave);
      if (std::find(usedWaves.begin(), usedWaves.end(), wave) == usedWaves.end()) usedWaves.push_back(wave);
    } else if (instruction.LookupFunction(token)) {
      // Waves and constants never get here, so with complex data only the functions are limited,
      // to the two complex kinds.
      const bool complexKind =
          instruction.Kind == TInstruction::kComplexBinary || instruction.Kind == TInstruction::kComplexUnary;
      if (complexData && !complexKind)
        CollectCompileError(errors, errorCount,
                            halvane::text::asciiUpper(token) + " : illegal function for complex data.");
    } else if (!instruction.SetConstant(token)) {
      CollectCompileError(errors, errorCount, token + " : unknown function or waveform.");
    }
    // Each step takes its operands and leaves one value. "A B +" gives depths 1, 2 and 1. "A +"
    // finds one value where two are needed, which is reported, and the max keeps the depth from
    // going negative so that later steps are still checked.
    if (depth < instruction.Operands()) reportMissingOperand();
    depth = std::max(depth - instruction.Operands(), 0) + 1;
  }
  // Each token leaves a depth of at least 1, so this is reached only with an empty token list.
  if (depth == 0) reportMissingOperand();
  if (errorCount == 0) return instructions;
  if (showErrors) rt::ShowError(errors);
  return TInstructionListPtr{nullptr, nullptr};
}

// The first ten messages get a line each, the eleventh call adds "..." and later ones only count.
// Counting must go on past the limit, or the dots would be added again each time.
void TWaveCollection::CollectCompileError(std::string& errorText, std::int32_t& errorCount, std::string_view message) {
  if (errorCount < kMostErrorsShown) {
    errorText += message;
    errorText += '\n';
  } else if (errorCount == kMostErrorsShown) {
    errorText += "...";
  }
  ++errorCount;
}

std::unique_ptr<TWaveCell> TWaveCollection::NewCell() {
  auto cell = std::make_unique<TWaveCell>(this, true);
  cell->Height = kPlotHeight;
  return cell;
}

// Compares addresses, so null or a plot of another collection gives -1.
std::int32_t TWaveCollection::IndexOfCell(const TWaveCell* cell) const {
  for (std::size_t i = 0; i < Cells.size(); ++i)
    if (Cells[i].get() == cell) return static_cast<std::int32_t>(i);
  return -1;
}

TWaveCell* TWaveCollection::AddCell(std::unique_ptr<TPlottedWave> wave, std::int32_t width) {
  auto cell = NewCell();
  // Plots are stacked: the first starts at 365 and, with the default height of 520, the second at
  // 885. The height is read from the last plot, so a resized one is respected.
  cell->Top = Cells.empty() ? kFirstPlotTop : Cells.back()->Top + Cells.back()->Height;
  cell->Width = width;
  // Placed without scaling: the caller scales once all its waves are in.
  if (wave) cell->Axes.front()->Waves.push_back(std::move(wave));
  Cells.push_back(std::move(cell));
  if (Cells.size() == 1) TopCell = Cells.back().get();
  return Cells.back().get();
}

void TWaveCollection::ClearCells() {
  while (!Cells.empty()) Cells.pop_back();
  TopCell = ActiveCell = nullptr;
  ActiveWave = nullptr;
}

// With null or an unknown plot the new one goes to the end. Unlike AddCell, this sets neither Top
// nor Width.
TWaveCell* TWaveCollection::InsertCell(TWaveCell* before) {
  const std::int32_t at = before ? IndexOfCell(before) : -1;
  if (at < 0) {
    Cells.push_back(NewCell());
    if (Cells.size() == 1) TopCell = Cells.back().get();
    return Cells.back().get();
  }
  TWaveCell* cell = Cells.insert(Cells.begin() + at, NewCell())->get();
  // When the new plot goes in before the top one it takes over as top, so it comes into view
  // instead of landing just above the page.
  if (TopCell == before) TopCell = cell;
  return cell;
}

void TWaveCollection::DeleteCell(TWaveCell* cell) {
  const std::int32_t index = IndexOfCell(cell);
  if (index < 0) return;
  const std::int32_t top = TopCellIndex();
  const std::int32_t active = IndexOfCell(ActiveCell);
  // The plot is held until the method returns, so TopCell and ActiveCell are compared and
  // repointed before it is destroyed.
  std::unique_ptr<TWaveCell> removed = std::move(Cells[index]);
  Cells.erase(Cells.begin() + index);
  const auto count = static_cast<std::int32_t>(Cells.size());
  // The count test comes first because clamp needs a valid range; with no plots left the result is
  // null.
  const auto plotAt = [&](std::int32_t i) { return count > 0 ? Cells[std::clamp(i, 0, count - 1)].get() : nullptr; };
  if (LimitsVisiblePlots()) {
    // The plot now at the old top position becomes active, and a full page stays visible.
    const std::int32_t i = std::min(top, count - 1);
    ActiveCell = plotAt(i);
    // With 5 plots left, 3 visible and the old top at 4, this picks index 2, so plots 2 to 4 fill
    // the page. With fewer plots than fit, the negative index is clamped to 0.
    TopCell = plotAt(std::min(i, count - VisiblePlotCount()));
  } else {
    if (removed.get() == TopCell) TopCell = plotAt(std::min(top, count - 1));
    if (removed.get() == ActiveCell) ActiveCell = plotAt(std::min(active, count - 1));
  }
}

// Hands the plot over to the caller instead of destroying it, or returns null if it is not in this
// collection.
std::unique_ptr<TWaveCell> TWaveCollection::DetachCell(TWaveCell* cell) {
  const std::int32_t index = IndexOfCell(cell);
  if (index < 0) return nullptr;
  const auto count = static_cast<std::int32_t>(Cells.size());
  const bool wasTop = cell == TopCell;
  // After the erase the same index holds the next plot. The last plot has none after it, so the
  // one before it becomes top.
  const std::int32_t topIndex = index == count - 1 && index > 0 ? index - 1 : index;
  if (cell == ActiveCell) {
    if (!LimitsVisiblePlots() || count == 1)
      ActiveCell = nullptr;
    else
      ActiveCell = Cells[index == count - 1 ? index - 1 : index + 1].get();
  }
  std::unique_ptr<TWaveCell> detached = std::move(Cells[index]);
  Cells.erase(Cells.begin() + index);
  if (Cells.empty())
    TopCell = nullptr;
  else if (wasTop)
    TopCell = Cells[std::min<std::size_t>(topIndex, Cells.size() - 1)].get();
  return detached;
}

// Returns null if no plot shows the wave. MoveWave passes free as false because it needs the wave
// back to place it again.
std::unique_ptr<TPlottedWave> TWaveCollection::RemoveWave(TPlottedWave* wave, bool deleteEmptiedPlot, bool free) {
  TWaveCell* cell = FindCellOfWave(wave);
  if (!cell) return nullptr;
  std::unique_ptr<TPlottedWave> kept;
  const bool stillShows = cell->RemoveWave(wave, free, &kept);
  if (!stillShows && deleteEmptiedPlot) DeleteCell(cell);
  return kept;
}

TPlottedWave* TWaveCollection::PlaceWave(std::unique_ptr<TPlottedWave> wave, TWaveCell* plot, bool newAxis,
                                         bool refit) {
  // Taken before the moves below, which leave the unique_ptr empty.
  TPlottedWave* placed = wave.get();
  if (!plot) {
    AddCell(std::move(wave), 0);
  } else if (newAxis) {
    plot->AddWaveOnNewAxis(std::move(wave));
  } else {
    TCellAxis* axis = plot->ActiveAxis ? plot->ActiveAxis : plot->AddAxis();
    axis->AddWave(std::move(wave), refit);
  }
  return placed;
}

void TWaveCollection::MoveWave(TPlottedWave* wave, TWaveCell* plot) {
  // An emptied plot is kept here, because it may be the target itself: deleting it would leave the
  // plot pointer dangling for PlaceWave.
  std::unique_ptr<TPlottedWave> moved = RemoveWave(wave, false, false);
  if (moved) PlaceWave(std::move(moved), plot, false, true);
}

// Removes plotted waves that show the source directly or use it in their expression, along with
// plots this empties. The source itself stays in Waves and must still be there during the call,
// since expressions are matched against the names in it.
void TWaveCollection::RemoveWavesUsing(const TSourceWave* source) {
  std::vector<std::string> names;
  for (const auto& wave : Waves) names.push_back(wave->Name);
  SortLongestFirst(names);
  // All users are listed before any goes, since removing the last wave of a plot frees it.
  std::vector<TPlottedWave*> users;
  for (auto cell = Cells.rbegin(); cell != Cells.rend(); ++cell)
    for (TPlottedWave* wave : (*cell)->GetWaves()) {
      // The expression as evaluation sees it: without its complex-function wrapper.
      std::string expression = wave->Expression;
      std::uint8_t wrapper = 0;
      if (HasComplexData()) SplitComplexFunction(expression, wrapper);
      std::vector<TSourceWave*> used;
      ParseAndCompile(*this, expression, names, used, true);
      if (wave->Source == source || std::find(used.begin(), used.end(), source) != used.end()) users.push_back(wave);
    }
  for (TPlottedWave* wave : users) RemoveWave(wave, true, true);
}

TWaveCell* TWaveCollection::FindCellOfWave(const TPlottedWave* wave) const {
  for (auto cell = Cells.rbegin(); cell != Cells.rend(); ++cell)
    if ((*cell)->FindAxisOfWave(wave)) return cell->get();
  return nullptr;
}

std::int32_t TWaveCollection::IndexOfCellByWaveName(std::string_view name) const {
  for (std::size_t i = 0; i < Cells.size(); ++i)
    for (const TPlottedWave* wave : Cells[i]->GetWaves())
      if (wave->Name == name) return static_cast<std::int32_t>(i);
  return -1;
}

TWaveCell* TWaveCollection::FindCellByWaveName(std::string_view name) const {
  const std::int32_t index = IndexOfCellByWaveName(name);
  return index >= 0 ? Cells[index].get() : nullptr;
}

std::int32_t TWaveCollection::TopCellIndex() const { return TopCell ? IndexOfCell(TopCell) : -1; }

std::int32_t TWaveCollection::ActiveCellIndex() const { return TopCell ? IndexOfCell(ActiveCell) : -1; }

std::int32_t TWaveCollection::PlottedWaveCount() const {
  std::int32_t count = 0;
  for (const auto& cell : Cells) count += cell->WaveCount();
  return count;
}

}  // namespace korvel
