#pragma once
// The host's own module for schematic documents (kind "SCH"): a document is opened in the
// stand-in schematic library and workspace, so that the plug-ins reach it there, and shown as
// the list of its components.

#include <QTreeWidget>
#include <string>

#include "ServedDocuments.h"

namespace halvane::host {

class SchematicModule final : public ServedModule {
 public:
  InterfacePtr<rt::IServerDocument> CreateDocument(const char* kind, const char* fileName) override;
  const char* GetModuleName() override { return "Schematic"; }
};

// The component list of one schematic.
class SchematicView final : public WidgetView {
 public:
  explicit SchematicView(rt::IServerDocument* document);
  // Fills the list from the document's file; a file that cannot be read shows why.
  void refresh();

 private:
  QPointer<QTreeWidget> list_;
};

class SchematicDocument final : public ServedDocument {
 public:
  SchematicDocument(SchematicModule* module, std::string fileName);
  ~SchematicDocument() override;

  bool LoadFromFile() override;
  bool SaveToFile(const char* kind) override;

 private:
  void refresh();
  std::int32_t handle_ = 0;  // the schematic library's document
};

}  // namespace halvane::host
