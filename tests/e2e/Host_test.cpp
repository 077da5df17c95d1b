/*
 * Each test starts the real host through runHost, feeds it script lines with -e or --script, and
 * judges it by exit code and printed text. The lines mostly run commands of the Echo plug-in,
 * whose printed answers show what the host passed to it. A later "Echo:Say" often serves as a
 * marker: its output tells whether the run went on after the line before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "tests/support/GuardReports.h"

using testing::HasSubstr;

TEST(Host, RunsAPluginProcessWithItsParameters) {
  const HostRun run = runHost({"-e", "echo:Say|Word = hello |B=2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The command receives its parameters exactly as written; only the lookup of "Word" trims the
  // spaces around name and value.
  EXPECT_THAT(run.out, HasSubstr("Echo:Say [Word = hello |B=2] Word=hello"));
}

TEST(Host, AProcessMayRunAnotherWhileItRuns) {
  const HostRun run = runHost({"-e", "Echo:Nested"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Say [Word=inner] Word=inner\nEcho:Nested ran=yes"));
}

TEST(Host, FailingLinesEndTheRunWithAnError) {
  for (const char* line :
       {"Echo:NoSuchProcess", "Nobody:Say", "frobnicate", "open /nonexistent/file.echo ECHO", "close", "answer-file"}) {
    // The second line would print "after" if the host went on past the failing one.
    const HostRun run = runHost({"-e", line, "-e", "Echo:Say|Word=after"});
    EXPECT_NE(run.exitCode, 0) << line;
    EXPECT_THAT(run.out, testing::Not(HasSubstr("after"))) << line;
  }
}

TEST(Host, OpensDocumentsAndGivesTheirMainViewAsCurrentView) {
  const std::string folder = freshFolder("documents");
  const std::string file = folder + "/note.echo";
  std::ofstream(file) << "Hello from a document";
  const std::string script = folder + "/run.script";
  // Echo:Where runs before the open, while the document is open and after the close, hence the
  // none, EchoView, none expected below. The kind is printed as the script wrote it, in lower
  // case.
  std::ofstream(script) << "# comment\nEcho:Where\nopen " << file << " echo\nEcho:Where\npng " << folder
                        << "/view.png\nclose\nEcho:Where\n";
  const HostRun run = runHost({"--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Where none\nEcho:Where EchoView echo " + file + "\nEcho:Where none"));
  QImage image(QString::fromStdString(folder + "/view.png"));
  ASSERT_FALSE(image.isNull());
  // 320 is the minimum width that the plug-in sets on its main view's label.
  EXPECT_GE(image.width(), 320);
}

TEST(Host, StatusBarPanelsAreSavedAndRestored) {
  const HostRun run = runHost({"-e", "Echo:Status"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Status busy\nEcho:Status after pop []"));
}

TEST(Host, LoadsEveryPluginOfItsFolder) {
  const std::string folder = freshFolder("plugin-folder");
  std::filesystem::copy_file(ECHO_PLUGIN, folder + "/libecho.so");
  // A file that cannot be loaded is named on standard error but does not change the exit code.
  std::ofstream(folder + "/libbroken.so") << "not a library";
  // The plug-in is found in the folder as well as given by --plugin: both copies load, and the
  // first loaded serves "Echo".
  const HostRun run = runHost({"-e", "Echo:Say|Word=x"}, folder);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("libbroken.so"));
}

TEST(Host, PrintsEveryMessageBoxOnStandardErrorAsOneLine) {
  const HostRun run = runHost({"-e", "Echo:Fail"});
  EXPECT_EQ(run.exitCode, kErrorBoxShown) << run.err;
  // The box text holds a real line break, which is expected here as a backslash and an n, keeping
  // the message on one line.
  EXPECT_THAT(run.err, HasSubstr("Halvane Error: x\\ny\n"));
}

TEST(Host, TellsOnStandardErrorWhereAGuardStoppedAnExceptionAndRunsOn) {
  // Has to exist before runHost, which passes on the guard reports before it returns.
  halvane::test::ExpectGuardReports expected;
  const HostRun run = runHost({"-e", "Echo:Throw", "-e", "Echo:Say|Word=after"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Word=after"));
  ASSERT_EQ(expected.reports().size(), 1u) << run.err;
  EXPECT_THAT(expected.reports()[0], HasSubstr("framework/RT_ServerImplementation.cpp:"));
  EXPECT_THAT(expected.reports()[0], HasSubstr("LaunchCommand"));
  EXPECT_THAT(expected.reports()[0], HasSubstr("std::runtime_error: thrown on purpose"));
}

TEST(Host, AnswersBoxesWithTheirCancelButtonUnlessTheScriptSaysOtherwise) {
  // The answer counts for one box only: the second question gets Yes, and the third falls back to
  // the cancel button, printing "no" again.
  const HostRun run = runHost({"-e", "Echo:Ask", "-e", "answer Yes", "-e", "Echo:Ask", "-e", "Echo:Ask"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Echo:Ask no\nEcho:Ask yes\nEcho:Ask no\n"));
  EXPECT_THAT(run.err, HasSubstr("Confirm: Go on?\nConfirm: Go on?\nConfirm: Go on?\n"));
  // An answer line that names no button is an error.
  EXPECT_NE(runHost({"-e", "answer"}).exitCode, 0);
}
