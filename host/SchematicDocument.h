#pragma once
// The host's own module for schematic documents (kind "SCH"): a document is opened in the
// stand-in schematic library and workspace, so that the plug-ins reach it there, and shown as
// the list of its components, whose simulation models open in the editor a plug-in provides.

#include <QTreeWidget>
#include <functional>
#include <string>

#include "ServedDocuments.h"
#include "host/schematic/SchematicFile.h"

namespace halvane::host {

class SchematicDocument;

// The implementation editor of a loaded plug-in; none when no module provides one.
using FindImplementationEditor = std::function<InterfacePtr<rt::ISimImplementationEditor>()>;

class SchematicModule final : public ServedModule {
 public:
  // Without a way to find an editor, no simulation model can be edited.
  explicit SchematicModule(FindImplementationEditor findEditor = {}) : findEditor_(std::move(findEditor)) {}
  InterfacePtr<rt::IServerDocument> CreateDocument(const char* kind, const char* fileName) override;
  const char* GetModuleName() override { return "Schematic"; }

  InterfacePtr<rt::ISimImplementationEditor> implementationEditor() const {
    return findEditor_ ? findEditor_() : nullptr;
  }

 private:
  FindImplementationEditor findEditor_;
};

// The component list of one schematic.
class SchematicView final : public WidgetView {
 public:
  explicit SchematicView(SchematicDocument* document);
  // Fills the list from the document; a schematic that cannot be read shows why.
  void refresh();

 private:
  // Edits the model of the component after the event that asked for it has finished (the
  // list is filled anew when the model was written).
  void editLater(const std::string& designator);
  void showMenu(const QPoint& at);

  SchematicDocument* document_;  // the document holds the view
  QPointer<QTreeWidget> list_;
};

class SchematicDocument final : public ServedDocument {
 public:
  SchematicDocument(SchematicModule* module, std::string fileName);
  ~SchematicDocument() override;

  bool LoadFromFile() override;
  bool SaveToFile(const char* kind) override;

  // The schematic as the schematic library holds it now (edits not saved yet included), else
  // as its file reads; false with the reason when neither can be read.
  bool contents(schematic::Schematic& schematic, std::string& error) const;

  enum class ModelEdit { Written, Unchanged, NotOpened };
  // Runs the implementation editor on the component's simulation model. When the editor
  // wrote the model back, the view shows it and the schematic is modified; what keeps the
  // editor from opening is shown to the user (NotOpened).
  ModelEdit editSimulationModel(const std::string& designator);

 private:
  void refresh();
  SchematicModule* schematics_;
  std::int32_t handle_ = 0;  // the schematic library's document
};

// The body of "Client:EditSimulationModel|Component=DESIGNATOR" on the current document: the
// answer is "Result=True" when the model was written back, else "Result=False"; false when the
// editor could not be opened.
bool runEditSimulationModel(rt::IServerDocument* current, char* parameters, std::int32_t size);

}  // namespace halvane::host
