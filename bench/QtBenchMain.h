#pragma once
// Runs the registered benchmarks inside a Qt application of the offscreen platform; `atEnd`
// runs while the application still exists (widgets are freed there).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

template <class TApplication>
void RunBenchmarksInApplication(int argc, char** argv, const std::function<void()>& atEnd = {}) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (atEnd) atEnd();
}
