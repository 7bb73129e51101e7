#include "support/test_world.h"

#include "compound/compound_classes.h"
#include "core/core_classes.h"

namespace qw::test {

QW_IMPLEMENT_SERIAL(CTestObject, CQWObject, 1)
QW_IMPLEMENT_SERIAL(CTestBody, CQWSimpleObject, 1)
QW_IMPLEMENT_SERIAL(TestWorld, CQWCompoundObject, 1)

void RegisterTestClasses(ClassRegistry& registry) {
  RegisterCoreClasses(registry);
  RegisterCompoundClasses(registry);
  for (const RuntimeClass* cls :
       {QW_RUNTIME_CLASS(CTestObject), QW_RUNTIME_CLASS(CTestBody), QW_RUNTIME_CLASS(TestWorld)}) {
    registry.Register(cls);
  }
}

const ClassRegistry& TestRegistry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterTestClasses(r);
    return r;
  }();
  return registry;
}

}  // namespace qw::test
