#pragma once
// The base of every model editor frame: the frame's own copy of the model's parameters and
// port map, the questions the implementation editor asks of it, the helpers from which device
// frames build their netlist templates and parameter rows, the bases of three device
// families, and the standard frame that builds a device frame's rows from a table.

#include <QFrame>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ImplementationData.h"
#include "PortMapping.h"
#include "Rt_DrevanTemplate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace drevan {

class TStandardParameterRows;

// Where the controls of one parameter row go: a grid of 25-pixel rows and 260-pixel columns.
struct TParameterRowLayout {
  int EditTop = 0, EditLeft = 0, EditWidth = 0;
  int LabelTop = 0, LabelLeft = 0;
  int CheckBoxTop = 0, CheckBoxLeft = 0, CheckBoxWidth = 0, CheckBoxHeight = 0;
  std::string CheckBoxCaption;
  // With a header label: its left in every row, its top and caption only in the first.
  int HeaderLeft = 0;
  bool SetsHeaderTop = false;
  int HeaderTop = 0;
  std::string HeaderCaption;
};
// Rows and columns count from 1; the sizes are those of the row's edit and header label.
TParameterRowLayout LayoutParameterRow(int row, int column, bool hasCheckBox, bool hasHeader, int editHeight,
                                       int headerHeight, int headerWidth);

inline constexpr const char* kComponentParameterCaption = "Component parameter";

// Sets a label's or check box's caption in a face narrow enough, and if need be small enough,
// for the whole caption to show within the width its fixed place leaves it.
void FitCaption(QWidget& control, int width);
// What a label keeps free before the edit it names.
inline constexpr int kLabelGapBeforeEdit = 4;

class TSimImplEditor : public QFrame {
 public:
  // The owner is the dialog that shows the frame; it is remembered, not made the Qt parent
  // (the dialog docks the frame when it shows it).
  TSimImplEditor(QWidget* owner, std::string editorTag, TImplementationData* implData);
  ~TSimImplEditor() override;
  TSimImplEditor(const TSimImplEditor&) = delete;
  TSimImplEditor& operator=(const TSimImplEditor&) = delete;

  // The construction steps that call the frame's own overrides: the port map from its model
  // pins, then EnsureParameters.
  void initialise();

  virtual void LayoutControls() {}
  virtual void EnsureParameters() { Modified = false; }
  virtual void LoadControls() {}
  virtual void StoreControls() {}
  virtual bool ValidateControls() = 0;
  virtual std::string GetSpicePrefix() { return {}; }
  virtual std::string GetNetlistTemplate() = 0;
  virtual bool IsSpicePrefixEditable() { return false; }
  virtual bool IsNetlistTemplateEditable() { return false; }
  virtual void SetSpicePrefix(const std::string&) {}
  virtual void SetNetlistTemplate(const std::string&) {}
  virtual bool ParametersModified() { return Modified; }
  virtual bool IsGenericEditor() { return false; }
  virtual bool RequiresModel() { return false; }
  virtual bool IsSubcircuitModel() { return false; }
  virtual void GetModelPins(std::vector<std::string>& pins) { pins.clear(); }

  const TParameterDataList& Parameters() const { return FParameters; }
  TPortMapping& PortMap() { return *FPortMap; }
  QWidget* Owner() const { return owner_; }
  const std::string& GetEditorTag() const { return EditorTag; }

  // Raised after a failed numeric check; the dialog shows the page that holds the frame.
  std::function<void()> OnError;

  // Template builders.
  static std::string QuoteParameterName(std::string_view name);
  static std::string ParameterReference(std::string_view name, bool silent);
  static std::string NamedParameter(std::string_view name, std::string_view keyword);
  static std::string OptionalNamedParameter(std::string_view name, std::string_view keyword);
  // "@DESIGNATOR" and a pin reference "%i" for each model pin.
  std::string DesignatorAndPins();
  // "IC=" with the references of all the initial values, separated by ", ", written only
  // when the first of them has a value.
  static std::string InitialConditions(const std::vector<std::string>& names);

 protected:
  void RebuildPortMapping();
  // True when the value is not empty; otherwise says which value is missing in an error box.
  bool RequireValue(const std::string& name, const std::string& value);
  // Removes every model parameter (not a component parameter) whose name is not among the
  // allowed names, one a line.
  void PruneParameters(std::string_view allowedNames);
  void AddDefaultParameter(const std::string& name, const std::string& defaultValue, bool isComponentParameter);
  std::string ParameterText(const std::string& name) const;
  void SetParameterText(const std::string& name, const std::string& value);
  void StoreParameter(const std::string& name, const std::string& value, bool isComponentParameter);
  // The value, and its component-parameter flag (false for an absent name).
  std::string LoadParameter(const std::string& name, bool& isComponentParameter) const;
  // The value into the edit and the flag into the check box, which may be absent.
  void LoadEdit(const std::string& name, QLineEdit* edit, QCheckBox* checkBox) const;
  // The combo item whose text equals the value ignoring case; none when no item matches.
  void LoadComboBox(const std::string& name, QComboBox* comboBox, QCheckBox* checkBox) const;
  // The chosen item's text, unless the box shows the stored value or no item at all; the
  // check box, when there is one, gives the component flag.
  void StoreComboBox(const std::string& name, QComboBox* comboBox, QCheckBox* checkBox);
  // The SPICE number check of an edit's text; a refused text is shown in an error box and
  // raises OnError.
  bool CheckNumericText(std::string_view text);
  // The same for an edit, which then takes the input focus so the user can mend the text.
  bool CheckNumericEdit(QLineEdit* edit);
  // Places one parameter's controls on the row grid; nothing without an edit (an edit or a
  // combo box). Label, check box and header label may be absent.
  static void LayoutParameterRow(const std::string& caption, QLabel* label, QWidget* edit, QCheckBox* checkBox,
                                 QLabel* header, int row, int column);
  void NotifyError();
  // Controls at fixed places must stay reachable: the frame is kept at least large enough to
  // hold the area (the dialog scrolls a frame larger than its page).
  void KeepInSight(const QRect& fixedArea);

  TParameterDataList FParameters;
  TImplementationData* ImplData;
  std::unique_ptr<TPortMapping> FPortMap;
  std::string EditorTag;
  bool Modified = false;

 private:
  friend class TStandardParameterRows;
  std::vector<std::string> ModelPins();
  QWidget* owner_;
};

// Frames of a device family: prefix and model pins fixed.
class TBaseResistorImplEditorFrame : public TSimImplEditor {
 public:
  using TSimImplEditor::TSimImplEditor;
  std::string GetSpicePrefix() override { return "R"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2"}; }

 protected:
  // The wiper position of variable resistors, a SPICE number from 0 to 1 (empty reads as 0).
  static bool IsVariableSettingInRange(std::string_view setting);
};

class TBaseCapacitorImplEditor : public TSimImplEditor {
 public:
  using TSimImplEditor::TSimImplEditor;
  std::string GetSpicePrefix() override { return "C"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POS", "NEG"}; }
};

class TBaseDiodeImplEditorFrame : public TSimImplEditor {
 public:
  using TSimImplEditor::TSimImplEditor;
  std::string GetSpicePrefix() override { return "D"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"A", "K"}; }
  bool RequiresModel() override { return true; }

 protected:
  // "@DESIGNATOR %1 %2 @MODEL"
  std::string DiodeTemplateHead();
};

// ---- The standard frame ----------------------------------------------------------------------
// Most device frames show one row per parameter (label, edit or read-only combo box, and a
// "Component parameter" check box) and differ only in the table of their rows and in their
// template; they are declared as such a table.

enum class TValueCheck : std::uint8_t { None, OnExit, OnEntry };
// What shows a row's value: an edit, a read-only combo box, or controls of the frame's own
// (a grid), which the frame loads and stores itself.
enum class TRowControl : std::uint8_t { Edit, ComboBox, FrameOwn };

struct TParameterRow {
  std::string Name;
  // Grid place, counted from 1; row 0 leaves the controls to the frame (a group box, a grid).
  int Row = 0;
  int Column = 1;
  std::string Default;
  bool IsComponentParameter = false;
  // When the number check runs: as the edit loses or as it receives the input focus.
  TValueCheck Check = TValueCheck::None;
  TRowControl Control = TRowControl::Edit;
  // The items of the combo box.
  std::vector<std::string> ComboItems;
  // A row without a check box keeps its parameter's component flag as it is.
  bool HasCheckBox = true;
  // The row whose edit this row's check tests, when not its own (two frames share the check of
  // their Length edit with their Value edit).
  std::string CheckedRow;
  // The object names of the edit (or combo box) and of the check box; an unnamed edit takes the
  // parameter's name. The edit's accessible name is always the parameter's name, by which
  // scripts and readers find it whatever its object name.
  std::string EditName;
  std::string CheckBoxName;

  // The row with its controls' names; without a check box name, an "Edit_" or "ComboBox_" edit
  // name gives "CheckBox_" and the rest of the edit's name.
  TParameterRow Named(std::string editName, std::string checkBoxName = {}) const;
};

// Rows checked as they lose the focus, with no default and no component flag unless given.
TParameterRow EditRow(std::string name, int row, std::string defaultValue = {}, bool isComponentParameter = false,
                      TValueCheck check = TValueCheck::OnExit);
TParameterRow ComboRow(std::string name, int row, std::vector<std::string> items, bool isComponentParameter = false);
TParameterRow FrameOwnRow(std::string name, std::string defaultValue, bool isComponentParameter);

// A caption the form shows at a fixed place.
struct TFixedLabel {
  std::string Caption;
  int Left = 0, Top = 0;
  std::string Name;
};

inline constexpr const char* kComponentParameterHeaderName = "Label_ComponentParameter";

struct TStandardFrameForm {
  TStandardFrameForm(std::vector<TParameterRow> rows, bool hasHeader = true, std::vector<TFixedLabel> fixedLabels = {},
                     std::vector<std::string> headerNames = {kComponentParameterHeaderName})
      : Rows(std::move(rows)),
        HasHeader(hasHeader),
        FixedLabels(std::move(fixedLabels)),
        HeaderNames(std::move(headerNames)) {}

  std::vector<TParameterRow> Rows;
  // One "Component parameter" heading over each column of check boxes, in place of a caption
  // beside every box.
  bool HasHeader = true;
  std::vector<TFixedLabel> FixedLabels;
  // The object names of the headings, one for each column.
  std::vector<std::string> HeaderNames;
};

// The controls of a standard frame's rows, children of the frame, and the standard frame's
// operations on them.
class TStandardParameterRows : public QObject {
 public:
  TStandardParameterRows(TSimImplEditor& frame, TStandardFrameForm form);

  void LayoutControls();
  // Prunes to the rows' names, then adds each missing parameter with its default.
  void EnsureParameters();
  void LoadControls();
  void StoreControls();

  // A row's controls by parameter name (any case); null when the row has none such.
  QLabel* Label(std::string_view name) const;
  QLineEdit* Edit(std::string_view name) const;
  QComboBox* ComboBox(std::string_view name) const;
  QCheckBox* CheckBox(std::string_view name) const;
  // The heading of a column; null without one.
  QLabel* Header(int column) const;
  // The text of a row's edit or combo box; empty for a row without one.
  std::string Text(std::string_view name) const;
  QLabel* FixedLabel(std::size_t index) const { return fixedLabels_.at(index); }
  // Where the laid-out rows, headings and fixed labels stand in the frame.
  QRect FixedArea() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TRowControls {
    QLabel* Label = nullptr;
    QLineEdit* Edit = nullptr;
    QComboBox* ComboBox = nullptr;
    QCheckBox* CheckBox = nullptr;
  };
  const TRowControls* Controls(std::string_view name) const;
  template <class TWidget>
  TWidget* Control(std::string_view name, TWidget* TRowControls::*member) const {
    const TRowControls* controls = Controls(name);
    return controls ? controls->*member : nullptr;
  }
  TRowControls CreateControls(const TParameterRow& row);
  void AddHeader(int column);
  QWidget* ValueControl(const TRowControls& controls) const;
  static std::string TextOf(const TRowControls& controls);
  void RunCheck(const TParameterRow& row);

  TSimImplEditor& frame_;
  TStandardFrameForm form_;
  std::vector<TRowControls> controls_;
  std::vector<QLabel*> headers_;
  std::vector<QLabel*> fixedLabels_;
  // A check's error box moves the focus; the focus events that causes run no second check.
  bool checking_ = false;
};

// A standard frame over a frame base (TSimImplEditor or a device family's base).
template <class TBase>
class TStandardImplEditor : public TBase {
 public:
  TStandardImplEditor(QWidget* owner, std::string editorTag, TImplementationData* implData, TStandardFrameForm form)
      : TBase(owner, std::move(editorTag), implData), FRows(*this, std::move(form)) {}

  void LayoutControls() override { FRows.LayoutControls(); }
  void EnsureParameters() override { FRows.EnsureParameters(); }
  void LoadControls() override { FRows.LoadControls(); }
  void StoreControls() override { FRows.StoreControls(); }
  bool ValidateControls() override { return true; }

  const TStandardParameterRows& Rows() const { return FRows; }

 protected:
  TStandardParameterRows FRows;
};

// How the editor registry creates a frame of a class: construction and its second step.
using TSimImplEditorClass = std::unique_ptr<TSimImplEditor> (*)(QWidget* owner, const std::string& tag,
                                                                TImplementationData* implData);
template <class TFrame>
std::unique_ptr<TSimImplEditor> CreateImplEditor(QWidget* owner, const std::string& tag,
                                                 TImplementationData* implData) {
  auto frame = std::make_unique<TFrame>(owner, tag, implData);
  frame->initialise();
  return frame;
}

}  // namespace drevan
