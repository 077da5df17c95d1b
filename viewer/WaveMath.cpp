/*
 * Lets the user put together a wave expression from typed text, listed wave names and function
 * templates, and parses it into the caller's token vector. ShowExpressionDialog ties it together:
 * it builds the dialog, lets Prepare fill it, runs it modally and copies the results out. Prepare
 * settles the separator and the real or complex mode, which the click and Create handlers then
 * rely on. In complex mode a radio choice adds a wrapper to the returned expression, but the
 * tokens come from the text without it.
 */
#include "WaveMath.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

#include "CreateCancelButtons.h"
#include "Editor1.h"
#include "platform/BoundaryGuard.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "waveform/WaveMath.h"

namespace korvel {

using halvane::platform::guarded;

namespace {

// Shown with their blanks, inserted without them; "," stands for the locale's separator.
constexpr std::array<const char*, 33> kRealFunctions = {
    "( )",     "+",        "-",       "*",        "/",        "^",         "ABS( )", "ACOS( )", "ACOSH( )",
    "ASIN( )", "ASINH( )", "ATAN( )", "ATANH( )", "AVG( )",   "BOOL( , )", "COS( )", "COSH( )", "DER( )",
    "EXP( )",  "INT( )",   "LN( )",   "LOG10( )", "LOG2( )",  "PWR( , )",  "RMS( )", "SIN( )",  "SINH( )",
    "SQRT( )", "TAN( )",   "TANH( )", "UNARY( )", "URAMP( )", "USTEP( )"};
constexpr std::array<const char*, 6> kComplexFunctions = {"( )", "+", "-", "*", "/", "UNARY( )"};

// The radio items in their order, the complex function each stands for and the wrapper it
// puts around the expression (none for magnitude, the default reading of complex data).
struct TComplexChoice {
  const char* Caption;
  std::uint8_t Function;
  const char* Wrapper;
};
// The position in this table is also the radio button's id, so an entry's place links caption,
// function and wrapper.
constexpr std::array<TComplexChoice, 7> kComplexChoices = {{
    {"Magnitude", cfMagnitude, ""},
    {"Magnitude (Db)", cfMagnitudeDB, "DB"},
    {"Real", cfReal, "REAL"},
    {"Imaginary", cfImaginary, "IMAG"},
    {"Phase (Deg)", cfPhaseDeg, "PHASE"},
    {"Phase (Rad)", cfPhaseRad, "RAD"},
    {"Group Delay", cfGroupDelay, "DELAY"},
}};

int ChoiceOfFunction(std::uint8_t function) {
  for (std::size_t i = 0; i < kComplexChoices.size(); ++i)
    if (kComplexChoices[i].Function == function) return static_cast<int>(i);
  // A function not in the table falls back to the first entry, magnitude.
  return 0;
}

QString Qs(const std::string& text) { return QString::fromStdString(text); }
std::string Str(const QString& text) { return text.toStdString(); }

// The first wave decides for the whole chart; a null or empty chart counts as real.
bool FirstSourceWaveIsComplex(const TWaveChart* chart) {
  return chart && !chart->Waves.empty() && chart->Waves.front()->IsYComplex();
}

}  // namespace

// Sorts on the marked text but returns the bare names. Since a blank sorts before "*", tagged
// waves follow all untagged ones: "V(b)", "V(a)!@#t", "V(C)" come out as "V(b)", "V(C)", "V(a)".
std::vector<std::string> ListedWaveNames(const TWaveChart& chart) {
  // The panel's items carry three marker columns, "*" for a tagged name; its sorting sees them.
  struct TItem {
    std::string Text;
    std::string Name;
  };
  std::vector<TItem> items;
  for (const auto& wave : chart.Waves) {
    const std::size_t tag = wave->Name.find("!@#");
    if (tag == std::string::npos)
      items.push_back({"   " + wave->Name, wave->Name});
    else
      items.push_back({"*  " + wave->Name.substr(0, tag), wave->Name.substr(0, tag)});
  }
  // Case is ignored, and the stable sort keeps the chart's order for texts that compare equal.
  std::stable_sort(items.begin(), items.end(), [](const TItem& a, const TItem& b) {
    return halvane::text::asciiLower(a.Text) < halvane::text::asciiLower(b.Text);
  });
  std::vector<std::string> names;
  for (const TItem& item : items) names.push_back(item.Name);
  return names;
}

// Keeps a reference to the caller's token vector, which must therefore outlive the dialog.
TNewWaveDLG::TNewWaveDLG(TSimDataWindow& window, std::vector<std::string>& tokens)
    : TServerDialog(&window), Tokens(tokens) {
  setObjectName("NewWaveDLG");
  // Asks for a title bar without the system menu and close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* setup = new QGroupBox(" Wave Setup ", this);
  setup->setObjectName("WaveSetupGp");
  WaveformsLB = new QListWidget(setup);
  WaveformsLB->setObjectName("WaveformsLB");
  FunctionsLB = new QListWidget(setup);
  FunctionsLB->setObjectName("FunctionsLB");
  // One handler serves both lists and tells them apart by the list the clicked item belongs to.
  for (QListWidget* list : {WaveformsLB, FunctionsLB}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { guarded([&] { WaveformsLBClick(item); }); });
  }
  ComplexFunctionsGp = new QGroupBox("Complex Functions", setup);
  ComplexFunctionsGp->setObjectName("ComplexFunctionsGp");
  ComplexChoices = new QButtonGroup(this);
  auto* choices = new QVBoxLayout(ComplexFunctionsGp);
  for (std::size_t i = 0; i < kComplexChoices.size(); ++i) {
    auto* radio = new QRadioButton(kComplexChoices[i].Caption, ComplexFunctionsGp);
    // The id is the index into kComplexChoices; CreateButtonClick uses checkedId() to get back to
    // the entry.
    ComplexChoices->addButton(radio, static_cast<int>(i));
    choices->addWidget(radio);
  }
  NewWaveTE = new QLineEdit(setup);
  NewWaveTE->setObjectName("NewWaveTE");
  NameTE = new QLineEdit(setup);
  NameTE->setObjectName("NameTE");
  NewAxisCheck = new QCheckBox("&Add to new Y axis", setup);
  NewAxisCheck->setObjectName("NewAxisCheck");

  auto* grid = new QGridLayout(setup);
  grid->addWidget(new QLabel("Waveforms", setup), 0, 0);
  grid->addWidget(new QLabel("Functions", setup), 0, 1);
  grid->addWidget(WaveformsLB, 1, 0, 2, 1);
  grid->addWidget(FunctionsLB, 1, 1);
  grid->addWidget(ComplexFunctionsGp, 2, 1);
  grid->addWidget(new QLabel("Expression", setup), 3, 0, 1, 2);
  grid->addWidget(NewWaveTE, 4, 0, 1, 2);
  grid->addWidget(new QLabel("Name", setup), 5, 0, 1, 2);
  grid->addWidget(NameTE, 6, 0, 1, 2);
  grid->addWidget(NewAxisCheck, 7, 0, 1, 2);

  auto* form = new QVBoxLayout(this);
  form->addWidget(setup);
  form->addLayout(CreateCancelRow(
      *this, [this] { CreateButtonClick(); }, [this] { CancelButtonClick(); }));
}

// Fills the dialog and has to run before it is shown. A non-empty name marks the edit of an
// existing wave and overrides the table or plot title set first.
void TNewWaveDLG::Prepare(const TWaveChart* chart, const std::string& expression, bool noAxisChoice,
                          std::uint8_t complexFunction, const std::string& name) {
  ComplexFunction = complexFunction;
  std::string shown = expression;
  if (noAxisChoice) {
    NewAxisCheck->hide();
    NewAxisCheck->setEnabled(false);
    setWindowTitle("Add Wave To Table");
  } else {
    setWindowTitle("Add Wave To Plot");
  }
  if (!name.empty()) {
    setWindowTitle("Edit Waveform");
    // A name equal to the expression is left out of the field, because a blank name makes
    // CreateButtonClick use the expression anyway. So the name "Gain" for "V(out)" is shown, while
    // "V(out)" for "V(out)" is not.
    if (name != expression) NameTE->setText(Qs(name));
  }

  // Needed before the templates are filled in; WaveformsLBClick later searches for this same
  // character.
  Separator = halvane::platform::userThousandsSeparator();
  ComplexMode = FirstSourceWaveIsComplex(chart);
  FunctionsLB->clear();
  const auto addTemplates = [&](const auto& templates) {
    for (const char* item : templates) {
      std::string text = item;
      std::replace(text.begin(), text.end(), ',', Separator);
      FunctionsLB->addItem(Qs(text));
    }
  };
  if (ComplexMode)
    addTemplates(kComplexFunctions);
  else
    addTemplates(kRealFunctions);

  ComplexFunctionsGp->setVisible(ComplexMode);
  if (ComplexMode) {
    int choice = ChoiceOfFunction(cfMagnitude);
    // For an edited wave the radio choice is taken from the expression's own text, not from the
    // complexFunction argument. A new wave starts at magnitude.
    if (!name.empty()) {
      std::uint8_t function = cfMagnitude;
      SplitComplexFunction(shown, function);
      choice = ChoiceOfFunction(function);
    }
    ComplexChoices->button(choice)->setChecked(true);
  }
  // Set after the split above, which works on the same string.
  NewWaveTE->setText(Qs(shown));

  WaveformsLB->clear();
  if (chart)
    for (const std::string& listed : ListedWaveNames(*chart)) WaveformsLB->addItem(Qs(listed));
  ResultCode = 0;
}

void TNewWaveDLG::showEvent(QShowEvent* event) {
  TServerDialog::showEvent(event);
  guarded([this] { FormShow(); });
}

// Puts the caret behind the text with nothing selected; a selection would be replaced by the next
// name or function picked.
void TNewWaveDLG::FormShow() {
  NewWaveTE->setFocus();
  NewWaveTE->deselect();
  NewWaveTE->setCursorPosition(static_cast<int>(NewWaveTE->text().size()));
}

void TNewWaveDLG::WaveformsLBClick(QListWidgetItem* item) {
  if (!item) return;
  QString inserted = item->text();
  // Templates lose their blanks, so "PWR( , )" goes in as "PWR(,)". Wave names are inserted
  // exactly as listed.
  if (item->listWidget() == FunctionsLB) inserted.remove(' ');
  NewWaveTE->insert(inserted);

  // The caret goes to where the user types next: into the first empty argument list.
  const QString text = NewWaveTE->text();
  const QString separator(QChar::fromLatin1(Separator));
  int caret = static_cast<int>(text.size());
  // The whole text is searched, with these cases in order. "V(a)+ABS()" has "()" at 8, so the
  // caret goes to 9. "PWR(,)" has its empty pair at 3, giving 4. Once the first argument is in,
  // "PWR(V(a),)" matches the separator before ")" at 8, giving 9, where the second argument
  // belongs. With no match the caret goes to the end.
  if (const auto empty = text.indexOf("()"); empty >= 0)
    caret = static_cast<int>(empty) + 1;
  else if (const auto pair = text.indexOf("(" + separator + ")"); pair >= 0)
    caret = static_cast<int>(pair) + 1;
  else if (const auto second = text.indexOf(separator + ")"); second >= 0)
    caret = static_cast<int>(second) + 1;
  NewWaveTE->deselect();
  NewWaveTE->setCursorPosition(caret);
  NewWaveTE->setFocus();
}

// Parses the typed text and stores the results in the public fields. The dialog is accepted
// whatever the parser returns, so the caller must look at ResultCode before using the tokens.
void TNewWaveDLG::CreateButtonClick() {
  const std::string text = Str(NewWaveTE->text());
  std::vector<std::string> names;
  for (int i = 0; i < WaveformsLB->count(); ++i)
    names.emplace_back(halvane::text::trim(Str(WaveformsLB->item(i)->text())));
  // Longest first puts a name such as "V(a)2" ahead of "V(a)", which is its beginning.
  SortLongestFirst(names);
  ResultCode = ParseExpression(text, Tokens, names);

  std::string wrapped = text;
  // Stays cfReal for real data; in complex mode the checked radio replaces it.
  ComplexFunction = cfReal;
  if (const int choice = ComplexChoices->checkedId(); ComplexMode && choice >= 0) {
    const TComplexChoice& chosen = kComplexChoices[static_cast<std::size_t>(choice)];
    ComplexFunction = chosen.Function;
    // "V(out)" with "Phase (Deg)" becomes "PHASE(V(out))", while magnitude has an empty wrapper
    // and leaves the text as typed.
    if (*chosen.Wrapper) wrapped = std::string(chosen.Wrapper) + "(" + text + ")";
  }
  Expression = halvane::text::shortText(wrapped);
  const std::string name = halvane::text::shortText(Str(NameTE->text()));
  // A blank name falls back to the wrapped expression, so the wave above would be called
  // "PHASE(V(out))".
  Name = name.empty() ? Expression : name;
  NewAxis = NewAxisCheck->isChecked();
  accept();
}

void TNewWaveDLG::CancelButtonClick() {
  // Set before closing, so that a cancel differs from every parser code.
  ResultCode = kExpressionCancelled;
  reject();
}

std::uint8_t ShowExpressionDialog(TSimDataWindow* window, std::vector<std::string>* tokens, std::string& expression,
                                  bool& axisFlag, std::uint8_t& complexFunction, std::string& name) {
  // Without a window or a token vector the dialog is not run and the in/out arguments keep their
  // values.
  if (!window || !tokens) return 0;
  auto dialog = std::make_unique<TNewWaveDLG>(*window, *tokens);
  dialog->Prepare(window->ActiveChart, expression, axisFlag, complexFunction, name);
  dialog->ShowModal();
  // The fields are copied whatever the outcome. After a cancel the name and expression come back
  // empty and the axis flag false, since CreateButtonClick is what fills them; a caller that needs
  // its old values must keep them itself.
  name = dialog->Name;
  expression = dialog->Expression;
  complexFunction = dialog->ComplexFunction;
  axisFlag = dialog->NewAxis;
  return dialog->ResultCode;
}

}  // namespace korvel
