#pragma once
// The expression dialog: the user types the expression of a plotted wave with the help of the
// chart's wave names and the function templates, picks how a complex result is shown and
// names the wave; the dialog hands back the parsed tokens for the caller to compile.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Rt_forms.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace korvel {

class TSimDataWindow;
class TWaveChart;

// Result codes of the dialog: the parser's codes (0 failed, 1 parsed, 2 mismatched
// parentheses, 3 empty) and the user's cancel.
enum : std::uint8_t { kExpressionCancelled = 4 };

// Runs the dialog for the window's active chart. In: the expression to start from, whether the
// new-axis choice does not apply (`axisFlag` set, e.g. for a table), the complex function and,
// for an edited wave, its name. Out: the name, the expression with its complex-function
// wrapper, the complex function and, in `axisFlag`, whether "&Add to new Y axis" was ticked.
// The tokens of the expression (without the wrapper) are left in `tokens`.
std::uint8_t ShowExpressionDialog(TSimDataWindow* window, std::vector<std::string>* tokens, std::string& expression,
                                  bool& axisFlag, std::uint8_t& complexFunction, std::string& name);

// The names the side panel lists for a chart's source waves, sorted as it sorts them: a
// tagged name ("V(x)!@#tag") is listed by the part before its tag.
std::vector<std::string> ListedWaveNames(const TWaveChart& chart);

class TNewWaveDLG : public rt::TServerDialog {
 public:
  TNewWaveDLG(TSimDataWindow& window, std::vector<std::string>& tokens);

  // Puts the function templates and wave names up for the chart's mode (complex when its
  // first source wave has complex Y).
  void Prepare(const TWaveChart* chart, const std::string& expression, bool noAxisChoice, std::uint8_t complexFunction,
               const std::string& name);

  void FormShow();
  void CreateButtonClick();
  void CancelButtonClick();
  // The clicked item of either pick list goes into the expression at the caret.
  void WaveformsLBClick(QListWidgetItem* item);

  std::string Name;
  std::string Expression;
  std::uint8_t ComplexFunction = 0;
  std::uint8_t ResultCode = 0;
  bool NewAxis = false;

  QListWidget* WaveformsLB;
  QListWidget* FunctionsLB;
  QGroupBox* ComplexFunctionsGp;
  QLineEdit* NewWaveTE;
  QLineEdit* NameTE;
  QCheckBox* NewAxisCheck;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<std::string>& Tokens;
  QButtonGroup* ComplexChoices;
  char Separator = ',';
  bool ComplexMode = false;
};

}  // namespace korvel
