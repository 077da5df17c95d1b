#pragma once
// A small viewer document written as the viewer stores it, for runs that open one.

#include <cmath>
#include <cstring>
#include <string>

namespace e2e {

inline void appendFloat(std::string& bytes, float value) {
  char raw[4];
  std::memcpy(raw, &value, 4);  // the file's byte order is the machine's (least significant first)
  bytes.append(raw, 4);
}

// A transient chart with two plots (a sine and a damped sine, 200 points each, each on an
// axis from -1.5 to 1.5) and an AC chart with a complex wave. `transientState` holds more
// setup lines of the transient chart (its active plot, wave or cursors).
inline std::string sampleDocument(const std::string& transientState = "") {
  const int n = 200;
  std::string text =
      "SDF: 1.0\nTotalPoints: 410\n#ChartSetupsBegin\n"
      "Chart: Transient\nChartTitle: RC filter\nChartXUnitStr: s\nChartUseXDefaults: TRUE\n"
      "Cell: 0\nWave: V(in)\nWaveYDivSize: 0.375\nWaveYOffset: -1.5\n"
      "Cell: 1\nWave: V(out)\nWaveYDivSize: 0.375\nWaveYOffset: -1.5\n" +
      transientState +
      "Chart: AC\nChartUseXDefaults: TRUE\nCell: 0\nWave: I(R1)\n"
      "ActiveChartName: Transient\n#ChartSetupsEnd\n"
      "Chart: Transient\n";
  for (const char* name : {"V(in)", "V(out)"}) {
    text += std::string("Wave: ") + name +
            "\nWaveYUnitStr: V\nWavePoints: 200\nWaveIsXComplex: FALSE\n"
            "WaveIsYComplex: FALSE\nWaveType: 0\nWaveDataStart\n";
    for (int i = 0; i < n; ++i) {
      const double t = i * 1e-5;
      const double y =
          name[2] == 'i' ? std::sin(2 * M_PI * 1e3 * t) : std::exp(-t / 1e-3) * std::sin(2 * M_PI * 2e3 * t);
      appendFloat(text, static_cast<float>(t));
      appendFloat(text, static_cast<float>(y));
    }
    text += "\n";
  }
  text += "Chart: AC\nWave: I(R1)\nWaveYUnitStr: A\nWavePoints: 10\nWaveIsYComplex: TRUE\nWaveDataStart\n";
  for (int i = 0; i < 10; ++i)
    for (float v : {std::pow(10.0f, static_cast<float>(i)), 1e-3f / (1 + i), -1e-4f * i}) appendFloat(text, v);
  return text + "\n";
}

}  // namespace e2e
