/*
 * Counts references from zero and deletes the object when Release brings the count back there.
 */
#include "Interfaces.h"

namespace halvane {

InterfacedObject::~InterfacedObject() = default;

HResult InterfacedObject::QueryInterface(const Guid& iid, void** out) {
  if (!out) return kNoInterface;
  *out = findInterface(iid);
  if (!*out) return kNoInterface;
  AddRef();
  return kOk;
}

std::int32_t InterfacedObject::AddRef() { return ++refs_; }

std::int32_t InterfacedObject::Release() {
  const std::int32_t left = --refs_;
  if (left == 0) delete this;
  return left;
}

void* InterfacedObject::findInterface(const Guid& iid) {
  // Cast before it becomes void*, since the virtual base may lie at another address.
  return iid == IInterface::IID ? static_cast<IInterface*>(this) : nullptr;
}

}  // namespace halvane
