#pragma once
// The dialog "Create New Waveform": a source wave of the active chart from data points typed
// into a grid, or a generated sine or pulse; the same dialog edits such a wave later.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/Rt_forms.h"

class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace korvel {

class TSimDataWindow;
class TSourceWave;
class TWaveChart;
struct TGeneratorField;

class TNewWaveformDialog : public rt::TServerDialog {
 public:
  explicit TNewWaveformDialog(QWidget* owner = nullptr);

  // Set before the dialog is shown: the window whose active chart receives the wave, and the
  // wave to edit (none to create one).
  TSimDataWindow* Window = nullptr;
  TSourceWave* EditedWave = nullptr;

  void FormShow();
  void CreateButtonClick();
  void CancelButtonClick();

  QTabWidget* TabControl;
  QWidget* DatapointSheet;
  QWidget* SineSheet;
  QWidget* PulseSheet;
  QLineEdit* DPNameTE;
  QTableWidget* DatapointGrid;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The edits of a generator sheet, in the order they are read.
  struct TGeneratorSheet {
    QWidget* Sheet = nullptr;
    QLineEdit* NameEdit = nullptr;
    std::uint8_t GenType = 0;
    std::vector<std::pair<const TGeneratorField*, QLineEdit*>> Edits;
  };

  TGeneratorSheet BuildGeneratorSheet(const char* caption, const char* prefix, std::uint8_t genType,
                                      std::span<const TGeneratorField> fields);
  TWaveChart* Chart() const;
  // Shows only the given sheet (the others are taken away) with the edited wave's values.
  void ShowOnlySheet(QWidget* sheet);
  void ShowGeneratorValues(TGeneratorSheet& sheet);
  void ShowDataPoints();
  std::vector<std::string> ColumnNames() const;
  // False (after its message) when the name is empty or already a source wave's.
  bool CheckNewName(const std::string& name) const;
  void CreateGenerated(TGeneratorSheet& sheet);
  void CreateFromDataPoints();

  TGeneratorSheet Sine;
  TGeneratorSheet Pulse;
};

}  // namespace korvel
