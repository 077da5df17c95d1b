#pragma once
// The host's own text documents: the netlist editor "VadeVor" (kind "NSX", an editable text
// that saves itself) and the text viewer (kinds "Text" and "TEXT", read from the file again
// whenever it is loaded). Both read and write through the host's file store.

#include <QPlainTextEdit>
#include <string>

#include "ServedDocuments.h"

namespace halvane::host {

class TextModule final : public ServedModule {
 public:
  // `editable` documents are netlists that save themselves; the others only show a file,
  // which must exist.
  TextModule(std::string name, std::string kind, bool editable);
  InterfacePtr<rt::IServerDocument> CreateDocument(const char* kind, const char* fileName) override;
  const char* GetModuleName() override { return name_.c_str(); }

 private:
  std::string name_;
  std::string kind_;
  bool editable_;
};

class TextDocument final : public ServedDocument {
 public:
  TextDocument(TextModule* module, std::string kind, std::string fileName, bool editable);

  bool LoadFromFile() override;
  bool SaveToFile(const char* kind) override;

 private:
  QPlainTextEdit* editor() const;
};

}  // namespace halvane::host
