// The waves of a chart drawn into their plots, the two measurement cursors in XOR, and the
// incremental drawing of streamed points.

#include "WavePlot.h"

#include <algorithm>
#include <cmath>

#include "ChartGeometry.h"
#include "ChartLines.h"
#include "WaveChart.h"
#include "platform/Clock.h"

namespace korvel {
namespace {

// A position plus an offset that may be saturated (a cursor far outside the visible X range).
std::int32_t SaturatedOffset(std::int32_t origin, std::int32_t offset) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{origin} + offset, INT32_MIN, INT32_MAX));
}

// A circle around a point that may lie at the ends of the integer range.
void DrawCircle(TDrawingCanvas& canvas, TMilPoint centre, std::int32_t radius) {
  canvas.Ellipse(SaturatedOffset(centre.X, -radius), SaturatedOffset(centre.Y, -radius),
                 SaturatedOffset(centre.X, radius), SaturatedOffset(centre.Y, radius));
}

using TPlatformCanvas = halvane::platform::Canvas;
using halvane::platform::Color;
using halvane::platform::PenMode;

constexpr std::int32_t kLegendRoom = 135;
constexpr std::int32_t kSymbolCount = 8;
constexpr std::int32_t kDashLength = 30;
constexpr std::int32_t kDataPointRadius = 20;
constexpr std::int32_t kDotPixels = 4;
constexpr std::int32_t kSpectrumEdgeShift = 10;
constexpr std::int64_t kRedrawIntervalMs = 100;

// Where one wave is drawn, in mils.
struct TWaveFrame {
  std::int32_t Left = 0, Right = 0, Top = 0, Bottom = 0, Width = 0, Height = 0;
  std::int32_t LegendX = 0, LegendY = 0;
};

bool LogAxisAllNegative(const TWaveChart& chart) { return chart.XScaleMode == 1 && chart.XMin < 0 && chart.XMax < 0; }

// The displayed Y converted to mils in the wave's frame.
class TYMapper {
 public:
  TYMapper(const TWaveChart& chart, const TPlottedWave& wave, const TWaveCell& plot, const TWaveFrame& frame)
      : chart_(chart), plot_(plot), frame_(frame), paged_(chart.LimitsVisiblePlots()) {
    const TCellAxis* axis = plot.FindAxisOfWave(&wave);
    axis_ = axis;
    span_ = axis ? TWaveChart::AxisSpan(*axis) : 1;
  }
  std::int32_t operator()(double y) const {
    if (!paged_) return SaturatedOffset(frame_.Top, plot_.YToPixel(frame_.Height, y));
    return axis_ ? SaturatedOffset(frame_.Top, chart_.AxisValueToY(*axis_, span_, y)) : frame_.Top;
  }

 private:
  const TWaveChart& chart_;
  const TWaveCell& plot_;
  const TWaveFrame& frame_;
  bool paged_;
  const TCellAxis* axis_ = nullptr;
  double span_ = 1;
};

// Mils from the plot's left edge, as TWaveChart::XValueToX computes them.
inline std::int32_t TruncatedMils(double v) {
  constexpr double kLimit = 2147483647.0;
  if (!(v > -kLimit)) return v != v ? 0 : -2147483647;
  if (v > kLimit) return 2147483647;
  return static_cast<std::int32_t>(v);
}

// A wave's positions as runs. A DC sweep starts a new run where x turns against the direction
// of its first two points (the retrace is not drawn). Reducing, the points falling into one
// device column keep only their entry, minimum, maximum and exit: with one-pixel pens those
// cover the same pixels as every segment between them, and a wave of millions of points
// costs a few thousand lines. Y is converted only for the points kept, which is exact since
// the conversion to mils never rises with the value.
using TRuns = std::vector<std::vector<TMilPoint>>;

struct TKept {
  std::int32_t X = 0;
  double Value = 0;
  std::int32_t Index = 0;
};

template <class ToY>
void AppendPosition(TRuns& runs, std::int32_t x, double value, const ToY& toY) {
  const TMilPoint p{x, toY(value)};
  std::vector<TMilPoint>& run = runs.back();
  if (run.empty() || run.back().X != p.X || run.back().Y != p.Y) run.push_back(p);
}

template <class ToY>
void AppendColumn(TRuns& runs, const TKept& entry, const TKept& low, const TKept& high, const TKept& exit,
                  const ToY& toY) {
  const bool lowFirst = low.Index < high.Index;
  const TKept* kept[] = {&entry, lowFirst ? &low : &high, lowFirst ? &high : &low, &exit};
  std::int32_t last = -1;
  for (const TKept* k : kept) {
    if (k->Index == last) continue;
    last = k->Index;
    AppendPosition(runs, k->X, k->Value, toY);
  }
}

// Nearest, halves to even, as the drawing canvas rounds (exact below 2^51).
inline std::int64_t DeviceColumn(double scale, std::int32_t x) {
  constexpr double kRound = 6755399441055744.0;
  return static_cast<std::int64_t>((scale * x + kRound) - kRound);
}

// Whether the stored X of the points from `first` on never decreases.
bool XNeverDecreases(const TWave& wave, std::int32_t first) {
  const std::int32_t count = wave.Points.Count();
  float previous = first < count ? wave.GetX(wave.Points[first]) : 0.0f;
  bool ordered = true;
  for (std::int32_t i = first + 1; i < count; ++i) {
    const float x = wave.GetX(wave.Points[i]);
    ordered &= !(x < previous);
    previous = x;
  }
  return ordered;
}

// The device columns a wave's lines can reach on the canvas: its frame's and a margin for
// wide pens and dots. Rows wholly outside draw nothing there but the lines entering and
// leaving.
struct TColumnWindow {
  static constexpr std::int64_t kMargin = 64;
  std::int64_t First = 0, Last = 0;
};

// The reduction of a plain wave whose X never decreases: each device column's points lie
// together, so its end is found by a galloping search on the column and its extremes by a
// plain scan of the stored Y, with no conversion of the points in between. With the wave's
// summaries (X sorted, every X a number) the extremes come from them, and only the columns
// of the window are visited: the rows before it keep their first and last, those after it
// their first and the wave's last, so the lines into and out of the window stay the same.
template <class ToY, class MilsOf>
void CollectSortedColumns(const TPlottedWave& wave, std::int32_t first, double scale, const MilsOf& milsOf,
                          const ToY& toY, const TRowSummary* summary, TColumnWindow window, TRuns& runs) {
  const TPointRows& rows = wave.Points;
  const std::int32_t count = rows.Count();
  const std::int32_t yCol = wave.YCol;
  const auto columnOfX = [&](float x) { return DeviceColumn(scale, milsOf(x)); };
  const auto columnOf = [&](std::int32_t i) { return columnOfX(wave.GetX(rows[i])); };
  const auto kept = [&](std::int32_t i) {
    const float* row = rows[i];
    return TKept{milsOf(wave.GetX(row)), NarrowToSingle(row[yCol]), i};
  };
  const auto keep = [&](std::int32_t i) {
    const TKept k = kept(i);
    AppendPosition(runs, k.X, k.Value, toY);
  };
  std::int32_t end = count;
  if (summary) {
    const std::int32_t entry =
        summary->FirstRowWhereX(rows, first, count, [&](float x) { return columnOfX(x) >= window.First; });
    end = summary->FirstRowWhereX(rows, entry, count, [&](float x) { return columnOfX(x) > window.Last; });
    if (entry > first) {
      keep(first);
      keep(entry - 1);
    }
    first = entry;
  }
  for (std::int32_t i = first; i < end;) {
    const std::int64_t column = columnOf(i);
    // NarrowToSingle never falls as its argument rises: the extremes of the stored floats are
    // those of the displayed values. The first of equal extremes is kept, and a column whose
    // first Y is no number keeps that one.
    std::int32_t beyond = i + 1, lowAt = i, highAt = i;
    if (summary) {
      beyond = summary->FirstRowWhereX(rows, i + 1, end, [&](float x) { return columnOfX(x) > column; });
      const TRowSummary::TExtremeRows extremes = summary->FirstExtremes(rows, i, beyond);
      lowAt = extremes.Low;
      highAt = extremes.High;
    } else {
      std::int32_t inside = i, step = 1;
      while (beyond < end && columnOf(beyond) == column) {
        inside = beyond;
        step *= 2;
        beyond = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{i} + step, end));
      }
      while (beyond - inside > 1) {
        const std::int32_t middle = inside + (beyond - inside) / 2;
        (columnOf(middle) == column ? inside : beyond) = middle;
      }
      float lowest = rows[i][yCol], highest = lowest;
      for (std::int32_t k = i + 1; k < beyond; ++k) {
        const float y = rows[k][yCol];
        lowAt = y < lowest ? k : lowAt;
        lowest = y < lowest ? y : lowest;
        highAt = y > highest ? k : highAt;
        highest = y > highest ? y : highest;
      }
    }
    AppendColumn(runs, kept(i), kept(lowAt), kept(highAt), kept(beyond - 1), toY);
    i = beyond;
  }
  if (end < count) {
    keep(end);
    keep(count - 1);
  }
}

template <class ToY>
TRuns CollectPositions(const TWaveChart& chart, const TPlottedWave& wave, std::int32_t first, const TWaveFrame& frame,
                       const ToY& toY, bool reduce) {
  const std::int32_t count = wave.Points.Count();
  const double span = NonZeroSpan(chart.XSpan());
  const double origin = chart.XOffset + chart.XMin;
  const double scale = chart.ScaleX();
  const std::int32_t width = frame.Width, left = frame.Left;
  const bool sweep = wave.IsDCSweep;
  const bool increasing = count < 2 || wave.GetX(wave.Points[0]) <= wave.GetX(wave.Points[1]);
  // A real wave shown plainly reads its stored floats as they are.
  const bool plain = wave.ComplexFunction == cfReal && !wave.IsXComplex() && !wave.IsYComplex() &&
                     chart.XScaleMode == 0 && chart.YScaleMode == 0 && chart.XDataType == cfReal;
  TRuns runs(1);
  const auto milsOf = [&](double x) {
    const std::int64_t wide = std::int64_t{TruncatedMils((x - origin) / span * width)} + left;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, INT32_MIN, INT32_MAX));
  };
  if (reduce && plain && !sweep) {
    const TRowSummary& summary = wave.Points.Summary(wave.XCol, wave.YCol);
    const bool sorted = !chart.ReadEveryPointOfColumns && summary.XSorted(wave.Points);
    if (sorted || XNeverDecreases(wave, first)) {
      const TColumnWindow window{DeviceColumn(scale, frame.Left) - TColumnWindow::kMargin,
                                 DeviceColumn(scale, frame.Right) + TColumnWindow::kMargin};
      CollectSortedColumns(
          wave, first, scale, [&](float x) { return milsOf(NarrowToSingle(x)); }, toY, sorted ? &summary : nullptr,
          window, runs);
      return runs;
    }
  }
  bool open = false;
  std::int64_t column = 0;
  std::int32_t lastX = 0;
  TKept entry, low, high, exit;
  for (std::int32_t i = first; i < count; ++i) {
    const float* row = wave.Points[i];
    const double x = plain ? NarrowToSingle(wave.GetX(row)) : wave.DisplayX(row);
    const double y = plain ? NarrowToSingle(wave.GetY(row)) : wave.DisplayY(i);
    const std::int32_t px = milsOf(x);
    if (sweep && i > first && (increasing ? px < lastX : px > lastX)) {
      if (open) AppendColumn(runs, entry, low, high, exit, toY);
      open = false;
      runs.emplace_back();
    }
    lastX = px;
    if (!reduce) {
      AppendPosition(runs, px, y, toY);
      continue;
    }
    const std::int64_t c = DeviceColumn(scale, px);
    if (open && c == column) {
      // Written to compile without branches: noisy data would mispredict them.
      const bool lower = y<low.Value, higher = y> high.Value;
      low.Value = lower ? y : low.Value;
      low.X = lower ? px : low.X;
      low.Index = lower ? i : low.Index;
      high.Value = higher ? y : high.Value;
      high.X = higher ? px : high.X;
      high.Index = higher ? i : high.Index;
      exit = {px, y, i};
      continue;
    }
    if (open) AppendColumn(runs, entry, low, high, exit, toY);
    open = true;
    column = c;
    entry = low = high = exit = {px, y, i};
  }
  if (open) AppendColumn(runs, entry, low, high, exit, toY);
  return runs;
}

}  // namespace

// ---- Runs of positions -----------------------------------------------------------------------

namespace {

void DrawBars(std::span<const TMilPoint> run, const TPolylineStyle& style, TDrawingCanvas& canvas) {
  for (const TMilPoint& p : run) {
    const std::int32_t x = p.X == style.PlotLeft ? p.X + kSpectrumEdgeShift : p.X;
    DrawLine(canvas, x, style.Baseline, x, p.Y);
  }
}

void DrawLines(std::span<const TMilPoint> run, TDrawingCanvas& canvas) {
  canvas.MoveTo(run.front().X, run.front().Y);
  const std::int64_t bound = canvas.LineEndBound();
  std::size_t i = 0;
  while (i + 1 < run.size()) {
    // A flat stretch is one line to its last position.
    std::size_t j = i + 1;
    while (j + 1 < run.size() && run[j + 1].Y == run[i].Y && run[j].Y == run[i].Y) ++j;
    canvas.LineTo(run[j].X, run[j].Y, bound);
    i = j;
  }
}

}  // namespace

void DrawPolyline(std::span<const TMilPoint> run, const TPolylineStyle& style, TDrawingCanvas& canvas) {
  if (run.empty()) return;
  if (run.size() == 1) {
    if (style.Streaming) return;
    const TMilPoint p = run.front();
    DrawCircle(canvas, p, RoundToInt(kDotPixels / canvas.GetScaleX()));
    return;
  }
  if (style.Spectrum)
    DrawBars(run, style, canvas);
  else
    DrawLines(run, canvas);
}

// ---- Waves -----------------------------------------------------------------------------------

void TWaveChart::DrawDataPoint(TMilPoint position) { DrawCircle(Drawing, position, kDataPointRadius); }

namespace {

TWaveFrame FrameOf(const TWaveChart& chart, const TWaveCell& plot, std::int32_t row) {
  TWaveFrame f;
  if (chart.LimitsVisiblePlots()) {
    f.Left = chart.PlotRect.Left;
    f.Right = chart.PlotRect.Right;
    f.Top = chart.PlotRect.Top;
    f.Bottom = chart.PlotRect.Bottom;
    f.Width = chart.PlotWidth;
    const TMilPoint legend = PagedWaveLabelAt(chart.PlotRect, row);
    f.LegendX = legend.X;
    f.LegendY = legend.Y;
  } else {
    f.Left = plot.Left;
    f.Right = plot.Left + plot.Width;
    f.Top = plot.Top;
    f.Bottom = plot.Top + plot.Height;
    f.Width = plot.Width;
    const TMilPoint legend = StackedWaveLabelAt(plot.Top, row);
    f.LegendX = legend.X;
    f.LegendY = legend.Y;
  }
  f.Height = f.Bottom - f.Top;
  return f;
}

void DrawLegendEntry(TWaveChart& chart, const TPlottedWave& wave, bool highlighted, std::int32_t row,
                     const TWaveFrame& f) {
  TDrawingCanvas& canvas = chart.DrawingCanvas();
  const std::int32_t x = f.LegendX, y = f.LegendY;
  if (highlighted) {
    chart.Canvas()->setBrushColor(static_cast<Color>(wave.Color));
    canvas.Ellipse(x - 60, y + 40, x - 10, y + 90);
    chart.Canvas()->setBrushColor(static_cast<Color>(chart.BackgroundColor));
  }
  if (chart.ShowWaveSymbols) {
    canvas.DrawMarker(x + 42, y + 62, row);
    canvas.TextOutTruncated(wave.Name, x + 114, y, 1136);
  } else {
    canvas.TextOutTruncated(wave.Name, x, y, 1250);
  }
}

void DrawWaveSymbols(TWaveChart& chart, const TPlottedWave& wave, std::int32_t row, const TWaveFrame& f,
                     const TYMapper& toY) {
  const double step = chart.XDivisions * chart.XDivSize / kSymbolCount;
  if (!(step > 0) || !std::isfinite(step)) return;
  const double start = chart.XMin + chart.XOffset;
  const double end = start + chart.XDivisions * chart.XDivSize;
  double xMin, xMax, yMin, yMax;
  wave.GetExtents(xMin, xMax, yMin, yMax);
  const double first = start + (((row + 1) % kSymbolCount + kSymbolCount) % kSymbolCount) * step / kSymbolCount;
  const double span = chart.XSpan();
  // Counted steps: an accumulating X would never pass the end when the step vanishes in it.
  for (std::int32_t k = 0; k <= kSymbolCount; ++k) {
    const double x = first + k * step;
    if (!(x < end)) break;
    if (x < xMin || x > xMax) continue;
    const std::int32_t px = chart.XValueToX(f.Width, span, x) + f.Left;
    const std::int32_t py = toY(wave.ValueAt(x));
    if (PointInBox(px, py, f.Left, f.Top, f.Right, f.Bottom)) chart.DrawingCanvas().DrawMarker(px, py, row);
  }
}

}  // namespace

void TWaveChart::DrawWave(TPlottedWave& wave, bool highlighted, std::int32_t first, std::int32_t legendRow,
                          TWaveCell& plot) {
  // A legend row of -1 draws no legend entry and, being no symbol kind, no symbols.
  DrawWaveOfRow(wave, highlighted, first, legendRow, legendRow >= 0, plot);
}

void TWaveChart::DrawWaveOfRow(TPlottedWave& wave, bool highlighted, std::int32_t first, std::int32_t legendRow,
                               bool withLegend, TWaveCell& plot) {
  TPlatformCanvas* canvas = Canvas();
  if (!canvas) return;
  const bool paged = LimitsVisiblePlots();
  const TWaveFrame f = FrameOf(*this, plot, legendRow);
  if (!paged && f.Top > ChartHeight) return;
  SetPenColor(wave.Color);
  SetTextColor(wave.Color);
  const std::int32_t halfText = (TextHeight("0") + 1) / 2;
  canvas->setClipRegion(CreateClipRegion(0, f.Top - halfText, ChartWidth, std::min(f.Bottom + halfText, ChartHeight)));
  if (withLegend && f.Top <= f.LegendY && f.LegendY <= f.Bottom - kLegendRoom)
    DrawLegendEntry(*this, wave, highlighted, legendRow, f);

  const std::int32_t count = wave.Points.Count();
  if (count > 0 && first < count) {
    if (highlighted || BoldWaves) SetPenWidthMils(20);
    const bool skipFirst = LogAxisAllNegative(*this);
    const std::int32_t start = skipFirst && count > 1 && first == 0 ? 1 : std::max(0, first);
    const TYMapper toY(*this, wave, plot, f);
    TRuns runs = CollectPositions(*this, wave, start, f, toY, !DrawEveryPoint);
    TPolylineStyle style;
    style.Spectrum = Fourier;
    // The stacked plot's own scale puts the bars' foot at its value 0.
    style.Baseline = paged ? toY(0) : SaturatedOffset(f.Top, plot.YToPixel(f.Height, 0));
    style.PlotLeft = f.Left;
    style.Streaming = Streaming;
    canvas->setClipRegion(CreateClipRegion(f.Left, f.Top, f.Right, std::min(f.Bottom + 10, ChartHeight)));
    if (first > 0 && !skipFirst && !runs.empty() && !runs.front().empty()) runs.front().front() = wave.LastDrawnPoint;
    for (const std::vector<TMilPoint>& run : runs) DrawPolyline(run, style, Drawing);
    if (canvas != BufferCanvas && !runs.empty() && !runs.back().empty()) {
      wave.LastDrawnPoint = runs.back().back();
      wave.FirstUndrawn = count - 1;
    }
    SetPenWidthMils(10);
    if (ShowDataPoints) {
      for (const std::vector<TMilPoint>& run : CollectPositions(*this, wave, start, f, toY, false))
        for (const TMilPoint& p : run)
          if (PointInBox(p.X, p.Y, f.Left, f.Top, f.Right, f.Bottom)) DrawDataPoint(p);
    }
    if (ShowWaveSymbols) DrawWaveSymbols(*this, wave, legendRow, f, toY);
  }
  canvas->setClipRegion(CreateClipRegion(0, 0, ChartWidth, ChartHeight));
  SetPenWidthMils(10);
  SetPenColor(ForegroundColor);
  SetTextColor(ForegroundColor);
}

// ---- Cursors ---------------------------------------------------------------------------------

void TWaveChart::DrawDashedVLine(std::int32_t y1, std::int32_t y2, std::int32_t x) {
  const std::int32_t end = std::max(y1, y2);
  std::int32_t y = std::min(y1, y2);
  for (; end - y >= 2 * kDashLength; y += 2 * kDashLength) DrawLine(Drawing, x, y, x, y + kDashLength);
  DrawLine(Drawing, x, y, x, end);
}

void TWaveChart::DrawDashedHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t top,
                                 std::int32_t bottom) {
  if (y < top || y > bottom || y > ChartHeight) return;
  const std::int32_t end = std::max(x1, x2);
  std::int32_t x = std::min(x1, x2);
  for (; end - x >= 2 * kDashLength; x += 2 * kDashLength) DrawLine(Drawing, x, y, x + kDashLength, y);
  DrawLine(Drawing, x, y, end, y);
}

void TWaveChart::DrawCursorLetterA(std::int32_t x, std::int32_t y) {
  Drawing.MoveTo(x + 10, y);
  Drawing.LineTo(x + 40, y);
  Drawing.LineTo(x + 40, y - 50);
  DrawLine(Drawing, x, y - 10, x, y - 30);
  DrawLine(Drawing, x + 10, y - 30, x + 40, y - 30);
  DrawLine(Drawing, x + 10, y - 50, x + 40, y - 50);
}

void TWaveChart::DrawCursorLetterB(std::int32_t x, std::int32_t y) {
  DrawLine(Drawing, x, y, x, y - 80);
  DrawLine(Drawing, x + 20, y, x + 40, y);
  DrawLine(Drawing, x + 20, y - 50, x + 40, y - 50);
  DrawLine(Drawing, x + 40, y - 10, x + 40, y - 50);
  DrawLine(Drawing, x + 10, y - 10, x + 20, y - 10);
  DrawLine(Drawing, x + 10, y - 40, x + 20, y - 40);
}

void TWaveChart::DrawCursor(std::int32_t which) {
  TChartCursor& cursor = which == 0 ? CursorA : CursorB;
  TPlatformCanvas* canvas = Canvas();
  TWaveCell* cell = cursor.Wave ? FindCellOfWave(cursor.Wave) : nullptr;
  if (!canvas || !cell) return;
  const std::int32_t index = IndexOfCell(cell);
  std::int32_t x = 0, top = 0, lineEnd = 0;  // the handle stands over `top`
  TRect band;                                // the plot the horizontal line stays in
  bool horizontal = true;
  if (LimitsVisiblePlots()) {
    const std::int32_t position = VisiblePosition(index);
    if (position < 0 || position >= VisiblePlotCount()) return;
    LayoutPagedCell(index, position);
    const TCellAxis* axis = cell->FindAxisOfWave(cursor.Wave);
    cursor.XPos = XValueToX(PlotWidth, XSpan(), cursor.XVal);
    cursor.YPos = axis ? AxisValueToY(*axis, AxisSpan(*axis), cursor.YVal) : 0;
    x = SaturatedOffset(PlotRect.Left, cursor.XPos);
    top = PlotRect.Top;
    lineEnd = PlotRect.Bottom;
    band = PlotRect;
  } else {
    cursor.XPos = XValueToX(cell->Width, XSpan(), cursor.XVal);
    cursor.YPos = cell->YToPixel(cell->Height, cursor.YVal);
    x = SaturatedOffset(cell->Left, cursor.XPos);
    top = SharedXAxisBox(CellsTop()).Top;
    lineEnd = ChartHeight;
    band = {cell->Left, cell->Top, cell->Left + cell->Width, cell->Top + cell->Height};
    horizontal = index >= TopCellIndex();
  }
  // XOR shows the wave's colour on the background and erases itself when drawn again; paper
  // and metafiles cannot XOR, so there the cursor is drawn plainly in the wave's colour.
  const bool xorMode = !Printing && !MetafileOutput;
  canvas->setClipRegion(CreateClipRegion(0, 0, ChartWidth, ChartHeight));
  SetPenColor(xorMode ? cursor.Wave->Color ^ BackgroundColor : cursor.Wave->Color);
  canvas->setPenMode(xorMode ? PenMode::Xor : PenMode::Copy);
  SetPenWidthMils(10);
  const double windowStart = XMin + XOffset;
  if (InRange(cursor.XVal, windowStart, windowStart + XDivisions * XDivSize)) {
    const TRect handle = CursorHandleBox(x, top);
    const std::int32_t tip = handle.Bottom;
    if (cursor.Letter == 'b')
      DrawCursorLetterB(x - 20, tip - 60);
    else
      DrawCursorLetterA(x - 20, tip - 60);
    Drawing.MoveTo(x - 10, tip - 10);
    Drawing.LineTo(handle.Left, tip - 51);
    Drawing.LineTo(handle.Left, handle.Top);
    Drawing.LineTo(handle.Right, handle.Top);
    Drawing.LineTo(handle.Right, tip - 51);
    Drawing.LineTo(x, tip);
    if (cursor.Selected) canvas->setPenWidth(2);
    DrawDashedVLine(tip, lineEnd, x);
    SetPenWidthMils(10);
  }
  if (horizontal) {
    if (cursor.Selected) canvas->setPenWidth(2);
    DrawDashedHLine(band.Left, band.Right, band.Top + cursor.YPos, band.Top, band.Bottom);
  }
  SetPenWidthMils(10);
  SetPenColor(ForegroundColor);
  SetTextColor(ForegroundColor);
  canvas->setPenMode(PenMode::Copy);
}

void TWaveChart::DrawCursors() {
  if (CursorA.Wave) DrawCursor(0);
  if (CursorB.Wave) DrawCursor(1);
}

// ---- Incremental drawing ---------------------------------------------------------------------

bool TWaveChart::RangeExceeded(double plotMax, double plotMin, double waveMax, double waveMin) {
  const double high = plotMax >= 0 ? 1.001 * plotMax : 0.999 * plotMax;
  const double low = plotMin >= 0 ? 0.999 * plotMin : 1.001 * plotMin;
  return waveMax > high || waveMin < low;
}

namespace {

// The wave's axis range widened by a tenth: streamed data inside it needs no new scale.
bool LeavesAxisRange(const TPlottedWave& wave, const TCellAxis& axis) {
  double minimum, maximum;
  axis.GetRange(minimum, maximum);
  maximum *= maximum > 0 ? 1.1 : 0.9;
  minimum *= minimum > 0 ? 0.9 : 1.1;
  for (std::int32_t i = std::max(0, wave.FirstUndrawn); i < wave.Points.Count(); ++i) {
    const double y = wave.DisplayY(i);
    if (y > maximum || y < minimum) return true;
  }
  return false;
}

std::int32_t LegendRowOf(const TWaveCell& cell, const TPlottedWave* wave) {
  const std::vector<TPlottedWave*> waves = cell.GetWaves();
  return static_cast<std::int32_t>(std::find(waves.begin(), waves.end(), wave) - waves.begin());
}

}  // namespace

void TWaveChart::WavePointAdded(TPlottedWave* wave, double) {
  if (IsTable || !wave) return;
  const std::int32_t count = wave->Points.Count();
  const auto now = static_cast<double>(StepClockMs ? *StepClockMs : halvane::platform::monotonicMs());
  if (count > 1 && now - wave->LastDrawTime < kRedrawIntervalMs) return;
  wave->LastDrawTime = now;
  TWaveCell* cell = FindCellOfWave(wave);
  if (!cell) return;
  const std::int32_t index = IndexOfCell(cell);
  const auto onEachTarget = [&](auto&& draw) {
    TPlatformCanvas* const screen = ScreenCanvas ? ScreenCanvas() : nullptr;
    for (TPlatformCanvas* target : {BufferCanvas, screen})
      if (target) {
        SetCanvas(target);
        draw();
      }
    SetCanvas(screen);
  };
  if (!LimitsVisiblePlots()) {
    if (index < TopCellIndex() || cell->Top > ChartHeight) return;
    if (RangeExceeded(cell->YMax, cell->YMin, wave->YMax, wave->YMin) || count == 1) {
      onEachTarget([&] {
        DrawCursors();
        cell->PaintWaves(true, cell == ActiveCell, count == 1, Drawing);
        DrawCursors();
      });
    } else {
      // No legend entry, but the wave's own symbols, as a full redraw draws them.
      const std::int32_t row = LegendRowOf(*cell, wave);
      onEachTarget([&] { DrawWaveOfRow(*wave, wave == ActiveWave, wave->FirstUndrawn, row, false, *cell); });
    }
    return;
  }
  const std::int32_t position = VisiblePosition(index);
  if (position < 0 || position >= VisiblePlotCount()) return;
  TCellAxis* axis = cell->FindAxisOfWave(wave);
  if (axis && count > 1 && LeavesAxisRange(*wave, *axis)) {
    const TAxisRange range = axis->ComputeAutoRange();
    axis->SetScale(range.Divisions, TRangeMax{range.Maximum}, TRangeMin{range.Minimum});
    onEachTarget([&] { DrawPagedCell(index, position, true); });
  } else {
    const std::int32_t row = LegendRowOf(*cell, wave);
    onEachTarget([&] {
      LayoutPagedCell(index, position);
      DrawWave(*wave, wave == ActiveWave, wave->FirstUndrawn, row, *cell);
    });
  }
}

}  // namespace korvel
