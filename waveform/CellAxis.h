#pragma once
// One Y axis of a plot: its scale, its automatic-scaling flags, its label and units, and the
// plotted waves drawn against it, which it owns.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Wave.h"

namespace korvel {

class TWaveCell;

struct TAxisRange {
  double Minimum = 0;
  double Maximum = 0;
  std::int32_t Divisions = 0;
};

class TCellAxis {
 public:
  explicit TCellAxis(TWaveCell* cell);
  TCellAxis(const TCellAxis&) = delete;
  TCellAxis& operator=(const TCellAxis&) = delete;
  ~TCellAxis();

  std::vector<std::unique_ptr<TPlottedWave>> Waves;
  std::int32_t Divisions = 8;
  double DivSize = 0.125;
  double Offset = -0.5;
  bool AutoUnits = true;
  bool AutoMin = true;
  bool AutoMax = true;
  bool AutoDiv = true;
  std::string Label;
  std::string Units;
  TWaveCell* Cell;

  // Fits the axis to its waves; nothing when they hold no points.
  void AutoScale();
  TPlottedWave* AddWave(std::unique_ptr<TPlottedWave> wave, bool refit);
  // Takes the wave off the axis and hands it back; null when it is not on this axis.
  std::unique_ptr<TPlottedWave> RemoveWave(TPlottedWave* wave);
  void SetScale(std::int32_t divisions, TRangeMax maximum, TRangeMin minimum);
  void Configure(bool autoMin, bool autoMax, bool autoDiv, double divSize, double manualMinimum, double manualMaximum);
  void GetRange(double& minimum, double& maximum) const;
  TAxisRange ComputeAutoRange() const;
  void ApplyRange(double manualMinimum, double manualMaximum);
  void Refit();
  // Falls back to the automatic scale when the stored scale shows no height (a division size
  // or count of 0 from a file); true when it had to.
  bool RepairScale();

  void SetLabel(std::string_view text);
  const std::string& GetLabel() const { return Label; }
  void SetUnits(std::string_view text);
  std::string GetCaption(bool withNames, const TPlottedWave* wave) const;
  std::string GetUnitsLabel(const TPlottedWave* wave) const;

  std::unique_ptr<TCellAxis> Clone(TWaveCell* cell) const;

  // Chart-setup lines: the axis's own followed by those of its waves.
  bool WriteSetup(TLineFile& file, bool throughHost) const;
  void ReadSetupLine(std::string_view line);
  bool HoldsWave(const TPlottedWave* wave) const;

 private:
  // The smallest and largest displayed Y of all waves; false when they have no points.
  bool DataRange(double& minimum, double& maximum) const;
  bool AnyAutomatic() const { return AutoMin || AutoMax || AutoDiv; }
};

}  // namespace korvel
