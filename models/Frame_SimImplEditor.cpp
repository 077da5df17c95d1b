#include "Frame_SimImplEditor.h"

#include "Rt_Drevan.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/Text.h"

namespace drevan {
namespace text = halvane::text;

namespace {

constexpr int kRowHeight = 25;
constexpr int kColumnWidth = 260;
constexpr int kFirstEditTop = 20;
constexpr int kFirstEditLeft = 120;
constexpr int kEditWidth = 130;
constexpr int kCheckBoxWidth = 128;

// The names of a text of one name a line (CR, LF or both end a line).
std::vector<std::string_view> namesOf(std::string_view lines) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= lines.size(); ++i)
    if (i == lines.size() || lines[i] == '\r' || lines[i] == '\n') {
      if (i > start) names.push_back(lines.substr(start, i - start));
      start = i + 1;
    }
  return names;
}

}  // namespace

TParameterRowLayout LayoutParameterRow(int row, int column, bool hasCheckBox, bool hasHeader, int editHeight,
                                       int headerHeight, int headerWidth) {
  TParameterRowLayout layout;
  layout.EditTop = (row - 1) * kRowHeight + kFirstEditTop;
  layout.EditLeft = (column - 1) * kColumnWidth + kFirstEditLeft;
  if (hasCheckBox) {
    layout.CheckBoxWidth = kCheckBoxWidth;
    if (column > 1) layout.EditLeft += layout.CheckBoxWidth;
  }
  layout.EditWidth = kEditWidth;
  layout.LabelTop = layout.EditTop + 4;
  layout.LabelLeft = layout.EditLeft - 100;
  if (!hasCheckBox) return layout;
  layout.CheckBoxTop = layout.EditTop;
  layout.CheckBoxHeight = editHeight;
  if (!hasHeader) {
    layout.CheckBoxLeft = layout.EditLeft + 140;
    layout.CheckBoxCaption = kComponentParameterCaption;
    return layout;
  }
  // One heading over a column of boxes without captions.
  if (row == 1) {
    layout.SetsHeaderTop = true;
    layout.HeaderTop = (kFirstEditTop - headerHeight) / 2;
    layout.HeaderCaption = kComponentParameterCaption;
  }
  layout.HeaderLeft = layout.EditLeft + 140;
  layout.CheckBoxLeft = layout.EditLeft + 130 + headerWidth / 2;
  return layout;
}

// ---- TSimImplEditor ---------------------------------------------------------------------------

TSimImplEditor::TSimImplEditor(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : ImplData(implData), EditorTag(std::move(editorTag)), owner_(owner) {
  if (ImplData) FParameters.AddCopies(&ImplData->Parameters);
}

TSimImplEditor::~TSimImplEditor() = default;

void TSimImplEditor::initialise() {
  RebuildPortMapping();
  EnsureParameters();
}

std::vector<std::string> TSimImplEditor::ModelPins() {
  std::vector<std::string> pins;
  GetModelPins(pins);
  return pins;
}

void TSimImplEditor::RebuildPortMapping() {
  FPortMap = std::make_unique<TPortMapping>(ImplData ? ImplData->PortMap : std::string(), ModelPins());
}

std::string TSimImplEditor::DesignatorAndPins() {
  std::string head = "@DESIGNATOR";
  const std::size_t count = ModelPins().size();
  for (std::size_t i = 1; i <= count; ++i) head += " %" + std::to_string(i);
  return head;
}

std::string TSimImplEditor::QuoteParameterName(std::string_view name) {
  const std::string upper = text::asciiUpper(name);
  return upper.find_first_of(" -") == std::string::npos ? upper : "\"" + upper + "\"";
}

std::string TSimImplEditor::ParameterReference(std::string_view name, bool silent) {
  return (silent ? "&" : "@") + QuoteParameterName(name);
}

std::string TSimImplEditor::NamedParameter(std::string_view name, std::string_view keyword) {
  return QuoteParameterName(keyword) + "=@" + QuoteParameterName(name);
}

std::string TSimImplEditor::OptionalNamedParameter(std::string_view name, std::string_view keyword) {
  const std::string quoted = QuoteParameterName(name);
  return "?" + quoted + "|" + QuoteParameterName(keyword.empty() ? name : keyword) + "=@" + quoted + "|";
}

bool TSimImplEditor::RequireValue(const std::string& name, const std::string& value) {
  if (!value.empty()) return true;
  rt::ShowError("You must specify a value for \"" + name + "\".");
  return false;
}

void TSimImplEditor::PruneParameters(std::string_view allowedNames) {
  const auto allowed = namesOf(allowedNames);
  auto isAllowed = [&](const std::string& name) {
    for (std::string_view a : allowed)
      if (text::equalsNoCase(a, name)) return true;
    return false;
  };
  for (int i = 0; i < FParameters.Count();) {
    const TParameterData& p = *FParameters.Items(i);
    if (p.IsComponentParameter || isAllowed(p.Name)) {
      ++i;
      continue;
    }
    FParameters.Delete(i);
    Modified = true;
  }
}

void TSimImplEditor::AddDefaultParameter(const std::string& name, const std::string& defaultValue,
                                         bool isComponentParameter) {
  if (FParameters.Find(name)) return;
  Modified = true;
  auto item = std::make_unique<TParameterData>();
  item->Name = name;
  item->Value = defaultValue;
  item->IsComponentParameter = isComponentParameter;
  FParameters.Add(std::move(item));
}

std::string TSimImplEditor::ParameterText(const std::string& name) const {
  const TParameterData* p = FParameters.Find(name);
  return p ? p->Value : std::string();
}

void TSimImplEditor::SetParameterText(const std::string& name, const std::string& value) {
  if (TParameterData* p = FParameters.Find(name)) p->Value = value;
}

void TSimImplEditor::StoreParameter(const std::string& name, const std::string& value, bool isComponentParameter) {
  if (TParameterData* p = FParameters.Find(name)) {
    p->Value = value;
    p->IsComponentParameter = isComponentParameter;
  }
}

std::string TSimImplEditor::LoadParameter(const std::string& name, bool& isComponentParameter) const {
  const TParameterData* p = FParameters.Find(name);
  isComponentParameter = p && p->IsComponentParameter;
  return p ? p->Value : std::string();
}

bool TSimImplEditor::CheckNumericText(std::string_view value) {
  const std::string examined = text::shortText(value);
  if (IsSpiceNumberText(examined)) return true;
  rt::ShowError(std::string(value) + " is not a valid value!");
  NotifyError();
  return false;
}

void TSimImplEditor::NotifyError() {
  if (OnError) OnError();
}

std::string TBaseDiodeImplEditorFrame::DiodeTemplateHead() { return DesignatorAndPins() + " @MODEL"; }

}  // namespace drevan
