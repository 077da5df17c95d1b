/*
 * Opens files as plain-text documents of the host: a module checks the requested kind and, for a
 * read-only view, that the file exists, then creates a document whose view shows a QPlainTextEdit.
 * Loading fills that editor from the file store's path and saving writes the editor's text back,
 * so the widget holds the working copy. An edit in an editable document sets the modified flag,
 * and a successful load or save clears it.
 */
#include "TextDocuments.h"

#include <fstream>
#include <sstream>

#include "FileStore.h"
#include "platform/ReplacingFile.h"

namespace halvane::host {

TextModule::TextModule(std::string name, std::string kind, bool editable)
    : name_(std::move(name)), kind_(std::move(kind)), editable_(editable) {}

InterfacePtr<rt::IServerDocument> TextModule::CreateDocument(const char* kind, const char* fileName) {
  if (!kind || !fileName || !text::equalsNoCase(kind, kind_)) return {};
  // A text view shows a file; there is nothing to show without one.
  if (!editable_ && !FileStore::instance().exists(fileName)) return {};
  return keep(new TextDocument(this, kind, fileName, editable_));
}

TextDocument::TextDocument(TextModule* module, std::string kind, std::string fileName, bool editable)
    : ServedDocument(module, std::move(kind), std::move(fileName)) {
  auto* editor = new QPlainTextEdit;
  editor->setReadOnly(!editable);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  if (editable) QObject::connect(editor, &QPlainTextEdit::textChanged, [this] { modified_ = true; });
  view_ = InterfacePtr<rt::IServerDocumentView>(new WidgetView(this, editor, "TextEditor", "Text"));
}

QPlainTextEdit* TextDocument::editor() const {
  return view_ ? static_cast<QPlainTextEdit*>(view_->GetHandle()) : nullptr;
}

bool TextDocument::LoadFromFile() {
  std::ifstream in(FileStore::instance().externalPath(fileName_), std::ios::binary);
  if (!in) return false;
  std::stringstream content;
  content << in.rdbuf();
  if (QPlainTextEdit* e = editor()) e->setPlainText(QString::fromStdString(content.str()));
  // Cleared after setPlainText, because filling an editable editor emits textChanged and so sets
  // the flag.
  modified_ = false;
  return true;
}

bool TextDocument::SaveToFile(const char* kind) {
  // Only the netlist kind writes its text; a viewed file is never written back.
  QPlainTextEdit* e = editor();
  if (!kind || !text::equalsNoCase(kind, "NSX") || !e) return false;
  // A failed replacement returns before the flag is cleared, so the edits still count as unsaved.
  if (!platform::replaceFileContent(FileStore::instance().pathForWriting(fileName_), e->toPlainText().toStdString()))
    return false;
  modified_ = false;
  return true;
}

}  // namespace halvane::host
