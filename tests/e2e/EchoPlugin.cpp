// A small plug-in for the end-to-end tests: the server "Echo" with a few commands and one
// document kind, "ECHO", whose main view shows the document's text.

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/DAVClientMessageBox.h"
#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"
#include "framework/Rt_Param.h"
#include "platform/Text.h"

namespace {

void print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class EchoDocument : public rt::TServerDocument {
 public:
  using TServerDocument::TServerDocument;

  bool LoadFromFile() override {
    std::ifstream in(GetFileName());
    std::stringstream text;
    text << in.rdbuf();
    if (label_) label_->setText(QString::fromStdString(text.str()));
    return static_cast<bool>(in);
  }

 protected:
  void CreateViews() override {
    AddView(new rt::TServerDocumentView(1, new QLabel("Echo panel"), this, "EchoPanel"));
    label_ = new QLabel;
    label_->setMinimumSize(320, 200);
    label_->setStyleSheet("background: white; font-size: 32px;");
    AddView(new rt::TServerDocumentView(0, label_, this, "EchoView"));
  }

 private:
  QLabel* label_ = nullptr;
};

class EchoModule : public rt::TServerModule {
 public:
  explicit EchoModule(rt::IClient* client) : TServerModule(client, "Echo") {}

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind,
                                                             const std::string& fileName) override {
    if (!halvane::text::equalsNoCase(kind, "ECHO")) return {};
    return rt::CreateServerDocument<EchoDocument>(this, kind, fileName);
  }
};

// Echo:Say prints its parameters; "Word" is looked up through the cached lookup.
void Say(rt::IServerView*, const char* parameters) {
  std::string word;
  rt::GetParameterValue(parameters, "Word", word);
  print(std::string("Echo:Say [") + parameters + "] Word=" + word);
}

// Echo:Nested runs Echo:Say through the host while it is itself running.
void Nested(rt::IServerView* view, const char*) {
  char buffer[64] = "Word=inner";
  const bool ran = rt::RunProcess("ECHO:say", buffer, sizeof buffer, view);
  print(std::string("Echo:Nested ran=") + (ran ? "yes" : "no"));
}

// Echo:Where prints the view it was given and the document behind it.
void Where(rt::IServerView* view, const char*) {
  if (!view) return print("Echo:Where none");
  auto documentView = halvane::queryInterface<rt::IServerDocumentView>(view);
  const std::string document = documentView ? documentView->GetOwnerDocument()->GetFileName() : "";
  print(std::string("Echo:Where ") + view->GetViewName() + " " + view->GetKind() + " " + document);
}

// Echo:Text prints the text of the current view when it is a text editor.
void Text(rt::IServerView*, const char*) {
  auto view = rt::GetCurrentView();
  auto* editor = view ? qobject_cast<QPlainTextEdit*>(static_cast<QWidget*>(view->GetHandle())) : nullptr;
  print("Echo:Text [" + (editor ? editor->toPlainText().toStdString() : std::string("none")) + "]");
}

// Echo:Rows prints each row of the current view when it is a list, its columns joined by " | ".
void Rows(rt::IServerView*, const char*) {
  auto view = rt::GetCurrentView();
  auto* list = view ? qobject_cast<QTreeWidget*>(static_cast<QWidget*>(view->GetHandle())) : nullptr;
  for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
    QStringList columns;
    for (int c = 0; c < list->columnCount(); ++c) columns << list->topLevelItem(i)->text(c);
    print("Echo:Rows " + columns.join(" | ").toStdString());
  }
}

// Echo:DoubleClick double-clicks the row of the current list view whose first column reads
// "Row", and lets what that queued run.
void DoubleClick(rt::IServerView*, const char* parameters) {
  std::string row;
  rt::GetParameterValue(parameters, "Row", row);
  auto view = rt::GetCurrentView();
  auto* list = view ? qobject_cast<QTreeWidget*>(static_cast<QWidget*>(view->GetHandle())) : nullptr;
  const auto found = list ? list->findItems(QString::fromStdString(row), Qt::MatchExactly) : QList<QTreeWidgetItem*>();
  if (found.isEmpty()) return print("Echo:DoubleClick no row " + row);
  emit list->itemDoubleClicked(found.front(), 0);
  QCoreApplication::processEvents();
}

// Echo:Modified prints whether the document of the view it was given is modified.
void Modified(rt::IServerView* view, const char*) {
  auto documentView = halvane::queryInterface<rt::IServerDocumentView>(view);
  auto document = documentView ? documentView->GetOwnerDocument() : nullptr;
  print(std::string("Echo:Modified ") + (!document ? "none" : document->GetModified() ? "yes" : "no"));
}

void Status(rt::IServerView*, const char*) {
  rt::PushStatusBar();
  rt::SetStatusBarText(2, "busy");
  auto gui = rt::Client->GetGUIManager();
  print(std::string("Echo:Status ") + gui->GetStatusBarText(2));
  rt::PopStatusBar();
  print(std::string("Echo:Status after pop [") + gui->GetStatusBarText(2) + "]");
}

// Echo:Fail shows an error box with a line break.
void Fail(rt::IServerView*, const char*) { rt::ShowError("x\ny"); }

// Echo:Throw fails the way a faulty command does.
void Throw(rt::IServerView*, const char*) { throw std::runtime_error("thrown on purpose"); }

// Echo:Ask asks a yes/no question and prints the answer.
void Ask(rt::IServerView*, const char*) {
  print(std::string("Echo:Ask ") + (rt::ConfirmYesNo("Go on?") ? "yes" : "no"));
}

void Disabled(rt::IServerView*, const char*, std::int32_t& enabled, std::int32_t&, std::int32_t&, bool&, bool&) {
  enabled = rt::kFalse;
}

}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<EchoModule>(module, client, [](EchoModule& created) {
    rt::TCommandLauncher* launcher = created.CommandLauncher();
    launcher->RegisterCommand("Say", Say, nullptr);
    launcher->RegisterCommand("Nested", Nested, nullptr);
    launcher->RegisterCommand("Where", Where, Disabled);
    launcher->RegisterCommand("Status", Status, nullptr);
    launcher->RegisterCommand("Text", Text, nullptr);
    launcher->RegisterCommand("Rows", Rows, nullptr);
    launcher->RegisterCommand("DoubleClick", DoubleClick, nullptr);
    launcher->RegisterCommand("Modified", Modified, nullptr);
    launcher->RegisterCommand("Fail", Fail, nullptr);
    launcher->RegisterCommand("Ask", Ask, nullptr);
    launcher->RegisterCommand("Throw", Throw, nullptr);
  });
}
