#include "SimulationRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "VectorNames.h"
#include "platform/Text.h"
#include "shared/ResultCodes.h"

namespace quarn {
namespace {

namespace text = halvane::text;

// The gauge counts tenths of a percent, so "tran: 45.3%" moves it to 453.
constexpr int kGaugeTotal = 1000;
// Without anything else to report, the host still gets to process its messages this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(50);
constexpr int kQueueWaitMs = 20;

std::string formatNumber(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool startsWithError(std::string_view line) { return text::startsWithNoCase(text::trim(line), "error"); }

}  // namespace

SimulationRun::SimulationRun(RunSetup& setup, NgspiceSession& session, const std::atomic<bool>& stopRequested)
    : setup_(setup),
      session_(session),
      stopRequested_(stopRequested),
      viewer_(setup.bindings.viewer),
      progress_(setup.bindings.drevan),
      cards_(readAnalysisCards(setup.netlistLines)),
      documentName_(fileNamePart(setup.commandLine.netlist)) {}

int SimulationRun::execute() {
  if (!session_.usable()) {
    errors_ = true;
    errorText_.emplace_back("Error: the simulation library could not be started.");
    if (const int code = writeErrorFile(setup_.errorPath, errorText_)) return code;
    return kEngineFailed;
  }
  progress_.pushStatus();
  progress_.setState("Loading " + documentName_);
  lastPump_ = std::chrono::steady_clock::now();
  session_.beginRun();
  if (loadCircuit() && stopRequested_) {
    halted_ = true;
  } else if (!errors_) {
    openResultWindow();
    progress_.setState("Simulating " + documentName_);
    if (session_.startBackgroundRun()) {
      streamBackgroundRun();
    } else {
      errors_ = true;
      errorText_.emplace_back("Error: the simulation could not be started.");
    }
    finishChart();
    completeResults();
  }
  session_.endRun();
  session_.clearCircuit();
  finishGauge();
  progress_.popStatus();
  if (halted_) setup_.listing.line("stop requested after " + std::to_string(steps_) + " steps");
  setup_.listing.close();
  if (errors_)
    if (const int code = writeErrorFile(setup_.errorPath, errorText_)) return code;
  return resultCode();
}

bool SimulationRun::loadCircuit() {
  const std::string folder = std::filesystem::path(setup_.commandLine.netlist).parent_path().string();
  session_.loadCircuit(circuitLines(setup_.netlistLines, folder));
  // ngspice parses on this thread: its complaints are queued by now.
  EventBatch batch;
  session_.takeEvents(batch, 0);
  for (const SessionEvent& event : batch.events) handle(batch, event);
  return !errors_;
}

void SimulationRun::streamBackgroundRun() {
  EventBatch batch;
  while (!ended_) {
    session_.takeEvents(batch, kQueueWaitMs);
    for (std::size_t i = 0; i < batch.events.size() && !ended_; ++i) {
      if (stopRequested_ && !halted_) {
        // Halting waits for ngspice's thread; what it queued meanwhile is drained below.
        session_.halt();
        halted_ = true;
      }
      handle(batch, batch.events[i]);
      if ((i & 255) == 255) pumpWhenQuiet();
    }
    if (stopRequested_ && !halted_) {
      session_.halt();
      halted_ = true;
      continue;
    }
    // After a halt the thread has ended, so one more look at the queue sees all it left.
    if (halted_ && batch.empty()) ended_ = true;
    pumpWhenQuiet();
  }
}

void SimulationRun::handle(const EventBatch& batch, const SessionEvent& event) {
  switch (event.kind) {
    case SessionEvent::Text:
      onText(batch.texts[event.ref]);
      break;
    case SessionEvent::Status:
      onStatus(batch.texts[event.ref]);
      break;
    case SessionEvent::Plot:
      onPlot(batch.plots[event.ref]);
      break;
    case SessionEvent::Step:
      if (!halted_) onStep(batch.values.data() + event.ref);
      break;
    case SessionEvent::RunEnded:
      ended_ = true;
      break;
  }
}

void SimulationRun::onText(const std::string& raw) {
  std::string_view line = raw;
  const bool isError = line.starts_with("stderr ");
  if (isError || line.starts_with("stdout ")) line.remove_prefix(7);
  setup_.listing.line(line);
  if (!isError) return;
  errorText_.emplace_back(line);
  if (startsWithError(line)) errors_ = true;
}

void SimulationRun::onStatus(const std::string& status) {
  if (!gaugeActive_) return;
  const auto colon = status.find(':');
  if (colon == std::string::npos) return;
  const std::string_view number = text::trim(std::string_view(status).substr(colon + 1));
  double percent = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), percent).ec != std::errc()) return;
  const int units = std::clamp(static_cast<int>(std::lround(percent * kGaugeTotal / 100)), 0, kGaugeTotal);
  if (units <= gaugeSent_) return;
  progress_.percentUpdate(units - gaugeSent_);
  gaugeSent_ = units;
  lastPump_ = std::chrono::steady_clock::now();
}

void SimulationRun::openResultWindow() {
  window_ = viewer_.getCurrentWindow();
  if (!window_) return;
  viewer_.setDocumentName(window_, documentName_.c_str());
  viewer_.flushWindow(window_, 1);
}

std::string SimulationRun::uniqueChartName(const std::string& base) {
  const int use = ++chartNameUses_[base];
  return use == 1 ? base : base + " " + std::to_string(use);
}

SimulationRun::Analysis SimulationRun::analysisOf(std::string_view type) {
  return type.starts_with("tran") ? Analysis::Transient
         : type.starts_with("ac") ? Analysis::Ac
         : type.starts_with("dc") ? Analysis::Dc
         : type.starts_with("op") ? Analysis::OperatingPoint
                                  : Analysis::Other;
}

SimulationRun::ChartLayout SimulationRun::layoutOf(const PlotStart& plot) const {
  ChartLayout layout;
  switch (chart_.analysis) {
    case Analysis::Transient:
      layout = {"Transient Analysis", "Time", "s", cards_.transient.value_or(SweepRange{})};
      break;
    case Analysis::Ac:
      layout = {"AC Analysis", "Frequency", "Hz", cards_.ac.value_or(SweepRange{1, 1e6, 1, {}})};
      break;
    case Analysis::Dc: {
      // The viewer treats a chart whose name begins with "DC Sweep" as a DC sweep.
      layout = {"DC Sweep", "Sweep", "", cards_.dc.value_or(SweepRange{})};
      const std::string& swept = layout.range.sweptName;
      if (swept == "temp") {
        layout.xLabel = "Temperature", layout.xUnits = "\302\260C";
      } else if (!swept.empty()) {
        layout.xLabel = text::asciiUpper(swept);
        layout.xUnits = swept.starts_with('v') ? "V" : swept.starts_with('i') ? "A" : "";
      }
      break;
    }
    case Analysis::OperatingPoint:
      layout.name = "Operating Point";
      break;
    case Analysis::Other:
      layout.name = plot.name.empty() ? plot.type : plot.name;
      if (chart_.scaleIndex >= 0) layout.xLabel = plot.vectors[chart_.scaleIndex];
      break;
  }
  return layout;
}

void SimulationRun::onPlot(const PlotStart& plot) {
  finishChart();
  anyPlot_ = true;
  chart_ = Chart{};
  chart_.analysis = analysisOf(plot.type);
  chart_.table = chart_.analysis == Analysis::OperatingPoint;
  // An operating point has no scale, whatever its flags say.
  chart_.scaleIndex = chart_.table ? -1 : plot.scaleIndex;
  const ChartLayout layout = layoutOf(plot);

  progress_.setState(layout.name + " of " + documentName_);
  progress_.percentInit(kGaugeTotal);
  gaugeActive_ = true;
  gaugeSent_ = 0;

  const bool userNames = chart_.analysis != Analysis::Other;
  for (int i = 0; i < static_cast<int>(plot.vectors.size()); ++i) {
    if (i == chart_.scaleIndex) continue;
    chart_.vectors.push_back(i);
    chart_.names.push_back(userNames ? userWaveName(plot.vectors[i]) : WaveName{plot.vectors[i], ""});
    chart_.waves.push_back(-1);
  }
  if (!window_) return;
  const std::string name = uniqueChartName(layout.name);
  chart_.handle = viewer_.chartCreate(window_, name.c_str(), chart_.table, 0, 1);
  if (!chart_.handle) return;
  chartOpen_ = true;
  charts_.push_back(chart_.handle);
  if (!activeChart_ && !chart_.table) activeChart_ = chart_.handle;
  viewer_.chartFormatXAxis(window_, chart_.handle, layout.xLabel.c_str(), layout.xUnits.c_str(), layout.range.scaleMode,
                           layout.range.start, layout.range.end);
  for (std::size_t w = 0; w < chart_.vectors.size(); ++w)
    chart_.waves[w] = viewer_.newWaveform(window_, chart_.handle, chart_.names[w].name.c_str(), "", 0, 0,
                                          plot.complex[chart_.vectors[w]] ? 1 : 0, chart_.names[w].units.c_str());
}

void SimulationRun::onStep(const double* values) {
  ++chart_.steps;
  ++steps_;
  if (chart_.analysis == Analysis::OperatingPoint) {
    setup_.listing.line("Operating point:");
    for (std::size_t w = 0; w < chart_.vectors.size(); ++w)
      setup_.listing.line("  " + chart_.names[w].name + " = " + formatNumber(values[2 * chart_.vectors[w]]));
  }
  if (!chartOpen_) return;
  const double x = chart_.scaleIndex >= 0 ? values[2 * chart_.scaleIndex] : 0.0;
  for (std::size_t w = 0; w < chart_.vectors.size(); ++w) {
    if (chart_.waves[w] < 0) continue;
    const double* v = values + 2 * chart_.vectors[w];
    viewer_.newDataPoint(window_, chart_.handle, chart_.waves[w], x, 0.0, v[0], v[1]);
  }
  // The first update lays the chart out, so that it fills live from here on.
  if (chart_.steps == 1) viewer_.updateChart(window_, chart_.handle);
}

void SimulationRun::finishChart() {
  if (chartOpen_) viewer_.updateChart(window_, chart_.handle);
  chartOpen_ = false;
  finishGauge();
}

void SimulationRun::finishGauge() {
  if (!gaugeActive_) return;
  if (!halted_ && gaugeSent_ < kGaugeTotal) progress_.percentUpdate(kGaugeTotal - gaugeSent_);
  progress_.percentFinish();
  gaugeActive_ = false;
}

void SimulationRun::completeResults() {
  if (!window_) return;
  viewer_.dataComplete(window_, 1, documentName_.c_str());
  if (!activeChart_ && !charts_.empty()) activeChart_ = charts_.front();
  if (activeChart_) viewer_.setActiveChart(window_, activeChart_);
}

void SimulationRun::pumpWhenQuiet() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpInterval) return;
  lastPump_ = now;
  progress_.percentUpdate(0);
}

int SimulationRun::resultCode() {
  if (halted_) return kStoppedByUser;
  if (errors_) return kErrorsReported;
  if (!window_) return kNoResultWindow;
  if (!anyPlot_) return kListingOnly;
  return kSuccess;
}

}  // namespace quarn
