/*
 * Layers TestWorld and the compound classes over the core test classes; the shared registry is
 * built once, on first use, and stays constant from then on.
 */
#include "support/test_world.h"

#include "compound/compound_classes.h"

namespace qw::test {

QW_IMPLEMENT_SERIAL(TestWorld, CQWCompoundObject, 1)

void RegisterTestClasses(ClassRegistry& registry) {
  RegisterCoreTestClasses(registry);
  RegisterCompoundClasses(registry);
  registry.Register(QW_RUNTIME_CLASS(TestWorld));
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
