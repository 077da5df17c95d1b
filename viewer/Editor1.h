#pragma once
// The data window of a viewer document (the view "SimData"): owner of the document's charts,
// their drawing, scrolling and files, target of every viewer command.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Editor1CommandState.h"
#include "Editor1MouseState.h"
#include "framework/Rt_forms.h"
#include "platform/CanvasTargets.h"
#include "waveform/WaveChart.h"

class QMenu;
class QScrollBar;
namespace rt {
class TXPTabSet;
}

namespace korvel {

class TSimDataPanel;
class TChartSurface;
class TSimDataWindow;

// A command body of the window with the parameters it is run with.
struct TChartBodyCall {
  void (TSimDataWindow::*Body)(const char*) = nullptr;
  const char* Parameters = "";
};

// The popup menus of the chart area, by where the right button went down.
enum class TChartPopup : std::uint8_t {
  AllCellsViewWaveLabel,
  SingleCellViewWaveLabel,
  MeasurementCursor,
  AllCellsViewCellLabelArea,
  AllCellsViewCellBody,
  AllCellsViewBackground,
  SingleCellViewBackground,
  SingleCellViewAxis,
  TableViewWave,
  TableViewBackground,
};

// The document window: owns the charts, shows the active one with a tab per chart, draws it
// into a back bitmap that is copied onto the window's surface, keeps the scroll bars in step,
// loads and saves the document file and keeps the chart-setup spool file.
class TSimDataWindow : public rt::TServerViewForm, public IWaveChartOwner {
 public:
  // The panel is only watched: it may be freed before the window.
  TSimDataWindow(QWidget* owner, TSimDataPanel* panel);
  ~TSimDataWindow() override;

  TSimDataPanel* GetPanel() const;

  // ---- Size and units (mils are thousandths of an inch of the window's device)
  std::int32_t PixelsToMilsX(std::int32_t pixels) const;
  std::int32_t PixelsToMilsY(std::int32_t pixels) const;
  std::int32_t MilsToPixelsX(std::int32_t mils) const;
  std::int32_t MilsToPixelsY(std::int32_t mils) const;
  std::int32_t DrawWidthPixels() const;
  std::int32_t DrawHeightPixels() const;
  std::int32_t DrawWidthMils() const { return PixelsToMilsX(DrawWidthPixels()); }
  std::int32_t DrawHeightMils() const { return PixelsToMilsY(DrawHeightPixels()); }
  std::int32_t PlotAreaWidth() override;

  // ---- Charts and tabs
  TWaveChart* CreateChart(std::string_view name, std::string_view title, std::string_view xUnits,
                          std::string_view xLabel, bool complex, std::uint8_t xScaleMode, bool table, bool paged,
                          bool addTab);
  // A chart of the document reader: given this window and its canvases, appended, no tab.
  TWaveChart* AppendChart(std::string_view name);
  // Whether the caller must add a tab for the name (false only when a chart was removed and
  // its tab kept). Waves that are not simulation data move into `keptWaves`.
  bool RemoveChartByName(std::string_view name, std::vector<std::unique_ptr<TSourceWave>>& keptWaves, bool removeTab);
  std::int32_t FindChartIndex(std::string_view name) const;
  TWaveChart* FindChart(std::string_view name) const;
  void ActivateChart(std::string_view name, bool repaint);
  void DropEmptyCharts();
  void FreeCharts();
  void RebuildTabs();
  std::int64_t TotalPointCount() const;

  // ---- Drawing
  void FullRedraw();
  void ShowBackBitmap();
  void ClearBackground();
  void UpdateScrollBars();
  void UpdateHScrollRange();
  void RefreshPanel();
  // The panel's cursor readouts and wave measurements of the chart again, its wave list kept:
  // after cursors, plotted waves or plots changed or went.
  void RefreshPanelReadouts(TWaveChart& chart);
  void EnableControls(bool enabled);
  // Sets NeedsFullRedraw and asks for a paint.
  void InvalidateChart();
  // The canvas of the window's surface: the paint event's, or one for drawing now.
  halvane::platform::Canvas& FormCanvas();
  halvane::platform::Bitmap& GetBackBitmap() { return BackBitmap; }

  // ---- Documents
  // True when the file existed and was read; the window ends unmodified either way.
  bool LoadDocument(const std::string& path);
  // True when the document file was written, which needs at least one chart; a failed write
  // is reported and leaves the window modified.
  bool SaveDocument(const std::string& path);
  std::string GetDocumentFileName() const;
  // The spool file's path: the user's private folder under the temporary folder, the
  // document's file name and ".stp"; empty when no such folder can be had.
  std::string SpoolFilePath() const;
  void SaveSetupSpool();
  void DeleteSetupSpool();

  // ---- Streaming support
  // Lets the host process pending messages, at most every 0.1 s of the platform clock.
  void PumpMessages(std::int64_t nowMs);
  void RecalculateAllExpressions();
  void AddStreamedPoint(TWaveChart& chart, TSourceWave& wave, double xReal, double xImag, double yReal, double yImag);
  // A simulator starts again: the setups are spooled and the charts dropped.
  void FlushWindow(bool restore);
  // The first update of a streamed chart re-applies its saved setups and shows it.
  void UpdateChart(TWaveChart& chart);

  // ---- Operations shared by the commands, the mouse, the side panel and the dialogs
  // Mouse and cursors (Editor1Mouse.cpp).
  void SelectWave(TPlottedWave* wave, bool toggle);
  void SelectPlot(TWaveCell* plot, bool toggle);
  void PlaceCursor(std::int32_t cursorIndex, TPlottedWave* wave);
  void CursorOff(std::int32_t cursorIndex);
  // Moves the cursor last grabbed (DragCursorIndex) to the next (> 0) or previous data point.
  void StepCursor(std::int32_t direction);
  void Zoom(bool zoomIn, bool atPointer);
  // Shows the part of the X range (and in the paged view of the plot's Y axes) that the box
  // in mils covers; with `warp` the screen pointer follows the value it was over.
  void ZoomToRect(const TRect& box, bool warp, TWaveCell* plot);
  // The pointer left the chart for the side panel: it no longer hovers over anything.
  void ResetHoverCursor();
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  // The mouse messages of the chart area, at a position in mils.
  void ChartMouseMove(std::int32_t x, std::int32_t y);
  void ChartLeftButtonDown(std::int32_t x, std::int32_t y);
  void ChartLeftButtonUp(std::int32_t x, std::int32_t y);
  void ChartRightButtonDown(std::int32_t x, std::int32_t y);
  void ChartDoubleClick(std::int32_t x, std::int32_t y);
  // The body a double click opens in the hover zone, except over wave labels and table rows
  // (their wave's dialogs); none when the zone opens nothing.
  TChartBodyCall DoubleClickCall() const;
  // A popup menu with its items wired to this window's handlers; the caller owns it.
  std::unique_ptr<QMenu> BuildPopup(TChartPopup kind);
  // Pops the menu up at a position in mils. With a modal responder installed (tests, the
  // headless host) the responder picks the item by its caption instead of a person.
  void PopupAt(TChartPopup kind, std::int32_t x, std::int32_t y);
  // Popup menu handlers.
  void CursorAMenuItemClick();
  void CursorBMenuItemClick();
  void CursorOffMenuItemClick();
  void DeleteCellMenuItemClick();
  // The chart's drawing area (mouse messages are sent to it).
  QWidget* ChartArea() const;
  // Wave dialogs (Editor1Waves.cpp).
  bool NewSourceWave();
  bool EditSourceWave(TSourceWave* wave);
  bool DeleteSourceWaves(const std::vector<std::string>& names);
  // `addToNewAxis` goes in as the dialog's preset and comes back as the user's choice.
  TPlottedWave* NewExpressionWave(bool& addToNewAxis);
  bool EditExpressionWave(bool& addToNewAxis, TPlottedWave*& wave);
  bool AddWaveToPlot(bool newPlot);
  // Settings dialogs (Editor1Settings.cpp).
  void FormatWaveDialog(TPlottedWave* wave);
  // Chart editing (Editor1Commands.cpp). A wave not freed comes back to the caller.
  std::unique_ptr<TPlottedWave> RemoveChartWave(TPlottedWave* wave, bool deleteEmptyPlot, bool freeWave);
  void RemovePlot(TWaveCell* plot, bool deletePlot);
  // Draws the active plot of the paged view again and shows it; a chart not yet drawn, or a
  // plot off the page, is drawn again whole.
  void RedrawActivePagedPlot();
  void CreateFFTChart(TWaveChart& source);
  // Files, printing and the clipboard (Editor1Exchange.cpp).
  void ExportWaves(const std::vector<TWave*>& waves, std::string_view defaultName);

  // The facts of the command-state rule, read from this window's charts and the plug-in.
  TCommandStateFacts CommandStateFacts() const;

  // Command bodies, one per command of the document's command interface.
  void AddPlot(const char* parameters);
  void AddWaveToPlot(const char* parameters);
  void AddYAxis(const char* parameters);
  void ChartSettings(const char* parameters);
  void Clear(const char* parameters);
  void Copy(const char* parameters);
  void CopyToClip(const char* parameters);
  void CreateFFTChart(const char* parameters);
  void CrossProbeChoose(const char* parameters);
  void CrossProbeNotify(const char* parameters);
  void CursorA(const char* parameters);
  void CursorB(const char* parameters);
  void Cut(const char* parameters);
  void Delete(const char* parameters);
  void DeleteChart(const char* parameters);
  void ExportChart(const char* parameters);
  void ExportPlot(const char* parameters);
  void ExportWaveform(const char* parameters);
  void EditWaveform(const char* parameters);
  void FitWaveforms(const char* parameters);
  void FormatWave(const char* parameters);
  void ImportWaveforms(const char* parameters);
  void InsertCell(const char* parameters);
  void ModifyWaveColors(const char* parameters);
  void NewChart(const char* parameters);
  void Paste(const char* parameters);
  void PlotSettings(const char* parameters);
  void PrintDocument(const char* parameters);
  void RecallWaveform(const char* parameters);
  void RemovePlot(const char* parameters);
  void RemoveWave(const char* parameters);
  void RemoveYAxis(const char* parameters);
  void Scroll(const char* parameters);
  void SetCurrentAnalysis(const char* parameters);
  void SetupDocumentOptions(const char* parameters);
  void SetupPrinter(const char* parameters);
  void SourceData(const char* parameters);
  void StoreWaveform(const char* parameters);
  void YAxisSettings(const char* parameters);
  void Zoom(const char* parameters);
  void GetCommandState(std::uint8_t commandIndex, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
                       std::int32_t& visible);

  std::vector<std::unique_ptr<TWaveChart>> Charts;
  TWaveChart* ActiveChart = nullptr;  // a member of Charts or null
  std::string DocumentFileName;
  // Unsaved changes; the document's modified and saved states read this flag only.
  bool Modified = false;
  bool RestoreSetups = false;
  bool SpoolWritten = false;
  bool NeedsFullRedraw = true;
  bool TabChangeRedraws = true;
  bool HScrollRedraws = true, VScrollRedraws = true, HScrollSetsOffset = true;
  std::int64_t LastPumpTime = 0;  // platform clock, ms
  // Mouse state.
  TDragState DragState = TDragState::None;
  THoverZone HoverZone = THoverZone::Nothing;
  std::int32_t DragCursorIndex = 0;
  TChartRef<TPlottedWave> HintWave;
  // The host's status bar shows a wave's hint (kept apart from HintWave, which reads null once
  // its wave is freed while the hint still shows).
  bool HintShown = false;
  std::int32_t LastMouseX = 0, LastMouseY = 0, ZoomStartX = 0, ZoomStartY = 0, DragLineY = 0;
  TRect DragRect;
  TChartRef<TPlottedWave> DragWave;
  TChartRef<TWaveCell> DragSourceCell;
  TChartRef<TWaveCell> DragCell;
  TChartRef<TPlottedWave> PopupWave;
  TChartRef<TWaveCell> PopupCell;
  std::int32_t PopupCursorIndex = 0;
  // The popup opened last.
  std::optional<TChartPopup> LastPopup;

  QScrollBar* VScrollBar;
  QScrollBar* HScrollBar;
  rt::TXPTabSet* TabSet1;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Activation refreshes the panel; deactivation forgets what the pointer was over.
  void changeEvent(QEvent* event) override;

 private:
  friend class TChartSurface;
  void FormPaint(halvane::platform::Canvas& canvas);
  void FormResize();
  void HScrollBarChange();
  void VScrollBarChange();
  void TabSet1Change();
  void FitAllCharts();
  void ResetState();
  // RemoveChartByName for the chart at that place in Charts.
  bool RemoveChartAt(std::size_t index, std::vector<std::unique_ptr<TSourceWave>>& keptWaves, bool removeTab);
  void PlaceControls();
  // Mouse helpers (Editor1Mouse.cpp).
  bool MouseActive() const;
  void UpdateHoverZone(std::int32_t x, std::int32_t y);
  void TrackHint(TPlottedWave* wave);
  void HideHint();
  void DragMove(std::int32_t x, std::int32_t y);
  void DragRelease(std::int32_t x, std::int32_t y);
  void StartCursorDrag(std::int32_t index, std::int32_t x, std::int32_t remembered);
  void MoveCursorDrag(std::int32_t x);
  void StartLabelDrag(TPlottedWave* wave, TWaveCell* plot, const TRect& box, std::int32_t x, std::int32_t y);
  void ReleaseAllCellsLabelDrag();
  void ReleasePagedLabelDrag(std::int32_t x, std::int32_t y);
  void ReleaseTableRowDrag(std::int32_t x, std::int32_t y);
  void StartZoomBox(std::int32_t x, std::int32_t y);
  void SelectAxisAt(std::int32_t x, std::int32_t y);
  // Makes the plot at the page position of y active, redrawing both plots when that changes.
  void ActivatePlotAt(std::int32_t y);
  void RedrawPagedPlot(const TWaveCell* plot);
  void DrawDragOutline();
  void CancelDrag();

  QPointer<TSimDataPanel> Panel;
  TChartSurface* Surface;
  halvane::platform::Bitmap BackBitmap{1, 1};
  halvane::platform::Canvas* PaintCanvas = nullptr;    // during a paint event
  halvane::platform::Canvas* DrawNowCanvas = nullptr;  // between paint events
  std::string SpoolPathWritten;                        // the file to delete: the one actually written
};

}  // namespace korvel
