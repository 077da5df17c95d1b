/*
 * Parses a saved document in one pass over its lines, switching to raw reads for the point data,
 * and offers lookups by chart and wave name for the checks. The setup block is kept as plain text,
 * while the data after it fills the nested charts and waves. A lookup of a missing chart or wave
 * throws, but a missing setup section gives an empty string. The references returned by the
 * lookups live only as long as the document.
 */
#pragma once
// A saved viewer document read back for checks: the setup block as text and each chart's
// waves with their points.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

struct SavedWave {
  std::string Name;
  std::string Units;
  std::vector<std::vector<float>> Points;  // X, [X imaginary], Y, [Y imaginary]
};
struct SavedChart {
  std::string Name;
  std::vector<SavedWave> Waves;

  const SavedWave& wave(const std::string& name) const {
    for (const auto& w : Waves)
      if (w.Name == name) return w;
    throw std::runtime_error("no wave " + name);
  }
};
struct SavedDocument {
  std::string Setups;  // the setup block's text
  std::vector<SavedChart> Charts;

  const SavedChart& chart(const std::string& name) const {
    for (const auto& c : Charts)
      if (c.Name == name) return c;
    throw std::runtime_error("no chart " + name);
  }
  // The setup block's lines of one chart.
  std::string setupsOf(const std::string& name) const {
    // The newline in the search text keeps "AC" from matching a chart called "AC2".
    const auto start = Setups.find("Chart: " + name + "\n");
    if (start == std::string::npos) return {};
    // The section ends at the next chart or at the active chart's name, whichever comes first;
    // with neither, it runs to the end of the block. The newline closing its last line is left
    // out.
    const auto end = std::min(Setups.find("\nChart: ", start + 1), Setups.find("\nActiveChartName", start + 1));
    return Setups.substr(start, end - start);
  }
  std::vector<std::string> chartNames() const {
    std::vector<std::string> names;
    for (const auto& c : Charts) names.push_back(c.Name);
    return names;
  }
};

inline std::string value(const std::string& line, const std::string& key) {
  return line.rfind(key, 0) == 0 ? line.substr(key.size()) : std::string();
}

// Reads the document file: its setup block as text, then each chart's waves with their points.
inline SavedDocument readDocument(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  SavedDocument document;
  std::string line;
  bool inSetups = false;
  SavedWave* wave = nullptr;
  int floatsPerPoint = 2;
  long pointCount = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "#ChartSetupsBegin") inSetups = true;
    // The block names charts and waves too, so its lines must not reach the branches below, or
    // every chart would be listed twice. The end marker is still added to the text.
    if (inSetups) {
      document.Setups += line + "\n";
      if (line == "#ChartSetupsEnd") inSetups = false;
      continue;
    }
    if (line.rfind("Chart: ", 0) == 0) {
      document.Charts.push_back({value(line, "Chart: "), {}});
    } else if (line.rfind("Wave: ", 0) == 0 && !document.Charts.empty()) {
      document.Charts.back().Waves.push_back({value(line, "Wave: "), "", {}});
      // Set anew after each push, because a growing vector may move its earlier waves.
      wave = &document.Charts.back().Waves.back();
      floatsPerPoint = 2;
    } else if (wave && line.rfind("WaveYUnitStr: ", 0) == 0) {
      wave->Units = value(line, "WaveYUnitStr: ");
    } else if (line.rfind("WavePoints: ", 0) == 0) {
      pointCount = std::stol(value(line, "WavePoints: "));
    } else if (line == "WaveIsXComplex: TRUE" || line == "WaveIsYComplex: TRUE") {
      // Starts at 2 for X and Y; a complex Y makes it 3, and both complex make it 4.
      ++floatsPerPoint;
    } else if (wave && line == "WaveDataStart") {
      // Points are read by count and not by line, since their bytes may contain a newline value.
      // Ten points of 3 floats take 120 bytes.
      for (long i = 0; i < pointCount; ++i) {
        std::vector<float> point(static_cast<std::size_t>(floatsPerPoint));
        in.read(reinterpret_cast<char*>(point.data()), static_cast<std::streamsize>(point.size() * sizeof(float)));
        wave->Points.push_back(point);
      }
    }
  }
  return document;
}

}  // namespace e2e
