#include "SchematicDocument.h"

#include <QHeaderView>
#include <QTreeWidget>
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

void* SchematicModule::findInterface(const Guid& iid) {
  if (iid == rt::IServerModule::IID) return static_cast<rt::IServerModule*>(this);
  return InterfacedObject::findInterface(iid);
}

InterfacePtr<rt::IServerDocument> SchematicModule::CreateDocument(const char* kind, const char* fileName) {
  if (!kind || !fileName || !text::equalsNoCase(kind, "SCH")) return {};
  documents_.push_back(InterfacePtr<SchematicDocument>(new SchematicDocument(this, fileName)));
  return InterfacePtr<rt::IServerDocument>(documents_.back().get());
}

void SchematicModule::DestroyDocument(rt::IServerDocument* document) {
  for (auto& d : documents_)
    if (d.get() == document) d->release();
  std::erase_if(documents_, [document](const auto& d) { return d.get() == document; });
}

InterfacePtr<rt::IServerDocument> SchematicModule::GetDocument(std::int32_t index) {
  if (index < 0 || index >= GetDocumentCount()) return {};
  return InterfacePtr<rt::IServerDocument>(documents_[static_cast<std::size_t>(index)].get());
}

// ---- Document ---------------------------------------------------------------------------------

SchematicDocument::SchematicDocument(SchematicModule* module, std::string fileName)
    : module_(module), fileName_(std::move(fileName)) {
  view_ = InterfacePtr<SchematicView>(new SchematicView(this));
}

SchematicDocument::~SchematicDocument() {
  if (handle_)
    if (auto close = siblingFunction<TPellor_CloseDocument>("Pellor.dll", "Pellor_CloseDocument")) close(handle_);
  if (auto close = siblingFunction<TMarrowick_CloseProject>("Marrowick.dll", "Marrowick_CloseProject"))
    close(fileName_.c_str());
}

void SchematicDocument::release() { view_.reset(); }

void* SchematicDocument::findInterface(const Guid& iid) {
  if (iid == rt::IServerDocument::IID) return static_cast<rt::IServerDocument*>(this);
  return InterfacedObject::findInterface(iid);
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
  if (view_) view_->refresh();
  return handle_ != 0;
}

bool SchematicDocument::SaveToFile(const char*) {
  auto save = siblingFunction<TPellor_SaveDocument>("Pellor.dll", "Pellor_SaveDocument");
  if (!handle_ || !save || !save(handle_, fileName_.c_str())) return false;
  modified_ = false;
  if (view_) view_->refresh();
  return true;
}

const char* SchematicDocument::SetFileName(const char* fileName) {
  if (fileName) fileName_ = fileName;
  return fileName_.c_str();
}

InterfacePtr<rt::IServerDocumentView> SchematicDocument::GetView(std::int32_t index) {
  return index == 0 ? InterfacePtr<rt::IServerDocumentView>(view_.get()) : nullptr;
}

InterfacePtr<rt::IServerDocumentView> SchematicDocument::GetViewByName(const char* name) {
  return name && text::equalsNoCase(name, view_ ? view_->GetViewName() : "") ? GetView(0) : nullptr;
}

// ---- View -------------------------------------------------------------------------------------

SchematicView::SchematicView(SchematicDocument* document) : document_(document), list_(new QTreeWidget) {
  list_->setHeaderLabels({"Designator", "Library reference", "Parameters", "Model", "Netlist template", "Model file"});
  list_->setRootIsDecorated(false);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

SchematicView::~SchematicView() { delete list_.data(); }

void* SchematicView::findInterface(const Guid& iid) {
  if (iid == rt::IServerDocumentView::IID) return static_cast<rt::IServerDocumentView*>(this);
  if (iid == rt::IServerView::IID) return static_cast<rt::IServerView*>(this);
  if (iid == rt::IExternalForm::IID) return static_cast<rt::IExternalForm*>(this);
  return InterfacedObject::findInterface(iid);
}

void SchematicView::refresh() {
  list_->clear();
  schematic::Schematic s;
  std::string error;
  if (!schematic::loadSchematic(document_->GetFileName(), s, error)) {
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

void SchematicView::GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) {
  left = list_->x();
  top = list_->y();
  width = list_->width();
  height = list_->height();
}

rt::WindowHandle SchematicView::GetHandle() { return list_.data(); }
void SchematicView::Hide() { list_->hide(); }
void SchematicView::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  list_->setGeometry(left, top, width, height);
}
void SchematicView::SetFocus() { list_->setFocus(); }
void SchematicView::Show() { list_->show(); }

InterfacePtr<rt::IServerDocument> SchematicView::GetOwnerDocument() {
  return InterfacePtr<rt::IServerDocument>(document_);
}

}  // namespace halvane::host
