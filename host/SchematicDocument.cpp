#include "SchematicDocument.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <filesystem>
#include <iostream>

#include "host/marrowick/Marrowick.h"
#include "host/pellor/Pellor.h"
#include "host/schematic/SchematicFile.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace halvane::host {

namespace {

// A function of a sibling library the host loaded at start; null when it is not loaded.
template <class F>
F siblingFunction(const char* module, const char* name) {
  return reinterpret_cast<F>(platform::moduleSymbol(platform::findLoadedModule(module), name));
}

QString joinedParameters(const std::vector<schematic::Parameter>& parameters, const char* skip = nullptr) {
  QStringList items;
  for (const auto& p : parameters)
    if (!skip || !text::equalsNoCase(p.name, skip)) items << QString::fromStdString(p.name + "=" + p.value);
  return items.join("; ");
}

std::string netlistOf(const schematic::Implementation& impl) {
  for (const auto& p : impl.parameters)
    if (text::equalsNoCase(p.name, "Netlist")) return p.value;
  return {};
}

}  // namespace

// ---- Module -----------------------------------------------------------------------------------

InterfacePtr<rt::IServerDocument> SchematicModule::CreateDocument(const char* kind, const char* fileName) {
  if (!kind || !fileName || !text::equalsNoCase(kind, "SCH")) return {};
  // The view lists the components of a file (read from disk): without it there is nothing to open.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return {};
  return keep(new SchematicDocument(this, fileName));
}

// ---- Document ---------------------------------------------------------------------------------

SchematicDocument::SchematicDocument(SchematicModule* module, std::string fileName)
    : ServedDocument(module, "SCH", std::move(fileName)) {
  view_ = InterfacePtr<rt::IServerDocumentView>(new SchematicView(this));
}

SchematicDocument::~SchematicDocument() {
  if (handle_)
    if (auto close = siblingFunction<TPellor_CloseDocument>("Pellor.dll", "Pellor_CloseDocument")) close(handle_);
  if (auto close = siblingFunction<TMarrowick_CloseProject>("Marrowick.dll", "Marrowick_CloseProject"))
    close(fileName_.c_str());
}

void SchematicDocument::refresh() {
  if (auto* view = viewAs<SchematicView>()) view->refresh();
}

bool SchematicDocument::LoadFromFile() {
  auto open = siblingFunction<TPellor_OpenDocument>("Pellor.dll", "Pellor_OpenDocument");
  handle_ = open ? open(fileName_.c_str()) : 0;
  if (!handle_) {
    char why[512] = "the schematic library is not loaded";
    if (auto error = siblingFunction<TPellor_LastError>("Pellor.dll", "Pellor_LastError")) error(why, sizeof why);
    std::cerr << "halvane: cannot open " << fileName_ << ": " << why << "\n";
  }
  // The schematic is a project of its own in the workspace, so that its pins have nets.
  if (auto project = siblingFunction<TMarrowick_OpenProject>("Marrowick.dll", "Marrowick_OpenProject"))
    project(fileName_.c_str());
  refresh();
  return handle_ != 0;
}

bool SchematicDocument::SaveToFile(const char*) {
  auto save = siblingFunction<TPellor_SaveDocument>("Pellor.dll", "Pellor_SaveDocument");
  if (!handle_ || !save || !save(handle_, fileName_.c_str())) return false;
  modified_ = false;
  refresh();
  return true;
}

// ---- View -------------------------------------------------------------------------------------

SchematicView::SchematicView(rt::IServerDocument* document)
    : WidgetView(document, new QTreeWidget, "SchematicComponents", "Components") {
  list_ = static_cast<QTreeWidget*>(GetHandle());
  list_->setHeaderLabels({"Designator", "Library reference", "Parameters", "Model", "Netlist template", "Model file"});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void SchematicView::refresh() {
  if (!list_) return;
  list_->clear();
  schematic::Schematic s;
  std::string error;
  if (!schematic::loadSchematic(GetOwnerDocument()->GetFileName(), s, error)) {
    new QTreeWidgetItem(list_, {QString::fromStdString(error)});
    return;
  }
  for (const auto& c : s.components) {
    const schematic::Implementation none;
    const auto& impl = c.implementations.empty() ? none : c.implementations.front();
    const QString file = impl.datafiles.empty() ? QString()
                                                : QString::fromStdString(impl.datafiles.front().kind + " " +
                                                                         impl.datafiles.front().location);
    new QTreeWidgetItem(list_, {QString::fromStdString(c.designator), QString::fromStdString(c.libraryReference),
                                      joinedParameters(c.parameters), QString::fromStdString(impl.modelName),
                                      QString::fromStdString(netlistOf(impl)), file});
  }
}

}  // namespace halvane::host
