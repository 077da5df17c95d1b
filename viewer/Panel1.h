#pragma once
// The side panel of a viewer document (the view "SimDataPanel"): waves, cursor readouts and
// measurements of its data window's active chart.

#include <QPointer>
#include <QWidget>

namespace korvel {

class TSimDataWindow;
class TWaveChart;

// An empty frame until its sections come with the chart model; it already knows its window.
class TSimDataPanel : public QWidget {
 public:
  explicit TSimDataPanel(QWidget* owner);

  // Binds the panel to a data window; a different window refreshes the panel.
  void SetWindow(TSimDataWindow* window);
  TSimDataWindow* Window() const { return window_; }

  // What the data window drives; a null chart empties what it would show.
  void FillWaveList(TWaveChart* chart);
  void UpdateFromChart(TWaveChart* chart);
  void UpdateCursorReadouts(TWaveChart* chart);
  void UpdateWaveMeasurements(TWaveChart* chart);
  void ClearReadouts();
  void EnableControls(bool enabled);

 private:
  QPointer<TSimDataWindow> window_;
};

}  // namespace korvel
