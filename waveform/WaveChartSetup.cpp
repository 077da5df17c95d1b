// The chart-setup text lines of a chart, its plots, their Y axes and their waves, in one place
// so that the keys and the number format of the writers and the readers cannot drift apart.
// Readers never throw: a line they cannot use is ignored and the current value kept.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "WaveChart.h"
#include "platform/Text.h"

namespace korvel {
namespace {

// The reader keys leave off the blank that the writers put after the colon, so a line matches with
// or without it. The test is a case-sensitive prefix test, and the colon is what keeps a key from
// also taking a longer one.
bool Matches(std::string_view line, std::string_view key) { return line.starts_with(key); }

// Reals as 15 significant digits in scientific form with at least three exponent digits
// ("1.00000000000000E+003"), always with ".".
std::string FormatSetupReal(double value) {
  // The longest result has 22 characters: a sign, one digit, the point, 14 digits, the "e", its
  // sign and three exponent digits. The buffer therefore cannot run out.
  char buffer[64];
  // Precision 14 counts the digits after the point; with the one before it that makes 15.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;  // inf and nan have no exponent to widen
  text[e] = 'E';
  // Counts the exponent digits by skipping the "E" and its sign. For 1000 the text ends in "E+03",
  // so digits is 2 and one zero goes in, giving "E+003"; "E+100" already has three and stays as it
  // is.
  const std::size_t digits = text.size() - (e + 2);
  if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  return text;
}

// The value text after the key, without the blanks around it.
std::string_view ValueText(std::string_view line, std::string_view key) {
  // substr throws when its start lies past the end of the text. The min turns a line shorter than
  // its key into an empty value, which the number parsers refuse.
  return halvane::text::trim(line.substr(std::min(key.size(), line.size())));
}

// Succeeds only if the whole text is one number that fits 32 bits: "12" is taken, while "12 px",
// an empty text and 3000000000 are refused. The value is assigned after all checks, so a refused
// line leaves the caller's variable untouched.
bool ParseSetupInt(std::string_view line, std::string_view key, std::int32_t& value) {
  std::string_view text = ValueText(line, key);
  // from_chars accepts a minus sign but no plus sign, so a leading plus has to go first.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Follows the same whole-text rule as ParseSetupInt. from_chars also reads "inf" and "nan", which
// FormatSetupReal can write, so the isfinite test is needed to keep them out of the chart's
// fields.
bool ParseSetupReal(std::string_view line, std::string_view key, double& value) {
  std::string_view text = ValueText(line, key);
  if (text.starts_with('+')) text.remove_prefix(1);
  double parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Integer fields with a range: a value outside it would break drawing and is not taken.
template <class T>
void ReadRanged(std::string_view line, std::string_view key, T& field, std::int32_t low, std::int32_t high) {
  // Callers whose field has no limits pass INT32_MIN and INT32_MAX; then only a text that does not
  // parse is refused.
  std::int32_t value = 0;
  if (ParseSetupInt(line, key, value) && value >= low && value <= high) field = static_cast<T>(value);
}

// Byte fields keep the low byte of the number written, as a byte always did; a low byte that
// would still break drawing is not taken.
template <class T>
void ReadByteField(std::string_view line, std::string_view key, T& field, std::int32_t highest) {
  std::int32_t value = 0;
  if (!ParseSetupInt(line, key, value)) return;
  // 258 becomes 2 and -1 becomes 255 before the comparison with the highest value. With a highest
  // value of 1, a written 256 is therefore taken as 0, while 2 is refused.
  const std::int32_t lowByte = value & 0xFF;
  if (lowByte <= highest) field = static_cast<T>(lowByte);
}

// The parse result can be dropped because a failed parse leaves the field as it was.
void ReadReal(std::string_view line, std::string_view key, double& field) { ParseSetupReal(line, key, field); }

// Writes key-value lines; remembers whether every line went out.
class TSetupWriter {
 public:
  // The writer only borrows the file, so several writers can follow each other on the same one,
  // each with its own success flag.
  TSetupWriter(TLineFile& file, bool throughHost) : File(file), ThroughHost(throughHost) {}

  // The write stands to the left of "&& Ok" so that it runs even after an earlier failure. Once Ok
  // is false it stays false.
  void Line(std::string_view text) { Ok = WriteFileLine(File, text, ThroughHost) && Ok; }
  void Text(std::string_view key, std::string_view value) {
    // A line break inside a name would end the line early and corrupt the block.
    std::string flat(value);
    // Each break character becomes one blank, so a "\r\n" pair leaves two blanks and the text
    // keeps its length.
    for (char& c : flat)
      if (c == '\r' || c == '\n') c = ' ';
    Ok = WriteKeyLine(File, key, flat, ThroughHost) && Ok;
  }
  // The key is joined to the value as it stands, so callers must include the colon and the blank
  // in it. The 64-bit parameter takes 32-bit fields and plot indexes alike.
  void Int(std::string_view key, std::int64_t value) { Line(std::string(key) + std::to_string(value)); }
  void Real(std::string_view key, double value) { Line(std::string(key) + FormatSetupReal(value)); }
  void Bool(std::string_view key, bool value) { Line(std::string(key) + std::string(BoolToText(value))); }
  bool Done() const { return Ok; }

 private:
  TLineFile& File;
  bool ThroughHost;
  bool Ok = true;
};

// The kLast values are the highest that ReadByteField accepts for their fields. An enumerator
// added after one of them is refused on reading until the constant is moved along.
constexpr std::int32_t kLastXDataType = cfMagnitudeDB;
constexpr std::int32_t kLastYDataType = cfGroupDelay;
constexpr std::int32_t kLastScaleMode = 1;
constexpr std::int32_t kLastPenStyle = static_cast<std::int32_t>(halvane::platform::PenStyle::InsideFrame);
// The logarithm of base 1 is zero, so no scale can be built on it; 2 is the first whole base that
// works.
constexpr std::int32_t kSmallestLogBase = 2;
// Far beyond the bases 2 and 10 the viewer offers: a logarithmic axis draws a tick for every
// step of its base in each decade.
constexpr std::int32_t kLargestLogBase = 1000;
// More divisions than any scale of the viewer makes (a base-2 logarithmic X axis over every
// double has about 2100, a Y axis at most a dozen): each is drawn, so a damaged count would keep
// the window busy for hours.
constexpr std::int32_t kMostDivisions = 10000;

}  // namespace

// ---- Waves -----------------------------------------------------------------------------------

bool TPlottedWave::WriteSetup(TLineFile& file, bool throughHost, bool withColor) const {
  // Table rows are written with withColor false, so their blocks carry no WaveColor line and
  // reading them back leaves the color alone.
  TSetupWriter out(file, throughHost);
  out.Text("WaveName: ", Name);
  out.Text("WaveEq: ", Expression);
  if (withColor) out.Int("WaveColor: ", Color);
  out.Text("WaveYUnitStr: ", YUnitStr);
  return out.Done();
}

// Takes the expression, the color and the unit. A WaveName line changes nothing here, although
// WriteSetup puts it first.
void TPlottedWave::ReadSetupLine(std::string_view line) {
  if (Matches(line, "WaveEq:"))
    Expression = ReadKeyString(line);
  else if (Matches(line, "WaveColor:"))
    ReadRanged(line, "WaveColor:", Color, INT32_MIN, INT32_MAX);
  else if (Matches(line, "WaveYUnitStr:"))
    ChooseYUnitStr(ReadKeyString(line));
}

// ---- Y axes ----------------------------------------------------------------------------------

bool TCellAxis::WriteSetup(TLineFile& file, bool throughHost) const {
  TSetupWriter out(file, throughHost);
  // This line must stay the first of the axis block: TWaveCell::ReadSetupLine opens an axis when
  // it meets this key, and the lines after it go to that axis.
  out.Int("CellAxisDivisions: ", Divisions);
  out.Text("CellAxisLabel: ", Label);
  out.Text("CellAxisUnits: ", Units);
  out.Bool("CellAxisAutoMin: ", AutoMin);
  out.Bool("CellAxisAutoMax: ", AutoMax);
  out.Bool("CellAxisAutoDiv: ", AutoDiv);
  out.Bool("CellAxisAutoUnits: ", AutoUnits);
  out.Real("CellAxisDivSize: ", DivSize);
  out.Real("CellAxisOffset: ", Offset);
  // The axis's own result is taken before its waves are written. In the loop the call stands
  // before "&& ok", so a failing wave does not keep the following ones from being written.
  bool ok = out.Done();
  for (const auto& wave : Waves) ok = wave->WriteSetup(file, throughHost) && ok;
  return ok;
}

// CellAxisDivisions is missing from this chain because the plot handles it itself, as the start of
// an axis.
void TCellAxis::ReadSetupLine(std::string_view line) {
  if (Matches(line, "CellAxisLabel:"))
    SetLabel(ReadKeyString(line));
  else if (Matches(line, "CellAxisUnits:"))
    SetUnits(ReadKeyString(line));
  else if (Matches(line, "CellAxisAutoMin:"))
    AutoMin = ReadKeyBool(line);
  else if (Matches(line, "CellAxisAutoMax:"))
    AutoMax = ReadKeyBool(line);
  else if (Matches(line, "CellAxisAutoDiv:"))
    AutoDiv = ReadKeyBool(line);
  else if (Matches(line, "CellAxisAutoUnits:"))
    AutoUnits = ReadKeyBool(line);
  else if (Matches(line, "CellAxisDivSize:"))
    ReadReal(line, "CellAxisDivSize:", DivSize);
  else if (Matches(line, "CellAxisOffset:"))
    ReadReal(line, "CellAxisOffset:", Offset);
}

// ---- Plots -----------------------------------------------------------------------------------

bool TWaveCell::WriteSetup(TLineFile& file, bool throughHost) const {
  TSetupWriter out(file, throughHost);
  out.Int("CellHeight: ", Height);
  out.Bool("CellIsScaled: ", IsScaled);
  // This key has no colon, and the reader matches it without one. Both sides have to change
  // together, or stored titles are no longer recognized.
  out.Text("CellTitle ", Title);
  out.Bool("CellXGrid: ", XGrid);
  out.Bool("CellYGrid: ", YGrid);
  out.Bool("CellMinorGrid: ", MinorGrid);
  out.Int("CellGridStyle: ", GridStyle);
  bool ok = out.Done();
  // Stays 0, the first axis, when ActiveAxis is null or is not found among Axes.
  std::int32_t selected = 0;
  for (std::size_t i = 0; i < Axes.size(); ++i) {
    ok = Axes[i]->WriteSetup(file, throughHost) && ok;
    if (Axes[i].get() == ActiveAxis) selected = static_cast<std::int32_t>(i);
  }
  // The result of the first writer is already in ok, so the line after the axes gets a writer of
  // its own and its result is merged at the end.
  TSetupWriter tail(file, throughHost);
  // Has to follow all axis blocks: reading each block moves ActiveAxis to that axis, and an index
  // can only be resolved once the axes exist.
  tail.Int("CellSelectedAxis: ", selected);
  return tail.Done() && ok;
}

// ActiveAxis doubles as the reading position: a CellAxisDivisions line sets it, other axis lines
// go to it, and CellSelectedAxis finally puts the selection in place.
void TWaveCell::ReadSetupLine(std::string_view line) {
  if (Matches(line, "CellHeight:")) {
    ReadRanged(line, "CellHeight:", Height, INT32_MIN, INT32_MAX);
  } else if (Matches(line, "CellIsScaled:")) {
    IsScaled = ReadKeyBool(line);
  } else if (Matches(line, "CellTitle")) {
    SetTitle(ReadKeyString(line));
  } else if (Matches(line, "CellXGrid:")) {
    XGrid = ReadKeyBool(line);
  } else if (Matches(line, "CellYGrid:")) {
    YGrid = ReadKeyBool(line);
  } else if (Matches(line, "CellMinorGrid:")) {
    MinorGrid = ReadKeyBool(line);
  } else if (Matches(line, "CellGridStyle:")) {
    ReadByteField(line, "CellGridStyle:", GridStyle, kLastPenStyle);
  } else if (Matches(line, "CellAxisDivisions:")) {
    // A new plot's empty first axis takes the first axis's lines; so does a later axis as
    // long as the first still shows no wave.
    if (Axes.empty() || !Axes.front()->Waves.empty()) AddAxis();
    // With two stored axes, the first block reuses the empty axis. If a wave has been put on it by
    // the time the second block starts, that block gets a new axis, which is then the last one.
    ActiveAxis = Axes.back().get();
    // A count outside 1 to kMostDivisions is ignored, but the axis has been chosen by then, so the
    // rest of its block still lands in the right place.
    ReadRanged(line, "CellAxisDivisions:", ActiveAxis->Divisions, 1, kMostDivisions);
  } else if (Matches(line, "CellSelectedAxis:")) {
    std::int32_t index = 0;
    if (ParseSetupInt(line, "CellSelectedAxis:", index)) SelectAxis(index);
  } else if (ActiveAxis) {
    // Whatever is not a plot key is offered to the current axis, which ignores keys it does not
    // know. Without an axis the line is dropped.
    ActiveAxis->ReadSetupLine(line);
  }
}

// ---- Charts ----------------------------------------------------------------------------------

bool TWaveChart::WriteSetup(TLineFile& file, bool forceX, bool throughHost) const {
  // The order matters to the reader: the settings say whether the chart is a table, then come the
  // rows or plots, and last the state, whose plot indexes are checked against the plots read so
  // far.
  bool ok = WriteSettings(file, forceX, throughHost);
  if (IsTable) {
    for (const auto& wave : TableWaves) ok = wave->WriteSetup(file, throughHost, false) && ok;
  } else {
    for (std::size_t i = 0; i < Cells.size(); ++i) {
      TSetupWriter out(file, throughHost);
      // The index only marks the start of a plot block. ReadCellLine does not parse it but appends
      // a plot, so the order of the blocks decides the order of the plots.
      out.Int("Cell: ", static_cast<std::int64_t>(i));
      // If the "Cell: " line fails, the plot's block is skipped, since its lines would be read as
      // part of the plot before it. Later plots are still tried.
      ok = out.Done() && Cells[i]->WriteSetup(file, throughHost) && ok;
    }
  }
  return WriteState(file, throughHost) && ok;
}

bool TWaveChart::WriteSettings(TLineFile& file, bool forceX, bool throughHost) const {
  TSetupWriter out(file, throughHost);
  out.Text("Chart: ", ChartName);
  out.Int("ChartView: ", PlotsPerPage);
  out.Text("ChartTitle: ", Title);
  out.Int("ChartBackgroundColor: ", BackgroundColor);
  out.Int("ChartForegroundColor: ", ForegroundColor);
  out.Int("ChartGridColor: ", GridColor);
  // The X range is stored only when the caller forces it or it differs from the fit. Otherwise the
  // single line ChartUseXDefaults: TRUE stands in for the whole group.
  if (forceX || !XMatchesFit()) {
    out.Int("ChartXDivisions: ", XDivisions);
    out.Real("ChartXOffset: ", XOffset);
    out.Real("ChartXDivSize: ", XDivSize);
    out.Real("ChartXMin: ", XMin);
    out.Real("ChartXMax: ", XMax);
    out.Bool("ChartAutoXMin: ", AutoXMin);
    out.Bool("ChartAutoXMax: ", AutoXMax);
    // Another key without a colon; ReadSetupLine matches it in the same form.
    out.Bool("ChartAutoXDiv ", AutoXDiv);
    out.Line("ChartUseXDefaults: FALSE");
  } else {
    out.Line("ChartUseXDefaults: TRUE");
  }
  out.Int("ChartXDataType: ", XDataType);
  out.Int("ChartPrimaryYDataType: ", PrimaryYDataType);
  out.Int("ChartXScaleMode: ", XScaleMode);
  out.Int("ChartXScaleLogBase: ", XScaleLogBase);
  out.Int("ChartYScaleMode: ", YScaleMode);
  out.Bool("ChartBoldWaves: ", BoldWaves);
  out.Bool("ChartShowDataPoints: ", ShowDataPoints);
  out.Bool("ChartShowWaveSymbols: ", ShowWaveSymbols);
  out.Bool("ChartDisplayMeasurements: ", DisplayMeasurements);
  out.Bool("ChartFourier: ", Fourier);
  out.Bool("ChartTable: ", IsTable);
  out.Text("ChartXUnitStr: ", XUnitStr);
  out.Text("ChartXLabel: ", XLabel);
  out.Int("ChartDeltaItem: ", DeltaItem);
  return out.Done();
}

bool TWaveChart::WriteState(TLineFile& file, bool throughHost) const {
  TSetupWriter out(file, throughHost);
  // Without an active wave the line is left out, because the reader has no value that means
  // "none".
  if (ActiveWave) out.Int("ChartActiveWaveId: ", WaveId(ActiveWave));
  // The loop goes over pointers to the two cursors, so comparing addresses tells which letter
  // belongs in the key.
  for (const TChartCursor* cursor : {&CursorA, &CursorB}) {
    const std::string key = std::string("ChartCursor") + (cursor == &CursorA ? "A" : "B");
    out.Int(key + "XPos: ", cursor->XPos);
    out.Int(key + "YPos: ", cursor->YPos);
    out.Real(key + "XVal: ", cursor->XVal);
    out.Real(key + "YVal: ", cursor->YVal);
    if (cursor->Wave) out.Int(key + "WaveId: ", WaveId(cursor->Wave));
  }
  // Either index can be -1 when there is no such plot. The reader refuses negative numbers and
  // then keeps its current plot.
  out.Int("ChartActiveCellIndex: ", ActiveCellIndex());
  out.Int("ChartTopCellIndex: ", TopCellIndex());
  return out.Done();
}

// The caller must already have matched the prefix, as it is cut off by length alone.
void TWaveChart::ReadCursorLine(std::string_view line, std::string_view prefix, TChartCursor& cursor) {
  const std::string_view key = line.substr(prefix.size());
  // The value parsers cut the key off the whole line, so they need the full key again. For
  // "ChartCursorAXPos: 12" the rest "XPos: 12" selects the field, and the rebuilt 17-character key
  // leaves "12".
  const auto field = [&](std::string_view name) { return std::string(prefix) + std::string(name); };
  if (Matches(key, "XPos:"))
    ReadRanged(line, field("XPos:"), cursor.XPos, INT32_MIN, INT32_MAX);
  else if (Matches(key, "YPos:"))
    ReadRanged(line, field("YPos:"), cursor.YPos, INT32_MIN, INT32_MAX);
  else if (Matches(key, "XVal:"))
    ReadReal(line, field("XVal:"), cursor.XVal);
  else if (Matches(key, "YVal:"))
    ReadReal(line, field("YVal:"), cursor.YVal);
  else if (std::int32_t id = 0; Matches(key, "WaveId:") && ParseSetupInt(line, field("WaveId:"), id) && id >= 0)
    cursor.Wave = WaveById(id);
}

// One line sets at most one field, through the first key that matches. Fields with a setter go
// through it rather than being assigned directly.
void TWaveChart::ReadSetupLine(std::string_view line) {
  std::int32_t number = 0;
  if (Matches(line, "ChartView:")) {
    if (ParseSetupInt(line, "ChartView:", number)) SetVisiblePlotCount(number);
  } else if (Matches(line, "ChartTitle:")) {
    SetTitle(ReadKeyString(line));
  } else if (Matches(line, "ChartBackgroundColor:")) {
    ReadRanged(line, "ChartBackgroundColor:", BackgroundColor, INT32_MIN, INT32_MAX);
  } else if (Matches(line, "ChartForegroundColor:")) {
    ReadRanged(line, "ChartForegroundColor:", ForegroundColor, INT32_MIN, INT32_MAX);
  } else if (Matches(line, "ChartGridColor:")) {
    ReadRanged(line, "ChartGridColor:", GridColor, INT32_MIN, INT32_MAX);
  } else if (Matches(line, "ChartXDivisions:")) {
    ReadRanged(line, "ChartXDivisions:", XDivisions, 1, kMostDivisions);
  } else if (Matches(line, "ChartXOffset:")) {
    ReadReal(line, "ChartXOffset:", XOffset);
  } else if (Matches(line, "ChartXDivSize:")) {
    ReadReal(line, "ChartXDivSize:", XDivSize);
  } else if (Matches(line, "ChartXMin:")) {
    // A range stored with the chart wins over the one a running simulation announced.
    if (ParseSetupReal(line, "ChartXMin:", XMin)) DataXRangeSet = false;
  } else if (Matches(line, "ChartXMax:")) {
    ReadReal(line, "ChartXMax:", XMax);
  } else if (Matches(line, "ChartUseXDefaults:")) {
    UseXDefaults = ReadKeyBool(line);
  } else if (Matches(line, "ChartAutoXMin:")) {
    AutoXMin = ReadKeyBool(line);
  } else if (Matches(line, "ChartAutoXMax:")) {
    AutoXMax = ReadKeyBool(line);
  } else if (Matches(line, "ChartAutoXDiv")) {
    AutoXDiv = ReadKeyBool(line);
  } else if (Matches(line, "ChartXDataType:")) {
    ReadByteField(line, "ChartXDataType:", XDataType, kLastXDataType);
  } else if (Matches(line, "ChartPrimaryYDataType:")) {
    ReadByteField(line, "ChartPrimaryYDataType:", PrimaryYDataType, kLastYDataType);
  } else if (Matches(line, "ChartXScaleMode:")) {
    ReadByteField(line, "ChartXScaleMode:", XScaleMode, kLastScaleMode);
  } else if (Matches(line, "ChartXScaleLogBase:")) {
    ReadRanged(line, "ChartXScaleLogBase:", XScaleLogBase, kSmallestLogBase, kLargestLogBase);
  } else if (Matches(line, "ChartYScaleMode:")) {
    ReadByteField(line, "ChartYScaleMode:", YScaleMode, kLastScaleMode);
  } else if (Matches(line, "ChartBoldWaves:")) {
    BoldWaves = ReadKeyBool(line);
  } else if (Matches(line, "ChartShowDataPoints:")) {
    ShowDataPoints = ReadKeyBool(line);
  } else if (Matches(line, "ChartShowWaveSymbols:")) {
    ShowWaveSymbols = ReadKeyBool(line);
  } else if (Matches(line, "ChartDisplayMeasurements:")) {
    DisplayMeasurements = ReadKeyBool(line);
  } else if (Matches(line, "ChartTable:")) {
    // Must be read before the plot lines, because ReadCellLine drops them all once IsTable is set.
    // WriteSettings puts it ahead of them.
    IsTable = ReadKeyBool(line);
  } else if (Matches(line, "ChartFourier:")) {
    Fourier = ReadKeyBool(line);
  } else if (Matches(line, "ChartXUnitStr:")) {
    SetXUnitStr(ReadKeyString(line));
  } else if (Matches(line, "ChartXLabel:")) {
    SetXLabel(ReadKeyString(line));
  } else if (Matches(line, "ChartActiveWaveId:")) {
    if (ParseSetupInt(line, "ChartActiveWaveId:", number) && number >= 0) ActiveWave = WaveById(number);
  } else if (Matches(line, "ChartActiveCellIndex:") || Matches(line, "ChartTopCellIndex:")) {
    // The two keys differ only in the pointer they set, so they share one range check.
    const bool active = Matches(line, "ChartActiveCellIndex:");
    // The index counts among the plots present now. If it comes before its plot has been read, it
    // is out of range and the pointer stays as it was.
    if (ParseSetupInt(line, active ? "ChartActiveCellIndex:" : "ChartTopCellIndex:", number) && number >= 0 &&
        number < static_cast<std::int32_t>(Cells.size()))
      (active ? ActiveCell : TopCell) = Cells[number].get();
  } else if (Matches(line, "ChartCursorA")) {
    // The prefix has no colon, so this branch catches all lines of the cursor and ReadCursorLine
    // picks the field.
    ReadCursorLine(line, "ChartCursorA", CursorA);
  } else if (Matches(line, "ChartCursorB")) {
    ReadCursorLine(line, "ChartCursorB", CursorB);
  } else if (Matches(line, "ChartDeltaItem:")) {
    // A limit of 0xFF lets each low byte through, so only a text that is no number is refused.
    ReadByteField(line, "ChartDeltaItem:", DeltaItem, 0xFF);
  }
}

// The caller keeps currentPlot from line to line: a "Cell:" line points it at a new plot, and the
// lines up to the next one go there. It should be null when a section starts.
void TWaveChart::ReadCellLine(std::string_view line, IWaveChartOwner* owner, TWaveCell*& currentPlot) {
  if (IsTable) return;
  if (Matches(line, "Cell:")) {
    // The plot starts without a wave, and without an owner to ask its width is 0.
    currentPlot = AddCell(nullptr, owner ? owner->PlotAreaWidth() : 0);
    return;
  }
  // A plot line before the section's first plot has nowhere to go.
  if (currentPlot) currentPlot->ReadSetupLine(line);
}

// Reading appends plots, so those of an earlier section must go first. Both kinds are cleared
// because the new section may switch between table and plots.
void TWaveChart::StartSetupSection() {
  ClearCells();
  ClearTableWaves();
}

}  // namespace korvel
