#pragma once
// One run of a netlist on ngspice in the worker program: sends it the circuit and has it run,
// and on the calling thread streams every plot into the viewer as a chart, turns ngspice's
// status text into progress, writes its output to the listing and its error text to the error
// file. A worker that dies ends the run as an engine failure; the document keeps what arrived.

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "EngineEvents.h"
#include "NetlistCards.h"
#include "VectorNames.h"
#include "WorkerProcess.h"
#include "shared/Bindings.h"
#include "shared/RunFiles.h"

namespace quarn {

class SimulationRun {
 public:
  SimulationRun(RunSetup& setup, const std::atomic<bool>& stopRequested);
  // Answers the run's result code.
  int execute();

 private:
  enum class Analysis { Transient, Ac, Dc, OperatingPoint, TransferFunction, Other };
  struct Chart {
    ChartHandle handle = nullptr;
    bool table = false;
    Analysis analysis = Analysis::Other;
    int scaleIndex = -1;
    std::vector<int> vectors;         // the plot's vector index of each wave
    std::vector<std::int32_t> waves;  // the viewer's index of each wave (-1 when refused)
    std::vector<WaveName> names;
    long steps = 0;
  };

  // The chart a plot becomes: its name, X axis and range.
  struct ChartLayout {
    std::string name;
    std::string xLabel;
    std::string xUnits;
    SweepRange range;
  };
  static Analysis analysisOf(std::string_view plotType);
  ChartLayout layoutOf(const PlotStart& plot) const;

  bool startWorker();
  bool loadCircuit();
  void streamRun();
  void requestHalt();
  void endWorker();
  void handle(const EventBatch& batch, const SessionEvent& event);
  void onText(const std::string& line);
  void onStatus(const std::string& status);
  void onPlot(const PlotStart& plot);
  void onStep(const double* values);
  void finishChart();
  void openResultWindow();
  void completeResults();
  void finishGauge();
  void pumpWhenQuiet();
  std::string uniqueChartName(const std::string& base);
  int resultCode();

  RunSetup& setup_;
  WorkerProcess worker_;
  const std::atomic<bool>& stopRequested_;
  const ViewerApi& viewer_;
  ProgressReporter progress_;
  AnalysisCards cards_;
  std::string documentName_;

  WindowHandle window_ = nullptr;
  std::vector<ChartHandle> charts_;
  ChartHandle activeChart_ = nullptr;
  std::map<std::string, int> chartNameUses_;
  Chart chart_;
  bool chartOpen_ = false;
  bool anyPlot_ = false;

  bool gaugeActive_ = false;
  int gaugeSent_ = 0;
  std::chrono::steady_clock::time_point lastPump_;

  long steps_ = 0;  // of all plots, as the listing reports them after a stop
  bool ended_ = false;
  bool halted_ = false;
  std::chrono::steady_clock::time_point haltSent_;
  bool workerFailed_ = false;
  std::string failure_;  // why the worker was ended, when the engine ended it
  bool errors_ = false;
  std::vector<std::string> errorText_;
};

}  // namespace quarn
