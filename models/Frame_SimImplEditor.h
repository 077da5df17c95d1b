#pragma once
// The base of every model editor frame: the frame's own copy of the model's parameters and
// port map, the questions the implementation editor asks of it, the helpers from which device
// frames build their netlist templates and parameter rows, and the bases of three device
// families.

#include <QFrame>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ImplementationData.h"
#include "PortMapping.h"
#include "Rt_DrevanTemplate.h"

namespace drevan {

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
  // The SPICE number check of an edit's text; a refused text is shown in an error box and
  // raises OnError.
  bool CheckNumericText(std::string_view text);
  void NotifyError();

  TParameterDataList FParameters;
  TImplementationData* ImplData;
  std::unique_ptr<TPortMapping> FPortMap;
  std::string EditorTag;
  bool Modified = false;

 private:
  std::vector<std::string> ModelPins();
  QWidget* owner_;
};

// Frames of a device family: prefix and model pins fixed.
class TBaseResistorImplEditorFrame : public TSimImplEditor {
 public:
  using TSimImplEditor::TSimImplEditor;
  std::string GetSpicePrefix() override { return "R"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2"}; }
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
