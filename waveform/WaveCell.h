#pragma once
// One plot of a chart: its Y axes (which own the plotted waves), its place in the stacked
// view, its grid settings and title. The chart's layout and drawing build on this data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CellAxis.h"
#include "ChartRef.h"

namespace korvel {

class TWaveCollection;
class TDrawingCanvas;

class TWaveCell : public TChartItem {
 public:
  // A plot of `chart` with one empty axis, or none when it is made to receive clones.
  TWaveCell(TWaveCollection* chart, bool withFirstAxis);
  TWaveCell(const TWaveCell&) = delete;
  TWaveCell& operator=(const TWaveCell&) = delete;
  ~TWaveCell();

  std::vector<std::unique_ptr<TCellAxis>> Axes;
  TCellAxis* ActiveAxis = nullptr;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 520;
  bool XGrid = true;
  bool YGrid = true;
  bool MinorGrid = true;
  std::uint8_t GridStyle = 0;
  std::string Title;
  TWaveCollection* Chart;
  bool IsScaled = false;
  double YMin = 0;
  double YMax = 0;
  std::int32_t PlotLeft = 0, PlotWidth = 0, PlotTop = 0, PlotHeight = 0;

  void InitDefaults();
  std::unique_ptr<TWaveCell> Clone() const;
  void SetChart(TWaveCollection* chart) { Chart = chart; }

  std::vector<TPlottedWave*> GetWaves() const;
  std::int32_t WaveCount() const;
  TPlottedWave* FirstWave() const;
  TCellAxis* FindAxisOfWave(const TPlottedWave* wave) const;

  TCellAxis* AddAxis();
  void AddWaveOnNewAxis(std::unique_ptr<TPlottedWave> wave);
  void SelectAxis(std::int32_t index);
  void SelectAxisOfWave(const TPlottedWave* wave);
  bool DeleteSelectedAxis();
  // Takes the wave off the last axis that holds it and frees it when asked; otherwise hands
  // it to `kept` (freed when `kept` is null). True when the plot still shows a wave.
  bool RemoveWave(TPlottedWave* wave, bool free, std::unique_ptr<TPlottedWave>* kept = nullptr);

  void AutoScaleAxes();
  void RefitAxes();
  void EnsureScaled();

  void SaveWaveColors();
  void RestoreWaveColors();
  void LightenWaveColors();
  void DarkenWaveColors();

  void SetTitle(std::string_view text);
  const std::string& GetTitle() const { return Title; }
  void SetPlotArea(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  bool SameUnits() const;
  bool UnitsOnRangeLabels(const TPlottedWave* wave) const { return wave != nullptr || SameUnits(); }

  // ---- Layout and evaluation on the chart
  void ComputeYRange();
  // Offset in mils from the plot's top of a value, the range sitting 21 mils inside the plot.
  std::int32_t YToPixel(std::int32_t height, double value) const;
  double GetYMin() const { return YMin; }
  double GetYMax() const { return YMax; }
  // Widest unit text or wave name of the plot in mils, at most 1250.
  std::int32_t MaxUnitWidth() const;
  std::int32_t MaxNameWidth() const;
  void EvaluateWaves(const std::vector<std::string>& sortedSourceNames);
  void ExtendWaves(const std::vector<std::string>& sortedSourceNames, std::int32_t pointIndex, double x);

  // ---- Drawing on the chart (WaveCellDraw.cpp)
  // One plot of the paged view in the rectangle of the last layout.
  void Paint(TDrawingCanvas& canvas, bool hasCursor, const TPlottedWave* activeWave, bool plain, bool active);
  // One plot of the stacked view.
  void PaintWaves(bool clear, bool frame, bool clearLabelArea, TDrawingCanvas& canvas);
  void ClearAreas(bool labelArea, bool plotArea, bool rightArea);
  void DrawFrame(TColor color);
  void DrawRangeLabels(TDrawingCanvas& canvas);

  // ---- Chart-setup lines of the plot (after its "Cell: " line)
  bool WriteSetup(TLineFile& file, bool throughHost) const;
  void ReadSetupLine(std::string_view line);

 private:
  template <class F>
  void ForEachWave(F f) const {
    for (const auto& axis : Axes)
      for (const auto& wave : axis->Waves) f(*wave);
  }
};

}  // namespace korvel
