/*
 * Gives the wave tests a window with an active chart and a script for its modal dialogs. A test
 * queues its answers first and then calls the window operation, because the dialogs run inside
 * that call and take the answers in order. What was shown stays recorded in the responder, and the
 * tests read it back afterwards by caption.
 */
#pragma once
// A data window with one active chart, and the answers that fill in the wave dialogs.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "waveform/WaveChart.h"

class WavesTest : public DataWindowTest {
 protected:
  using Fill = std::function<void(QDialog&)>;

  korvel::TWaveChart& MakeChart(bool complex = false, bool table = false, bool paged = false) {
    korvel::TWaveChart* chart = window->CreateChart("Transient", "", "s", "Time", complex, 0, table, paged, true);
    // Each new chart takes over as the active one. Modified is cleared after it, so that a later
    // check sees only what the test itself changed.
    window->ActiveChart = chart;
    window->Modified = false;
    return *chart;
  }

  template <class Widget>
  static Widget& Child(QDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(name);
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return *widget;
  }
  static void Type(QDialog& dialog, const char* edit, const std::string& text) {
    Child<QLineEdit>(dialog, edit).setText(QString::fromStdString(text));
  }

  void Answer(Fill fill, const char* button) {
    responder->queue(halvane::platform::ModalAnswer::fillThenPress(std::move(fill), button));
  }
  void Press(const char* button) { responder->queue(halvane::platform::ModalAnswer::press(button)); }
  // The expression dialog filled in and created.
  void AnswerExpression(const std::string& expression, const std::string& name = "", bool newAxis = false) {
    // The strings are captured by copy, since the fill runs after this function has returned.
    Answer(
        [=](QDialog& d) {
          Type(d, "NewWaveTE", expression);
          Type(d, "NameTE", name);
          Child<QCheckBox>(d, "NewAxisCheck").setChecked(newAxis);
        },
        "CreateButton");
  }

  // The texts of the message boxes of a caption, in the order shown.
  std::vector<std::string> Messages(const std::string& caption = "Halvane Error") const {
    std::vector<std::string> texts;
    for (const auto& shown : responder->shown())
      if (shown.caption == caption) texts.push_back(shown.text);
    return texts;
  }
  std::size_t DialogsShown(const std::string& caption) const {
    std::size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& shown : responder->shown()) count += shown.caption == caption;
    return count;
  }

  static std::vector<std::pair<double, double>> Points(const korvel::TWave& wave) {
    std::vector<std::pair<double, double>> points;
    for (std::int32_t i = 0; i < wave.Points.Count(); ++i)
      points.emplace_back(wave.GetX(wave.Points[i]), wave.GetY(wave.Points[i]));
    return points;
  }
};
