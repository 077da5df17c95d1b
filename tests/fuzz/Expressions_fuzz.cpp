// The waveform expression language: parsing, compiling, evaluating a whole wave and point by
// point while streaming, and renaming a wave inside the text. The first byte chooses a chart
// with complex data; the first line is the expression, the second a new name for V1.

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tests/waveform/TestChart.h"
#include "waveform/WaveMath.h"
#include "waveform/WaveUtils.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool complex = (data[0] & 1) != 0;
  const std::vector<std::string> lines = fuzz::Lines(fuzz::Text(data + 1, size - 1));
  const std::string& expression = lines[0];
  const std::string newName = lines.size() > 1 ? lines[1] : "V(new)";

  TTestChart chart;
  std::vector<std::string> names = {"V1", "V(out)", "I(R1)"};
  std::vector<double> xs;
  for (std::size_t w = 0; w < names.size(); ++w) {
    TSourceWave* wave = chart.AddSource(names[w].c_str(), complex && w == 1);
    for (int i = 0; i < 24; ++i) wave->AddPoint(i * 0.5, 0, std::sin(i * (w + 1.0)), complex ? i : 0);
  }
  for (int i = 0; i < 24; ++i) xs.push_back(i * 0.5);
  SortLongestFirst(names);

  std::vector<std::string> tokens;
  if (ParseExpression(expression, tokens, names) == kParseOk && tokens.size() <= 1000) {
    std::vector<TSourceWave*> used;
    if (auto whole = chart.CompileExpression(&tokens, used, false)) {
      TSourceWave target(&chart, "whole", false, complex);
      EvaluateIntoWave(*whole, xs, target);
    }
    if (auto streamed = chart.CompileExpression(&tokens, used, false)) {
      std::complex<double> value;
      for (int i = 0; i < 24; ++i) EvaluatePoint(*streamed, i, true, xs[static_cast<std::size_t>(i)], value);
    }
  }
  std::string unwrapped = expression;
  std::uint8_t function = 0;
  SplitComplexFunction(unwrapped, function);
  RenameWaveInText(expression, "V1", newName, names);
  return 0;
}
