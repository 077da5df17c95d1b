#pragma once
// COM-style interfaces: GUIDs, the IInterface base, counted and uncounted implementations
// and a smart pointer that holds one reference.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "PlatformApi.h"

namespace halvane {

struct Guid {
  std::array<std::uint8_t, 16> bytes{};
  constexpr bool operator==(const Guid&) const = default;
};

namespace detail {
constexpr std::uint8_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  throw "invalid hex digit in GUID";  // only reachable at compile time
}
}  // namespace detail

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at compile time.
constexpr Guid makeGuid(std::string_view text) {
  Guid g;
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size() && out < 32; ++i) {
    const char c = text[i];
    if (c == '{' || c == '}' || c == '-') continue;
    const std::uint8_t v = detail::hexDigit(c);
    g.bytes[out / 2] = static_cast<std::uint8_t>(out % 2 == 0 ? v << 4 : g.bytes[out / 2] | v);
    ++out;
  }
  if (out != 32) throw "GUID needs 32 hex digits";
  return g;
}

using HResult = std::int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);

// The basic interface every host and plug-in interface derives from (virtually, so that one
// object implementing several interfaces has one reference count).
struct IInterface {
  static constexpr Guid IID = makeGuid("{00000000-0000-0000-C000-000000000046}");
  virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
  virtual std::int32_t AddRef() = 0;
  virtual std::int32_t Release() = 0;

 protected:
  ~IInterface() = default;
};

// Reference-counted implementation of IInterface. A derived class answers its interfaces by
// overriding findInterface and falling back to its base's.
class HALVANE_PLATFORM_API InterfacedObject : public virtual IInterface {
 public:
  InterfacedObject() = default;
  InterfacedObject(const InterfacedObject&) = delete;
  InterfacedObject& operator=(const InterfacedObject&) = delete;
  virtual ~InterfacedObject();

  HResult QueryInterface(const Guid& iid, void** out) override;
  std::int32_t AddRef() override;
  std::int32_t Release() override;
  std::int32_t referenceCount() const { return refs_; }

 protected:
  virtual void* findInterface(const Guid& iid);

 private:
  std::int32_t refs_ = 0;
};

// An object whose AddRef and Release do nothing: its owner frees it.
class HALVANE_PLATFORM_API InterfacedObjectNoRef : public InterfacedObject {
 public:
  std::int32_t AddRef() override { return 0; }
  std::int32_t Release() override { return 0; }
};

// Holds one reference to an interface.
template <class T>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  InterfacePtr(std::nullptr_t) {}
  // Takes a new reference to p.
  InterfacePtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  InterfacePtr(const InterfacePtr& o) : InterfacePtr(o.p_) {}
  InterfacePtr(InterfacePtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  InterfacePtr(const InterfacePtr<U>& o) : InterfacePtr(static_cast<T*>(o.get())) {}
  ~InterfacePtr() { reset(); }
  InterfacePtr& operator=(InterfacePtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  // Adopts a pointer that already carries a reference.
  static InterfacePtr adopt(T* p) {
    InterfacePtr r;
    r.p_ = p;
    return r;
  }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const InterfacePtr& a, const InterfacePtr& b) { return a.p_ == b.p_; }

  template <class U>
  InterfacePtr<U> query() const {
    void* out = nullptr;
    if (p_ && p_->QueryInterface(U::IID, &out) == kOk) return InterfacePtr<U>::adopt(static_cast<U*>(out));
    return {};
  }

 private:
  T* p_ = nullptr;
};

// Interface query on a raw pointer.
template <class U, class T>
InterfacePtr<U> queryInterface(T* p) {
  return InterfacePtr<T>(p).template query<U>();
}

}  // namespace halvane
