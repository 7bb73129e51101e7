#pragma once

#include <cstdint>
#include <string_view>

namespace qw {

class Archive;
class CObject;

// What a file needs to know of a class: its name and schema, and how to make one.
struct RuntimeClass {
  const char* name;
  std::uint16_t schema;
  CObject* (*create)();  // null for abstract classes
  const RuntimeClass* base;

  bool IsDerivedFrom(const RuntimeClass* other) const;
};

// Root of every class that can be stored in an archive.
class CObject {
 public:
  virtual ~CObject() = default;
  virtual const RuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(Archive& ar);
  // Called on an object that a failed load leaves without an owner, before any such object
  // is deleted: it drops the references its destructor would follow, since their targets
  // may die first.
  virtual void AbandonLoad() {}
  bool IsKindOf(const RuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

  static const RuntimeClass classCObject;
  static const RuntimeClass* StaticClass() { return &classCObject; }
};

}  // namespace qw

// In a class body: its runtime class, without dynamic creation (abstract classes).
#define QW_DECLARE_RUNTIME_CLASS(Class)                                    \
 public:                                                                   \
  static const ::qw::RuntimeClass class##Class;                            \
  static const ::qw::RuntimeClass* StaticClass() { return &class##Class; } \
  const ::qw::RuntimeClass* GetRuntimeClass() const override { return &class##Class; }

// In a source file, for classes declared with QW_DECLARE_RUNTIME_CLASS.
#define QW_IMPLEMENT_RUNTIME_CLASS(Class, Base, Schema) \
  const ::qw::RuntimeClass Class::class##Class { #Class, Schema, nullptr, &Base::class##Base };

// In a class body: its runtime class with dynamic creation, so files can recreate it by name.
#define QW_DECLARE_SERIAL(Class)                                                                              \
 public:                                                                                                      \
  static const ::qw::RuntimeClass class##Class;                                                               \
  static ::qw::CObject* CreateObject() { return new Class; } /* NOLINT(bugprone-macro-parentheses): a type */ \
  static const ::qw::RuntimeClass* StaticClass() { return &class##Class; }                                    \
  const ::qw::RuntimeClass* GetRuntimeClass() const override { return &class##Class; }

#define QW_IMPLEMENT_SERIAL(Class, Base, Schema) \
  const ::qw::RuntimeClass Class::class##Class { #Class, Schema, &Class::CreateObject, &Base::class##Base };

#define QW_RUNTIME_CLASS(Class) (&Class::class##Class)
