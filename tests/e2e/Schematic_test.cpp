/*
 * Drives the host through lists of commands and checks its exit code, its output and the files it
 * saves. Two tests open example schematics from EXAMPLES_DIR and save copies into a new folder,
 * which readFile loads for text checks. The third writes a broken file and expects a message that
 * names the line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <sstream>

#include "HostRun.h"

using testing::HasSubstr;

namespace {
std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, so a copy that was not saved fails at the
  // substring checks.
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(Schematics, TheExamplesOpenAsComponentListsAndSaveAgain) {
  for (const std::string name : {"rc_filter", "transistor_stage"}) {
    const std::string folder = freshFolder("schematic-" + name);
    const std::string file = std::string(EXAMPLES_DIR) + "/" + name + ".sch";
    const HostRun run = runHost({"-e", "open " + file, "-e", "Echo:Where", "-e", "png " + folder + "/view.png", "-e",
                                 "save " + folder + "/copy.sch", "-e", "close"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Echo:Where SchematicComponents SCH " + file));
    // QImage is null for a missing file as well as for one it cannot decode.
    EXPECT_FALSE(QImage(QString::fromStdString(folder + "/view.png")).isNull());
    const std::string copy = readFile(folder + "/copy.sch");
    EXPECT_THAT(copy, HasSubstr("SCH 1.0\ncomponent "));
    EXPECT_THAT(copy, HasSubstr("param Netlist=@DESIGNATOR %1 %2 @VALUE"));
  }
}

TEST(Schematics, TheTransistorStageKeepsItsModelLinkWhenSaved) {
  const std::string folder = freshFolder("schematic-links");
  const HostRun run = runHost(
      {"-e", "open " + std::string(EXAMPLES_DIR) + "/transistor_stage.sch", "-e", "save " + folder + "/copy.sch"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(readFile(folder + "/copy.sch"), HasSubstr("    model Q2N2222\n"));
  EXPECT_THAT(readFile(folder + "/copy.sch"), HasSubstr("    datafile MDL Q2N2222 models/bjt.mdl\n"));
}

TEST(Schematics, AFileThatIsNoSchematicSaysWhy) {
  const std::string folder = freshFolder("schematic-bad");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // host opens it.
  std::ofstream(folder + "/bad.sch") << "SCH 1.0\nwire 1 2\n";
  const HostRun run = runHost({"-e", "open " + folder + "/bad.sch"});
  EXPECT_THAT(run.err, HasSubstr("line 2: expected \"component DESIGNATOR\""));
}
