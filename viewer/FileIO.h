#pragma once
// The document file "SDF: 1.0" (text lines and raw single-precision point data), the
// chart-setup block it frames, and the spool file that keeps chart setups across a re-run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "waveform/WaveUtils.h"

namespace korvel {

class TSimDataWindow;
class TWaveChart;
class TWaveCell;
class TPlottedWave;
class TWave;

// What a reader found wrong in a file it still read as far as it could.
struct TReadDamage {
  std::vector<std::string> Problems;
  // Plotted waves the file's setups name whose data did not survive the damage.
  std::vector<std::string> LostWaves;
  bool Any() const { return !Problems.empty() || !LostWaves.empty(); }
  void Add(std::string problem);
  // One message for the user, naming at most a few problems and every lost wave.
  std::string Text(const std::string& path) const;
};

// Writes through the host's file functions (editor kind "SimData"). False when the file could
// not be opened, written or closed.
bool WriteDocumentFile(const std::string& path, TSimDataWindow& window);
// Reads into the window's (empty) chart list. False when the file is empty or not a document
// file (the latter reported in `damage`); damage past the header is read around and reported. The active chart index is
// that of the chart the block names (0 when it names none, -1 when that chart is absent).
bool ReadDocumentFile(const std::string& path, TSimDataWindow& window, std::int32_t& activeChartIndex,
                      TReadDamage& damage);

bool WriteChartSetups(TLineFile& file, TSimDataWindow& window, bool forceX, bool throughHost);
void SkipChartSetups(TLineFile& file, bool throughHost);
// Reads the block's lines up to "#ChartSetupsEnd"; without `onlyChart`, for every chart.
void ReadChartSetups(TLineFile& file, TSimDataWindow& window, std::int32_t& activeChartIndex, bool throughHost,
                     TWaveChart* onlyChart);
void ReadSetupChartLine(std::string_view line, TSimDataWindow& window, TWaveChart*& currentChart,
                        TWaveChart* onlyChart);
void ReadSetupWaveLine(std::string_view line, TWaveChart& currentChart, TPlottedWave*& currentWave,
                       TWaveCell* currentPlot);

// Writes the spool file as a plain file, created without following a symbolic link. False
// when it could not be written.
bool WriteSetupSpool(const std::string& path, TSimDataWindow& window);
// Re-applies the setup block of a document file or a spool file; true when a block was read.
bool ApplyChartSetups(const std::string& path, TSimDataWindow& window, std::int32_t& activeChartIndex, bool throughHost,
                      TWaveChart* onlyChart);

// Number texts of the file: "%e" (1.00000000000000E-003) and the general form (1.5E-10, 0.25).
std::string FormatFileExponent(double value);
std::string FormatFileGeneral(double value);

// ---- Stored-wave files (one wave and its units) and comma-separated files (waves on one X)

// A number of these files: the general form as a 48-bit real holds the value, written with
// the user's decimal separator.
std::string FormatExchangeNumber(double value);
// Writes the wave with the units and complex state of the window's active chart through the
// host (editor kind "TEXT"). False when there is no active chart or the file could not be
// written.
bool WriteStoredWave(const std::string& path, TSimDataWindow& window, const TWave& wave);
// Appends the file's wave to the active chart's source waves. False when the user declined a
// question, or when the file could not be read or is no stored-wave file (both reported).
bool ReadStoredWave(const std::string& path, bool chartIsComplex, TSimDataWindow& window);
// Writes the waves resampled on their common X as a plain file; failures are reported.
void ExportWavesCsv(const std::string& path, const std::vector<TWave*>& waves, TSimDataWindow& window);
// Appends the file's columns as imported source waves of the active chart.
void ImportWavesCsv(const std::string& path, TSimDataWindow& window);

}  // namespace korvel
