#pragma once
// The one message box of the framework: a form built in code from the message font's
// metrics, owned by the host's main window and centred on the active monitor, and the
// standard boxes for errors, information and yes/no questions.

#include <QDialog>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

class QLabel;
class QPushButton;

namespace rt {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
inline constexpr int kMsgDlgButtonCount = 11;

// A set of buttons: bit n stands for the button with index n.
class TMsgDlgButtons {
 public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ |= 1u << b;
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (bits_ >> b) & 1u; }
  constexpr int Count() const { return std::popcount(bits_); }

 private:
  std::uint32_t bits_ = 0;
};

// Modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

struct TMsgDlgButtonInfo {
  const char* Name;
  const char* Caption;
  int ModalResult;
};
extern const std::array<TMsgDlgButtonInfo, kMsgDlgButtonCount> MsgDlgButtons;

class TEDAClientMessageForm : public QDialog {
 public:
  TEDAClientMessageForm(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

  // Shows the box modally under the caption and returns the modal result.
  int ShowModal(const std::string& caption);

  QPushButton* Button(TMsgDlgBtn button) const { return buttons_[button]; }
  QPushButton* DefaultButton() const { return defaultButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QLabel* Message() const { return message_; }

  std::int32_t HelpContext = -1;
  std::string HelpFile;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Closing the box without a button gives mrCancel.
  void reject() override;

 private:
  std::string text_;
  TMsgDlgType type_;
  std::array<QPushButton*, kMsgDlgButtonCount> buttons_{};
  QPushButton* defaultButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLabel* message_ = nullptr;
};

// Shows the text literally (an "&" stays an "&") with no help and returns the modal result.
int ShowMessageDialog(const std::string& text, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons);

void ShowError(const std::string& text);        // "Halvane Error", OK
void ShowInformation(const std::string& text);  // "Halvane Information", OK
// "Confirm", Yes and No: true only when Yes was pressed.
bool ConfirmYesNo(const std::string& text);
// "Confirm", OK (the default) and Cancel: true only when OK was pressed.
bool ConfirmOkCancel(const std::string& text);

}  // namespace rt
