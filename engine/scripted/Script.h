#pragma once
// The script of the scripted engine, kept in comment lines of the netlist that begin with
// "*#" (ngspice and other readers skip them as comments). One command a line; words are
// separated by blanks, a word with blanks is written in double quotes. Charts and waves are
// those the viewer returns; "the current chart" is the one the last chart line created.
//
//   *# document NAME                 the name given with KorvelAPI_SetDocumentName
//                                    (default: the netlist's file name)
//   *# flush 0|1                     the restore flag of the flush at the start (default 1)
//   *# chart NAME [table] [plots=N] [restore=0|1]
//                                    KorvelAPI_Chart_Create (defaults: plots=0, restore=1)
//   *# newchart NAME XUNITS [table] [paged]
//                                    KorvelAPI_NewChart
//   *# xaxis LABEL UNITS MODE START END
//                                    KorvelAPI_Chart_FormatXAxis (MODE: 0 linear, 1 log 10, 2 log 2)
//   *# xrange START END              KorvelAPI_InitializeXAxis
//   *# wave NAME UNITS [hidden] [xcomplex] [ycomplex] [group=NAME]
//                                    KorvelAPI_NewWaveform in the current chart
//   *# hint WAVE TEXT                KorvelAPI_Wave_SetHint; WAVE counts the current chart's
//                                    wave lines from 0
//   *# step X Y1 Y2 ...              one step: a data point for every wave of the current
//                                    chart, in the order of its wave lines; a complex value is
//                                    written RE:IM ("0.5:-0.25")
//   *# sweep N X0 DX [progress]      N steps with X = X0 + i*DX and every Y equal to X; with
//                                    "progress", SimAPI_PercentUpdate(1) after each step
//   *# point INDEX X Y               one KorvelAPI_NewDataPoint with the wave index as given
//   *# update                        KorvelAPI_UpdateChart of the current chart
//   *# active NAME                   the chart made active at the end (default: the first)
//   *# percent-init N | percent-update N | percent-finish
//   *# push-status | pop-status | status TEXT
//                                    the SimAPI_* progress and status callbacks
//   *# gauge-init | gauge-update | message TEXT
//                                    the PascalEnd_* callbacks
//   *# listing TEXT                  a line of the ".sim" listing
//   *# error TEXT                    a line of the ".err" file, which is written only when
//                                    the script has such lines
//   *# result CODE                   the result code of the run (default 0)
//   *# stop-after N                  a stop is requested once N steps have been played
//
// Every run starts with KorvelAPI_GetCurrentWindow, KorvelAPI_SetDocumentName and
// KorvelAPI_FlushWindow and ends with KorvelAPI_DataComplete and KorvelAPI_SetActiveChart;
// without a current window nothing is streamed and the result defaults to 14. A stop request
// (Quarn_Stop, or stop-after) is honoured before the next step: the rest of the script is
// skipped, the listing gets "stop requested after N steps" and the result is 13. A line the
// engine does not understand is reported in the ".err" file and nothing is played (result 2).

#include <optional>
#include <string>
#include <vector>

namespace quarn {

struct ScriptValue {
  double re = 0;
  double im = 0;
};

struct ScriptCommand {
  enum class Kind {
    Document,
    Flush,
    Chart,
    NewChart,
    XAxis,
    XRange,
    Wave,
    Hint,
    Step,
    Sweep,
    Point,
    Update,
    Active,
    PercentInit,
    PercentUpdate,
    PercentFinish,
    PushStatus,
    PopStatus,
    Status,
    GaugeInit,
    GaugeUpdate,
    Message,
    Listing,
    Error,
    Result,
    StopAfter
  };
  Kind kind = Kind::Listing;
  std::string text;   // the name, label or text
  std::string text2;  // units
  std::string group;  // the group of a wave
  std::vector<ScriptValue> values;
  long number = 0;  // a count, code, mode or index
  bool table = false;
  bool paged = false;
  bool hidden = false;
  bool xComplex = false;
  bool yComplex = false;
  bool progress = false;
  int plots = 0;
  int restore = 1;
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::vector<std::string> errors;  // "script line N: ..." for each line not understood
};

Script parseScript(const std::vector<std::string>& netlistLines);

}  // namespace quarn
