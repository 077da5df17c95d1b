/*
 * Runs the host with script lines that query or trigger menu entries, then checks its output, its
 * error text and the document it saved. The fixture loads a probe plug-in beside the viewer, and
 * that probe prints a line when its process runs. Lines of one script share the host's state, so
 * their order matters: a file answer comes before the menu line that asks for a file, and a state
 * query shows the effect of the lines before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "SavedDocument.h"
#include "ViewerHostTest.h"

using testing::HasSubstr;
using testing::Not;

// The main window's menus, driven headless through "menu" and "menu-state" lines.
namespace {

class Menus : public ViewerHostTest {
 protected:
  // The viewer and the simulator's stand-in.
  Menus() : ViewerHostTest("menus", {"--plugin", SIM_PROBE_PLUGIN}) {}
};

// Paths as they stand below the "Viewer/" menu; the test adds that prefix. An entry listed here is
// queried with a document open and must exist and not be hidden, whether it is enabled or not.
const std::vector<std::string> kViewerEntries = {"Chart/New Chart",
                                                 "Chart/Chart Options",
                                                 "Chart/Delete Chart",
                                                 "Chart/Next Chart",
                                                 "Chart/Previous Chart",
                                                 "Chart/FFT",
                                                 "Plot/Add Plot",
                                                 "Plot/Insert Plot",
                                                 "Plot/Plot Options",
                                                 "Plot/Add Y Axis",
                                                 "Plot/Remove Y Axis",
                                                 "Plot/Y Axis Settings",
                                                 "Plot/Remove Plot",
                                                 "Wave/Add Wave To Plot",
                                                 "Wave/Edit",
                                                 "Wave/Format",
                                                 "Wave/Wave Colours",
                                                 "Wave/Cursor A",
                                                 "Wave/Cursor B",
                                                 "Wave/Remove Wave",
                                                 "Wave/Source Data",
                                                 "Edit/Cut",
                                                 "Edit/Copy",
                                                 "Edit/Paste",
                                                 "Edit/Delete",
                                                 "Edit/Clear",
                                                 "Edit/Copy To Clipboard",
                                                 "File/Export Chart",
                                                 "File/Export Plot",
                                                 "File/Export Waveform",
                                                 "File/Import",
                                                 "File/Store",
                                                 "File/Recall",
                                                 "File/Print",
                                                 "File/Printer Setup",
                                                 "File/Document Options",
                                                 "View/Zoom In",
                                                 "View/Zoom Out",
                                                 "View/Fit",
                                                 "View/Redraw"};

}  // namespace

// The same entry, Viewer/View/Zoom In, is asked for before and after a document is opened. Both
// answers land in one output, so the disabled line can only come from the first query and the
// enabled line from the second.
TEST_F(Menus, HoldEveryEntryAndTheViewerOnesAreOffWithoutAViewerDocument) {
  std::vector<std::string> lines;
  for (const char* entry : {"File/Open", "File/Save", "File/Save As", "File/Close", "File/Exit",
                            "Simulate/Run Simulation", "Simulate/Stop", "Simulate/View Errors", "Viewer/View/Zoom In"})
    lines.push_back(std::string("menu-state ") + entry);
  // Everything queried before this line sees a host without a document; everything after it sees
  // the sample as the current one.
  lines.push_back("open " + document("filter.sdf"));
  for (const auto& entry : kViewerEntries) lines.push_back("menu-state Viewer/" + entry);
  const HostRun run = host(lines);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("menu-state File/Open: enabled\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state File/Save: disabled\n")) << "no document yet";
  EXPECT_THAT(run.out, HasSubstr("menu-state Simulate/Stop: enabled\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/View/Zoom In: disabled\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/View/Zoom In: enabled\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/File/Export Chart: enabled\n"));
  // No active plot or wave in the sample: their entries are off, as the state handler says.
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/Edit/Copy: disabled\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/Wave/Cursor A: disabled\n"));
  // Covers all the queried entries at once, including those with no expectation of their own, such
  // as Simulate/View Errors.
  EXPECT_THAT(run.out, Not(HasSubstr("hidden")));

  // The extension belongs to no document kind the host can open, so the open has to fail with a
  // message that names the file.
  const std::string notes = folder_ + "/notes.xyz";
  std::ofstream(notes) << "not a document\n";
  const HostRun unknown =
      host({"answer-file " + notes, "menu File/Open", "menu-state File/Close", "menu-state Viewer/Nothing"});
  EXPECT_THAT(unknown.err, HasSubstr("Halvane: \"" + notes + "\" could not be opened"));
  // The failed open leaves no current document behind, so there is nothing to close.
  EXPECT_THAT(unknown.out, HasSubstr("menu-state File/Close: disabled\n"));
  EXPECT_NE(unknown.exitCode, 0);
  EXPECT_THAT(unknown.err, HasSubstr("no menu entry Viewer/Nothing"));
}

// Follows one document from opening to closing through menu entries alone. The setup lines make a
// plot and wave 1 active, which is what lets Cursor A be used here, while it is disabled for the
// plain sample in the test above.
TEST_F(Menus, EntriesRunTheirProcessesOnTheCurrentViewAndSaveThroughTheHost) {
  const std::string saved = folder_ + "/saved.sdf";
  const HostRun run = host({"answer-file " + document("filter.sdf", "ChartActiveCellIndex: 1\nChartActiveWaveId: 1\n"),
                            "menu File/Open", "menu Viewer/View/Zoom In", "menu Viewer/Wave/Cursor A",
                            "menu-state Viewer/Wave/Cursor A", "menu Simulate/Stop", "answer-file " + saved,
                            "menu File/Save As", "menu File/Close", "menu-state File/Save"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Printed by the probe plug-in: the empty brackets mean that the entry passed no parameters, and
  // the view name shows that the process was given the open document's view rather than none.
  EXPECT_THAT(run.out, HasSubstr("Sim:StopSimulator ran [] view=SimData\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/Wave/Cursor A: enabled checked\n"));
  EXPECT_THAT(run.out, HasSubstr("menu-state File/Save: disabled\n")) << "closed";

  // Only the Transient chart's lines are taken, since the AC chart has a ChartUseXDefaults line of
  // its own. The sample stores TRUE for both, so FALSE here must come from the zoom.
  const std::string setups = e2e::readDocument(saved).setupsOf("Transient");
  EXPECT_THAT(setups, HasSubstr("ChartUseXDefaults: FALSE")) << "zoomed in at the centre";
  EXPECT_THAT(setups, HasSubstr("ChartCursorAWaveId: 1\n"));
}

// The state goes from disabled with an empty buffer, to enabled after Copy, to disabled again once
// Paste has used the plot up. The last line then tries the disabled entry on purpose.
TEST_F(Menus, PasteFollowsTheCutBufferAsTheViewersStateHandlerSays) {
  const HostRun run = host({"open " + document("filter.sdf", "ChartActiveCellIndex: 1\n"),
                            "menu-state Viewer/Edit/Paste", "menu Viewer/Edit/Copy", "menu-state Viewer/Edit/Paste",
                            "menu Viewer/Edit/Paste", "menu-state Viewer/Edit/Paste", "menu Viewer/Edit/Paste"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One expected string holds all three answers, so their order is checked too, which separate
  // substrings would not do.
  EXPECT_THAT(run.out, HasSubstr("menu-state Viewer/Edit/Paste: disabled\n"
                                 "menu-state Viewer/Edit/Paste: enabled\n"
                                 "menu-state Viewer/Edit/Paste: disabled\n"));
  // Choosing a disabled entry is reported as an error text, yet the run still ends with exit code
  // 0.
  EXPECT_THAT(run.err, HasSubstr("the menu entry Viewer/Edit/Paste is disabled"));
}
