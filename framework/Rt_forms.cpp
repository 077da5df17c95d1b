/*
 * Finds and shows the help topic of a widget, and gives dialogs and embedded views their key
 * handling, placement and frame colours. Keys built from object names are looked up in an ".id"
 * map beside the help file, where a value is a context number or a redirect into another server
 * module's map; 0 means no topic throughout. F1 and "What's This" clicks enter through
 * TFormWithHelp, which widens the search to parents, pages or the form when a widget has no topic.
 * TServerViewForm hands other keys to the host as virtual-key codes.
 */
#include "Rt_forms.h"

#include <cxxabi.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "RT_API.h"
#include "Rt_Util.h"
#include "platform/Help.h"
#include "platform/Modal.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace rt {
namespace fs = std::filesystem;
namespace text = halvane::text;

namespace {

// The file itself when it exists, else a file of the same folder whose name differs only in
// letter case, else the name as given.
std::string ExistingIgnoringCase(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return file.string();
  // With the error code a folder that cannot be opened gives an empty range instead of an
  // exception, and the name comes back as given.
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec))
    if (text::equalsNoCase(entry.path().filename().string(), file.filename().string())) return entry.path().string();
  return file.string();
}

// The plug-in's own library: the one that holds this code.
std::string OwnModuleFile() {
  return halvane::platform::modulePath(
      halvane::platform::moduleContaining(reinterpret_cast<const void*>(&FormHelpFile)));
}

std::int32_t Lookup(const std::string& key, const std::string& prefix, const std::string& helpFile, THelpMap& map,
                    std::set<std::string>& visited) {
  // Recorded in lower case, so two spellings of one file count as the same when a redirect is
  // checked.
  visited.insert(text::asciiLower(helpFile));
  // The map is filled on first use and then kept, so a caller must pair each map with one help
  // file. A map that stays empty is loaded again at the next question.
  if (map.Empty()) map.LoadFromFile(fs::path(helpFile).replace_extension(".id").string());
  // Control "Edit1" in container "Options" is looked up as "Dlg_Options_Edit1"; without a prefix
  // the caller supplies the whole key.
  const std::string fullKey = prefix.empty() ? key : "Dlg_" + prefix + "_" + key;
  const auto it = map.Values.find(fullKey);
  if (it == map.Values.end()) return 0;
  if (it->second >= 0) return it->second;
  // Redirects are stored as the complement of their index, so -1 leads to index 0 and -2 to index
  // 1.
  const auto index = static_cast<std::size_t>(~it->second);
  // A negative number written in the map file arrives here too, hence the range test. Without the
  // host the other module cannot be located.
  if (index >= map.Redirects.size() || !Client) return 0;
  const std::string& redirect = map.Redirects[index];
  // The server is the part before the colon, or the whole redirect when it has none.
  const std::string server(text::trim(redirect.substr(0, redirect.find(':'))));
  const std::string moduleFile = Client->GetServerModuleFileName(server.c_str());
  if (moduleFile.empty()) return 0;
  const std::string otherHelp = HelpFileForModule(moduleFile);
  // A chain of redirects that comes back to a help file already asked stops there.
  if (!fs::exists(otherHelp) || visited.contains(text::asciiLower(otherHelp))) return 0;
  // The redirect "Server:Topic" is looked up in the other map as "Server_Topic", a whole key, so
  // no prefix goes with it.
  std::string topic = redirect;
  std::replace(topic.begin(), topic.end(), ':', '_');
  // The other module's entries need a map of their own: loaded into the caller's map they would
  // answer later questions about the wrong help file.
  THelpMap fresh;
  return Lookup(topic, "", otherHelp, fresh, visited);
}

bool IsTabSheet(const QWidget* w) {
  // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by two levels
  // of parents.
  const QWidget* stack = w->parentWidget();
  return stack && qobject_cast<const QStackedWidget*>(stack) && stack->parentWidget() &&
         qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// A view form embedded in the host is no window, but still a form.
bool IsFormOrFrame(const QWidget* w) {
  return w->isWindow() || dynamic_cast<const TFormWithHelp*>(w) || dynamic_cast<const TFrame*>(w);
}

bool IsHelpAnchor(const QWidget* w) { return IsFormOrFrame(w) || IsTabSheet(w) || qobject_cast<const QTabWidget*>(w); }

QWidget* ActivePageOf(QWidget* anchor) {
  // The result is null for a tab widget without pages, so the caller has to test it again.
  if (auto* tabs = qobject_cast<QTabWidget*>(anchor)) return tabs->currentWidget();
  return anchor;
}

// A modifier state as the host's hot keys take it.
std::int32_t Held(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifier modifier) {
  return modifiers & modifier ? -1 : 0;
}

}  // namespace

bool TNoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // Both sides are folded alike, so names differing just in ASCII case are equivalent and neither
  // sorts before the other.
  return text::asciiUpper(a) < text::asciiUpper(b);
}

// ---- Help maps --------------------------------------------------------------------------------

void THelpMap::Parse(const std::string& content) {
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key(text::trim(line.substr(0, equals)));
    const std::string value(text::trim(line.substr(equals + 1)));
    if (key.empty()) continue;
    // A comma marks a redirect, and the text before it is ignored: "Key=0,Server:Topic" stores
    // "Server:Topic".
    if (const auto comma = value.find(','); comma != std::string::npos) {
      Redirects.push_back(std::string(text::trim(value.substr(comma + 1))));
      // The complement is negative even for index 0, which keeps redirects apart from context
      // numbers and from 0. A key that occurs again replaces the earlier value.
      Values.insert_or_assign(key, ~static_cast<std::int32_t>(Redirects.size() - 1));
      continue;
    }
    std::int32_t number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number);
    // The whole value must be a number that fits: "12a" or an overflowing one counts as 0, no
    // topic.
    Values.insert_or_assign(key, error == std::errc() && at == end ? number : 0);
  }
}

void THelpMap::LoadFromFile(const std::string& mapFile) {
  std::ifstream in(ExistingIgnoringCase(mapFile), std::ios::binary);
  // A missing map is no error; the lookups simply find nothing.
  if (!in) return;
  std::stringstream content;
  content << in.rdbuf();
  Parse(content.str());
}

std::string HelpFileForModule(const std::string& moduleFile, const std::string& suffix) {
  std::string name = fs::path(moduleFile).stem().string();
  // The library prefix is not part of the help file's name: "libFoo.so" with the suffix "wth"
  // leads to "Foowth.hlp".
  if (fs::path(moduleFile).extension() == ".so" && name.starts_with("lib")) name.erase(0, 3);
  return ExistingIgnoringCase(fs::path(GetHostFolder()) / "Help" / (name + suffix + ".hlp"));
}

std::string FormHelpFile() { return HelpFileForModule(OwnModuleFile()); }
std::string ControlHelpFile() { return HelpFileForModule(OwnModuleFile(), "wth"); }
std::string GeneralHelpFile() { return ExistingIgnoringCase(fs::path(GetHostFolder()) / "Help" / "darodiveraduz.hlp"); }

std::int32_t HelpMapLookup(const std::string& key, const std::string& prefix, const std::string& helpFile,
                           THelpMap& map) {
  // The set lasts for one question, so a help file visited for one key can be asked again for the
  // next.
  std::set<std::string> visited;
  return Lookup(key, prefix, helpFile, map, visited);
}

std::string ClassNameOf(const QObject* object) {
  // The dynamic type's own name, so that descendants need no meta-object of their own.
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
  // The text is copied before the buffer is freed, as __cxa_demangle allocates it with malloc.
  // Should demangling fail, the name Qt knows is used.
  const std::string name = status == 0 && demangled ? demangled : object->metaObject()->className();
  std::free(demangled);
  const auto colons = name.rfind("::");
  // Drops the namespace: "rt::TFrame" becomes "TFrame".
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

// ---- TFormWithHelp ----------------------------------------------------------------------------

TFormWithHelp::TFormWithHelp(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

std::int32_t TFormWithHelp::HelpContextOf(QWidget* control) {
  if (!control) return 0;
  const std::string key = "Dlg_" + control->objectName().toStdString();
  // Forms and frames have their topics in the form help file, while tab pages and other widgets
  // use the control help file. Each file has its own map in this object, so it is not read afresh
  // for every widget.
  if (IsFormOrFrame(control)) return HelpMapLookup(key, "", FormHelpFile(), formHelpMap_);
  return HelpMapLookup(key, "", ControlHelpFile(), controlHelpMap_);
}

QWidget* TFormWithHelp::FirstAnchorWithContext(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || !IsHelpAnchor(widget)) continue;
    // The first anchor among the children settles the search: it is returned if it has a topic,
    // otherwise the search goes on inside it, and its later siblings are not tried.
    return HelpContextOf(widget) != 0 ? widget : FirstAnchorWithContext(widget);
  }
  return nullptr;
}

// Climbs from the control to the nearest form, frame, tab page or tab widget, then tries narrower
// places below it before falling back to this form. A button on a tab page thus gets the page's
// topic if there is one, and otherwise that of an anchor inside the page or of the form.
void TFormWithHelp::ShowHelp(QWidget* control) {
  QWidget* anchor = control;
  while (anchor && !IsHelpAnchor(anchor)) anchor = anchor->parentWidget();
  // Reaching the form itself says little about where the user is, so a more specific anchor below
  // it is preferred.
  if (!anchor || anchor == this) anchor = FirstAnchorWithContext(this);
  if (anchor) anchor = ActivePageOf(anchor);
  if (anchor && HelpContextOf(anchor) == 0) anchor = FirstAnchorWithContext(anchor);
  if (!anchor) anchor = this;
  std::int32_t context = HelpContextOf(anchor);
  // The last resort before the general help is the form's own topic.
  if (context == 0 && anchor != this) context = HelpContextOf(this);
  if (context != 0) {
    halvane::platform::showHelpContext(FormHelpFile(), context, Client ? Client->GetApplicationHandle() : nullptr);
  } else {
    const QPoint at = QCursor::pos();
    halvane::platform::showHelpPopup(GeneralHelpFile(), 1, at.x(), at.y());
  }
}

std::int32_t TFormWithHelp::PopupContextOf(QWidget* control, QWidget* container) {
  const std::string name = control->objectName().toStdString();
  const std::string containerName = container->objectName().toStdString();
  std::int32_t context = HelpMapLookup(name, containerName, ControlHelpFile(), controlHelpMap_);
  const std::string className = ClassNameOf(container);
  // The guard matters because substr(1) throws on an empty string.
  const std::string classWithoutLetter = className.empty() ? className : className.substr(1);
  // The second try uses the class name without its first letter, "TOptions" giving "Options", for
  // a container whose object name has no entry. It is skipped when both names agree, as it would
  // ask the same question again.
  if (context == 0 && !text::equalsNoCase(containerName, classWithoutLetter))
    context = HelpMapLookup(name, classWithoutLetter, ControlHelpFile(), controlHelpMap_);
  return context;
}

void TFormWithHelp::ShowControlPopup(QWidget* control, const QPoint& globalPos) {
  ClearStatusBar();
  QWidget* container = control->parentWidget();
  while (container && !IsFormOrFrame(container)) container = container->parentWidget();
  if (!container) container = this;
  std::int32_t context = PopupContextOf(control, container);
  // A control without a topic borrows that of its direct parent, unless the parent is the
  // container, which serves as the prefix and not as a control.
  if (context == 0 && control->parentWidget() && control->parentWidget() != container)
    context = PopupContextOf(control->parentWidget(), container);
  halvane::platform::showHelpPopup(ControlHelpFile(), context, globalPos.x(), globalPos.y());
}

void TFormWithHelp::keyPressEvent(QKeyEvent* event) {
  QWidget* control = focusWidget();
  // The focus must be on a control inside this form; in other cases F1 goes on to QDialog like the
  // remaining keys.
  if (event->key() == Qt::Key_F1 && helpEnabled_ && control && control != this && isAncestorOf(control)) {
    ShowHelp(control);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormWithHelp::event(QEvent* event) {
  // Qt first asks with QueryWhatsThis whether a place has help and then sends WhatsThis for the
  // click. Both arrive as QHelpEvent, and accepting the query tells Qt that help is available.
  if (helpEnabled_ && (event->type() == QEvent::WhatsThis || event->type() == QEvent::QueryWhatsThis)) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (event->type() == QEvent::WhatsThis) {
      QWidget* clicked = childAt(help->pos());
      // A click beside the controls finds no child and asks about the form itself.
      ShowControlPopup(clicked ? clicked : this, help->globalPos());
    }
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

// ---- TServerDialog ----------------------------------------------------------------------------

TServerDialog::TServerDialog(QWidget* owner)
    : TFormWithHelp(owner ? owner : static_cast<QWidget*>(GetHostMainWindow()),
                    Qt::Dialog | Qt::WindowContextHelpButtonHint) {
  // Uses the size the dialog has at this moment; a later resize does not centre it again.
  CentreOnActiveMonitor(this);
}

int TServerDialog::ShowModal() {
  halvane::platform::ModalDescription description{windowTitle().toStdString(), {}, "dialog", {}, {}, {}};
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    const std::string name = button->objectName().toStdString();
    // A button without an object name could not be referred to, so it is left out of the
    // description.
    if (name.empty()) continue;
    description.buttons.push_back(name);
    // Just push buttons can be a default button, hence the cast; if several are marked, the last
    // one found is taken.
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault()) description.defaultButton = name;
  }
  return halvane::platform::runModal(*this, description);
}

// ---- TServerViewForm --------------------------------------------------------------------------

TServerViewForm::TServerViewForm(QWidget* parent) : TFormWithHelp(parent, Qt::Widget) {
  // A click into the view makes it the receiver of the keys, as a form is on activation; its
  // controls that take the focus themselves keep it.
  setFocusPolicy(Qt::ClickFocus);
}

void TServerViewForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && HelpEnabled()) return TFormWithHelp::keyPressEvent(event);
  // Accepted before anything else, so the key does not travel on to the parent widget even when
  // the host is absent. QDialog is not called either, as it would close the view on Escape.
  event->accept();
  if (!Client) return;
  auto gui = Client->GetGUIManager();
  if (!gui) return;
  const Qt::KeyboardModifiers m = event->modifiers();
  // The hot key is launched when the host answers the stroke with a nonzero value; other strokes
  // are merely handed over.
  if (gui->AddKeyStroke(VirtualKeyCode(event->key()), Held(m, Qt::AltModifier), Held(m, Qt::ShiftModifier),
                        Held(m, Qt::ControlModifier)) != 0)
    gui->LaunchCurrentHotkey();
}

bool TServerViewForm::focusNextPrevChild(bool next) {
  // Tab pressed on the form itself is a key for the host; between its controls it moves on.
  if (QApplication::focusWidget() == this) return false;
  return TFormWithHelp::focusNextPrevChild(next);
}

std::int32_t VirtualKeyCode(int key) {
  // For letters, digits and the space Qt's codes equal the virtual-key codes, so they pass
  // unchanged.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space)
    return key;
  // Both numberings run without gaps, so the distance from F1 is enough: F5 gives 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  static const std::map<int, std::int32_t> codes = {
      {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},    {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
      {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},  {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
      {Qt::Key_Pause, 0x13},     {Qt::Key_Escape, 0x1B}, {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22},
      {Qt::Key_End, 0x23},       {Qt::Key_Home, 0x24},   {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},
      {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},   {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},
      {Qt::Key_Plus, 0xBB},      {Qt::Key_Comma, 0xBC},  {Qt::Key_Minus, 0xBD},   {Qt::Key_Period, 0xBE},
  };
  const auto it = codes.find(key);
  // A key without an entry gives 0, which the view form still passes to the host.
  return it == codes.end() ? 0 : it->second;
}

// ---- Placement and colours --------------------------------------------------------------------

void CentreOnActiveMonitor(QWidget* form) {
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active ? active->screen() : nullptr;
  // With no active window there is no screen to centre on, and the form stays where it is.
  if (!form || !screen) return;
  const QRect bounds = screen->geometry();
  // The screen's own origin has to be added, as it is not 0 on a second monitor: left 1920, width
  // 1920 and a form 400 wide give 2680.
  form->move(bounds.left() + (bounds.width() - form->width()) / 2,
             bounds.top() + (bounds.height() - form->height()) / 2);
}

QColor PanelFrameColor(QColor shadow) {
  const int r = shadow.red(), g = shadow.green(), b = shadow.blue();
  // A shadow whose green or blue is more than 3 away from red is a real colour and is returned as
  // it is.
  if (std::abs(g - r) > 3 || std::abs(b - r) > 3) return shadow;
  // Greys are averaged and lifted to at least 150, then tinted slightly warm: (100, 100, 100)
  // becomes (154, 150, 143).
  const int grey = std::max((r + g + b) / 3, 150);
  // Red alone can pass 255 and is clamped; the floor of 150 keeps blue at 143 or more.
  return QColor(std::min(grey + 4, 255), grey, grey - 7);
}

void GetPanelColors(QColor& face, QColor& frame) {
  // The palette is fetched at each call, so a changed theme shows the next time the colours are
  // asked for.
  const QPalette palette = QApplication::palette();
  face = palette.color(QPalette::Button).toRgb();
  frame = PanelFrameColor(palette.color(QPalette::Dark).toRgb());
}

}  // namespace rt
