/*
 * Plays parsed commands in order against the viewer and the progress callbacks, and works out the
 * result code of the run. play() sets up the window, hands each command to run(), then completes
 * the data and writes the listing and error files. Charts, the step count and the stop state build
 * up in members and are never reset, so a player serves one run. Without a window the viewer calls
 * are skipped, but charts, waves and steps are still counted and progress, listing and error
 * commands still work.
 */
#include "ScriptPlayer.h"

#include "boundary/QuarnEngine.h"

namespace quarn {

using Kind = ScriptCommand::Kind;

// The setup and the stop flag are held by reference, and viewer_ points into the setup, so both
// must outlive the player.
ScriptPlayer::ScriptPlayer(RunSetup& setup, const std::atomic<bool>& stopRequested)
    : setup_(setup), stopRequested_(stopRequested), viewer_(setup.bindings.viewer), progress_(setup.bindings.drevan) {}

int ScriptPlayer::play(const Script& script) {
  if (!script.errors.empty()) {
    setup_.listing.close();
    // A failure to write the error file takes precedence over the code that reports script errors.
    if (const int code = writeErrorFile(setup_.errorPath, script.errors)) return code;
    return kErrorsReported;
  }
  std::string documentName = fileNamePart(setup_.commandLine.netlist);
  int restore = 1;
  // Name and restore flag are needed before the first command runs, so they are collected ahead
  // from the whole script. The last line of each kind wins, even one that a stop would have
  // skipped.
  for (const ScriptCommand& c : script.commands) {
    if (c.kind == Kind::Document) documentName = c.text;
    if (c.kind == Kind::Flush) restore = static_cast<int>(c.number);
  }
  window_ = viewer_.GetCurrentWindow();
  if (streaming()) {
    viewer_.SetDocumentName(window_, documentName.c_str());
    viewer_.FlushWindow(window_, restore);
  }
  for (const ScriptCommand& c : script.commands) {
    // The flag is set only in beforeStep(), so a request that comes during other commands takes
    // effect at the next step; if no step follows, the run ends normally.
    if (stopped_) break;
    run(c);
  }
  // Also runs after a stop, so the viewer is told that the data is complete in either case.
  if (streaming()) {
    viewer_.DataComplete(window_, 1, documentName.c_str());
    // The first chart is the fallback when no chart has the wanted name; among charts with the
    // same name the last one wins.
    const Chart* active = charts_.empty() ? nullptr : &charts_.front();
    for (const Chart& chart : charts_)
      if (chart.name == activeName_) active = &chart;
    if (active) viewer_.SetActiveChart(window_, active->handle);
  }
  if (stopped_) setup_.listing.line("stop requested after " + std::to_string(steps_) + " steps");
  setup_.listing.close();
  if (!errors_.empty())
    if (const int code = writeErrorFile(setup_.errorPath, errors_)) return code;
  // Order of precedence: a failed error file, a stop, the script's own result, then the default. A
  // result line therefore counts even without a window.
  if (stopped_) return kStoppedByUser;
  if (resultGiven_) return result_;
  return streaming() ? kSuccess : kNoResultWindow;
}

// The pointer is good only until another chart is added, which may move the elements of the
// vector.
ScriptPlayer::Chart* ScriptPlayer::current() { return charts_.empty() ? nullptr : &charts_.back(); }

bool ScriptPlayer::beforeStep() {
  // A negative limit means none. With a limit of 3 the fourth step is refused; a script with
  // exactly three steps is not stopped. Steps played before the stop-after line count too.
  if (stopRequested_ || (stopAfter_ >= 0 && steps_ >= stopAfter_)) stopped_ = true;
  return !stopped_;
}

void ScriptPlayer::step(double xRe, double xIm, const std::vector<ScriptValue>& ys) {
  // Counted before the window test, so stop-after and the listing work the same without a viewer.
  ++steps_;
  Chart* chart = current();
  if (!streaming() || !chart) return;
  for (std::size_t i = 0; i < chart->waves.size() && i < ys.size(); ++i)
    viewer_.NewDataPoint(window_, chart->handle, chart->waves[i], xRe, xIm, ys[i].re, ys[i].im);
}

void ScriptPlayer::run(const ScriptCommand& c) {
  Chart* chart = current();
  ChartHandle handle = chart ? chart->handle : nullptr;
  switch (c.kind) {
    case Kind::Document:
    case Kind::Flush:
      break;  // applied at the start
    case Kind::Chart:
      // Recorded even without a window, with a null handle, so that later wave lines have a chart
      // to belong to.
      charts_.push_back(
          {streaming() ? viewer_.Chart_Create(window_, c.text.c_str(), c.table, c.plots, c.restore) : nullptr,
           c.text,
           {}});
      break;
    case Kind::NewChart:
      // NewChart is not among the functions hasStreamingCore() demands, so it may be null and is
      // tested; Chart_Create is among them.
      charts_.push_back({streaming() && viewer_.NewChart
                             ? viewer_.NewChart(window_, c.text.c_str(), c.text2.c_str(), c.table, c.paged)
                             : nullptr,
                         c.text,
                         {}});
      break;
    case Kind::XAxis:
      if (streaming())
        viewer_.Chart_FormatXAxis(window_, handle, c.text.c_str(), c.text2.c_str(), static_cast<std::int32_t>(c.number),
                                  c.values[0].re, c.values[1].re);
      break;
    case Kind::XRange:
      if (streaming() && viewer_.InitializeXAxis)
        viewer_.InitializeXAxis(window_, handle, c.values[0].re, c.values[1].re);
      break;
    case Kind::Wave:
      if (!chart) break;
      // The -1 keeps a place for the wave, so a sweep makes one value for each wave and the
      // positions stay in line with the script.
      chart->waves.push_back(streaming() ? viewer_.NewWaveform(window_, handle, c.text.c_str(), c.group.c_str(),
                                                               c.hidden, c.xComplex, c.yComplex, c.text2.c_str())
                                         : -1);
      break;
    case Kind::Hint:
      // The script counts waves from 0 within the chart, and the list maps that to the viewer's
      // index. A number outside the list is ignored.
      if (streaming() && viewer_.Wave_SetHint && chart && c.number >= 0 &&
          c.number < static_cast<long>(chart->waves.size()))
        viewer_.Wave_SetHint(window_, handle, chart->waves[static_cast<std::size_t>(c.number)], c.text.c_str());
      break;
    case Kind::Step:
      if (beforeStep())
        step(c.values[0].re, c.values[0].im, std::vector<ScriptValue>(c.values.begin() + 1, c.values.end()));
      break;
    case Kind::Sweep: {
      const std::size_t waves = chart ? chart->waves.size() : 0;
      // The count is tested first, so a sweep that is finished does not ask about a stop.
      for (long i = 0; i < c.number && beforeStep(); ++i) {
        // Computed from i rather than by repeated adding, so rounding errors do not build up. With
        // start 1 and increment 0.5, three steps give 1, 1.5 and 2.
        const double x = c.values[0].re + static_cast<double>(i) * c.values[1].re;
        step(x, 0, std::vector<ScriptValue>(waves, ScriptValue{x, 0}));
        if (c.progress) progress_.percentUpdate(1);
      }
      break;
    }
    case Kind::Point:
      // The index goes to the viewer as written, without the lookup that hints use, and a point
      // neither counts as a step nor checks for a stop.
      if (streaming())
        viewer_.NewDataPoint(window_, handle, static_cast<std::int32_t>(c.number), c.values[0].re, c.values[0].im,
                             c.values[1].re, c.values[1].im);
      break;
    case Kind::Update:
      if (streaming()) viewer_.UpdateChart(window_, handle);
      break;
    case Kind::Active:
      // Only remembered; play() looks the name up at the end, so the line may come before its
      // chart.
      activeName_ = c.text;
      break;
    case Kind::PercentInit:
      progress_.percentInit(static_cast<int>(c.number));
      break;
    case Kind::PercentUpdate:
      progress_.percentUpdate(static_cast<int>(c.number));
      break;
    case Kind::PercentFinish:
      progress_.percentFinish();
      break;
    case Kind::PushStatus:
      progress_.pushStatus();
      break;
    case Kind::PopStatus:
      progress_.popStatus();
      break;
    case Kind::Status:
      progress_.setState(c.text);
      break;
    case Kind::GaugeInit:
      progress_.initializeGauge();
      break;
    case Kind::GaugeUpdate:
      progress_.updateGauge();
      break;
    case Kind::Message:
      progress_.writeMessage(c.text);
      break;
    case Kind::Listing:
      setup_.listing.line(c.text);
      break;
    case Kind::Error:
      // Held back until play() writes them all at the end, unlike listing lines, which are passed
      // on at once.
      errors_.push_back(c.text);
      break;
    case Kind::Result:
      result_ = static_cast<int>(c.number);
      resultGiven_ = true;
      break;
    case Kind::StopAfter:
      stopAfter_ = c.number;
      break;
  }
}

}  // namespace quarn
