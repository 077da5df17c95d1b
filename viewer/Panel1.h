#pragma once
// The side panel of a viewer document (the view "SimDataPanel"): waves, cursor readouts and
// measurements of its data window's active chart.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace rt {
class TXPTransparentPanel;
class TXPSplitter;
}  // namespace rt

namespace korvel {

class TSimDataWindow;
class TWaveChart;

// The statistics of the readout choices 1 to 5.
enum TCursorStatistic : std::int32_t { csMinimum = 1, csMaximum, csAverage, csACRMS, csRMS };

// The panel shows what the window's active chart holds and keeps no data of its own: the
// readout choice lives in the chart. The controls are the form's own, named as stored.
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
  void UpdateEnabledState(TWaveChart* chart);
  void FillDeltaChoices(TWaveChart* chart);
  void ApplyDeltaChoice(TWaveChart* chart);

  // A statistic of cursor A's wave between the two cursors; cursor A must be on a wave.
  static double MeasureBetweenCursors(const TWaveChart& chart, TCursorStatistic kind);
  // The source-wave name an item of the wave list stands for.
  static std::string WaveNameOfItem(const QString& text);

  // Set at the form's first activation, never cleared: the readout choice reacts only then.
  bool IsActive() const { return active_; }

  // Handlers of the form and its controls.
  void FormActivate();
  void FormResize();
  void FormMouseMove();
  void WavesListBoxClick();
  void WavesListBoxDblClick();
  void NewWaveformButtonClick();
  void DeleteButtonClick();
  void ShowButtonClick();
  void DeltaComboBoxChange();

  rt::TXPTransparentPanel* Panel_Waveforms;
  QLabel* Label8;
  QFrame* WaveformsPanel;
  QListWidget* WavesListBox;
  QPushButton* NewWaveformButton;
  QPushButton* DeleteButton;
  QPushButton* ShowButton;
  rt::TXPSplitter* Splitter1;
  rt::TXPTransparentPanel* Panel_Measurement;
  QLabel* Label9;
  QLabel* Label10;
  QFrame* CursorsPanel;
  QLabel* CursorALabel;
  QLabel* ACursorLabel;
  QLabel* CursorAXTagLabel;
  QLabel* CursorAXLabel;
  QLabel* CursorAYTagLabel;
  QLabel* CursorAYLabel;
  QLabel* CursorBLabel;
  QLabel* BCursorLabel;
  QLabel* CursorBXTagLabel;
  QLabel* CursorBXLabel;
  QLabel* CursorBYTagLabel;
  QLabel* CursorBYLabel;
  QComboBox* DeltaComboBox;
  QLabel* XDeltaTagLabel;
  QLabel* XDeltaLabel;
  QLabel* YDeltaTagLabel;
  QLabel* YDeltaLabel;
  QLabel* SingleItemLabel;
  QFrame* MeasurementsPanel;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* RiseLabel;
  QLabel* FallLabel;
  QLabel* MinLabel;
  QLabel* MaxLabel;
  QLabel* BaseLabel;
  QLabel* TopLabel;
  QLabel* MinXLabel;
  QLabel* MaxXLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWaveformsSection();
  void CreateMeasurementSection();
  void CreateCursorRows();
  void CreateMeasurementRows();
  void WatchPointer();
  void ActivateOnce();
  void LayoutReadouts();
  void FitFonts();
  // Places a control in one of `columns` equal columns of its parent, keeping its top and height.
  static void LayoutColumn(QWidget* control, int column, int columns, int margin);
  TWaveChart* WindowChart() const;
  void AddWaveItem(const QString& text);
  void SetDeltaLabelsShown(bool differences);
  void ShowStatistic(const TWaveChart& chart);
  void ShowCursor(const TWaveChart& chart, bool cursorB);

  QPointer<TSimDataWindow> window_;
  bool active_ = false;
};

}  // namespace korvel
