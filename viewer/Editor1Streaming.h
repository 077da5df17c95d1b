#pragma once
// The data-window operations of a streaming run that go beyond single points: creating the
// streamed charts and waves, their X axes, the spool rewrite that keeps earlier setups, and
// the completion of a run.

#include <cstdint>
#include <string_view>

namespace korvel {

class TSimDataWindow;
class TWaveChart;

// A chart of a run, replacing one of the same name (whose user-entered, generated and
// imported waves come first in the new chart, whose tab is reused). With `restore` the spool
// is rewritten first.
TWaveChart* CreateStreamedChart(TSimDataWindow& window, std::string_view name, bool table, std::int32_t plotsVisible,
                                bool restore);
// Scale mode 0 linear, 1 logarithmic base 10, anything else base 2; exact ends when > 0.
void FormatStreamedXAxis(TWaveChart& chart, std::string_view xLabel, std::string_view xUnits, std::int32_t scaleMode,
                         double xStart, double xEnd);
// The index of the new source wave; a shown wave gets a plot (or joins the plot of `group`).
std::int32_t AddStreamedWave(TSimDataWindow& window, TWaveChart& chart, std::string_view name, std::string_view group,
                             bool hidden, bool xComplex, bool yComplex, std::string_view yUnits);
// Writes the spool file for the charts held now; sections of the previous spool for charts
// not held now, or held but not yet given their setups, are carried over so that a re-run
// still finds them.
void RewriteSetupSpool(TSimDataWindow& window);
// The FFT chart of a chart of the run, made beside it: the source chart stays shown and its
// tab selected.
void CreateStreamedFFTChart(TSimDataWindow& window, TWaveChart& source);
// The run is over: empty charts go, the rest are recalculated, scaled and shown.
void CompleteStreamedData(TSimDataWindow& window);
// Activates the chart of that name and selects its tab.
void ShowStreamedChart(TSimDataWindow& window, const TWaveChart& chart);

}  // namespace korvel
