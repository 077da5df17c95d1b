#pragma once
// Charts filled with sampled waves and drawn on a recording canvas or a bitmap.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChartFixture.h"
#include "ChartPass.h"
#include "platform/CanvasTargets.h"
#include "platform/RecordingCanvas.h"

inline double Sine(double x) { return std::sin(2 * M_PI * x); }

class ChartDrawTest : public ChartTest {
 public:
  // 1000 pixels per inch: one mil is one recorded pixel.
  halvane::platform::RecordingCanvas recorder{{10000, 8000}, {1000, 1000}};

  // A plotted wave of n points of f over x in [x0, x1].
  std::unique_ptr<korvel::TPlottedWave> Sampled(const std::string& name, int n, double x0, double x1,
                                                const std::function<double(double)>& f, const char* unit = "V") {
    korvel::TSourceWave* source = chart.AddSourceWave(name, false, false, unit);
    for (int i = 0; i < n; ++i) {
      const double x = n > 1 ? x0 + (x1 - x0) * i / (n - 1) : x0;
      source->AddPoint(x, 0, f(x), 0);
    }
    auto plotted = source->CreatePlottedWave();
    plotted->Recalculate();
    return plotted;
  }
  korvel::TWaveCell* AddOnNewPlot(std::unique_ptr<korvel::TPlottedWave> wave) {
    return chart.AddWave(std::move(wave), true, false, false);
  }
  void DrawOn(halvane::platform::Canvas& canvas) {
    PrepareChartPass(chart, canvas);
    chart.Draw(chart.TopCellIndex() < 0 ? 0 : chart.TopCellIndex());
  }
  void Record() {
    recorder.clear();
    DrawOn(recorder);
  }
  // Two plots, the first with waves V(a) and V(b), the second with V(c) titled "Second";
  // cursor A on V(a), the chart titled "Results", `perPage` plots a page (0: stacked); drawn.
  void TwoTitledPlotsWithACursor(int perPage) {
    korvel::TWaveCell* first = AddOnNewPlot(Sampled("V(a)", 11, 0, 1, Sine));
    chart.ActiveCell = first;
    chart.AddWave(Sampled("V(b)", 11, 0, 1, Sine), false, false, false);
    AddOnNewPlot(Sampled("V(c)", 11, 0, 1, Sine));
    chart.Cells[1]->SetTitle("Second");
    chart.SetTitle("Results");
    chart.FitX();
    if (perPage) chart.SetVisiblePlotCount(perPage);
    chart.CursorA = {0, 0, 0.25, 0, 'a', first->FirstWave(), false};
    Record();
  }
  // The layout of a paged plot at its page position.
  korvel::TRect PagedArea(int plot) {
    chart.LayoutPagedCell(plot, chart.VisiblePosition(plot));
    return chart.PlotRect;
  }
  std::vector<halvane::platform::RecordedCall> Texts(const std::string& text) const {
    std::vector<halvane::platform::RecordedCall> found;
    for (const auto& call : recorder.callsOf(halvane::platform::CanvasOp::TextOut))
      if (call.text == text) found.push_back(call);
    return found;
  }
};

// Lines of the recording, as (from, to) in recorded pixels.
inline std::vector<std::pair<halvane::platform::Point, halvane::platform::Point>> LinesOf(
    const std::vector<halvane::platform::RecordedCall>& calls) {
  std::vector<std::pair<halvane::platform::Point, halvane::platform::Point>> lines;
  for (const auto& call : calls)
    if (call.op == halvane::platform::CanvasOp::Line) lines.emplace_back(call.points[0], call.points[1]);
  return lines;
}

inline bool HasLine(const std::vector<halvane::platform::RecordedCall>& calls, halvane::platform::Point from,
                    halvane::platform::Point to) {
  for (const auto& [a, b] : LinesOf(calls))
    if (a == from && b == to) return true;
  return false;
}
