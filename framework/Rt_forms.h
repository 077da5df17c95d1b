#pragma once
// The form bases of every window of the plug-ins: TFormWithHelp (F1 and context help from
// the plug-in's own help files through their ".id" maps), TServerDialog (a modal dialog
// owned by the host's main window, centred on the active monitor) and TServerViewForm (a
// form shown as a host view, whose key strokes go to the host's hot keys); the help-map
// lookup, the centring and the side panel's colours.

#include <QColor>
#include <QDialog>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rt {

// A reusable panel of controls inside a form; it has a help context of its own.
class TFrame : public QWidget {
 public:
  using QWidget::QWidget;
};

struct TNoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// Keys with a context number, or (when negative) the complement of an index into the list of
// redirects, each naming a topic of another module's help.
struct THelpMap {
  std::map<std::string, std::int32_t, TNoCaseLess> Values;
  std::vector<std::string> Redirects;

  bool Empty() const { return Values.empty(); }
  // Lines of key "=" value; a value with a comma redirects to what follows the first comma,
  // any other value is read as a number (0 when it is none); lines without "=" are skipped.
  void Parse(const std::string& content);
  void LoadFromFile(const std::string& mapFile);
};

// The help file beside the host for a module file ("/x/libkorvel.so" gives
// "<host>/Help/korvel.hlp", whatever the letter case of the file on disk).
std::string HelpFileForModule(const std::string& moduleFile, const std::string& suffix = "");
std::string FormHelpFile();     // this plug-in's help for forms and frames
std::string ControlHelpFile();  // this plug-in's help for controls ("wth" before the extension)
std::string GeneralHelpFile();  // the host's own help

// The context of a key in a help file's map (loaded from its ".id" file when empty); with a
// prefix the key is "Dlg_" + prefix + "_" + key. 0 when nothing is found.
std::int32_t HelpMapLookup(const std::string& key, const std::string& prefix, const std::string& helpFile,
                           THelpMap& map);

// The class name without its namespace ("rt::TMyDialog" gives "TMyDialog").
std::string ClassNameOf(const QObject* object);

class TFormWithHelp : public QDialog {
 public:
  explicit TFormWithHelp(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // F1 help for a control: the help topic of the nearest part of the form that has one.
  virtual void ShowHelp(QWidget* control);

  bool HelpEnabled() const { return helpEnabled_; }
  void SetHelpEnabled(bool enabled) { helpEnabled_ = enabled; }

  // The help context of a control: forms and frames in the form help, others in the control help.
  std::int32_t HelpContextOf(QWidget* control);
  // The context-help popup for a clicked control.
  void ShowControlPopup(QWidget* control, const QPoint& globalPos);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

  THelpMap formHelpMap_;
  THelpMap controlHelpMap_;

 private:
  QWidget* FirstAnchorWithContext(QWidget* parent);
  std::int32_t PopupContextOf(QWidget* control, QWidget* container);
  bool helpEnabled_ = true;
};

class TServerDialog : public TFormWithHelp {
 public:
  explicit TServerDialog(QWidget* owner = nullptr);

  virtual std::int32_t ReservedQuery() { return 0; }
  // The theme's border icons: system menu and help (members 0 and 4).
  virtual std::int32_t GetThemeBorderIcons() { return 17; }

  // Runs the dialog modally through the modal service and returns its result.
  int ShowModal();
};

class TServerViewForm : public TFormWithHelp {
 public:
  explicit TServerViewForm(QWidget* parent = nullptr);

 protected:
  // Every key the form itself receives (arrows and tab too) goes to the host's hot keys.
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
};

// The Windows virtual-key code the host's hot keys are given for a key.
std::int32_t VirtualKeyCode(int qtKey);

void CentreOnActiveMonitor(QWidget* form);

void GetPanelColors(QColor& face, QColor& frame);
// A near-grey frame colour gets a warm tint so that the side panel's frame stands out.
QColor PanelFrameColor(QColor buttonShadow);

}  // namespace rt
