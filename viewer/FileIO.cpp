/*
 * Moves the waves of a data window between memory and four kinds of file: the document, the setup
 * spool, tab-separated stored waves and comma-separated text. TOpenFile hides whether bytes go
 * through the host or to a plain file, and remembers failed writes until Close() reports them. A
 * document is key lines with raw float blocks between them, preceded by one block of chart setups.
 * Reading takes two passes: TDocumentReader first builds the charts and source waves and skips the
 * setups, then ApplyChartSetups opens the file again and applies them, because setups find charts
 * and waves by name. Expressions are recalculated last, when both their sources and their
 * definitions exist.
 */
#include "FileIO.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <utility>

#include "Editor1.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/DecimalSeparator.h"
#include "framework/RT_API.h"
#include "framework/VFSAPI.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "waveform/WaveChart.h"
#include "waveform/WaveMath.h"

namespace korvel {

static_assert(std::endian::native == std::endian::little, "point data is stored least significant byte first");

namespace {

// Written whole, but the readers look only for "SDF:", so the number after it is not compared.
constexpr std::string_view kFormatTag = "SDF: 1.0";
constexpr std::string_view kSetupsBegin = "#ChartSetupsBegin";
constexpr std::string_view kSetupsEnd = "#ChartSetupsEnd";
// Limits the problems listed by TReadDamage::Text; the names of lost waves are not limited by it.
constexpr std::size_t kProblemsShown = 5;
// Points move between the file and the rows in runs of this many floats.
constexpr std::int32_t kBlockFloats = 1 << 18;

bool Starts(std::string_view line, std::string_view key) { return line.starts_with(key); }

// The progress display counts in 32 bits while a document's total is 64 bits wide: 3000000000
// points become 2147483647, and a negative total becomes 0.
std::int32_t ClampToInt32(std::int64_t n) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, INT32_MAX));
}

// ---- Files -------------------------------------------------------------------------------

// One open file of either kind; closes itself and tells whether everything written arrived.
// A plain file being written replaces the old one only through Close(): one given up on the
// way (an error, an exception) leaves the old file as it was.
class TOpenFile {
 public:
  // The kind is fixed for the object's life and decides which member of the line file is in use:
  // Host for host files, otherwise Plain for reading or Replacing for writing.
  explicit TOpenFile(bool throughHost) : throughHost_(throughHost) {}
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  ~TOpenFile() {
    // Dropped before Close() so that a plain file still being written is not committed: Close()
    // then finds no replacing file and skips the commit. Host files and plain files being read are
    // still closed normally by the next call.
    replacing_.reset();
    Close();
  }

  bool OpenHostForWriting(const std::string& path, const std::string& editorKind = "SimData") {
    return OpenHost(path, true, editorKind);
  }
  bool OpenHostForReading(const std::string& path) { return OpenHost(path, false, {}); }
  // Plain files of the viewer's own never follow a symbolic link: the spool lives in a folder
  // others could otherwise point elsewhere. Files the user chose do.
  bool OpenPlainForReading(const std::string& path, bool userFile = false) {
    // Opened by descriptor because O_NOFOLLOW and O_CLOEXEC are flags of open(). O_NOFOLLOW
    // refuses a link only as the last part of the path; links among the folders before it are
    // still followed.
    const int fd = ::open(path.c_str(), O_RDONLY | (userFile ? 0 : O_NOFOLLOW) | O_CLOEXEC);
    if (fd < 0) return false;
    file_.Plain = ::fdopen(fd, "rb");
    // When fdopen fails the descriptor still belongs to this method; when it succeeds, fclose in
    // Close() releases both.
    if (!file_.Plain) ::close(fd);
    return open_ = file_.Plain != nullptr;
  }
  bool OpenPlainForWriting(const std::string& path, bool userFile = false) {
    using Kind = halvane::platform::ReplacingFile::Kind;
    replacing_ = std::make_unique<halvane::platform::ReplacingFile>(path, userFile ? Kind::User : Kind::Private);
    if (!replacing_->open()) {
      replacing_.reset();
      return false;
    }
    // A borrowed pointer for the line writers. replacing_ owns the object, and Close() clears the
    // two together.
    file_.Replacing = replacing_.get();
    return open_ = true;
  }

  TLineFile& Lines() { return file_; }
  bool ThroughHost() const { return throughHost_; }

  bool Line(std::string_view text) { return Note(WriteFileLine(file_, text, throughHost_)); }
  bool KeyLine(std::string_view key, std::string_view value) {
    return Note(WriteKeyLine(file_, key, value, throughHost_));
  }
  // The host counts bytes in 32 bits, so a single write must stay below 2 GiB. WritePoints keeps
  // to this with blocks of at most 262144 floats, which is 1048576 bytes. A short write counts as
  // a failure.
  bool Write(const void* data, std::size_t size) {
    if (throughHost_) {
      std::int32_t done = 0;
      rt::VFSBlockWrite(file_.Host, data, static_cast<std::int32_t>(size), done);
      return Note(done == static_cast<std::int32_t>(size));
    }
    return Note(replacing_ && replacing_->write(data, size));
  }
  // Returns the bytes that arrived, which may be fewer than asked for at the end of the file. A
  // short read does not count as a failure in ok_; callers compare the sizes themselves.
  std::size_t Read(void* data, std::size_t size) {
    if (throughHost_) {
      std::int32_t done = 0;
      rt::VFSBlockRead(file_.Host, data, static_cast<std::int32_t>(size), done);
      return static_cast<std::size_t>(std::max(done, 0));
    }
    return std::fread(data, 1, size, file_.Plain);
  }
  bool ReadLine(std::string& text) { return ReadFileLine(file_, text, throughHost_); }
  bool ReadKeyLine(std::string& text) { return korvel::ReadKeyLine(file_, text, throughHost_); }

  // True when the file was open, every write arrived and the close succeeded.
  bool Close() {
    // Only the first call on an open file gives the real result. A later one returns false even
    // after a successful close, so callers must keep the first answer.
    if (!open_) return false;
    open_ = false;
    if (throughHost_) {
      rt::VFSCloseFile(file_.Host);
      Note(rt::VFS_IOResult() == 0);
    } else if (file_.Plain) {
      Note(std::fclose(file_.Plain) == 0);
      file_.Plain = nullptr;
    } else {
      // The commit is tried only when no earlier write was noted as failed; otherwise the new
      // content is dropped with replacing_ and the old file stays.
      Note(ok_ && replacing_ && replacing_->commit());
      replacing_.reset();
      file_.Replacing = nullptr;
    }
    return ok_;
  }

 private:
  bool OpenHost(const std::string& path, bool forWriting, const std::string& editorKind) {
    rt::VFS_IOResult();  // forget an earlier operation's result
    rt::VFSAssignFile(file_.Host, path);
    if (forWriting)
      rt::VFS_Rewrite(file_.Host, editorKind);
    else
      rt::VFS_Reset(file_.Host);
    // Set before the result is known, because Close() does nothing for a file that is not open and
    // the assigned host record has to be released after a failed open too.
    open_ = true;
    if (rt::VFS_IOResult() == 0) return true;
    Close();  // the host forgets the assigned record
    ok_ = false;
    return false;
  }

  bool Note(bool ok) {
    // One failure sticks until Close(), while the return value tells only about the present write.
    // That lets callers ignore single results and test Close() alone.
    ok_ = ok_ && ok;
    return ok;
  }

  TLineFile file_;
  std::unique_ptr<halvane::platform::ReplacingFile> replacing_;
  bool throughHost_;
  bool open_ = false;
  bool ok_ = true;
};

// ---- Number texts ------------------------------------------------------------------------

// The significant digits (no trailing zeros) and the decimal exponent of a finite value.
struct TDigits {
  // The decimal point belongs after the first digit, and the sign is not kept: 1250 is "125" with
  // exponent 3.
  std::string Digits;
  int Exponent = 0;
};
// Cuts the digits out of the scientific text, so 1250 with 15 digits passes through
// "1.25000000000000e+03". The value must be finite, since the text of an infinity or NaN has no
// exponent to find. At least one digit stays, so zero gives "0".
TDigits DecimalDigits(double value, int significant) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1);
  const std::string_view text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  TDigits digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits.Digits += c;
  // from_chars takes a minus sign but no plus sign, so the plus of "e+03" is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), digits.Exponent);
  while (digits.Digits.size() > 1 && digits.Digits.back() == '0') digits.Digits.pop_back();
  return digits;
}

// ReadLineReal refuses these texts, so a generator parameter stored this way is reported as
// unreadable when the document is opened.
std::string NonFiniteText(double value) { return std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF"; }

}  // namespace

// Gives a fixed form with 15 digits and at least three exponent digits: 1250 becomes
// 1.25000000000000E+003. A negative zero keeps its sign here, unlike in FormatFileGeneral.
std::string FormatFileExponent(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  TDigits d = DecimalDigits(value, 15);
  if (value == 0) d.Exponent = 0;
  // Puts back the trailing zeros that DecimalDigits removed, so that the mantissa has one width
  // for all finite values.
  d.Digits.resize(15, '0');
  std::string exponent = std::to_string(std::abs(d.Exponent));
  exponent.insert(0, exponent.size() < 3 ? 3 - exponent.size() : 0, '0');
  return std::string(std::signbit(value) ? "-" : "") + d.Digits[0] + '.' + d.Digits.substr(1) + 'E' +
         (d.Exponent < 0 ? '-' : '+') + exponent;
}

// Gives the shortest text of at most 15 digits. Both zeros become "0", and the decimal mark is a
// point regardless of the host's settings.
std::string FormatFileGeneral(double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  const TDigits d = DecimalDigits(value, 15);
  std::string text = value < 0 ? "-" : "";
  const int count = static_cast<int>(d.Digits.size());
  // Exponents from -5 to 14 are written without an E part. Outside that range 1e15 becomes "1E15"
  // and 0.00000015 becomes "1.5E-7".
  if (d.Exponent >= -5 && d.Exponent < 15) {
    if (d.Exponent < 0) {
      // For 0.00125 the digits are "125" and the exponent is -3, so two zeros go between the point
      // and the digits.
      text += "0." + std::string(static_cast<std::size_t>(-d.Exponent - 1), '0') + d.Digits;
    } else if (count <= d.Exponent + 1) {
      // For 1250 the three digits "125" must fill four places, so one zero is added and no point
      // is written.
      text += d.Digits + std::string(static_cast<std::size_t>(d.Exponent + 1 - count), '0');
    } else {
      // For 12.5 the digits are "125" and the exponent is 1, so the point goes after the first two
      // digits.
      text += d.Digits.substr(0, static_cast<std::size_t>(d.Exponent + 1)) + '.' +
              d.Digits.substr(static_cast<std::size_t>(d.Exponent + 1));
    }
    return text;
  }
  text += d.Digits.substr(0, 1);
  if (count > 1) text += '.' + d.Digits.substr(1);
  return text + 'E' + std::to_string(d.Exponent);
}

void TReadDamage::Add(std::string problem) { Problems.push_back(std::move(problem)); }

// Problems beyond the fifth are replaced by a single "...", while lost waves are all named, since
// this text is how the user learns which ones are gone.
std::string TReadDamage::Text(const std::string& path) const {
  std::string text = "The file " + path + " is damaged; what could be read is shown.";
  for (std::size_t i = 0; i < Problems.size() && i < kProblemsShown; ++i) text += "\n" + Problems[i];
  if (Problems.size() > kProblemsShown) text += "\n...";
  if (LostWaves.empty()) return text;
  text += "\nThese waves lost their data and are not shown: ";
  for (std::size_t i = 0; i < LostWaves.size(); ++i) text += (i > 0 ? ", " : "") + LostWaves[i];
  return text + ".";
}

// ---- The chart-setup block -----------------------------------------------------------------

bool WriteChartSetups(TLineFile& file, TSimDataWindow& window, bool forceX, bool throughHost) {
  // In the lines below, each writing call stands to the left of && so that it still runs after an
  // earlier failure. The block then gets its remaining sections and end marker, and the failure is
  // still returned.
  bool ok = WriteFileLine(file, kSetupsBegin, throughHost);
  for (const auto& chart : window.Charts) ok = chart->WriteSetup(file, forceX, throughHost) && ok;
  // This line must follow the chart sections: the spool rewrite in Editor1Streaming.cpp takes it
  // as the start of what comes after them, and would count a later section as part of that tail.
  if (window.ActiveChart)
    ok = WriteKeyLine(file, "ActiveChartName: ", window.ActiveChart->ChartName, throughHost) && ok;
  return WriteFileLine(file, kSetupsEnd, throughHost) && ok;
}

// Stops just behind the end marker, so the caller goes on with the first line after the block.
// When the marker is absent, the rest of the file is consumed.
void SkipChartSetups(TLineFile& file, bool throughHost) {
  std::string line;
  while (ReadFileLine(file, line, throughHost))
    if (Starts(halvane::text::trim(line), kSetupsEnd)) return;
}

void ReadSetupChartLine(std::string_view line, TSimDataWindow& window, TWaveChart*& currentChart,
                        TWaveChart* onlyChart) {
  // The colon matters, because other setup keys begin with "Chart" too. A name the window does not
  // hold sets currentChart to null, which makes the following lines of that section ignored.
  if (Starts(line, "Chart:")) {
    currentChart = window.FindChart(ReadKeyString(line));
    if (currentChart && (!onlyChart || currentChart == onlyChart)) {
      // ApplyChartSetups later reads this flag to tell whether the file held a section for the
      // chart it was asked about.
      currentChart->SetupsRestored = true;
      currentChart->StartSetupSection();
    }
    return;
  }
  if (currentChart && (!onlyChart || currentChart == onlyChart)) currentChart->ReadSetupLine(line);
}

namespace {

// A wave line's number; false (the line ignored) when it is no number.
bool ReadLineReal(std::string_view line, double& value) {
  const std::string text = ReadKeyString(line);
  std::string_view digits = halvane::text::trim(text);
  // from_chars accepts no leading plus sign, so it is removed first.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  double parsed = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // The whole text must be a number: "12x", an empty text, a value out of range and "INF" are all
  // refused, and the caller's value stays as it was.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

// Puts a wave the block created where the block says: a table row, or the current plot's
// selected axis; without a plot it has nowhere to go.
TPlottedWave* PlaceSetupWave(TWaveChart& chart, std::unique_ptr<TPlottedWave> wave, TWaveCell* plot) {
  // Taken before the move, because ownership passes to the chart while the caller still needs the
  // wave for the lines that follow.
  TPlottedWave* placed = wave.get();
  if (chart.IsTable) {
    chart.AddTableWave(std::move(wave));
    return placed;
  }
  // The wave is destroyed on return. The null result becomes the current wave, so the lines
  // describing it are skipped as well.
  if (!plot) return nullptr;
  return chart.PlaceWave(std::move(wave), plot, false, false);
}

}  // namespace

// "WaveName:" starts a wave defined by its expression and "Wave:" one that shows a source wave;
// the other lines refine whichever was started last. That wave is carried between calls in
// currentWave.
void ReadSetupWaveLine(std::string_view line, TWaveChart& chart, TPlottedWave*& currentWave, TWaveCell* currentPlot) {
  if (Starts(line, "WaveName:")) {
    // Complex Y whenever the chart holds complex data, whether it was created complex or its
    // waves arrived so: a real row would drop the imaginary part of every evaluated point.
    auto wave =
        std::make_unique<TPlottedWave>(&chart, ReadKeyString(line), "", -1, false, chart.HasComplexData(), nullptr);
    currentWave = PlaceSetupWave(chart, std::move(wave), currentPlot);
    return;
  }
  if (Starts(line, "Wave:")) {
    TSourceWave* source = chart.FindWave(ReadKeyString(line));
    // A source that the chart does not hold leaves no current wave, so its lines cannot fall on
    // the wave before it.
    currentWave = source ? PlaceSetupWave(chart, source->CreatePlottedWave(), currentPlot) : nullptr;
    return;
  }
  if (!currentWave) return;
  TCellAxis* axis = currentPlot ? currentPlot->ActiveAxis : nullptr;
  // Division size and offset belong to the axis, though they stand among the wave's lines. Both
  // spellings of each key set the same field.
  const bool divSize = Starts(line, "WaveYDivSize:") || Starts(line, "WavePrimaryYDivSize:");
  const bool offset = Starts(line, "WaveYOffset:") || Starts(line, "WavePrimaryYOffset:");
  // These lines end here even when there is no axis or the number is unreadable, so they are not
  // passed on to the wave.
  if (divSize || offset) {
    double value = 0;
    if (axis && ReadLineReal(line, value)) (divSize ? axis->DivSize : axis->Offset) = value;
    return;
  }
  currentWave->ReadSetupLine(line);
}

// Sends each line on by its first word and keeps the current chart, plot and wave between lines.
// With onlyChart given, sections of other charts are read past without effect.
void ReadChartSetups(TLineFile& file, TSimDataWindow& window, std::int32_t& activeChartIndex, bool throughHost,
                     TWaveChart* onlyChart) {
  TWaveChart* chart = nullptr;
  TWaveCell* plot = nullptr;
  TPlottedWave* wave = nullptr;
  std::string raw;
  while (ReadKeyLine(file, raw, throughHost)) {
    const std::string_view line = halvane::text::trim(raw);
    if (Starts(line, kSetupsEnd)) return;
    if (Starts(line, "Chart")) {
      if (Starts(line, "Chart:")) {
        // Plot and wave belong to the chart of the previous section; kept, they would receive
        // lines meant for the new one.
        plot = nullptr;
        wave = nullptr;
      }
      ReadSetupChartLine(line, window, chart, onlyChart);
      continue;
    }
    if (!chart || (onlyChart && chart != onlyChart)) continue;
    if (Starts(line, "Cell"))
      chart->ReadCellLine(line, &window, plot);
    else if (Starts(line, "Wave"))
      ReadSetupWaveLine(line, *chart, wave, plot);
    else if (Starts(line, "ActiveChartName:"))
      activeChartIndex = window.FindChartIndex(ReadKeyString(line));
  }
}

// Serves both the spool, whose first line is already the begin marker, and a document, where the
// marker is searched for behind the "SDF:" line. The result tells whether a block was found, not
// whether it named a particular chart.
bool ApplyChartSetups(const std::string& path, TSimDataWindow& window, std::int32_t& activeChartIndex, bool throughHost,
                      TWaveChart* onlyChart) {
  TOpenFile file(throughHost);
  const bool opened =
      throughHost ? rt::HostFileExists(path) && file.OpenHostForReading(path) : file.OpenPlainForReading(path);
  if (!opened) return false;
  std::string line;
  bool found = false;
  if (file.ReadLine(line)) {
    std::string_view text = halvane::text::trim(line);
    if (Starts(text, "SDF:"))
      while (!Starts(text, kSetupsBegin) && file.ReadLine(line)) text = halvane::text::trim(line);
    found = Starts(text, kSetupsBegin);
  }
  if (found) ReadChartSetups(file.Lines(), window, activeChartIndex, throughHost, onlyChart);
  // A chart without a section in the file falls back to its X defaults. A file that could not be
  // opened has returned earlier and leaves this flag alone.
  if (onlyChart && !onlyChart->SetupsRestored) onlyChart->UseXDefaults = true;
  return found;
}

bool WriteSetupSpool(const std::string& path, TSimDataWindow& window) {
  // Holds the decimal separator at a point while the setups are written, so that the spool does
  // not depend on the host's settings.
  const rt::TDecimalSeparatorScope separator('.');
  TOpenFile file(false);
  if (!file.OpenPlainForWriting(path)) return false;
  // Lines written through Lines() do not pass through Note(), so their success is carried
  // separately and joined with that of Close().
  const bool written = WriteChartSetups(file.Lines(), window, false, false);
  return file.Close() && written;
}

// ---- The document ----------------------------------------------------------------------------

namespace {

// The floats of one point in the file: X, X imaginary, Y, Y imaginary where present.
std::int32_t StoredFloats(const TWave& wave) { return 2 + wave.IsXComplex() + wave.IsYComplex(); }

using TKeyLines = std::vector<std::pair<std::string_view, std::string>>;

// The key is kept as a view and must outlive the list, which the literals used here do; the value
// is copied.
void AddLine(TKeyLines& lines, std::string_view key, std::string_view value) { lines.emplace_back(key, value); }

// The order is part of the format. "Wave: " comes first because the reader creates the wave on it,
// and "WaveDataStart" comes last because the raw floats follow it at once.
TKeyLines WaveSectionLines(const TSourceWave& wave) {
  TKeyLines lines;
  AddLine(lines, "Wave: ", wave.Name);
  AddLine(lines, "WaveYUnitStr: ", wave.YUnitStr);
  AddLine(lines, "WaveHint: ", wave.Hint);
  // The raw block has no end mark, so this count, with the two complex flags, is how the reader
  // knows where it stops.
  AddLine(lines, "WavePoints: ", std::to_string(wave.Points.Count()));
  AddLine(lines, "WaveIsXComplex: ", BoolToText(wave.IsXComplex()));
  AddLine(lines, "WaveIsYComplex: ", BoolToText(wave.IsYComplex()));
  AddLine(lines, "WaveType: ", std::to_string(static_cast<std::int32_t>(wave.WaveType)));
  if (wave.IsGenerated()) {
    AddLine(lines, "WaveGenType: ", std::to_string(wave.WaveGenType));
    AddLine(lines, "Cycles: ", std::to_string(wave.Cycles));
    AddLine(lines, "Samples: ", std::to_string(wave.Samples));
    static constexpr std::string_view kSine[] = {
        "SineOffset: ", "SineAmp: ", "SineFreq: ", "SineDelay: ", "SineDamp: ", "SinePhase: "};
    static constexpr std::string_view kPulse[] = {"PulseInit: ", "PulsePulse: ", "PulseDelay: ",  "PulseRise: ",
                                                  "PulseFall: ", "PulseWidth: ", "PulsePeriod: ", "PulsePhase: "};
    // Type 1 has the eight pulse parameters; other types are written with the six sine parameters.
    const std::span<const std::string_view> keys =
        wave.WaveGenType == 1 ? std::span<const std::string_view>(kPulse) : std::span<const std::string_view>(kSine);
    // The position of a key is its slot in GenParams. It must agree with the kGenerator table of
    // the reader, where "PulseRise:" is slot 3 just as it is here.
    for (std::size_t i = 0; i < keys.size(); ++i) AddLine(lines, keys[i], FormatFileGeneral(wave.GenParams[i]));
  }
  AddLine(lines, "WaveDataStart", "");
  return lines;
}

// The wave's points as the file stores them: the stored columns lead each row, the phase
// column (when there is one) comes last and is left out.
bool WritePoints(TOpenFile& file, const TWave& wave, std::vector<float>& buffer) {
  const std::int32_t stored = StoredFloats(wave);
  const std::int32_t columns = wave.Points.Columns();
  // A block holds whole rows only: 131072 rows of two floats, 87381 of three or 65536 of four.
  const std::int32_t rowsPerBlock = kBlockFloats / stored;
  bool ok = true;
  for (std::int32_t first = 0; first < wave.Points.Count(); first += rowsPerBlock) {
    // The last block takes what is left: 200000 rows of two floats go out as 131072 and then
    // 68928. A wave without points writes nothing.
    const std::int32_t rows = std::min(rowsPerBlock, wave.Points.Count() - first);
    buffer.resize(static_cast<std::size_t>(rows) * stored);
    float* out = buffer.data();
    for (std::int32_t i = 0; i < rows; ++i, out += stored) {
      const float* row = wave.Points[first + i];
      if (columns == stored)
        std::memcpy(out, row, sizeof(float) * static_cast<std::size_t>(stored));
      else
        for (std::int32_t c = 0; c < stored; ++c) out[c] = row[c];
    }
    ok = file.Write(buffer.data(), buffer.size() * sizeof(float)) && ok;
  }
  return ok;
}

}  // namespace

bool WriteDocumentFile(const std::string& path, TSimDataWindow& window) {
  const rt::TDecimalSeparatorScope separator('.');
  TOpenFile file(true);
  if (!file.OpenHostForWriting(path)) return false;
  // The tag and "TotalPoints:" must be the first two lines, in this order, because
  // ReadDocumentFile rejects a file that begins otherwise.
  bool ok = file.Line(kFormatTag);
  const std::int64_t total = window.TotalPointCount();
  ProgressStart("", ClampToInt32(total));
  ok = file.Line("TotalPoints: " + std::to_string(total)) && ok;
  // The block stands before the first point data, so ApplyChartSetups reaches it by reading text
  // lines and does not have to pass through raw floats.
  ok = WriteChartSetups(file.Lines(), window, true, true) && ok;
  std::vector<float> buffer;
  for (const auto& chart : window.Charts) {
    ok = file.KeyLine("Chart: ", chart->ChartName) && ok;
    ok = file.Line("ChartXMinReal: " + FormatFileExponent(chart->XMin)) && ok;
    ok = file.Line("ChartXMaxReal: " + FormatFileExponent(chart->XMax)) && ok;
    for (const auto& wave : chart->Waves) {
      for (const auto& [key, value] : WaveSectionLines(*wave)) ok = file.KeyLine(key, value) && ok;
      ok = WritePoints(file, *wave, buffer) && ok;
      // Closes the raw block with a line that carries no key; the reader ignores it.
      ok = file.Line("") && ok;
      ProgressStep(wave->Points.Count());
    }
  }
  ProgressEnd();
  // Close() comes first so that it runs whatever happened before. The result of the setups is
  // contained only in ok, not in the file object.
  return file.Close() && ok;
}

namespace {

// What the reader carries from one line to the next.
class TDocumentReader {
 public:
  TDocumentReader(TOpenFile& file, TSimDataWindow& window, TReadDamage& damage)
      : file_(file), window_(window), damage_(damage) {}

  // Handles one key line; on "WaveDataStart" and the setup marker it also reads on in the same
  // file. Lines that match no key are ignored, and wave lines before the first wave have no
  // effect.
  void Line(std::string_view line) {
    if (Starts(line, kSetupsBegin)) {
      // The charts of the file do not exist yet at this point, so the setups are left for the
      // second pass.
      SkipChartSetups(file_.Lines(), true);
    } else if (Starts(line, "Chart:")) {
      chart_ = window_.AppendChart(ReadKeyString(line));
    } else if (Starts(line, "Wave:")) {
      // Created with real columns; DataBlock sets the final layout once the complex flags have
      // been read.
      if (chart_) wave_ = chart_->AddSourceWave(ReadKeyString(line), false, false, "");
    } else if (Starts(line, "WaveDataStart")) {
      DataBlock();
    } else if (Starts(line, "WavePoints:")) {
      points_ = Int(line, points_);
      if (points_ < 0) {
        damage_.Add("A wave announces a negative number of points.");
        // The count is set to zero so that reading stops at once and goes on with the next key
        // line.
        points_ = 0;
      }
    } else if (Starts(line, "WaveIsXComplex:")) {
      xComplex_ = ReadKeyBool(line);
    } else if (Starts(line, "WaveIsYComplex:")) {
      yComplex_ = ReadKeyBool(line);
      if (yComplex_ && wave_) wave_->ComplexFunction = cfMagnitude;
    } else if (wave_) {
      WaveLine(line);
    }
  }

 private:
  std::int32_t Int(std::string_view line, std::int32_t current) {
    // INT32_MIN stands for "no number", so a stored -2147483648 also counts as unreadable. The
    // current value is then kept and the problem recorded.
    const std::int32_t value = ReadKeyInt(line, INT32_MIN);
    if (value != INT32_MIN) return value;
    damage_.Add("A number cannot be read: " + std::string(line));
    return current;
  }

  void WaveLine(std::string_view line) {
    // Sine and pulse parameters share one array, so the same slot means different things: slot 3
    // is the delay of a sine but the rise of a pulse.
    static constexpr std::pair<std::string_view, std::size_t> kGenerator[] = {
        {"SineOffset:", 0}, {"SineAmp:", 1},    {"SineFreq:", 2},    {"SineDelay:", 3},  {"SineDamp:", 4},
        {"SinePhase:", 5},  {"PulseInit:", 0},  {"PulsePulse:", 1},  {"PulseDelay:", 2}, {"PulseRise:", 3},
        {"PulseFall:", 4},  {"PulseWidth:", 5}, {"PulsePeriod:", 6}, {"PulsePhase:", 7}};
    if (Starts(line, "WaveYUnitStr:")) {
      wave_->SetYUnitStr(ReadKeyString(line));
    } else if (Starts(line, "WaveHint:")) {
      wave_->Hint = ReadKeyString(line);
    } else if (Starts(line, "WaveType:")) {
      // The stored number is kept as it is, known or not.
      wave_->WaveType =
          static_cast<TWaveType>(static_cast<std::uint8_t>(Int(line, static_cast<std::int32_t>(wave_->WaveType))));
    } else if (Starts(line, "WaveGenType:")) {
      wave_->WaveGenType = static_cast<std::uint8_t>(Int(line, wave_->WaveGenType));
    } else if (Starts(line, "Samples:")) {
      wave_->Samples = Int(line, wave_->Samples);
    } else if (Starts(line, "Cycles:")) {
      wave_->Cycles = Int(line, wave_->Cycles);
    } else {
      for (const auto& [key, index] : kGenerator)
        if (Starts(line, key)) {
          if (!ReadLineReal(line, wave_->GenParams[index]))
            damage_.Add("A number cannot be read: " + std::string(line));
          return;
        }
    }
  }

  // Reads the announced points, or fewer when the file ends first. A block before any wave,
  // or one that would change the columns of a wave that already has points, is read and
  // dropped.
  void DataBlock() {
    TSourceWave* target = wave_;
    // A second block with the same columns is appended to the points already there. Different
    // columns would not fit the existing rows.
    if (target && target->Points.Count() > 0 &&
        (target->IsXComplex() != xComplex_ || target->IsYComplex() != yComplex_)) {
      damage_.Add("A second data block of wave " + target->Name + " has other columns and is dropped.");
      target = nullptr;
    }
    if (target && target->Points.Count() == 0) target->SetLayout(xComplex_, yComplex_);
    // Computed from the flags and not from the wave, because a block without a target must still
    // be read to its end; otherwise its floats would be taken for key lines.
    const std::int32_t stored = 2 + xComplex_ + yComplex_;
    const std::int32_t read = ReadPoints(target, stored);
    if (read < points_)
      damage_.Add("The point data of wave " + (wave_ ? wave_->Name : std::string("?")) + " ends early.");
    ProgressStep(read);
  }

  std::int32_t ReadPoints(TSourceWave* target, std::int32_t stored) {
    if (target && !target->IsYComplex()) return ReadRealPoints(target->Points);
    // The buffer is limited to one block, so an exaggerated point count in the file does not
    // decide how much memory is taken here.
    const std::int32_t rowsPerBlock = kBlockFloats / stored;
    std::int32_t done = 0;
    while (done < points_) {
      const std::int32_t rows = std::min(rowsPerBlock, points_ - done);
      buffer_.resize(static_cast<std::size_t>(rows) * stored);
      const std::size_t bytes = file_.Read(buffer_.data(), buffer_.size() * sizeof(float));
      // Only complete rows count: with four floats, or 16 bytes, to a row, 100 bytes give six rows
      // and the last four bytes are dropped.
      const auto whole = static_cast<std::int32_t>(bytes / (sizeof(float) * static_cast<std::size_t>(stored)));
      if (target) Append(*target, whole, stored);
      done += whole;
      if (whole < rows) break;  // the file ended; a partial last point is dropped
    }
    return done;
  }

  // A wave of real Y stores its rows as the file does: they are read in place, a run of a
  // block at a time, and narrowed there.
  std::int32_t ReadRealPoints(TPointRows& rows) {
    const auto rowBytes = sizeof(float) * static_cast<std::size_t>(rows.Columns());
    std::int32_t done = 0;
    while (done < points_) {
      // The rows are added before their data arrives, and the loop asks again until the announced
      // number has been covered. After a short read the unfilled rows must therefore be removed
      // again.
      const std::span<float> run = rows.AppendRun(points_ - done);
      const std::size_t bytes = file_.Read(run.data(), run.size_bytes());
      const auto whole = static_cast<std::int32_t>(bytes / rowBytes);
      const auto wanted = static_cast<std::int32_t>(run.size_bytes() / rowBytes);
      // Only the rows that were read completely are narrowed; what lies behind them in the run was
      // not filled by a whole row.
      NarrowSingles(run.first(static_cast<std::size_t>(whole) * static_cast<std::size_t>(rows.Columns())));
      done += whole;
      if (whole < wanted) {
        rows.DropLast(wanted - whole);  // the file ended; a partial last point is dropped
        break;
      }
    }
    return done;
  }

  void Append(TSourceWave& wave, std::int32_t rows, std::int32_t stored) {
    const float* in = buffer_.data();
    const bool xComplex = wave.IsXComplex();
    for (std::int32_t i = 0; i < rows; ++i, in += stored) {
      // A row holds X, the imaginary X if present, Y and the imaginary Y. With a real X, Y is at 1
      // and its imaginary part at 2; with a complex X they are at 2 and 3. The last index is valid
      // because waves with a real Y went through ReadRealPoints.
      const float xIm = xComplex ? in[1] : 0.0f;
      const float y = in[xComplex ? 2 : 1];
      wave.AppendRow(wave.MakePoint(in[0], xIm, y, in[xComplex ? 3 : 2]));
    }
  }

  TOpenFile& file_;
  TSimDataWindow& window_;
  TReadDamage& damage_;
  TWaveChart* chart_ = nullptr;
  TSourceWave* wave_ = nullptr;
  // The count and the two flags stay in force until the next line of their kind, so they have to
  // stand before the "WaveDataStart" they apply to.
  std::int32_t points_ = 0;
  bool xComplex_ = false;
  bool yComplex_ = false;
  std::vector<float> buffer_;
};

}  // namespace

namespace {

// In a damaged document the setups may name waves whose data was cut off: their expressions
// cannot compile. Marked failed, they leave during the recalculation without an error box
// each; the damage message names them instead.
void SetAsideWavesOfLostData(TSimDataWindow& window, TReadDamage& damage) {
  for (const auto& chart : window.Charts) {
    std::vector<std::string> names;
    for (const auto& source : chart->Waves) names.push_back(source->Name);
    SortLongestFirst(names);
    // Gathered from the plots and the table rows alike, since a chart keeps its shown waves in one
    // or the other.
    std::vector<TPlottedWave*> waves;
    for (const auto& plot : chart->Cells) std::ranges::copy(plot->GetWaves(), std::back_inserter(waves));
    for (const auto& row : chart->TableWaves) waves.push_back(row.get());
    for (TPlottedWave* wave : waves) {
      if (wave->Source) continue;
      // The evaluated form must be derived first, because the trial compilation below works on it.
      wave->DeriveEvalExpression();
      std::vector<TSourceWave*> used;
      if (ParseAndCompile(*chart, wave->EvalExpression, names, used, false)) continue;
      wave->Failed = true;
      damage.LostWaves.push_back(wave->Name);
    }
  }
}

}  // namespace

bool ReadDocumentFile(const std::string& path, TSimDataWindow& window, std::int32_t& activeChartIndex,
                      TReadDamage& damage) {
  TOpenFile file(true);
  if (!file.OpenHostForReading(path)) return false;
  std::string line;
  // Like a file that cannot be opened, this returns false with nothing added to damage. A wrong
  // header also returns false but records a problem, which is how callers can tell the cases
  // apart.
  if (!file.ReadLine(line)) return false;  // an empty file is a document not yet written
  if (line.find("SDF:") == std::string::npos || !file.ReadLine(line) ||
      line.find("TotalPoints:") == std::string::npos) {
    damage.Add("It is not a Korvel document file.");
    return false;
  }
  activeChartIndex = 0;
  // A total that is unreadable or negative starts the progress at 0; it does not affect how many
  // points are read.
  ProgressStart("", std::max(ReadKeyInt(line, 0), 0));
  TDocumentReader reader(file, window, damage);
  while (file.ReadKeyLine(line)) reader.Line(halvane::text::trim(line));
  // Closed here because the next step opens the same path again from the beginning.
  file.Close();
  ApplyChartSetups(path, window, activeChartIndex, true, nullptr);
  // Must come after the setups, which create the expression waves, and before the recalculation,
  // which would otherwise try to compile those that lost their data.
  if (damage.Any()) SetAsideWavesOfLostData(window, damage);
  window.RecalculateAllExpressions();
  ProgressEnd();
  // True also for a damaged document that was read in part, so callers have to look at damage as
  // well.
  return true;
}

}  // namespace korvel

// ---- Stored-wave and comma-separated files -------------------------------------------------

namespace korvel {
namespace {

constexpr std::string_view kTextKind = "TEXT";
constexpr std::string_view kInvalidColumnCharacters = "(/+-*)";
constexpr std::size_t kRejectedNamesShown = 180;

// A value as the 48-bit real of these files holds it: 40 significant bits, nothing below
// 2^-128, and at most its largest magnitude.
double ThroughReal48(double value) {
  if (!std::isfinite(value)) return value;
  static const double kSmallest = std::ldexp(1.0, -128);
  // This is (2 - 2^-39) * 2^126, the largest value with 40 significant bits below 2^127. Larger
  // magnitudes are held at it with their sign.
  static const double kLargest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  const double magnitude = std::fabs(value);
  if (magnitude < kSmallest) return 0;
  if (magnitude > kLargest) return std::copysign(kLargest, value);
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent);
  // frexp gives a mantissa from 0.5 up to 1; scaled by 2^40 it is rounded to a whole number and
  // scaled back. For 0.1, 879609302220.8 is rounded to 879609302221, so FormatFileGeneral then
  // gives 0.100000000000023.
  return std::ldexp(std::nearbyint(std::ldexp(mantissa, 40)), exponent - 40);
}

// Lines of these files end with a carriage return before the line writer's line feed.
bool WriteTextLine(TOpenFile& file, std::string_view text) { return file.Line(std::string(text) + '\r'); }

// Takes the line by value because NextToken removes what it reads from it.
std::string FirstToken(std::string line) {
  std::string token;
  NextToken(line, token);
  return token;
}

// The whole token must be a number. On "12x" the answer is false although value already holds 12,
// so it must not be used after a failure.
bool ReadInteger(std::string_view token, std::int32_t& value) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  return !token.empty() && ec == std::errc() && end == token.data() + token.size();
}

double TokenValue(std::string_view token) {
  double value = 0;
  ParseFloatText(token, value);
  return value;
}

bool Confirmed(const std::string& question) { return rt::ConfirmYesNo(halvane::text::shortText(question)); }

// The stored-wave header: the name, the announced point count and complex flag.
struct TStoredWaveHeader {
  std::string Name;
  std::int32_t Count = 0;
  bool Complex = false;
};

// Reads only the first two lines. The X unit and Y unit lines that follow are left for
// ReadStoredWave, which relies on this position in the file.
bool ReadStoredWaveHeader(TOpenFile& file, TStoredWaveHeader& header) {
  std::string line;
  if (!file.ReadLine(line)) return false;
  header.Name = FirstToken(line);
  if (!file.ReadLine(line)) return false;
  std::string count, flag;
  NextToken(line, count);
  NextToken(line, flag);
  std::int32_t flagValue = 0;
  if (!ReadInteger(count, header.Count) || header.Count < 0 || !ReadInteger(flag, flagValue) ||
      (flagValue != 0 && flagValue != 1))
    return false;
  header.Complex = flagValue == 1;
  return !header.Name.empty();
}

// Asks what the file's wave and the chart disagree on; false when the user declined.
bool AcceptStoredWave(const TWaveChart& chart, bool chartIsComplex, bool waveIsComplex, const std::string& waveXUnit) {
  // At most one of the two questions about complex data can apply; the one about the X unit may
  // follow it. Units are compared as plain text.
  if (waveIsComplex && !chartIsComplex &&
      !Confirmed("Wave is complex but active chart is real.  Do you wish to continue?"))
    return false;
  if (chartIsComplex && !waveIsComplex &&
      !Confirmed("Active Chart is complex but wave is real.  Do you wish to continue?"))
    return false;
  return waveXUnit == chart.GetXUnitStr() ||
         Confirmed("Chart has x-axis: " + chart.GetXUnitStr() + " and wave has x-axis: " + waveXUnit +
                   ".  Do you wish to continue?");
}

void GiveUniqueName(const TWaveChart& chart, TSourceWave& wave) {
  // Tries suffixes from 1 upwards until no wave of the chart has the name. The wave must not be in
  // the chart yet, or it would find itself.
  for (std::int32_t n = 1; chart.FindWave(wave.Name); ++n) wave.SetNameSuffix(n);
}

// "V(out)" is refused for its parentheses, while "Vout" is accepted unless a wave of the chart
// already has exactly that name.
bool IsValidColumnName(const TWaveChart& chart, const std::string& name) {
  if (name.find_first_of(kInvalidColumnCharacters) != std::string::npos) return false;
  return std::none_of(chart.Waves.begin(), chart.Waves.end(), [&](const auto& wave) { return wave->Name == name; });
}

std::string RejectedNamesText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    // Tested before a name is added, so the text may pass the limit by one name: two names of 100
    // characters give 201, and the third is replaced by "...".
    if (text.size() >= kRejectedNamesShown) return text + "...";
    text += (text.empty() ? "" : ",") + name;
  }
  return text;
}

}  // namespace

// Rounds first, so the text shows the value as a 48-bit real would hold it. The decimal mark is
// the host's, unlike in documents, which use a point.
std::string FormatExchangeNumber(double value) {
  std::string text = FormatFileGeneral(ThroughReal48(value));
  std::replace(text.begin(), text.end(), '.', rt::DecimalSeparator());
  return text;
}

bool WriteStoredWave(const std::string& path, TSimDataWindow& window, const TWave& wave) {
  if (!window.ActiveChart) return false;
  const TWaveChart& chart = *window.ActiveChart;
  // The chart decides, not the wave: in a complex chart a real wave also gets the third column.
  const bool complex = chart.HasComplexData();
  rt::VFSCreateFile(path, std::string(kTextKind), nullptr);
  TOpenFile file(true);
  if (!file.OpenHostForWriting(path, std::string(kTextKind))) return false;
  WriteTextLine(file, wave.Name);
  // A 32-bit count fits into 40 significant bits and 15 digits, so it comes out as a plain whole
  // number, as ReadInteger requires.
  WriteTextLine(file, FormatExchangeNumber(wave.Points.Count()) + '\t' + (complex ? '1' : '0'));
  WriteTextLine(file, chart.GetXUnitStr());
  WriteTextLine(file, wave.GetYUnitStr());
  for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
    const float* row = wave.Points[i];
    std::string line = FormatExchangeNumber(wave.GetX(row)) + '\t' + FormatExchangeNumber(wave.GetY(row));
    if (complex) line += '\t' + FormatExchangeNumber(wave.GetYIm(row));
    WriteTextLine(file, line);
  }
  // The results of the single lines are not tested above because the file object has noted them; a
  // failure among them makes this false.
  return file.Close();
}

bool ReadStoredWave(const std::string& path, bool chartIsComplex, TSimDataWindow& window) {
  if (!window.ActiveChart) return false;
  TWaveChart& chart = *window.ActiveChart;
  TOpenFile file(true);
  if (!file.OpenHostForReading(path)) {
    rt::ShowError("File read error.");
    return false;
  }
  TStoredWaveHeader header;
  if (!ReadStoredWaveHeader(file, header)) {
    rt::ShowError("The file " + path + " is not a stored wave file.");
    return false;
  }
  std::string line;
  file.ReadLine(line);
  if (!AcceptStoredWave(chart, chartIsComplex, header.Complex, FirstToken(line))) return false;

  // The wave takes the chart's type, not the file's, and its X is real.
  auto wave = std::make_unique<TSourceWave>(&chart, header.Name, false, chartIsComplex);
  wave->WaveType = TWaveType::Simulation;
  GiveUniqueName(chart, *wave);
  file.ReadLine(line);
  wave->SetYUnitStr(FirstToken(line));
  // A complex file in a real chart gives up its third column, and a real file has none to read.
  const bool readImaginary = chartIsComplex && header.Complex;
  std::int32_t read = 0;
  for (; read < header.Count && file.ReadLine(line); ++read) {
    std::string x, y, yIm;
    NextToken(line, x);
    NextToken(line, y);
    if (readImaginary) NextToken(line, yIm);
    wave->AddPoint(TokenValue(x), 0, TokenValue(y), TokenValue(yIm));
  }
  chart.Waves.push_back(std::move(wave));
  // The wave was put into the list directly, so the cached names no longer match it and have to be
  // dropped here.
  chart.SourceNameCache.reset();
  if (read < header.Count) {
    // What the file still held is kept: the user may want the points it has.
    TReadDamage damage;
    damage.Add("It announces " + std::to_string(header.Count) + " points but holds " + std::to_string(read) + ".");
    rt::ShowError(damage.Text(path));
  }
  return true;
}

void ExportWavesCsv(const std::string& path, const std::vector<TWave*>& waves, TSimDataWindow& window) {
  if (!window.ActiveChart) return;
  TWaveChart& chart = *window.ActiveChart;
  TOpenFile file(false);
  if (!file.OpenPlainForWriting(path, true)) {
    rt::ShowError("File write error.");
    return;
  }
  // The header needs some text for the X column, so a chart without an X unit gets "-".
  std::string header = chart.GetXUnitStr().empty() ? "-" : chart.GetXUnitStr();
  for (const TWave* wave : waves) header += "," + wave->Name;
  WriteTextLine(file, header);
  const auto copies = ResampleWaves(chart, std::vector<const TWave*>(waves.begin(), waves.end()));
  // The X column comes from the first copy and one row index serves all copies, so they must share
  // the same X points, which is what the resampling is for. Without waves only the header is
  // written.
  const std::int32_t rows = copies.empty() ? 0 : copies.front()->Points.Count();
  for (std::int32_t i = 0; i < rows; ++i) {
    std::string line = FormatExchangeNumber(copies.front()->GetX(std::as_const(copies.front()->Points)[i]));
    for (const auto& copy : copies) line += "," + FormatExchangeNumber(copy->DisplayY(i));
    WriteTextLine(file, line);
  }
  // Reports a failure of any earlier line too. The new content takes the old file's place only in
  // this call, so after a failed write the old file is still there.
  if (!file.Close()) rt::ShowError("File write error.");
}

void ImportWavesCsv(const std::string& path, TSimDataWindow& window) {
  if (!window.ActiveChart) return;
  TWaveChart& chart = *window.ActiveChart;
  TOpenFile file(false);
  if (!file.OpenPlainForReading(path, true)) {
    rt::ShowError("File read error.");
    return;
  }
  std::string line, token;
  ReadFileLineStr(file.Lines().Plain, line);
  NextTokenStr(line, token);  // the X column's name is not used
  std::vector<std::unique_ptr<TSourceWave>> newWaves;
  std::vector<bool> rejectedColumns;
  std::vector<std::string> rejectedNames;
  while (!line.empty()) {
    NextTokenStr(line, token);
    const bool valid = IsValidColumnName(chart, token);
    // One entry for each column after X, accepted or not, so that the data lines can be matched by
    // position.
    rejectedColumns.push_back(!valid);
    if (!valid) {
      rejectedNames.push_back(token);
      continue;
    }
    newWaves.push_back(std::make_unique<TSourceWave>(&chart, token, false, false));
    newWaves.back()->WaveType = TWaveType::Imported;
  }
  // Asked before the chart is touched: when the user declines, the new waves are simply destroyed.
  if (!rejectedNames.empty() && !Confirmed("The following waves have invalid or already used names: " +
                                           RejectedNamesText(rejectedNames) + ".  Do you want to continue?"))
    return;

  while (ReadFileLineStr(file.Lines().Plain, line)) {
    NextTokenStr(line, token);
    const double x = TokenValue(token);
    std::size_t column = 0;
    for (const auto& wave : newWaves) {
      bool skipped = false;
      // Steps over rejected columns to reach the wave's own. With columns A, B(1) and C, the
      // second is rejected: A takes the first value, then C reads the second, skips it and takes
      // the third.
      do {
        NextTokenStr(line, token);
        skipped = column < rejectedColumns.size() && rejectedColumns[column];
        ++column;
      } while (skipped);
      wave->AddPoint(x, 0, TokenValue(token), 0);
    }
  }
  // The waves join the chart only after the whole file has been read.
  for (auto& wave : newWaves) chart.Waves.push_back(std::move(wave));
  chart.SourceNameCache.reset();
  window.Modified = true;
}

}  // namespace korvel
