/*
 * Keeps a frame's working copy of the model parameters, turns parameter names into netlist
 * template text, and builds and places the controls of table-driven frames. A frame is constructed
 * first and initialised second; that step builds the port map and brings the parameter list in
 * line with the row table. Loading then copies the parameters into the controls, and storing
 * copies the controls back. The row object works on the frame through its protected helpers and
 * also filters focus events to run the number checks.
 */
#include "Frame_SimImplEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>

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
constexpr double kSmallestCaptionPointSize = 6;

// The names of a text of one name a line (CR, LF or both end a line).
std::vector<std::string_view> namesOf(std::string_view lines) {
  // The views point into the given text, which must outlive them.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  // Runs one step past the end so that a last name without a line end still counts. CR LF leaves
  // an empty stretch between its two characters, which is dropped: "Value\r\nLength" gives Value
  // and Length.
  for (std::size_t i = 0; i <= lines.size(); ++i)
    if (i == lines.size() || lines[i] == '\r' || lines[i] == '\n') {
      if (i > start) names.push_back(lines.substr(start, i - start));
      start = i + 1;
    }
  return names;
}

QString qt(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TParameterRowLayout LayoutParameterRow(int row, int column, bool hasCheckBox, bool hasHeader, int editHeight,
                                       int headerHeight, int headerWidth) {
  TParameterRowLayout layout;
  // Row 2 of column 1 puts the edit at left 120, top 45 and its label at left 20, top 49.
  layout.EditTop = (row - 1) * kRowHeight + kFirstEditTop;
  layout.EditLeft = (column - 1) * kColumnWidth + kFirstEditLeft;
  if (hasCheckBox) {
    layout.CheckBoxWidth = kCheckBoxWidth;
    // In column 1 a captioned check box reaches from 260 to 388, and a label of column 2 at 280
    // would run into it. The shift moves that column's edit from 380 to 508 and its label to 408.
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
    // Centres the heading in the 20 pixels above the first edit; a heading 14 high goes to top 3.
    layout.HeaderTop = (kFirstEditTop - headerHeight) / 2;
    layout.HeaderCaption = kComponentParameterCaption;
  }
  layout.HeaderLeft = layout.EditLeft + 140;
  // Starts the box ten pixels left of the heading's middle. With the edit at 120 and a heading 100
  // wide, the heading starts at 260, its middle is 310 and the box starts at 300.
  layout.CheckBoxLeft = layout.EditLeft + 130 + headerWidth / 2;
  return layout;
}

void FitCaption(QWidget& control, int width) {
  // Starts from the parent's font on each call, so a repeated layout does not shrink the caption
  // further and a shorter caption gets its normal face back.
  QFont font = control.parentWidget() ? control.parentWidget()->font() : QApplication::font();
  // A font sized in pixels reports a point size of -1, from which the half-point steps below could
  // not count down; QFontInfo gives the size in points.
  if (font.pointSizeF() <= 0) font.setPointSizeF(QFontInfo(font).pointSizeF());
  control.setFont(font);
  for (const int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
    if (control.sizeHint().width() <= width) return;
    font.setStretch(stretch);
    control.setFont(font);
  }
  // Shrinking comes after both narrower faces and stops at 6 points even if the caption is still
  // too wide. A 9-point font takes at most six steps.
  while (control.sizeHint().width() > width && font.pointSizeF() > kSmallestCaptionPointSize) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    control.setFont(font);
  }
}

// ---- TSimImplEditor ---------------------------------------------------------------------------

TSimImplEditor::TSimImplEditor(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : ImplData(implData), EditorTag(std::move(editorTag)), owner_(owner) {
  // ImplData may be null; the frame then starts without parameters, and RebuildPortMapping works
  // from an empty port map text.
  if (ImplData) FParameters.AddCopies(&ImplData->Parameters);
}

TSimImplEditor::~TSimImplEditor() = default;

// Must run after the whole frame is constructed, since virtual calls made in the base constructor
// would not reach the derived frame's pins and rows. Until it has run, FPortMap is null and
// PortMap() must not be called.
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
  // Replaces the mapping object, so a reference taken earlier from PortMap() is no longer valid.
  FPortMap = std::make_unique<TPortMapping>(ImplData ? ImplData->PortMap : std::string(), ModelPins());
}

// Pins are referred to by their place in the list, not by name: a capacitor's POS and NEG give
// "@DESIGNATOR %1 %2". The order in GetModelPins therefore decides the order in the netlist.
std::string TSimImplEditor::DesignatorAndPins() {
  std::string head = "@DESIGNATOR";
  const std::size_t count = ModelPins().size();
  for (std::size_t i = 1; i <= count; ++i) head += " %" + std::to_string(i);
  return head;
}

std::string TSimImplEditor::QuoteParameterName(std::string_view name) {
  const std::string upper = text::asciiUpper(name);
  // A space or a hyphen calls for quotes: Value becomes VALUE, while Set Position becomes "SET
  // POSITION" with the quotes.
  return upper.find_first_of(" -") == std::string::npos ? upper : "\"" + upper + "\"";
}

std::string TSimImplEditor::ParameterReference(std::string_view name, bool silent) {
  return (silent ? "&" : "@") + QuoteParameterName(name);
}

// The parameter comes first and the keyword second, the reverse of the output: Length and L give
// L=@LENGTH.
std::string TSimImplEditor::NamedParameter(std::string_view name, std::string_view keyword) {
  return QuoteParameterName(keyword) + "=@" + QuoteParameterName(name);
}

std::string TSimImplEditor::OptionalNamedParameter(std::string_view name, std::string_view keyword) {
  const std::string quoted = QuoteParameterName(name);
  // The name serves twice, as the condition and as the reference. With an empty keyword it stands
  // in for that as well, so Width alone gives ?WIDTH|WIDTH=@WIDTH|.
  return "?" + quoted + "|" + QuoteParameterName(keyword.empty() ? name : keyword) + "=@" + quoted + "|";
}

std::string TSimImplEditor::InitialConditions(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  std::string references;
  for (const std::string& name : names)
    references += (references.empty() ? "" : ", ") + ParameterReference(name, false);
  // Names V1 and V2 give ?V1|IC=@V1, @V2|.
  return "?" + QuoteParameterName(names.front()) + "|IC=" + references + "|";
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
  // The index stays put after a deletion, because the next parameter has moved into that place and
  // would otherwise be skipped.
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
  // A parameter that exists keeps its value and flag, even when the value is empty; the default is
  // for an absent name. Modified is set only when something is really added.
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
  // An unknown name is ignored and no parameter is created, so EnsureParameters has to come before
  // any storing.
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
  // The test looks at what text::shortText returns, while the message below quotes the text as it
  // was given.
  const std::string examined = text::shortText(value);
  if (IsSpiceNumberText(examined)) return true;
  rt::ShowError(std::string(value) + " is not a valid value!");
  NotifyError();
  return false;
}

void TSimImplEditor::LoadEdit(const std::string& name, QLineEdit* edit, QCheckBox* checkBox) const {
  bool isComponentParameter = false;
  const std::string value = LoadParameter(name, isComponentParameter);
  if (checkBox) checkBox->setChecked(isComponentParameter);
  edit->setText(qt(value));
}

void TSimImplEditor::LoadComboBox(const std::string& name, QComboBox* comboBox, QCheckBox* checkBox) const {
  bool isComponentParameter = false;
  const std::string value = LoadParameter(name, isComponentParameter);
  if (checkBox) checkBox->setChecked(isComponentParameter);
  int found = -1;
  for (int i = 0; i < comboBox->count() && found < 0; ++i)
    if (text::equalsNoCase(comboBox->itemText(i).toStdString(), value)) found = i;
  // Index -1 shows no item when nothing matched; StoreComboBox recognises that state and keeps the
  // stored value.
  comboBox->setCurrentIndex(found);
}

void TSimImplEditor::StoreComboBox(const std::string& name, QComboBox* comboBox, QCheckBox* checkBox) {
  const TParameterData* stored = FParameters.Find(name);
  if (!stored) return;
  // A combo box that shows no item (the stored value is not listed) or the stored value in
  // other letter case leaves the value as it was typed into the schematic.
  const std::string shown = comboBox->currentText().toStdString();
  // A stored "npn" stays as it is while the box shows "NPN"; choosing "PNP" replaces it.
  const bool keepsStored = comboBox->currentIndex() < 0 || text::equalsNoCase(shown, stored->Value);
  const std::string value = keepsStored ? stored->Value : shown;
  if (checkBox)
    StoreParameter(name, value, checkBox->isChecked());
  else
    SetParameterText(name, value);
}

bool TSimImplEditor::CheckNumericEdit(QLineEdit* edit) {
  if (CheckNumericText(edit->text().toStdString())) return true;
  // The focus is set last, after the error box has closed and OnError has let the dialog show the
  // page that holds this edit.
  edit->setFocus(Qt::OtherFocusReason);
  return false;
}

void TSimImplEditor::LayoutParameterRow(const std::string& caption, QLabel* label, QWidget* edit, QCheckBox* checkBox,
                                        QLabel* header, int row, int column) {
  if (!edit) return;
  const TParameterRowLayout place =
      drevan::LayoutParameterRow(row, column, checkBox != nullptr, header != nullptr, edit->height(),
                                 header ? header->height() : 0, header ? header->width() : 0);
  edit->setGeometry(place.EditLeft, place.EditTop, place.EditWidth, edit->height());
  if (label) {
    label->setText(qt(caption));
    // The label has 96 pixels: it starts 100 before the edit and keeps 4 free. The fit must come
    // before adjustSize, which takes its size from the font chosen here.
    FitCaption(*label, place.EditLeft - place.LabelLeft - kLabelGapBeforeEdit);
    label->adjustSize();
    label->move(place.LabelLeft, place.LabelTop);
  }
  if (!checkBox) return;
  checkBox->setGeometry(place.CheckBoxLeft, place.CheckBoxTop, place.CheckBoxWidth, place.CheckBoxHeight);
  checkBox->setText(qt(place.CheckBoxCaption));
  FitCaption(*checkBox, place.CheckBoxWidth);
  if (!header) return;
  // Only row 1 gives the heading its top, so a column with a heading needs a row 1; otherwise the
  // heading keeps the top it had.
  if (place.SetsHeaderTop) {
    header->setText(qt(place.HeaderCaption));
    header->move(header->x(), place.HeaderTop);
  }
  header->move(place.HeaderLeft, header->y());
}

void TSimImplEditor::NotifyError() {
  if (OnError) OnError();
}

void TSimImplEditor::KeepInSight(const QRect& fixedArea) {
  constexpr int kMargin = 14;
  // An empty area lifts the limit. Otherwise one is added because QRect's right and bottom are the
  // last pixels inside: left 20 and width 368 give right 387 and a minimum width of 402.
  if (fixedArea.isEmpty())
    setMinimumSize(0, 0);
  else
    setMinimumSize(fixedArea.right() + 1 + kMargin, fixedArea.bottom() + 1 + kMargin);
}

bool TBaseResistorImplEditorFrame::IsVariableSettingInRange(std::string_view setting) {
  const double position = ParseSpiceNumber(setting);
  // Both ends are valid positions. A NaN would fail both comparisons and be refused as well.
  return position >= 0 && position <= 1;
}

std::string TBaseDiodeImplEditorFrame::DiodeTemplateHead() { return DesignatorAndPins() + " @MODEL"; }

// ---- TStandardParameterRows ------------------------------------------------------------------

TParameterRow EditRow(std::string name, int row, std::string defaultValue, bool isComponentParameter,
                      TValueCheck check) {
  TParameterRow r;
  r.Name = std::move(name);
  r.Row = row;
  r.Default = std::move(defaultValue);
  r.IsComponentParameter = isComponentParameter;
  r.Check = check;
  return r;
}

TParameterRow TParameterRow::Named(std::string editName, std::string checkBoxName) const {
  // Runs before editName is moved away below. Edit_Length gives CheckBox_Length; ResistanceEdit
  // has neither prefix, so its check box stays unnamed unless a name is passed.
  if (checkBoxName.empty())
    for (const std::string_view prefix : {"Edit_", "ComboBox_"})
      if (editName.starts_with(prefix)) checkBoxName = "CheckBox_" + editName.substr(prefix.size());
  TParameterRow named = *this;
  named.EditName = std::move(editName);
  named.CheckBoxName = std::move(checkBoxName);
  return named;
}

TParameterRow ComboRow(std::string name, int row, std::vector<std::string> items, bool isComponentParameter) {
  TParameterRow r = EditRow(std::move(name), row, {}, isComponentParameter, TValueCheck::None);
  r.Control = TRowControl::ComboBox;
  r.ComboItems = std::move(items);
  return r;
}

// Row 0 keeps the row out of the layout, and without controls it is passed over in loading and
// storing. Its name still counts in EnsureParameters, which keeps the parameter from being pruned
// and adds it when absent.
TParameterRow FrameOwnRow(std::string name, std::string defaultValue, bool isComponentParameter) {
  TParameterRow r = EditRow(std::move(name), 0, std::move(defaultValue), isComponentParameter, TValueCheck::None);
  r.Control = TRowControl::FrameOwn;
  r.HasCheckBox = false;
  return r;
}

TStandardParameterRows::TStandardParameterRows(TSimImplEditor& frame, TStandardFrameForm form)
    : frame_(frame), form_(std::move(form)) {
  for (const TParameterRow& row : form_.Rows) {
    // A row of the frame's own gets an empty entry too, so that controls_[i] belongs to
    // form_.Rows[i]; the methods below walk both lists with one index.
    controls_.push_back(row.Control == TRowControl::FrameOwn ? TRowControls{} : CreateControls(row));
    if (form_.HasHeader && row.HasCheckBox && row.Row > 0) AddHeader(row.Column);
  }
  for (const TFixedLabel& fixed : form_.FixedLabels) {
    fixedLabels_.push_back(new QLabel(qt(fixed.Caption), &frame_));
    fixedLabels_.back()->setObjectName(qt(fixed.Name));
    fixedLabels_.back()->adjustSize();
  }
}

// The frame is the Qt parent and deletes the controls; the returned struct merely points to them.
TStandardParameterRows::TRowControls TStandardParameterRows::CreateControls(const TParameterRow& row) {
  TRowControls controls;
  controls.Label = new QLabel(qt(row.Name), &frame_);
  QWidget* value = nullptr;
  if (row.Control == TRowControl::ComboBox) {
    value = controls.ComboBox = new QComboBox(&frame_);
    for (const std::string& item : row.ComboItems) controls.ComboBox->addItem(qt(item));
  } else {
    value = controls.Edit = new QLineEdit(&frame_);
  }
  value->setObjectName(qt(row.EditName.empty() ? row.Name : row.EditName));
  // Scripted answers fill a field by its parameter's name.
  value->setAccessibleName(qt(row.Name));
  // LayoutParameterRow keeps the height it finds on the control, so the height is settled here.
  value->resize(kEditWidth, value->sizeHint().height());
  // A row without a check gets no filter, so its focus events do not pass through eventFilter.
  if (row.Check != TValueCheck::None) value->installEventFilter(this);
  if (row.HasCheckBox) {
    controls.CheckBox = new QCheckBox(&frame_);
    controls.CheckBox->setObjectName(qt(row.CheckBoxName));
  }
  return controls;
}

void TStandardParameterRows::AddHeader(int column) {
  const auto index = static_cast<std::size_t>(column - 1);
  // Columns may appear in any order: if column 2 comes first, the entry for column 1 stays null
  // until one of its rows asks for a heading. The column must be at least 1, since the index is
  // unsigned.
  if (headers_.size() <= index) headers_.resize(index + 1);
  if (headers_[index]) return;
  headers_[index] = new QLabel(kComponentParameterCaption, &frame_);
  if (index < form_.HeaderNames.size()) headers_[index]->setObjectName(qt(form_.HeaderNames[index]));
  headers_[index]->adjustSize();
}

void TStandardParameterRows::LayoutControls() {
  for (std::size_t i = 0; i < form_.Rows.size(); ++i) {
    const TParameterRow& row = form_.Rows[i];
    if (row.Row <= 0) continue;
    const TRowControls& controls = controls_[i];
    TSimImplEditor::LayoutParameterRow(row.Name, controls.Label, ValueControl(controls), controls.CheckBox,
                                       Header(row.Column), row.Row, row.Column);
  }
  for (std::size_t i = 0; i < fixedLabels_.size(); ++i)
    fixedLabels_[i]->move(form_.FixedLabels[i].Left, form_.FixedLabels[i].Top);
  // Has to follow all the moves above, because FixedArea reads the controls' present geometry.
  frame_.KeepInSight(FixedArea());
}

QRect TStandardParameterRows::FixedArea() const {
  // A null rectangle united with a geometry gives that geometry, so the first control starts the
  // area. With nothing placed it stays empty.
  QRect area;
  auto add = [&area](const QWidget* control) {
    if (control) area = area.united(control->geometry());
  };
  for (std::size_t i = 0; i < form_.Rows.size(); ++i) {
    // Controls of row 0 are placed by the frame, so their geometry says nothing about this grid.
    if (form_.Rows[i].Row <= 0) continue;
    const TRowControls& controls = controls_[i];
    add(controls.Label);
    add(ValueControl(controls));
    add(controls.CheckBox);
  }
  for (const QLabel* header : headers_) add(header);
  for (const QLabel* label : fixedLabels_) add(label);
  return area;
}

void TStandardParameterRows::EnsureParameters() {
  std::string names;
  // Value and Length become "Value\rLength\r", the form PruneParameters splits; the last CR adds
  // no empty name. A row taken out of the table thus loses its stored model parameter at the next
  // initialisation.
  for (const TParameterRow& row : form_.Rows) names += row.Name + "\r";
  frame_.PruneParameters(names);
  for (const TParameterRow& row : form_.Rows)
    frame_.AddDefaultParameter(row.Name, row.Default, row.IsComponentParameter);
}

void TStandardParameterRows::LoadControls() {
  for (std::size_t i = 0; i < form_.Rows.size(); ++i) {
    const TRowControls& controls = controls_[i];
    if (controls.ComboBox)
      frame_.LoadComboBox(form_.Rows[i].Name, controls.ComboBox, controls.CheckBox);
    else if (controls.Edit)
      frame_.LoadEdit(form_.Rows[i].Name, controls.Edit, controls.CheckBox);
  }
}

void TStandardParameterRows::StoreControls() {
  for (std::size_t i = 0; i < form_.Rows.size(); ++i) {
    const TRowControls& controls = controls_[i];
    // The frame stores such a row itself; going on would overwrite its parameter with the empty
    // text TextOf gives.
    if (!ValueControl(controls)) continue;
    if (controls.ComboBox) {
      frame_.StoreComboBox(form_.Rows[i].Name, controls.ComboBox, controls.CheckBox);
      continue;
    }
    const std::string value = TextOf(controls);
    // Without a check box the parameter's place (component or model) is not the user's to change here.
    if (controls.CheckBox)
      frame_.StoreParameter(form_.Rows[i].Name, value, controls.CheckBox->isChecked());
    else
      frame_.SetParameterText(form_.Rows[i].Name, value);
  }
}

// The first row with the name wins. The pointer stays good because controls_ does not grow after
// the constructor.
const TStandardParameterRows::TRowControls* TStandardParameterRows::Controls(std::string_view name) const {
  for (std::size_t i = 0; i < form_.Rows.size(); ++i)
    if (text::equalsNoCase(form_.Rows[i].Name, name)) return &controls_[i];
  return nullptr;
}

QWidget* TStandardParameterRows::ValueControl(const TRowControls& controls) const {
  return controls.ComboBox ? static_cast<QWidget*>(controls.ComboBox) : controls.Edit;
}

QLabel* TStandardParameterRows::Label(std::string_view name) const { return Control(name, &TRowControls::Label); }
QLineEdit* TStandardParameterRows::Edit(std::string_view name) const { return Control(name, &TRowControls::Edit); }
QComboBox* TStandardParameterRows::ComboBox(std::string_view name) const {
  return Control(name, &TRowControls::ComboBox);
}
QCheckBox* TStandardParameterRows::CheckBox(std::string_view name) const {
  return Control(name, &TRowControls::CheckBox);
}

std::string TStandardParameterRows::TextOf(const TRowControls& controls) {
  if (controls.ComboBox) return controls.ComboBox->currentText().toStdString();
  return controls.Edit ? controls.Edit->text().toStdString() : std::string();
}

std::string TStandardParameterRows::Text(std::string_view name) const {
  const TRowControls* controls = Controls(name);
  return controls ? TextOf(*controls) : std::string();
}

// With HasHeader false the list is empty and this gives null, which makes LayoutParameterRow put a
// caption beside each box.
QLabel* TStandardParameterRows::Header(int column) const {
  return column >= 1 && static_cast<std::size_t>(column) <= headers_.size()
             ? headers_[static_cast<std::size_t>(column - 1)]
             : nullptr;
}

bool TStandardParameterRows::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
  if (!in && !out) return false;
  // The window losing or regaining activation (an error box coming and going) is not the
  // user moving between fields.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  for (std::size_t i = 0; i < form_.Rows.size(); ++i) {
    const TParameterRow& row = form_.Rows[i];
    // Looks for the row by its control, since one filter object serves all the rows.
    if (ValueControl(controls_[i]) != watched) continue;
    if ((row.Check == TValueCheck::OnExit && out) || (row.Check == TValueCheck::OnEntry && in)) RunCheck(row);
    break;
  }
  // False lets the control handle its own focus event; the filter only looks on.
  return false;
}

void TStandardParameterRows::RunCheck(const TParameterRow& row) {
  // The flag also covers the setFocus in CheckNumericEdit: pulling the focus back makes the field
  // just entered lose it, which could start that field's own check.
  if (checking_) return;
  // A name that is unknown or belongs to a combo box gives null here, and then no check runs.
  QLineEdit* edit = Edit(row.CheckedRow.empty() ? row.Name : row.CheckedRow);
  if (!edit) return;
  checking_ = true;
  frame_.CheckNumericEdit(edit);
  checking_ = false;
}

}  // namespace drevan
