/*
 * Builds a message box in code and runs it modally. The form's constructor measures the text and
 * font, fixes the size, and creates the icon, the label and one button per member of the set,
 * filed in buttons_ under its enum value. ShowModal must follow on the finished form, since it
 * reads buttons_ and the default and cancel choices to describe the box to the modal runner.
 * Button clicks, Escape and closing all end in done(), whose value travels back through
 * ShowMessageDialog to the yes/no and OK/Cancel helpers.
 */
#include "DAVClientMessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "RT_API.h"
#include "Rt_Util.h"
#include "Rt_forms.h"
#include "platform/Help.h"
#include "platform/Modal.h"

namespace rt {

// Indexed by TMsgDlgBtn, so the rows must stay in the enum's order. Help carries mrNone because
// pressing it opens help and leaves the box up.
const std::array<TMsgDlgButtonInfo, kMsgDlgButtonCount> MsgDlgButtons = {{
    {"Yes", "&Yes", mrYes},
    {"No", "&No", mrNo},
    {"OK", "OK", mrOk},
    {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},
    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore},
    {"All", "All", mrAll},
    {"NoToAll", "NoToAll", mrNoToAll},
    {"YesToAll", "YesToAll", mrYesToAll},
    {"Help", "&Help", mrNone},
}};

namespace {

// The names are picked by the enum's numeric value and must keep its order.
const char* TypeName(TMsgDlgType type) {
  static constexpr const char* names[] = {"warning", "error", "information", "confirmation", "custom"};
  return names[static_cast<int>(type)];
}

QStyle::StandardPixmap TypeIcon(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
      return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
      return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation:
      return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QStyle::SP_CustomBase;
}

// Answers the first button of the order that the set contains. When none is present it gives the
// last one, which then has no widget, so callers must expect a null entry in buttons_. The order
// must not be empty.
TMsgDlgBtn FirstPresent(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> order) {
  for (TMsgDlgBtn b : order)
    if (buttons.Contains(b)) return b;
  return *(order.end() - 1);
}

constexpr int kIconSize = 32;

}  // namespace

TEDAClientMessageForm::TEDAClientMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
    : QDialog(static_cast<QWidget*>(GetHostMainWindow()), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      text_(text),
      type_(type) {
  setFont(QApplication::font("QMessageBox"));
  const QFontMetrics metrics(font());
  // The mean width of the 52 letters, rounded down; the layout below counts in quarters of it
  // across and in eighths of the font height down. With a width of 8 and a height of 16, a button
  // is 50 * 8 / 4 = 100 by 14 * 16 / 8 = 28 pixels, and the side margin is 16.
  const int averageWidth = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
  const int averageHeight = metrics.height();
  const int horzMargin = MulDiv(8, averageWidth, 4);
  const int vertMargin = MulDiv(8, averageHeight, 8);
  const int horzSpacing = MulDiv(10, averageWidth, 4);
  const int vertSpacing = MulDiv(10, averageHeight, 8);
  const int buttonWidth = MulDiv(50, averageWidth, 4);
  const int buttonHeight = MulDiv(14, averageHeight, 8);
  const int buttonSpacing = MulDiv(4, averageWidth, 4);

  const QScreen* screen = QGuiApplication::primaryScreen();
  // Text wraps at half the primary screen's width, so a long message grows downwards; 640 stands
  // in when there is no screen.
  const int wrapWidth = screen ? screen->geometry().width() / 2 : 640;
  const QString shown = QString::fromStdString(text);
  const QRect textRect = metrics.boundingRect(QRect(0, 0, wrapWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, shown);
  const bool hasIcon = type != TMsgDlgType::mtCustom;
  int blockWidth = textRect.width();
  int blockHeight = textRect.height();
  if (hasIcon) {
    blockWidth += horzSpacing + kIconSize;
    // A one-line text is lower than the icon, so the icon then sets the block's height and keeps
    // the button row clear of it.
    blockHeight = std::max(blockHeight, kIconSize);
  }
  const int count = buttons.Count();
  // Two buttons of 100 with a spacing of 8 give 208. The max keeps an empty set at 0 instead of
  // one negative spacing.
  const int rowWidth = count * buttonWidth + std::max(count - 1, 0) * buttonSpacing;
  const int clientWidth = std::max(blockWidth, rowWidth) + 2 * horzMargin;
  const int clientHeight = blockHeight + vertSpacing + buttonHeight + 2 * vertMargin;
  setFixedSize(clientWidth, clientHeight);
  // A provisional title, replaced by the caption in ShowModal.
  setWindowTitle(QApplication::applicationDisplayName());
  if (screen) move(screen->geometry().center() - rect().center());

  int textLeft = horzMargin;
  if (hasIcon) {
    auto* icon = new QLabel(this);
    icon->setObjectName("Image");
    icon->setPixmap(style()->standardIcon(TypeIcon(type), nullptr, this).pixmap(kIconSize, kIconSize));
    icon->setGeometry(horzMargin, vertMargin, kIconSize, kIconSize);
    textLeft += kIconSize + horzSpacing;
  }
  message_ = new QLabel(shown, this);
  message_->setObjectName("Message");
  message_->setTextFormat(Qt::PlainText);  // shown as it stands: no markup, no accelerators
  message_->setWordWrap(true);
  message_->setGeometry(textLeft, vertMargin, textRect.width(), textRect.height());

  int x = (clientWidth - rowWidth) / 2;
  const int y = blockHeight + vertSpacing + vertMargin;
  // A Yes/No box gets Yes as default and No as cancel; a box with OK alone uses that button for
  // both.
  const TMsgDlgBtn defaultButton = FirstPresent(buttons, {mbOK, mbYes, mbRetry});
  const TMsgDlgBtn cancelButton = FirstPresent(buttons, {mbCancel, mbNo, mbOK});
  // Buttons stand from left to right in enum order, whatever order the caller listed them in.
  for (int i = 0; i < kMsgDlgButtonCount; ++i) {
    const auto b = static_cast<TMsgDlgBtn>(i);
    if (!buttons.Contains(b)) continue;
    auto* button = new QPushButton(QString::fromUtf8(MsgDlgButtons[i].Caption), this);
    button->setObjectName(MsgDlgButtons[i].Name);
    button->setGeometry(x, y, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
    const int result = MsgDlgButtons[i].ModalResult;
    if (b == mbHelp)
      connect(button, &QPushButton::clicked, this,
              [this] { halvane::platform::showHelpContext(HelpFile, HelpContext, this); });
    else
      connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_[i] = button;
  }
  defaultButton_ = buttons_[defaultButton];
  cancelButton_ = buttons_[cancelButton];
  if (defaultButton_) {
    defaultButton_->setDefault(true);
    defaultButton_->setFocus();
  }
}

void TEDAClientMessageForm::keyPressEvent(QKeyEvent* event) {
  // Escape acts as a press of the cancel button, so a Yes/No box answers mrNo here, not mrCancel.
  // Without such a button the key goes on to QDialog, which ends in reject().
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && cancelButton_) {
    cancelButton_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

// QDialog's own reject() would finish with 0, which is mrNone here and could not be told from no
// answer.
void TEDAClientMessageForm::reject() { done(mrCancel); }

int TEDAClientMessageForm::ShowModal(const std::string& caption) {
  CentreOnActiveMonitor(this);
  setWindowTitle(QString::fromStdString(caption));
  // The description names buttons by their object names, not their captions, so "&Yes" is given as
  // "Yes".
  halvane::platform::ModalDescription description{caption, text_, TypeName(type_), {}, {}, {}};
  for (int i = 0; i < kMsgDlgButtonCount; ++i)
    if (buttons_[i]) description.buttons.push_back(MsgDlgButtons[i].Name);
  if (defaultButton_) description.defaultButton = defaultButton_->objectName().toStdString();
  if (cancelButton_) description.cancelButton = cancelButton_->objectName().toStdString();
  return halvane::platform::runModal(*this, description);
}

// The form lives on the stack for one showing, and its widgets go with it on return.
int ShowMessageDialog(const std::string& text, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons) {
  TEDAClientMessageForm form(text, type, buttons);
  form.HelpContext = -1;
  form.HelpFile.clear();
  return form.ShowModal(caption);
}

void ShowError(const std::string& text) { ShowMessageDialog(text, "Halvane Error", TMsgDlgType::mtError, {mbOK}); }

void ShowInformation(const std::string& text) {
  ShowMessageDialog(text, "Halvane Information", TMsgDlgType::mtInformation, {mbOK});
}

// No, Escape and closing the box all come out as false, since only mrYes counts.
bool ConfirmYesNo(const std::string& text) {
  return ShowMessageDialog(text, "Confirm", TMsgDlgType::mtConfirmation, {mbYes, mbNo}) == mrYes;
}

bool ConfirmOkCancel(const std::string& text) {
  return ShowMessageDialog(text, "Confirm", TMsgDlgType::mtConfirmation, {mbOK, mbCancel}) == mrOk;
}

}  // namespace rt
