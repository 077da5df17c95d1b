#pragma once
// One chart of the data window: its settings, the paged and stacked views, the shared X axis,
// the adding and removing of waves, plots and table rows, the measurement cursors, the
// evaluation of expression waves and the chart-setup text lines. Drawing builds on this.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawingCanvas.h"
#include "WaveCollection.h"

namespace korvel {

// The data window as its charts see it.
class IWaveChartOwner {
 public:
  // The width in mils a new plot may take.
  virtual std::int32_t PlotAreaWidth() = 0;

 protected:
  ~IWaveChartOwner() = default;
};

struct TChartCursor {
  std::int32_t XPos = 0;
  std::int32_t YPos = 0;
  double XVal = 0;  // axis units: an exponent on a logarithmic X axis
  double YVal = 0;
  char Letter = 'a';
  TChartRef<TPlottedWave> Wave;
  bool Selected = false;
};

// The stacked view's horizontal layout, in mils.
struct TCellsGeometry {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t DivWidth = 0;
  std::int32_t PlotWidth = 0;
  std::int32_t Right = 0;
};

// The X axis that fits the chart's data.
struct TXFit {
  double XMin = 0;
  double XMax = 0;
  std::int32_t Divisions = 0;
  double DivSize = 0;
  double Offset = 0;
};

class TWaveChart : public TWaveCollection {
 public:
  TWaveChart(std::string_view name, IWaveChartOwner* owner);
  ~TWaveChart() override;

  std::int32_t ChartHeight = 0, ChartWidth = 0;
  bool Printing = false;
  bool MetafileOutput = false;
  TColor ForegroundColor = 0;
  TColor BackgroundColor = 0;
  TColor GridColor = 0;
  double LastStreamedX = -1e20;
  TChartCursor CursorA, CursorB;
  bool IsTable = false;
  TRect PlotRect;
  std::int32_t PlotWidth = 0, PlotHeight = 0;
  std::int32_t RightMargin = 0;
  bool UseXDefaults = false;
  bool BoldWaves = false;
  bool ShowDataPoints = false;
  bool ShowWaveSymbols = false;
  bool ShowTitle = true;
  bool ShowPlotTitles = true;
  bool ShowAxisLabels = true;
  bool DisplayMeasurements = false;
  std::int32_t UpdateCount = 0;
  double DataXMin = 0, DataXMax = 0;
  bool DataXRangeSet = false;
  bool Streaming = false;
  bool SetupsRestored = false;
  std::uint8_t DeltaItem = 0;
  bool Fourier = false;
  std::int32_t XDivisions = 8;
  double XOffset = 0;
  double XMin = 0, XMax = 0;
  double XDivSize = 0;
  bool AutoXMin = true, AutoXMax = true, AutoXDiv = true;
  // Streamed points are drawn at once on the back buffer and on the window's surface; the
  // surface is asked for only when a point is drawn, since asking for it schedules a paint.
  std::function<halvane::platform::Canvas*()> ScreenCanvas;
  halvane::platform::Canvas* BufferCanvas = nullptr;
  std::string Title;
  std::string XUnitStr;
  std::string XLabel;
  std::int32_t PlotsPerPage = 0;
  std::int32_t ActivePagePosition = 0;
  std::int32_t PrintWidth = 0, PrintHeight = 0, PrintOffsetX = 0, PrintOffsetY = 0;
  std::int32_t XDivWidth = 0, YDivHeight = 0;
  std::int32_t TableRight = 0;
  IWaveChartOwner* Window;
  std::optional<std::vector<std::string>> SourceNameCache;
  // The clock while a streamed step extends the waves: one reading serves every wave's
  // drawing throttle.
  std::optional<std::int64_t> StepClockMs;
  std::vector<std::unique_ptr<TPlottedWave>> TableWaves;
  std::int32_t TableTopRow = 0;
  std::int32_t PointerPosition = -1;

  void InitDefaults();

  // ---- Accessors
  const std::string& GetTitle() const { return Title; }
  void SetTitle(std::string_view text);
  const std::string& GetXUnitStr() const { return XUnitStr; }
  void SetXUnitStr(std::string_view text);
  const std::string& GetXLabel() const { return XLabel; }
  void SetXLabel(std::string_view text);
  std::int32_t GetXScaleLogBase() const { return XScaleLogBase; }
  std::uint8_t GetPrimaryYDataType() const { return PrimaryYDataType; }
  void SetPrimaryYDataType(std::uint8_t type) { PrimaryYDataType = type; }
  TDrawingCanvas& DrawingCanvas() { return Drawing; }
  halvane::platform::Canvas* Canvas() const { return Drawing.GetCanvas(); }
  void SetCanvas(halvane::platform::Canvas* canvas) { Drawing.SetCanvas(canvas); }
  double ScaleX() const { return Drawing.GetScaleX(); }
  void SetScaleX(double scale) { Drawing.SetScaleX(scale); }
  double ScaleY() const { return Drawing.GetScaleY(); }
  void SetScaleY(double scale) { Drawing.SetScaleY(scale); }
  void SetPrintMapping(std::int32_t pageHeight, std::int32_t pageWidth, std::int32_t offsetX, std::int32_t offsetY);
  std::int32_t TextWidth(std::string_view text) const { return Drawing.TextWidth(text); }
  std::int32_t TextHeight(std::string_view text) const { return Drawing.TextHeight(text); }
  std::int32_t TableRowCount() const { return static_cast<std::int32_t>(TableWaves.size()); }

  // ---- The collection's view of the chart
  bool LimitsVisiblePlots() const override { return PlotsPerPage > 0; }
  std::int32_t VisiblePlotCount() const override;
  void SetVisiblePlotCount(std::int32_t n) override;
  // Draws a streamed point incrementally (WavePlot.cpp).
  void WavePointAdded(TPlottedWave* wave, double displayedX) override;

  // ---- Paging
  TWaveCell* VisibleCell(std::int32_t position) const;
  std::int32_t VisiblePosition(std::int32_t index) const;
  void GetScrollRange(std::int32_t& minimum, std::int32_t& maximum, std::int32_t& position) const;
  // Makes the plot at a page position the active one and redraws the plot buttons; false for
  // the active position and for a position off the page.
  bool SelectPagePosition(std::int32_t position);
  // The paged view on the screen shows a button per plot when it shows more than one.
  bool ShowsCellButtons() const;
  bool MovePagedCell(std::int32_t y);
  bool ActiveCellHasMostAxes(bool strict) const;
  // Tops in mils of the first plot slot of the paged view and of the first table row.
  std::int32_t PagedPlotsTop() const;
  std::int32_t TableTop() const;

  // ---- X axis
  void SetXRange(bool exact, double end1, double end2);
  void SetLogXScale(std::int32_t base);
  void ApplyXScale(std::int32_t divisions, std::uint8_t mode, double xMin, double xMax, std::int32_t base);
  TXFit ComputeXFit() const;
  bool XMatchesFit() const;
  void FitXRange();
  void FitX();

  // ---- Waves, plots and table rows
  TSourceWave* AddSourceWave(std::string_view name, bool xComplex, bool yComplex, std::string_view yUnit);
  TWaveCell* AddWave(std::unique_ptr<TPlottedWave> wave, bool newPlot, bool newAxis, bool keepColor);
  std::unique_ptr<TPlottedWave> RemoveWave(TPlottedWave* wave, bool deleteEmptiedPlot, bool free) override;
  void AddTableWave(std::unique_ptr<TPlottedWave> wave);
  void MoveTableWave(TPlottedWave* wave, std::int32_t y);
  void ClearTableWaves();
  void SetWaveHint(std::int32_t sourceIndex, std::string_view hint);
  void ReassignColors();
  bool ColorInUse(TColor color) const;
  std::int32_t WaveId(const TPlottedWave* wave) const;
  TPlottedWave* WaveById(std::int32_t id) const;
  bool CellHasCursor(const TWaveCell* cell) const;
  void AutoScaleCells();

  // ---- Expression waves
  void RecalculateExpressionWaves();
  void ExtendExpressionWaves(std::int32_t pointIndex);

  // ---- Chart-setup lines (the block reader routes "Chart", "Cell" and "Wave" lines here)
  bool WriteSetup(TLineFile& file, bool forceX, bool throughHost) const;
  bool WriteSettings(TLineFile& file, bool forceX, bool throughHost) const;
  bool WriteState(TLineFile& file, bool throughHost) const;
  void ReadSetupLine(std::string_view line);
  void ReadCellLine(std::string_view line, IWaveChartOwner* owner, TWaveCell*& currentPlot);
  // A section is about to be read: the plots and table rows go, so that only its lines
  // rebuild them.
  void StartSetupSection();

  // ---- Drawing (WaveChartDraw.cpp: layout, axes, views; WavePlot.cpp: waves, cursors)
  // Draws every position of a wave instead of each device column's entry, extremes and
  // exit (the same pixels, far slower); kept for comparing the two.
  bool DrawEveryPoint = false;
  // Finds each device column's extremes by reading its points instead of the waves'
  // summaries (the same positions, slower); kept for comparing the two.
  bool ReadEveryPointOfColumns = false;

  void Draw(std::int32_t first);
  void DrawAllCellsView();
  void DrawSingleCellView(std::int32_t topIndex);
  void DrawPagedCell(std::int32_t index, std::int32_t position, bool clear);
  void DrawTableView(std::int32_t firstRow);
  void LayoutPagedCell(std::int32_t index, std::int32_t position);
  TCellsGeometry GetCellsGeometry() const;
  void DrawSharedXAxis();
  void DrawXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t divWidth,
                 std::int32_t labelY, std::int32_t gridEndY, std::int32_t tickEndY, std::int32_t axisY);
  void DrawLinearXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t divWidth,
                       std::int32_t labelY, std::int32_t gridEndY, std::int32_t tickEndY, std::int32_t axisY);
  void DrawLogXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t labelY,
                    std::int32_t gridEndY, std::int32_t tickEndY, std::int32_t axisY);
  void DrawMinorXGrid(std::int32_t x, std::int32_t y, std::int32_t divWidth, std::int32_t tickEndY);
  void DrawCellButtons(std::int32_t active);
  void DrawCellButton(const halvane::platform::Rect& rect, bool pressed);
  void DrawCellPointer(std::int32_t position, bool erase);
  void TrackCellPointer(std::int32_t y);
  TPlottedWave* TableRowAt(std::int32_t x, std::int32_t y, TRect& rowRect) const;

  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  void FillRect(const TRect& rect);
  halvane::platform::Region CreateClipRegion(std::int32_t left, std::int32_t top, std::int32_t right,
                                             std::int32_t bottom) const;
  void SetPenColor(TColor color);
  void SetTextColor(TColor color);
  // Pen width in device pixels for a width in mils.
  void SetPenWidthMils(std::int32_t mils);
  double XSpan() const;
  static double AxisSpan(const TCellAxis& axis);
  std::int32_t XValueToX(std::int32_t width, double span, double x) const;
  std::int32_t WaveValueToY(const TPlottedWave& wave, double span, double y) const;
  std::int32_t AxisValueToY(const TCellAxis& axis, double span, double y) const;
  double AxisMin(const TPlottedWave* wave, const TWaveCell* plot) const;
  double AxisMax(const TPlottedWave* wave, const TWaveCell* plot) const;
  std::int32_t XLabelDigits() const;
  std::int32_t YLabelDigits(const TWaveCell* plot) const;
  std::int32_t XLabelWidth() const;
  std::int32_t YLabelWidth() const;
  std::int32_t MaxYUnitWidth() const;
  std::int32_t MaxWaveNameWidth() const;
  std::int32_t MaxVisibleAxisCount() const;
  std::int32_t CellsTop() const;
  std::int32_t XAxisLabelHeight() const;

  void DrawWave(TPlottedWave& wave, bool highlighted, std::int32_t first, std::int32_t legendRow, TWaveCell& plot);
  // The wave with the symbols of its row, its legend entry only when asked: a streamed piece of a
  // stacked plot draws the symbols a full redraw draws, without the legend.
  void DrawWaveOfRow(TPlottedWave& wave, bool highlighted, std::int32_t first, std::int32_t legendRow, bool withLegend,
                     TWaveCell& plot);
  void DrawDataPoint(TMilPoint position);
  void DrawCursor(std::int32_t cursor);
  void DrawCursors();
  void DrawCursorLetterA(std::int32_t x, std::int32_t y);
  void DrawCursorLetterB(std::int32_t x, std::int32_t y);
  void DrawDashedHLine(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int32_t top, std::int32_t bottom);
  void DrawDashedVLine(std::int32_t y1, std::int32_t y2, std::int32_t x);
  static bool RangeExceeded(double plotMax, double plotMin, double waveMax, double waveMin);

 private:
  TDrawingCanvas Drawing;

  std::vector<std::string> SortedSourceNames() const;
  void ReadCursorLine(std::string_view line, std::string_view prefix, TChartCursor& cursor);
};

// New source waves sampled at the union of the waves' X values; the caller owns them.
std::vector<std::unique_ptr<TSourceWave>> ResampleWaves(TWaveCollection& collection,
                                                        const std::vector<const TWave*>& waves);
// Replaces the wave's points by the expression's values over the source waves. The routine
// owns the instructions and the list it is given.
void EvaluateExpressionWave(TWaveCollection& collection, TInstructionListPtr instructions,
                            std::vector<TSourceWave*> sourceWaves, TPlottedWave& wave);

}  // namespace korvel
