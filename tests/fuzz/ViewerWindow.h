#pragma once
// The data window of the viewer harnesses: the host's file functions come from the harness
// program itself (HostFiles.cpp), message boxes are answered by script, and the charts a
// harness starts from are made here.

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/Modal.h"
#include "tests/viewer/FakeHost.h"
#include "viewer/Editor1.h"

namespace fuzz {

inline void StartViewer() {
  StartApplication();
  static FakeHost host;
}

// Two charts: a transient one with a simulation wave, an expression of it and a generated
// pulse, and a complex AC one.
inline std::unique_ptr<korvel::TSimDataWindow> FilledWindow() {
  auto window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
  window->resize(400, 300);
  korvel::TWaveChart* tran = window->CreateChart("Tran", "Transient", "s", "Time", false, 0, false, false, true);
  korvel::TSourceWave* in = tran->AddSourceWave("V(in)", false, false, "V");
  for (int i = 0; i < 40; ++i) in->AddPoint(i * 1e-9, 0, (i % 10) * 0.5, 0);
  tran->AddWave(in->CreatePlottedWave(), true, false, false);
  tran->AddWave(std::make_unique<korvel::TPlottedWave>(tran, "V(in)*2", "V(in)*2", -1, false, false, nullptr), false,
                false, false);
  korvel::TWaveChart* ac = window->CreateChart("AC", "", "Hz", "", true, 1, false, true, true);
  korvel::TSourceWave* current = ac->AddSourceWave("I(x)", true, true, "A");
  current->AddPoint(1, 0.5, 1e-3, -2e-3);
  current->AddPoint(10, 1.5, 2e-3, 4e-3);
  ac->AddWave(current->CreatePlottedWave(), true, false, false);
  window->ActivateChart("Tran", false);
  return window;
}

// A full redraw of what the window shows.
inline void Redraw(korvel::TSimDataWindow& window) {
  window.NeedsFullRedraw = true;
  window.grab();
}

}  // namespace fuzz
