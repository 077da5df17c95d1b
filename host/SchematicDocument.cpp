/*
 * Opens schematic files as host documents through functions looked up at run time in two sibling
 * libraries: one holds the editable document behind an integer handle, the other opens the file as
 * a project. The view lists the components from the library's current text, or from the file when
 * the library gives none. A double click, the context menu and the process line end in the same
 * edit call, which finds the component through the handle, runs a plug-in's editor and refills the
 * list when a model was written. Loading has to come first: until it sets the handle, edits and
 * saves are refused.
 */
#include "SchematicDocument.h"

#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "CommonDialogs.h"

#include "host/marrowick/Marrowick.h"
#include "host/pellor/Pellor.h"
#include "host/schematic/SchematicFile.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modal.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace halvane::host {

namespace {
namespace fs = std::filesystem;
using platform::guarded;

// A function of a sibling library the host loaded at start; null when it is not loaded.
template <class F>
F siblingFunction(const char* module, const char* name) {
  // The cast checks nothing, so F has to match the real signature of the exported function.
  // Callers test the result for null before they call it.
  return reinterpret_cast<F>(platform::moduleSymbol(platform::findLoadedModule(module), name));
}

// Two parameters R=1k and Tol=5 come out as "R=1k; Tol=5"; an empty list gives an empty string.
QString joinedParameters(const std::vector<schematic::Parameter>& parameters, const char* skip = nullptr) {
  QStringList items;
  for (const auto& p : parameters)
    if (!skip || !text::equalsNoCase(p.name, skip)) items << QString::fromStdString(p.name + "=" + p.value);
  return items.join("; ");
}

// The first parameter of that name wins, in whatever case it is written; a model without one gives
// an empty string.
std::string netlistOf(const schematic::Implementation& impl) {
  for (const auto& p : impl.parameters)
    if (text::equalsNoCase(p.name, "Netlist")) return p.value;
  return {};
}

constexpr const char* kEditModelCaption = "Edit Simulation Model";

// Why the model editor did not open, shown as the host's error box.
void showRefusal(const std::string& why) {
  QMessageBox box(QMessageBox::Critical, kEditModelCaption, QString::fromStdString(why));
  box.addButton(QMessageBox::Ok)->setObjectName("OK");
  platform::runModal(box, {kEditModelCaption, why, "error", {"OK"}, "OK", "OK"});
}

std::string quoted(const std::string& designator) { return "\"" + designator + "\""; }

// The designator a row of the component list stands for; rows that say why the schematic
// could not be read have none (empty).
constexpr int kDesignatorRole = Qt::UserRole;
// Reads the designator back from the first column's data, where refresh stored it. A null row, as
// from a click below the last row, counts as having none.
std::string designatorOf(const QTreeWidgetItem* row) {
  return row ? row->data(0, kDesignatorRole).toString().toStdString() : std::string();
}

}  // namespace

// ---- Module -----------------------------------------------------------------------------------

InterfacePtr<rt::IServerDocument> SchematicModule::CreateDocument(const char* kind, const char* fileName) {
  if (!kind || !fileName || !text::equalsNoCase(kind, "SCH")) return {};
  // The view lists the components of a file (read from disk): without it there is nothing to open.
  std::error_code ec;
  // The error code overload does not throw; a path that cannot be examined is refused like one
  // that is missing.
  if (!std::filesystem::is_regular_file(fileName, ec)) return {};
  // The module keeps a reference of its own until DestroyDocument. Nothing is read here: the list
  // stays empty until LoadFromFile runs.
  return keep(new SchematicDocument(this, fileName));
}

// ---- Document ---------------------------------------------------------------------------------

SchematicDocument::SchematicDocument(SchematicModule* module, std::string fileName)
    : ServedDocument(module, "SCH", std::move(fileName)), schematics_(module) {
  view_ = InterfacePtr<rt::IServerDocumentView>(new SchematicView(this));
}

SchematicDocument::~SchematicDocument() {
  // A handle of 0 means the library opened nothing, so there is nothing to close in it.
  if (handle_)
    if (auto close = siblingFunction<TPellor_CloseDocument>("Pellor.dll", "Pellor_CloseDocument")) close(handle_);
  if (auto close = siblingFunction<TMarrowick_CloseProject>("Marrowick.dll", "Marrowick_CloseProject"))
    close(fileName_.c_str());
}

void SchematicDocument::refresh() {
  // Once the document was released it has no view, while others may still hold the document
  // itself.
  if (auto* view = viewAs<SchematicView>()) view->refresh();
}

bool SchematicDocument::LoadFromFile() {
  auto open = siblingFunction<TPellor_OpenDocument>("Pellor.dll", "Pellor_OpenDocument");
  handle_ = open ? open(fileName_.c_str()) : 0;
  if (!handle_) {
    // This text is what gets printed when the library has no error function to overwrite it.
    char why[512] = "the schematic library is not loaded";
    if (auto error = siblingFunction<TPellor_LastError>("Pellor.dll", "Pellor_LastError")) error(why, sizeof why);
    std::cerr << "halvane: cannot open " << fileName_ << ": " << why << "\n";
  }
  // The schematic is a project of its own in the workspace, so that its pins have nets.
  if (auto project = siblingFunction<TMarrowick_OpenProject>("Marrowick.dll", "Marrowick_OpenProject"))
    project(fileName_.c_str());
  // Runs after a failed open too: contents then reads the file itself, so the view shows its
  // components or the reason it cannot be read, although the load returns false.
  refresh();
  return handle_ != 0;
}

bool SchematicDocument::contents(schematic::Schematic& s, std::string& error) const {
  auto text = siblingFunction<TPellor_DocumentText>("Pellor.dll", "Pellor_DocumentText");
  // The call without a buffer only asks for the size. A size of 11 leads to a buffer of 11 bytes
  // and, with the last byte cut off below, a text of 10 characters for the parser.
  const std::int32_t size = handle_ && text ? text(handle_, nullptr, 0) : 0;
  if (size <= 0) return schematic::loadSchematic(fileName_, s, error);
  std::string held(static_cast<std::size_t>(size), '\0');
  text(handle_, held.data(), size);
  held.resize(static_cast<std::size_t>(size - 1));
  std::istringstream in(held);
  return schematic::readSchematic(in, s, error);
}

SchematicDocument::ModelEdit SchematicDocument::editSimulationModel(const std::string& designator) {
  const std::string name = fs::path(fileName_).filename().string();
  auto find = siblingFunction<TPellor_FindComponent>("Pellor.dll", "Pellor_FindComponent");
  std::int32_t implementation = 0;
  // One lookup yields both handles: the component as the result, its implementation through the
  // pointer. Without a document handle or a lookup function the component stays 0 and takes the
  // first refusal.
  const std::int32_t component = find && handle_ ? find(handle_, designator.c_str(), &implementation) : 0;
  if (!component) {
    showRefusal("There is no component " + quoted(designator) + " in " + name + ".");
    return ModelEdit::NotOpened;
  }
  if (!implementation) {
    showRefusal("The component " + quoted(designator) + " has no simulation model to edit.");
    return ModelEdit::NotOpened;
  }
  // Asked for at each edit and not kept, so the answer follows what the module's finder gives at
  // that moment.
  auto editor = schematics_->implementationEditor();
  if (!editor) {
    showRefusal("The simulation model editor is not available: no loaded plug-in provides it.");
    return ModelEdit::NotOpened;
  }
  bool written = false;
  if (editor->EditImplementation(implementation, component, false, written) != kOk) {
    showRefusal("The simulation model editor failed on the component " + quoted(designator) + ".");
    return ModelEdit::NotOpened;
  }
  // Closing the editor without writing leaves the modified flag as it was, so changes from an
  // earlier edit still count as unsaved.
  if (!written) return ModelEdit::Unchanged;
  SetModified(1);
  refresh();
  return ModelEdit::Written;
}

bool SchematicDocument::SaveToFile(const char*) {
  auto save = siblingFunction<TPellor_SaveDocument>("Pellor.dll", "Pellor_SaveDocument");
  // The target is the document's own file name, so a save under another name needs SetFileName
  // first. The modified flag is cleared only after the library reports success.
  if (!handle_ || !save || !save(handle_, fileName_.c_str())) return false;
  modified_ = false;
  refresh();
  return true;
}

// ---- View -------------------------------------------------------------------------------------

SchematicView::SchematicView(SchematicDocument* document)
    : WidgetView(document, new QTreeWidget, "SchematicComponents", "Components"), document_(document) {
  // GetHandle returns the widget passed to the base constructor above; the cast holds only while
  // that widget is a QTreeWidget.
  list_ = static_cast<QTreeWidget*>(GetHandle());
  list_->setHeaderLabels({"Designator", "Library reference", "Parameters", "Model", "Netlist template", "Model file"});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Qt emits customContextMenuRequested only under this policy.
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(list_, &QWidget::customContextMenuRequested, list_, [this](const QPoint& at) { showMenu(at); });
  QObject::connect(list_, &QTreeWidget::itemDoubleClicked, list_, [this](QTreeWidgetItem* row) {
    if (const std::string designator = designatorOf(row); !designator.empty()) editLater(designator);
  });
}

void SchematicView::showMenu(const QPoint& at) {
  const std::string designator = designatorOf(list_->itemAt(at));
  if (designator.empty()) return;
  QMenu menu(list_);
  QAction* edit = menu.addAction("Edit Simulation Model...");
  // A menu closed without a choice returns null, which differs from the entry, so nothing is
  // edited.
  if (menu.exec(list_->viewport()->mapToGlobal(at)) == edit) editLater(designator);
}

void SchematicView::editLater(const std::string& designator) {
  // The list is the context object: Qt drops the queued call when the list is destroyed first, and
  // the view's destructor deletes the list, so the captured pointer is not used after the view is
  // gone.
  QMetaObject::invokeMethod(
      list_,
      [this, designator] {
        guarded([&] { return document_->editSimulationModel(designator); }, SchematicDocument::ModelEdit::NotOpened);
      },
      Qt::QueuedConnection);
}

void SchematicView::refresh() {
  // The host's page may have deleted the widget already; the QPointer is null then.
  if (!list_) return;
  list_->clear();
  schematic::Schematic s;
  std::string error;
  if (!document_->contents(s, error)) {
    // The row belongs to the list and carries no designator, so a double click or the context menu
    // does nothing on it.
    new QTreeWidgetItem(list_, {QString::fromStdString(error)});
    return;
  }
  for (const auto& c : s.components) {
    const schematic::Implementation none;
    // Only the first implementation is shown. The reference may point at the local default one,
    // which therefore has to outlive it.
    const auto& impl = c.implementations.empty() ? none : c.implementations.front();
    const QString file =
        impl.datafiles.empty()
            ? QString()
            : QString::fromStdString(impl.datafiles.front().kind + " " + impl.datafiles.front().location);
    auto* row =
        new QTreeWidgetItem(list_, {QString::fromStdString(c.designator), QString::fromStdString(c.libraryReference),
                                    joinedParameters(c.parameters), QString::fromStdString(impl.modelName),
                                    QString::fromStdString(netlistOf(impl)), file});
    // Kept apart from the visible text, so that designatorOf can tell component rows from the row
    // showing an error.
    row->setData(0, kDesignatorRole, QString::fromStdString(c.designator));
  }
}

// ---- Process ----------------------------------------------------------------------------------

bool runEditSimulationModel(rt::IServerDocument* current, char* parameters, std::int32_t size) {
  using ModelEdit = SchematicDocument::ModelEdit;
  return guarded(
      [&] {
        // The cast gives null both for no current document and for one of another kind, so both
        // get the same refusal.
        auto* schematic = dynamic_cast<SchematicDocument*>(current);
        const std::string designator = parameterOf(parameters, "Component");
        ModelEdit edit = ModelEdit::NotOpened;
        if (!schematic)
          showRefusal("The current document is not a schematic: open one to edit its simulation models.");
        else if (designator.empty())
          showRefusal("Name the component whose simulation model to edit, as in Component=R1.");
        else
          edit = schematic->editSimulationModel(designator);
        // The answer goes into the buffer the parameters came in, so the designator has to be
        // copied out before this.
        writeAnswer(parameters, size, edit == ModelEdit::Written ? "Result=True" : "Result=False");
        // An editor closed without writing answers "Result=False" but still returns true, because
        // it did open.
        return edit != ModelEdit::NotOpened;
      },
      false);
}

}  // namespace halvane::host
