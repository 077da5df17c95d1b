// The viewer's dialogs as a user works them in the host's main window: opened from the menus,
// typed into and clicked with real key and mouse events, and what they changed seen again in
// the chart and in the document saved and opened anew.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <iterator>

#include "HostWindowFixture.h"
#include "tests/e2e/SampleDocument.h"

using halvane::platform::ModalAnswer;
using testing::HasSubstr;

namespace {

class ViewerDialogs : public HostWindow {
 protected:
  // The transient chart of the sample document in the paged view, its first wave active.
  std::string sample(const std::string& name) {
    return file(name, e2e::sampleDocument("ChartView: 2\nChartActiveCellIndex: 0\nChartActiveWaveId: 0\n"));
  }

  // The next dialog is worked by `work`, which ends it with the user's own click or key.
  void workNextDialog(std::function<void(QDialog&)> work) {
    responder_->queue(ModalAnswer::fillThenPress(std::move(work), ""));
  }

  template <class T>
  static T& control(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(name);
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
  }
  // Clicked into, everything selected with the keys and typed over.
  static void typeOver(QLineEdit& edit, const QString& text) {
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
      QTest::keyClick(&edit, Qt::Key_Delete);
    else
      QTest::keyClicks(&edit, text);
  }
  static void click(QDialog& dialog, const char* button) {
    QTest::mouseClick(&control<QAbstractButton>(dialog, button), Qt::LeftButton);
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : responder_->shown())
      if (shown.dialogType != "dialog") texts.push_back(shown.caption + ": " + shown.text);
    return texts;
  }
  // The chart-setup block of a saved document.
  static std::string setupBlock(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t begin = text.find("#ChartSetupsBegin"), end = text.find("#ChartSetupsEnd");
    return begin < end && end != std::string::npos ? text.substr(begin, end - begin) : "";
  }
  // The document saved under `name`, closed and opened again.
  std::string savedAndReopened(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    run("save " + path);
    run("close");
    run("open " + path);
    return path;
  }
};

}  // namespace

TEST_F(ViewerDialogs, FormatWaveKeepsTheNameAndUnitsTypedThroughRecalculationAndReopening) {
  run("open " + sample("format.sdf"));
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), " Format Wave ");
    EXPECT_EQ(control<QLineEdit>(d, "NameTE").text(), "V(in)");
    EXPECT_EQ(control<QLineEdit>(d, "UnitsTE").text(), "V");
    typeOver(control<QLineEdit>(d, "NameTE"), "Input");
    typeOver(control<QLineEdit>(d, "UnitsTE"), "mV");
    click(d, "OKButton");
  });
  run("menu Viewer/Wave/Format");
  run("png " + folder_ + "/formatted.png");

  // The wave shows its source as it is; the source data dialog evaluates it again.
  const std::string path = savedAndReopened("formatted.sdf");
  run("menu Viewer/Wave/Source Data");
  std::string name, units;
  workNextDialog([&](QDialog& d) {
    name = control<QLineEdit>(d, "NameTE").text().toStdString();
    units = control<QLineEdit>(d, "UnitsTE").text().toStdString();
    click(d, "CancelButton");
  });
  run("menu Viewer/Wave/Format");
  EXPECT_EQ(name, "Input");
  EXPECT_EQ(units, "mV");
  run("png " + folder_ + "/reopened.png");
  run("save " + path);
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveName: Input\nWaveEq: V(in)\nWaveColor: "));
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveYUnitStr: mV\n"));

  // Made to show another source, the wave takes that source's unit.
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Waveform");
    typeOver(control<QLineEdit>(d, "NewWaveTE"), "V(out)");
    click(d, "CreateButton");
  });
  run("menu Viewer/Wave/Edit");
  workNextDialog([&](QDialog& d) {
    units = control<QLineEdit>(d, "UnitsTE").text().toStdString();
    click(d, "CancelButton");
  });
  run("menu Viewer/Wave/Format");
  EXPECT_EQ(units, "V");
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}
