/*
 * Registers the two test classes on top of the core's, either into a caller's registry or into one
 * shared constant registry that is filled on the first call and reused afterwards.
 */
#include "support/test_bodies.h"

#include "core/core_classes.h"

namespace qw::test {

QW_IMPLEMENT_SERIAL(CTestObject, CQWObject, 1)
QW_IMPLEMENT_SERIAL(CTestBody, CQWSimpleObject, 1)

void RegisterCoreTestClasses(ClassRegistry& registry) {
  RegisterCoreClasses(registry);
  registry.Register(QW_RUNTIME_CLASS(CTestObject));
  registry.Register(QW_RUNTIME_CLASS(CTestBody));
}

const ClassRegistry& CoreTestRegistry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterCoreTestClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace qw::test
