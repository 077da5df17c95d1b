/*
 * Drives one simulation from the engine's side: it starts a worker process, sends it the circuit,
 * waits until that is loaded, then asks for the run and turns the events that come back into
 * listing lines, charts and gauge movements. loadCircuit and streamRun receive batches and pass
 * their events to handle, which hands them on by kind. The flags errors_, workerFailed_, halted_
 * and ended_ carry the outcome between the steps, and resultCode reduces them to one code. A plot
 * event must come before its steps, because onStep reads the chart that onPlot set up.
 */
#include "SimulationRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "VectorNames.h"
#include "boundary/QuarnEngine.h"
#include "platform/Text.h"

namespace quarn {
namespace {

namespace text = halvane::text;

// The gauge counts tenths of a percent, so "tran: 45.3%" moves it to 453.
constexpr int kGaugeTotal = 1000;
// Without anything else to report, the host still gets to process its messages this often.
constexpr auto kPumpInterval = std::chrono::milliseconds(50);
// Handed to both receive calls. It is shorter than kPumpInterval and kHaltGrace, which streamRun
// can test only between receives or events.
constexpr int kQueueWaitMs = 20;
// How long a worker asked to halt gets to do so before it is ended.
constexpr auto kHaltGrace = std::chrono::milliseconds(50);
// How long loading may go on without a word from the worker: ngspice parses even large
// netlists well within it.
constexpr auto kLoadSilence = std::chrono::seconds(60);
// How long a worker that has finished gets to exit.
constexpr auto kExitWait = std::chrono::seconds(2);
// How many of a failed run's last error lines its error file repeats.
constexpr std::size_t kLastErrorLines = 10;

// std::to_chars writes the shortest text that reads back as the same double and ignores the
// locale; 32 characters hold any such text.
std::string formatNumber(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool startsWithError(std::string_view line) { return text::startsWithNoCase(text::trim(line), "error"); }

// Callers differ in what they make of false: execute marks the worker as failed, requestHalt kills
// it, and endWorker goes on to reap it anyway.
bool sendFrame(WorkerProcess& worker, wire::Frame kind) {
  wire::FrameEncoder frame;
  frame.bare(kind);
  return worker.send(frame);
}

// The first line of the error file of a run whose worker died.
std::string failureOf(const WorkerExit& exit, bool corrupt) {
  // Tested before the exit itself, so that unreadable messages are named as the cause whatever way
  // the worker then ended.
  if (corrupt) return "Error: the simulator sent messages that could not be read, and was ended.";
  switch (exit.how) {
    case WorkerExit::Signalled:
      return "Error: the simulator stopped unexpectedly with signal " + std::to_string(exit.value) + " (" +
             strsignal(exit.value) + ").";
    case WorkerExit::Exited:
      if (exit.value == wire::kWorkerLibraryUnusable) return "Error: the simulation library could not be started.";
      return "Error: the simulator stopped unexpectedly with exit status " + std::to_string(exit.value) + ".";
    case WorkerExit::Unknown:
      break;
  }
  return "Error: the simulator stopped unexpectedly.";
}

}  // namespace

// The analysis cards are read here, before the worker starts, so that layoutOf has the axis ranges
// when the first plot arrives.
SimulationRun::SimulationRun(RunSetup& setup, const std::atomic<bool>& stopRequested)
    : setup_(setup),
      stopRequested_(stopRequested),
      viewer_(setup.bindings.viewer),
      progress_(setup.bindings.drevan),
      cards_(readAnalysisCards(setup.netlistLines)),
      documentName_(fileNamePart(setup.commandLine.netlist)) {}

int SimulationRun::execute() {
  if (!startWorker()) {
    // Nothing has been pushed on the host's status yet, so this path has nothing to pop. A failure
    // to write the error file takes precedence over the engine's own code.
    if (const int code = writeErrorFile(setup_.errorPath, errorText_)) return code;
    return kEngineFailed;
  }
  progress_.pushStatus();
  progress_.setState("Loading " + documentName_);
  // A stop requested during loading takes effect here, once the circuit is loaded, and no result
  // window is opened. When loadCircuit returns false, errors_ or workerFailed_ is set, so the
  // branch below is skipped too.
  if (loadCircuit() && stopRequested_) {
    halted_ = true;
  } else if (!errors_ && !workerFailed_) {
    openResultWindow();
    progress_.setState("Simulating " + documentName_);
    // The host processes its messages at a steady pace from the start of the run.
    lastPump_ = std::chrono::steady_clock::now();
    if (sendFrame(worker_, wire::Frame::Run))
      streamRun();
    else
      workerFailed_ = true;
    // onPlot finishes only the chart before it, so the last one is finished here, also after a
    // halt or a lost worker.
    finishChart();
    completeResults();
  }
  // Must come before the listing is closed and the error file is written: it may add a failure
  // line to the one and put that line at the head of the other.
  endWorker();
  finishGauge();
  progress_.popStatus();
  if (halted_) setup_.listing.line("stop requested after " + std::to_string(steps_) + " steps");
  setup_.listing.close();
  // Also reached after a halt, so errors reported before the stop still get their file, although
  // the result code then speaks only of the stop.
  if (errors_ || workerFailed_)
    if (const int code = writeErrorFile(setup_.errorPath, errorText_)) return code;
  return resultCode();
}

bool SimulationRun::startWorker() {
  std::string reason;
  if (worker_.start(workerBesideEngine(), reason)) return true;
  errors_ = true;
  errorText_.emplace_back("Error: the simulation library could not be started.");
  errorText_.push_back("Error: " + reason);
  return false;
}

bool SimulationRun::loadCircuit() {
  // A netlist given without a folder yields an empty text here, and circuitLines then leaves
  // relative paths as they are.
  const std::string folder = std::filesystem::path(setup_.commandLine.netlist).parent_path().string();
  // A copy, because removeControlBlocks changes the lines it is given.
  std::vector<std::string> lines = setup_.netlistLines;
  for (const ControlBlock& block : removeControlBlocks(lines))
    setup_.listing.line("Note: the .control block of lines " + std::to_string(block.first) + " to " +
                        std::to_string(block.last) + " was left out; the engine runs the netlist's analyses itself.");
  wire::FrameEncoder circuit;
  circuit.circuit(circuitLines(lines, folder));
  if (!worker_.send(circuit)) {
    workerFailed_ = true;
    return false;
  }
  // ngspice's complaints about the netlist arrive before the word that it is loaded.
  EventBatch batch;
  auto lastWord = std::chrono::steady_clock::now();
  bool loaded = false;
  while (!loaded && !worker_.closed()) {
    worker_.receive(batch, kQueueWaitMs);
    const auto now = std::chrono::steady_clock::now();
    // Any event restarts the silence limit, so a slow load that keeps reporting is not cut off;
    // only 60 seconds without a single event end it.
    if (!batch.empty()) lastWord = now;
    for (const SessionEvent& event : batch.events) {
      if (event.kind == SessionEvent::Loaded)
        loaded = true;
      else
        handle(batch, event);
    }
    if (!loaded && now - lastWord > kLoadSilence) {
      // Recorded before the kill, so that endWorker reports the silence and not the signal that
      // ended the worker.
      failure_ = "Error: the simulator did not answer while loading the circuit, and was ended.";
      worker_.kill();
      break;
    }
  }
  // Covers a worker that closed by itself as well as one killed for its silence.
  if (!loaded) workerFailed_ = true;
  return loaded && !errors_;
}

void SimulationRun::streamRun() {
  EventBatch batch;
  while (!ended_) {
    worker_.receive(batch, kQueueWaitMs);
    for (std::size_t i = 0; i < batch.events.size() && !ended_; ++i) {
      // Checked before each event, so that a stop takes effect in the middle of a large batch.
      if (stopRequested_ && !halted_) requestHalt();
      handle(batch, batch.events[i]);
      // Reads the clock only at every 256th event (index 255, 511, ...), which keeps the cost low
      // yet lets the host have its turn during a long batch.
      if ((i & 255) == 255) pumpWhenQuiet();
    }
    // Needed as well as the check in the loop, since a batch without events never enters it.
    if (stopRequested_ && !halted_) requestHalt();
    if (!ended_ && worker_.closed()) {
      // After a halt any end of the worker is the end asked for.
      ended_ = true;
      workerFailed_ = !halted_;
    }
    // The worker may be deep in a computation and not answer the halt, so the wait for it is
    // bounded.
    if (!ended_ && halted_ && std::chrono::steady_clock::now() - haltSent_ >= kHaltGrace) {
      worker_.kill();
      ended_ = true;
    }
    pumpWhenQuiet();
  }
}

// What arrived before the halt stands; the steps still in flight are dropped.
void SimulationRun::requestHalt() {
  // Set before the frame is sent: from here on handle passes no more steps to the charts, while
  // texts still reach the listing.
  halted_ = true;
  haltSent_ = std::chrono::steady_clock::now();
  if (!sendFrame(worker_, wire::Frame::Halt)) worker_.kill();
}

void SimulationRun::endWorker() {
  if (!worker_.closed()) sendFrame(worker_, wire::Frame::Quit);
  // A halted run does not wait for the worker to leave by itself; a finished one gives it
  // kExitWait.
  const WorkerExit exit = worker_.reap(halted_ ? std::chrono::milliseconds(0) : kExitWait);
  // After a halt the way the worker ended is no failure to report.
  if (!workerFailed_ || halted_) return;
  const std::string failure = !failure_.empty() ? failure_ : failureOf(exit, worker_.corrupt());
  setup_.listing.line(failure);
  std::vector<std::string> text{failure};
  // With 14 collected lines first is 4, so the failure line is followed by the last 10; with 10 or
  // fewer all are kept.
  const std::size_t first = errorText_.size() > kLastErrorLines ? errorText_.size() - kLastErrorLines : 0;
  text.insert(text.end(), errorText_.begin() + static_cast<std::ptrdiff_t>(first), errorText_.end());
  errorText_ = std::move(text);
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
      // For a step, ref is an offset into the batch's values, not an index of steps. The pointer
      // is good only while the batch is unchanged, and onStep does not keep it.
      if (!halted_) onStep(batch.values.data() + event.ref);
      break;
    // loadCircuit looks for this event itself and does not pass it on.
    case SessionEvent::Loaded:
      break;
    case SessionEvent::Ended:
      ended_ = true;
      break;
  }
}

void SimulationRun::onText(const std::string& raw) {
  std::string_view line = raw;
  const bool isError = line.starts_with("stderr ");
  // Both prefixes are seven characters long, the blank included.
  if (isError || line.starts_with("stdout ")) line.remove_prefix(7);
  setup_.listing.line(line);
  if (!isError) return;
  errorText_.emplace_back(line);
  // Every stderr line is collected for the error file, but only one that begins with "error" in
  // any case makes the run count as failed. "stderr Warning: x" is therefore listed and collected
  // without setting errors_.
  if (startsWithError(line)) errors_ = true;
}

void SimulationRun::onStatus(const std::string& status) {
  if (!gaugeActive_) return;
  const auto colon = status.find(':');
  // A status without a colon carries no percentage and leaves the gauge alone.
  if (colon == std::string::npos) return;
  const std::string_view number = text::trim(std::string_view(status).substr(colon + 1));
  double percent = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), percent).ec != std::errc()) return;
  const int units = std::clamp(static_cast<int>(std::lround(percent * kGaugeTotal / 100)), 0, kGaugeTotal);
  // The host is sent increments, so the gauge only moves forward. With 400 already sent, "tran:
  // 45.3%" sends 53, and a repeated or lower figure sends nothing.
  if (units <= gaugeSent_) return;
  progress_.percentUpdate(units - gaugeSent_);
  gaugeSent_ = units;
  // This update gives the host its turn too, so the next idle pump is put off by a full interval.
  lastPump_ = std::chrono::steady_clock::now();
}

void SimulationRun::openResultWindow() {
  window_ = viewer_.GetCurrentWindow();
  // Without a window the run still goes on and fills the listing; onPlot then creates no charts.
  if (!window_) return;
  viewer_.SetDocumentName(window_, documentName_.c_str());
  viewer_.FlushWindow(window_, 1);
}

std::string SimulationRun::uniqueChartName(const std::string& base) {
  // A name not seen before starts from 0, so its first use stays plain and the second becomes
  // "Transient Analysis 2". The number goes at the end, which keeps the beginning of the name
  // intact for the viewer.
  const int use = ++chartNameUses_[base];
  return use == 1 ? base : base + " " + std::to_string(use);
}

// Only the beginning is compared, because the type ends in a running number, as in "tran1".
SimulationRun::Analysis SimulationRun::analysisOf(std::string_view type) {
  return type.starts_with("tran") ? Analysis::Transient
         : type.starts_with("ac") ? Analysis::Ac
         : type.starts_with("dc") ? Analysis::Dc
         : type.starts_with("op") ? Analysis::OperatingPoint
         : type.starts_with("tf") ? Analysis::TransferFunction
                                  : Analysis::Other;
}

// Reads the analysis and scale index from chart_, so onPlot has to set both before it calls this.
// An analysis whose card could not be read gets a default range.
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
        // The two octal escapes are the UTF-8 bytes of the degree sign. An octal escape ends after
        // three digits, so the C stays a letter of its own.
        layout.xLabel = "Temperature", layout.xUnits = "\302\260C";
      } else if (!swept.empty()) {
        layout.xLabel = text::asciiUpper(swept);
        // readAnalysisCards has lowered the name, so lower-case letters suffice here: "v1" gives
        // the label "V1" and volts, while a source such as "r1" gets no units.
        layout.xUnits = swept.starts_with('v') ? "V" : swept.starts_with('i') ? "A" : "";
      }
      break;
    }
    case Analysis::OperatingPoint:
      layout.name = "Operating Point";
      break;
    case Analysis::TransferFunction:
      layout.name = "Transfer Function";
      break;
    case Analysis::Other:
      layout.name = plot.name.empty() ? plot.type : plot.name;
      if (chart_.scaleIndex >= 0) layout.xLabel = plot.vectors[chart_.scaleIndex];
      break;
  }
  return layout;
}

void SimulationRun::onPlot(const PlotStart& plot) {
  // Must run while chart_ still describes the previous plot, which is replaced just below.
  finishChart();
  anyPlot_ = true;
  chart_ = Chart{};
  chart_.analysis = analysisOf(plot.type);
  // Single values: a transfer function flags its gain as the scale, but neither it nor an
  // operating point has an X axis.
  chart_.table = chart_.analysis == Analysis::OperatingPoint || chart_.analysis == Analysis::TransferFunction;
  chart_.scaleIndex = chart_.table ? -1 : plot.scaleIndex;
  const ChartLayout layout = layoutOf(plot);

  progress_.setState(layout.name + " of " + documentName_);
  progress_.percentInit(kGaugeTotal);
  gaugeActive_ = true;
  gaugeSent_ = 0;

  for (int i = 0; i < static_cast<int>(plot.vectors.size()); ++i) {
    if (i == chart_.scaleIndex) continue;
    // vectors, names and waves run in parallel, one entry per curve, and vectors maps back to the
    // plot's own order. For time, v(out), i(v1) with time as the scale, vectors becomes 1, 2.
    chart_.vectors.push_back(i);
    chart_.names.push_back(chart_.analysis == Analysis::Other              ? WaveName{plot.vectors[i], ""}
                           : chart_.analysis == Analysis::TransferFunction ? transferFunctionName(plot.vectors[i])
                                                                           : userWaveName(plot.vectors[i]));
    // -1 marks a curve without a waveform, which onStep passes over.
    chart_.waves.push_back(-1);
  }
  // The names are already in place at this point, because the listing of single values needs them
  // even without a window.
  if (!window_) return;
  const std::string name = uniqueChartName(layout.name);
  chart_.handle = viewer_.Chart_Create(window_, name.c_str(), chart_.table, 0, 1);
  if (!chart_.handle) return;
  chartOpen_ = true;
  charts_.push_back(chart_.handle);
  // The first chart with an X axis is the one to show; completeResults falls back to the first
  // table when there is none.
  if (!activeChart_ && !chart_.table) activeChart_ = chart_.handle;
  viewer_.Chart_FormatXAxis(window_, chart_.handle, layout.xLabel.c_str(), layout.xUnits.c_str(),
                            layout.range.scaleMode, layout.range.start, layout.range.end);
  for (std::size_t w = 0; w < chart_.vectors.size(); ++w)
    chart_.waves[w] = viewer_.NewWaveform(window_, chart_.handle, chart_.names[w].name.c_str(), "", 0, 0,
                                          plot.complex[chart_.vectors[w]] ? 1 : 0, chart_.names[w].units.c_str());
}

// Expects two doubles for each vector of the current plot, real part first: vector 2 is at
// values[4] and values[5].
void SimulationRun::onStep(const double* values) {
  ++chart_.steps;
  ++steps_;
  // Single values go to the listing whether or not a chart is open, and only their real part is
  // printed.
  if (chart_.table) {
    setup_.listing.line(chart_.analysis == Analysis::OperatingPoint ? "Operating point:" : "Transfer function:");
    for (std::size_t w = 0; w < chart_.vectors.size(); ++w)
      setup_.listing.line("  " + chart_.names[w].name + " = " + formatNumber(values[2 * chart_.vectors[w]]));
  }
  if (!chartOpen_) return;
  const double x = chart_.scaleIndex >= 0 ? values[2 * chart_.scaleIndex] : 0.0;
  for (std::size_t w = 0; w < chart_.vectors.size(); ++w) {
    if (chart_.waves[w] < 0) continue;
    const double* v = values + 2 * chart_.vectors[w];
    viewer_.NewDataPoint(window_, chart_.handle, chart_.waves[w], x, 0.0, v[0], v[1]);
  }
  // The first update lays the chart out, so that it fills live from here on.
  if (chart_.steps == 1) viewer_.UpdateChart(window_, chart_.handle);
}

void SimulationRun::finishChart() {
  // onStep updates the chart at its first step only, so this shows the points added since. A
  // second call does nothing, as the chart and the gauge are both marked closed.
  if (chartOpen_) viewer_.UpdateChart(window_, chart_.handle);
  chartOpen_ = false;
  finishGauge();
}

void SimulationRun::finishGauge() {
  if (!gaugeActive_) return;
  // A plot that ran to its end fills the gauge: with 453 sent, the missing 547 follow. After a
  // halt it stays where it stood.
  if (!halted_ && gaugeSent_ < kGaugeTotal) progress_.percentUpdate(kGaugeTotal - gaugeSent_);
  progress_.percentFinish();
  gaugeActive_ = false;
}

// Also called when the run was halted or the worker was lost, so the points received until then
// remain as a completed result.
void SimulationRun::completeResults() {
  if (!window_) return;
  viewer_.DataComplete(window_, 1, documentName_.c_str());
  if (!activeChart_ && !charts_.empty()) activeChart_ = charts_.front();
  if (activeChart_) viewer_.SetActiveChart(window_, activeChart_);
}

void SimulationRun::pumpWhenQuiet() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPump_ < kPumpInterval) return;
  lastPump_ = now;
  // A movement of 0 leaves the gauge as it is and only gives the host the chance to process its
  // messages.
  progress_.percentUpdate(0);
}

int SimulationRun::resultCode() {
  // The order of these tests is the precedence: a stop outranks a lost worker, which outranks
  // errors in the netlist, and a missing window counts only when none of these happened.
  if (halted_) return kStoppedByUser;
  if (workerFailed_) return kEngineFailed;
  if (errors_) return kErrorsReported;
  if (!window_) return kNoResultWindow;
  if (!anyPlot_) return kListingOnly;
  return kSuccess;
}

}  // namespace quarn
