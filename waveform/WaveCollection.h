#pragma once
// The waves of one chart: its source waves and its plots, the top, active and selected
// items, the compiling of expressions, and the moving of plotted waves between plots. The
// chart derives from it and supplies the paging and incremental drawing.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Wave.h"
#include "WaveCell.h"

namespace korvel {

class TWaveCollection {
 public:
  TWaveCollection();
  TWaveCollection(const TWaveCollection&) = delete;
  TWaveCollection& operator=(const TWaveCollection&) = delete;
  virtual ~TWaveCollection();

  std::vector<std::unique_ptr<TSourceWave>> Waves;
  std::vector<std::unique_ptr<TWaveCell>> Cells;
  TChartRef<TWaveCell> TopCell;
  TChartRef<TWaveCell> ActiveCell;
  TChartRef<TPlottedWave> ActiveWave;
  bool IsComplex = false;

  // The chart's settings that its waves and plots read; the chart owns their meaning.
  std::string ChartName;
  std::int32_t LeftMargin = 0;
  std::uint8_t XDataType = 0;
  std::uint8_t PrimaryYDataType = 0;
  std::uint8_t YScaleMode = 0;
  std::uint8_t XScaleMode = 0;
  std::int32_t XScaleLogBase = 10;

  virtual bool LimitsVisiblePlots() const = 0;
  virtual std::int32_t VisiblePlotCount() const = 0;
  virtual void SetVisiblePlotCount(std::int32_t n) = 0;
  virtual void WavePointAdded(TPlottedWave* wave, double displayedX) = 0;

  TSourceWave* FindWave(std::string_view name) const;
  bool HasComplexData() const;
  // The instructions of a postfix token list, or null (errors shown when asked).
  TInstructionListPtr CompileExpression(const std::vector<std::string>* tokens, std::vector<TSourceWave*>& usedWaves,
                                        bool showErrors);

  TWaveCell* AddCell(std::unique_ptr<TPlottedWave> wave, std::int32_t width);
  void ClearCells();
  TWaveCell* InsertCell(TWaveCell* before);
  void DeleteCell(TWaveCell* cell);
  // Takes a plot out of the list and hands it to the caller.
  std::unique_ptr<TWaveCell> DetachCell(TWaveCell* cell);
  // Takes the wave off its plot. With `free` the wave is freed and null returned; otherwise
  // the caller receives it. The chart adds its cursors and table rows.
  virtual std::unique_ptr<TPlottedWave> RemoveWave(TPlottedWave* wave, bool deleteEmptiedPlot, bool free);
  TPlottedWave* PlaceWave(std::unique_ptr<TPlottedWave> wave, TWaveCell* plot, bool newAxis, bool refit);
  void MoveWave(TPlottedWave* wave, TWaveCell* plot);
  void RemoveWavesUsing(const TSourceWave* source);

  TWaveCell* FindCellOfWave(const TPlottedWave* wave) const;
  std::int32_t IndexOfCellByWaveName(std::string_view name) const;
  TWaveCell* FindCellByWaveName(std::string_view name) const;
  std::int32_t TopCellIndex() const;
  std::int32_t ActiveCellIndex() const;
  std::int32_t PlottedWaveCount() const;
  std::int32_t IndexOfCell(const TWaveCell* cell) const;

  // Appends a compile error to `errorText`: ten at most, then "...".
  static void CollectCompileError(std::string& errorText, std::int32_t& errorCount, std::string_view message);

 private:
  std::unique_ptr<TWaveCell> NewCell();
};

}  // namespace korvel
