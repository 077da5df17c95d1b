/*
 * Manages a chart's paging, its X scale and the waves it holds, leaving the painting to other
 * code. Plots sit in order in Cells and hold the plotted waves through their axes, while a chart
 * in table mode keeps its waves in TableWaves instead. TopCell, ActiveCell and PlotsPerPage
 * together decide which plots are on the page, so code that adds or reorders plots must keep them
 * in step. ComputeXFit works out a fitted X axis without changing the chart, and the other fit
 * methods compare with its result or copy from it. On a logarithmic axis (XScaleMode 1) the X
 * limits and cursor positions are stored as logarithms, so a change of scale has to convert them.
 */
#include "WaveChart.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ChartGeometry.h"
#include "platform/Text.h"

namespace korvel {
namespace {

constexpr std::int32_t kRequestedDivisions = 10;
// Limits the search for a free colour in AddWave, which would not end if every palette colour were
// taken.
constexpr std::int32_t kColorTries = 10;
// Start value for minimum searches and, negated, for maximum searches. If both ends still hold it
// afterwards, no wave supplied an extent.
constexpr double kNoExtent = 1e20;

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

TWaveChart::TWaveChart(std::string_view name, IWaveChartOwner* owner) : Window(owner) {
  ChartName = halvane::text::shortText(name);
  InitDefaults();
}

TWaveChart::~TWaveChart() {
  // Rows and plots go with the chart; the owner frees it and needs no word of that.
  TableWaves.clear();
}

void TWaveChart::InitDefaults() {
  const TDocumentDefaults& defaults = DocumentDefaults;
  ForegroundColor = defaults.ForegroundColor;
  BackgroundColor = defaults.BackgroundColor;
  GridColor = defaults.GridColor;
  BoldWaves = defaults.BoldWaves;
  ShowDataPoints = defaults.ShowDataPoints;
  ShowWaveSymbols = defaults.ShowWaveSymbols;
  ShowTitle = defaults.ShowChartTitle;
  ShowPlotTitles = defaults.ShowPlotTitle;
  ShowAxisLabels = defaults.ShowAxisLabels;
  // Lies far below ordinary X values, so the first streamed point counts as later than the last
  // one.
  LastStreamedX = -1e20;
  // Assigning a fresh cursor overwrites all its fields, so the letter has to be set afterwards.
  CursorA = TChartCursor{};
  CursorA.Letter = 'a';
  CursorB = TChartCursor{};
  CursorB.Letter = 'b';
  XDivisions = 8;
  XScaleLogBase = 10;
  AutoXMin = AutoXMax = AutoXDiv = true;
  PointerPosition = -1;
  Drawing.SetScaleX(1.0);
  Drawing.SetScaleY(1.0);
  TableWaves.clear();
}

void TWaveChart::SetTitle(std::string_view text) { Title = halvane::text::shortText(text); }
void TWaveChart::SetXUnitStr(std::string_view text) { XUnitStr = halvane::text::shortText(text); }
void TWaveChart::SetXLabel(std::string_view text) { XLabel = halvane::text::shortText(text); }

void TWaveChart::SetPrintMapping(std::int32_t pageHeight, std::int32_t pageWidth, std::int32_t offsetX,
                                 std::int32_t offsetY) {
  PrintHeight = pageHeight;
  PrintWidth = pageWidth;
  PrintOffsetX = offsetX;
  PrintOffsetY = offsetY;
}

// ---- Paging ----------------------------------------------------------------------------------

std::int32_t TWaveChart::VisiblePlotCount() const {
  // Not always a count: with PlotsPerPage at -1 the result is -1, so callers test for values above
  // 0 or 1. With 4 per page and 3 plots it is 3.
  return std::min<std::int32_t>(PlotsPerPage, static_cast<std::int32_t>(Cells.size()));
}

// A positive n pages the plots and -1 goes back to showing them without a page limit. PlotsPerPage
// is stored last because the steps before it need the old value to tell whether the view is
// changing.
void TWaveChart::SetVisiblePlotCount(std::int32_t n) {
  const auto count = static_cast<std::int32_t>(Cells.size());
  if (n > 0) {
    // On entering the paged view a plot must be active: the one with the active wave comes first,
    // then the one already active, then the first plot.
    if (PlotsPerPage <= 0) {
      if (Cells.empty())
        ActiveCell = nullptr;
      else if (ActiveWave)
        ActiveCell = FindCellOfWave(ActiveWave);
      else if (!ActiveCell)
        ActiveCell = Cells.front().get();
    }
    const std::int32_t active = IndexOfCell(ActiveCell);
    if (TopCell && active >= 0) {
      // The page that ends no later than the last plot and holds the active one.
      const std::int32_t onPage = std::min(n, count);
      // With 6 plots and 4 per page, an active plot 3 gives a page starting at min(3, 6 - 4) = 2,
      // showing plots 2 to 5. An active plot 1 starts the page itself.
      TopCell = Cells[std::min(active, count - onPage)].get();
    }
  } else if (n == -1 && PlotsPerPage > 0) {
    // Without paging, the active wave alone tells which plot is meant; AddWave looks its plot up
    // when ActiveCell is null.
    if (ActiveWave) ActiveCell = nullptr;
    TopCell = Cells.empty() ? nullptr : Cells.front().get();
  }
  if (n < ActivePagePosition) ActivePagePosition = n;
  PlotsPerPage = n;
}

TWaveCell* TWaveChart::VisibleCell(std::int32_t position) const {
  // Positions count from the top of the page. The result is null when there is no top plot or the
  // position runs outside the list.
  const std::int32_t index = TopCellIndex() + position;
  return TopCell && index >= 0 && index < static_cast<std::int32_t>(Cells.size()) ? Cells[index].get() : nullptr;
}

// Plots above the page all give -1, but those below it are not capped: with the top plot at 2,
// index 1 gives -1 and index 9 gives 7.
std::int32_t TWaveChart::VisiblePosition(std::int32_t index) const { return std::max(-1, index - TopCellIndex()); }

void TWaveChart::GetScrollRange(std::int32_t& minimum, std::int32_t& maximum, std::int32_t& position) const {
  minimum = 0;
  // The last scroll position is the one where the final page is full: 6 plots at 4 per page scroll
  // from 0 to 2.
  maximum = static_cast<std::int32_t>(Cells.size()) - VisiblePlotCount();
  position = TopCellIndex();
}

// False means that nothing changed, which includes choosing the position that is already active.
bool TWaveChart::SelectPagePosition(std::int32_t position) {
  // Only a plot shown on the page can become the active one.
  if (position == ActivePagePosition || position < 0 || position >= VisiblePlotCount() || !VisibleCell(position))
    return false;
  ActivePagePosition = position;
  ActiveCell = VisibleCell(position);
  if (ShowsCellButtons()) DrawCellButtons(ActivePagePosition);
  return true;
}

bool TWaveChart::ShowsCellButtons() const { return VisiblePlotCount() > 1 && !Printing && !MetafileOutput; }

// Moves the active plot of the page to the gap nearest to y, and returns true only if the order
// changed.
bool TWaveChart::MovePagedCell(std::int32_t y) {
  const std::int32_t visible = VisiblePlotCount();
  const std::int32_t top = PagedPlotsTop();
  if (visible <= 0 || !TopCell) return false;
  const std::int32_t slot = (ChartHeight - top) / visible;
  // A window too short for its plots has no slots to drop into.
  if (slot <= 0) return false;
  // Gaps are numbered from 0 above the first plot to `visible` below the last, and half a slot is
  // added to round to the nearest. With top at 210 and slots of 1000, y = 2300 gives 2590 / 1000 =
  // 2, the gap between the second and third plots.
  const std::int32_t gap = std::clamp((y + slot / 2 - top) / slot, 0, visible);
  const std::int32_t p = ActivePagePosition;
  // The gaps just above and just below the plot are where it already is.
  if (gap == p || gap == p + 1 || (p == 3 && gap > 2) || (p == 0 && gap < 2)) return false;
  const std::int32_t topIndex = TopCellIndex();
  const std::int32_t from = topIndex + p;
  const auto count = static_cast<std::int32_t>(Cells.size());
  if (from < 0 || from >= count) return false;
  std::unique_ptr<TWaveCell> moved = std::move(Cells[from]);
  Cells.erase(Cells.begin() + from);
  // Taking the plot out moves those after it up by one, so a gap below it loses one. With the page
  // at plot 2, moving position 0 to gap 3 inserts at 2 + 3 - 1 = 4.
  const std::int32_t to = std::clamp(topIndex + gap - (gap >= p ? 1 : 0), 0, count - 1);
  Cells.insert(Cells.begin() + to, std::move(moved));
  // The page stays at the same index, though another plot may now stand there, so the pointer is
  // taken anew.
  TopCell = Cells[topIndex].get();
  return true;
}

bool TWaveChart::ActiveCellHasMostAxes(bool strict) const {
  if (Cells.empty()) return true;
  const auto a = ActiveCell ? static_cast<std::int32_t>(ActiveCell->Axes.size()) : 0;
  std::int32_t b = 0;
  for (const auto& cell : Cells)
    if (cell.get() != ActiveCell) b = std::max(b, static_cast<std::int32_t>(cell->Axes.size()));
  // Here b is the largest axis count among the other plots. Strict asks for more axes than that,
  // non-strict for exactly as many: 3 against 2 is true when strict and false otherwise.
  return strict ? b < a : a == b;
}

// MovePagedCell derives its slots from this height, so it has to agree with where the paged plots
// are laid out.
std::int32_t TWaveChart::PagedPlotsTop() const { return ShowTitle && !Title.empty() ? TextHeight(Title) + 270 : 210; }

std::int32_t TWaveChart::TableTop() const { return ShowTitle && !Title.empty() ? TextHeight(Title) + 165 : 105; }

// ---- X axis ----------------------------------------------------------------------------------

namespace {

double AxisValue(const TWaveChart& chart, double value) {
  // Takes a plain X value as a real number with no imaginary part and converts it to the current
  // scale, so in logarithmic mode the result is a logarithm.
  return ScaledComplexValue(chart.XDataType, chart.XScaleMode, chart.XScaleLogBase, TImagPart{0}, TRealPart{value});
}

// A usable logarithm base: bases below 2 have no (or a vanishing) logarithm to divide by.
bool UsableLogBase(std::int32_t base) { return base >= 2; }

}  // namespace

void TWaveChart::SetXRange(bool exact, double end1, double end2) {
  // The ends may come in either order. They are stored unscaled, and ComputeXFit later prefers
  // them to the extents of the waves.
  DataXMin = std::min(end1, end2);
  DataXMax = std::max(end1, end2);
  DataXRangeSet = true;
  // An exact range keeps the division count and size as they were.
  if (exact) {
    XMin = DataXMin;
    XMax = DataXMax;
    return;
  }
  const TNiceScale scale =
      NiceScale(kRequestedDivisions, AxisValue(*this, DataXMin), AxisValue(*this, DataXMax), false);
  XMin = scale.Start;
  XDivSize = scale.DivSize;
  XDivisions = scale.Count;
  // Derived from the rounded divisions, so the axis ends on a division line: a start of 0 with 5
  // divisions of 2 ends at 10.
  XMax = XMin + XDivisions * XDivSize;
}

// Expects XMin and XMax as plain values and replaces them with their logarithms, so calling it
// twice in a row would take logarithms of logarithms. An unusable base leaves the current one in
// force.
void TWaveChart::SetLogXScale(std::int32_t base) {
  if (UsableLogBase(base)) XScaleLogBase = base;
  const auto logOf = [&](double v) { return ScaledComplexValue(cfReal, 1, XScaleLogBase, TImagPart{0}, TRealPart{v}); };
  XMin = logOf(XMin);
  XMax = logOf(XMax);
  for (const auto& wave : Waves) {
    // Ends in the wrong order after conversion mean that the lower limit is unusable. The second
    // point of each source wave is then tried until the order is right.
    if (XMin <= XMax) break;
    if (wave->Points.Count() > 2) XMin = logOf(wave->GetX(std::as_const(wave->Points)[1]));
  }
  if (XMin > XMax) {
    XMin = 0;
    XMax = 1;
    XDivisions = 1;
  } else {
    // The ends move out to whole powers of the base, one division each. With base 10, 20 to 5000
    // becomes about 1.3 to 3.7, then 1 to 4 with 3 divisions. Ends that meet at 2 widen to 1 and
    // 3, so the axis never has zero length.
    XMin = std::floor(XMin);
    XMax = std::ceil(XMax);
    if (XMin == XMax) {
      XMin -= 1;
      XMax += 1;
    }
    XDivisions = SafeTrunc(XMax - XMin);
  }
  XDivSize = 1;
}

void TWaveChart::ApplyXScale(std::int32_t divisions, std::uint8_t mode, double xMin, double xMax, std::int32_t base) {
  // At least one division, because the count divides the range below.
  const std::int32_t count = std::max(divisions, 1);
  XMin = xMin;
  XMax = xMax;
  XDivisions = count;
  XOffset = 0;
  XDivSize = (XMax - XMin) / count;
  const std::int32_t newBase = UsableLogBase(base) ? base : XScaleLogBase;
  // Cursors are converted while XScaleMode and XScaleLogBase still describe their old values.
  // Going from base 10 to base 2, a cursor at 3 goes back to 1000 and then becomes about 9.97.
  if (mode != XScaleMode || (mode == 1 && newBase != XScaleLogBase)) {
    for (TChartCursor* cursor : {&CursorA, &CursorB}) {
      if (!cursor->Wave) continue;
      if (XScaleMode == 1) cursor->XVal = PowerOfBase(XScaleLogBase, cursor->XVal);
      if (mode == 1) cursor->XVal = SafeLogN(newBase, cursor->XVal);
    }
  }
  XScaleMode = mode;
  // Comes last, since it needs the plain limits stored above and replaces the divisions with whole
  // powers of the base.
  if (mode == 1) SetLogXScale(newBase);
}

TXFit TWaveChart::ComputeXFit() const {
  double lo = kNoExtent, hi = -kNoExtent;
  // A range set through SetXRange takes precedence, and the waves are then not looked at.
  if (DataXRangeSet) {
    lo = AxisValue(*this, DataXMin);
    hi = AxisValue(*this, DataXMax);
  } else {
    for (const auto& cell : Cells)
      for (const TPlottedWave* wave : cell->GetWaves()) {
        double xMin, xMax, yMin, yMax;
        wave->GetExtents(xMin, xMax, yMin, yMax);
        lo = std::min(lo, xMin);
        hi = std::max(hi, xMax);
      }
    // With no extents to go by, the fit uses 1 to 2 so that the scaling below has a real span.
    if (lo == kNoExtent && hi == -kNoExtent) {
      lo = 1;
      hi = 2;
    }
  }
  TXFit fit;
  // The lower end comes from the second point of the first source wave when it has more than two
  // points, replacing the one found above.
  if (XScaleMode == 1) {
    if (!Waves.empty() && Waves.front()->Points.Count() > 2)
      lo = AxisValue(*this, Waves.front()->GetX(std::as_const(Waves.front()->Points)[1]));
    if (hi < lo) {
      // Nothing to fit a logarithmic axis to: one decade, as the log scale itself falls back.
      fit.XMin = 0;
      fit.XMax = 1;
    } else {
      fit.XMin = std::floor(lo);
      fit.XMax = std::ceil(hi);
      if (fit.XMin == fit.XMax) {
        fit.XMin -= 1;
        fit.XMax += 1;
      }
    }
    fit.Divisions = SafeTrunc(fit.XMax - fit.XMin);
    fit.DivSize = 1;
  } else {
    const TNiceScale scale = NiceScale(kRequestedDivisions, lo, hi, false);
    fit.XMin = scale.Start;
    fit.DivSize = scale.DivSize;
    fit.Divisions = scale.Count;
    // Computed as in SetXRange, so that the end falls on a division line.
    fit.XMax = fit.XMin + fit.Divisions * fit.DivSize;
  }
  fit.Offset = 0;
  return fit;
}

bool TWaveChart::XMatchesFit() const {
  const TXFit fit = ComputeXFit();
  // Exact comparison works here because FitX copies the values of ComputeXFit unchanged.
  return XMin == fit.XMin && XMax == fit.XMax && XOffset == fit.Offset && XDivSize == fit.DivSize &&
         XDivisions == fit.Divisions;
}

void TWaveChart::FitXRange() {
  // An end the user fixed in the chart options is the user's, not the data's.
  const TXFit fit = ComputeXFit();
  // Only the ends are touched; FitX also replaces the divisions and the offset, and ignores the
  // automatic flags.
  if (AutoXMin) XMin = fit.XMin;
  if (AutoXMax) XMax = fit.XMax;
}

void TWaveChart::FitX() {
  const TXFit fit = ComputeXFit();
  XMin = fit.XMin;
  XMax = fit.XMax;
  XDivisions = fit.Divisions;
  XDivSize = fit.DivSize;
  XOffset = fit.Offset;
}

// ---- Waves, plots and table rows -------------------------------------------------------------

TSourceWave* TWaveChart::AddSourceWave(std::string_view name, bool xComplex, bool yComplex, std::string_view yUnit) {
  // The chart owns the source wave, and the pointer returned is only borrowed from it.
  Waves.push_back(std::make_unique<TSourceWave>(this, name, xComplex, yComplex));
  Waves.back()->SetYUnitStr(yUnit);
  return Waves.back().get();
}

TWaveCell* TWaveChart::AddWave(std::unique_ptr<TPlottedWave> wave, bool newPlot, bool newAxis, bool keepColor) {
  // In table mode the wave becomes a row, and the null result says that no plot took it.
  if (IsTable) {
    AddTableWave(std::move(wave));
    return nullptr;
  }
  // A colour of -1 means none has been chosen. A wave arriving with a colour already in use also
  // gets a new one, unless the caller asks to keep it.
  if (!keepColor && (wave->Color == -1 || ColorInUse(wave->Color))) {
    const std::int32_t n = PlottedWaveCount();
    wave->Color = PaletteColor(n, BackgroundColor);
    // The last colour tried stays when all are taken.
    for (std::int32_t i = 0; i < kColorTries && ColorInUse(wave->Color); ++i)
      wave->Color = PaletteColor(n + i, BackgroundColor);
  }
  // The target is the active plot, else the plot of the active wave, else a new one; newPlot skips
  // straight to the last.
  TWaveCell* target = newPlot ? nullptr : ActiveCell;
  if (!target) {
    if (ActiveWave && !newPlot) target = FindCellOfWave(ActiveWave);
    if (!target) {
      target = AddCell(nullptr, 0);
      if (LimitsVisiblePlots() && !ActiveCell) ActiveCell = target;
    }
  }
  PlaceWave(std::move(wave), target, newAxis, true);
  if (!TopCell) TopCell = target;
  if (LimitsVisiblePlots()) {
    ActiveCell = target;
    // With the page at 2, 4 plots shown and the target at 7, the page moves to 7 - 4 + 1 = 4. A
    // target at 4 is already visible and leaves the page at 2.
    const std::int32_t active = IndexOfCell(target);
    const std::int32_t top = TopCellIndex();
    // A plot above the page starts the page; one below it pulls the page down to it.
    const std::int32_t newTop = active < top ? active : std::max(top, active - VisiblePlotCount() + 1);
    TopCell = Cells[newTop].get();
  }
  return target;
}

// Returns the wave to the caller unless `free` is set; null also means that a table had no such
// row.
std::unique_ptr<TPlottedWave> TWaveChart::RemoveWave(TPlottedWave* wave, bool deleteEmptiedPlot, bool free) {
  // This pointer and those of the cursors are dropped before the wave goes, as they would
  // otherwise point at freed memory.
  if (wave == ActiveWave) ActiveWave = nullptr;
  if (IsTable) {
    const auto row = std::find_if(TableWaves.begin(), TableWaves.end(), [&](const auto& w) { return w.get() == wave; });
    if (row == TableWaves.end()) return nullptr;
    // Taken out of the list before the row is erased. With `free` set, the wave is destroyed when
    // this local goes out of scope.
    std::unique_ptr<TPlottedWave> removed = std::move(*row);
    TableWaves.erase(row);
    if (free) return nullptr;
    return removed;
  }
  for (TChartCursor* cursor : {&CursorA, &CursorB})
    if (cursor->Wave == wave) cursor->Wave = nullptr;
  return TWaveCollection::RemoveWave(wave, deleteEmptiedPlot, free);
}

void TWaveChart::AddTableWave(std::unique_ptr<TPlottedWave> wave) { TableWaves.push_back(std::move(wave)); }

void TWaveChart::MoveTableWave(TPlottedWave* wave, std::int32_t y) {
  const auto row = std::find_if(TableWaves.begin(), TableWaves.end(), [&](const auto& w) { return w.get() == wave; });
  if (row == TableWaves.end()) return;
  const std::int32_t top = TableTop();
  const std::int32_t last = TableRowCount() - 1;
  // Rows are counted from the first one shown, so with TableTopRow at 3 a drop on the second
  // visible row gives 4. A drop above the table goes to row 0 even when it is scrolled.
  const std::int32_t to = y < top ? 0 : std::clamp((y - top) / kTableRowHeight + TableTopRow, 0, last);
  std::unique_ptr<TPlottedWave> moved = std::move(*row);
  TableWaves.erase(row);
  TableWaves.insert(TableWaves.begin() + to, std::move(moved));
}

void TWaveChart::ClearTableWaves() { TableWaves.clear(); }

// The hint reaches only plotted waves whose whole expression is the source's name; one that merely
// uses the source in a formula keeps its own.
void TWaveChart::SetWaveHint(std::int32_t sourceIndex, std::string_view hint) {
  if (sourceIndex < 0 || sourceIndex >= static_cast<std::int32_t>(Waves.size())) return;
  TSourceWave& source = *Waves[sourceIndex];
  source.Hint = halvane::text::shortText(hint);
  for (const auto& cell : Cells)
    for (TPlottedWave* wave : cell->GetWaves())
      if (wave->Expression == source.Name) wave->Hint = source.Hint;
}

void TWaveChart::ReassignColors() {
  // Colours follow the same running order as WaveId, plot by plot.
  std::int32_t id = 0;
  for (const auto& cell : Cells)
    for (TPlottedWave* wave : cell->GetWaves()) wave->Color = PaletteColor(id++, BackgroundColor);
}

bool TWaveChart::ColorInUse(TColor color) const {
  for (const auto& cell : Cells)
    for (const TPlottedWave* wave : cell->GetWaves())
      if (wave->Color == color) return true;
  return false;
}

// Numbers the waves through all plots in order. A wave that is not plotted gets the total count,
// for which WaveById returns null.
std::int32_t TWaveChart::WaveId(const TPlottedWave* wave) const {
  std::int32_t id = 0;
  for (const auto& cell : Cells)
    for (const TPlottedWave* w : cell->GetWaves()) {
      if (w == wave) return id;
      ++id;
    }
  return id;
}

TPlottedWave* TWaveChart::WaveById(std::int32_t id) const {
  if (id < 0) return nullptr;
  for (const auto& cell : Cells)
    for (TPlottedWave* wave : cell->GetWaves())
      if (id-- == 0) return wave;
  return nullptr;
}

bool TWaveChart::CellHasCursor(const TWaveCell* cell) const {
  // Each cursor's wave is tested for null before its axis is looked up, so a cursor that is not
  // placed does not count.
  return cell &&
         ((CursorA.Wave && cell->FindAxisOfWave(CursorA.Wave)) || (CursorB.Wave && cell->FindAxisOfWave(CursorB.Wave)));
}

void TWaveChart::AutoScaleCells() {
  // Axes are not refitted once SetupsRestored is set, which keeps the ranges they have.
  if (SetupsRestored) return;
  for (const auto& cell : Cells) cell->RefitAxes();
}

}  // namespace korvel
