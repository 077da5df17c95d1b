#pragma once
// A data window with a paged chart for the settings dialogs, and answers that fill a dialog
// of a known class before pressing one of its buttons.

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>

#include "WindowFixture.h"
#include "framework/DecimalSeparator.h"

class SettingsTest : public DataWindowTest {
 protected:
  rt::TDecimalSeparatorScope point{'.'};

  // A chart showing `plots` plots, `perPage` at a time (0: all stacked), each with one wave
  // of the source V(a): x from 0 to 10, y = x.
  korvel::TWaveChart* Chart(const std::string& name = "Tran", int plots = 1, int perPage = 2) {
    korvel::TWaveChart* chart = window->CreateChart(name, "", "s", "Time", false, 0, false, perPage > 0, true);
    korvel::TSourceWave* source = chart->AddSourceWave("V(a)", false, false, "V");
    for (int x = 0; x <= 10; ++x) source->AddPoint(x, 0, x, 0);
    for (int i = 0; i < plots; ++i) chart->AddWave(source->CreatePlottedWave(), true, false, false);
    for (const auto& plot : chart->Cells) plot->EvaluateWaves({"V(a)"});
    if (perPage > 0) chart->SetVisiblePlotCount(perPage);
    chart->FitX();
    chart->ActiveCell = chart->Cells.front().get();
    chart->ActiveWave = chart->ActiveCell->FirstWave();
    window->Modified = false;
    return chart;
  }

  // Fills the dialog, which must be a `Dialog`, and presses the button.
  template <class Dialog>
  static halvane::platform::ModalAnswer Fill(std::function<void(Dialog&)> fill, std::string button = "OKButton") {
    return halvane::platform::ModalAnswer::fillThenPress(
        [fill](QDialog& shown) {
          auto* dialog = dynamic_cast<Dialog*>(&shown);
          ASSERT_NE(dialog, nullptr) << shown.windowTitle().toStdString();
          fill(*dialog);
        },
        std::move(button));
  }

  // The text of the last box shown, or "" when none was.
  std::string LastMessage() const { return responder->shown().empty() ? "" : responder->shown().back().text; }
};
