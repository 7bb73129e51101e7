#include "doc_fixture.h"

#include "doc/document_classes.h"
#include "snooker/snooker_world.h"

namespace qw::test {

QW_IMPLEMENT_SERIAL(DocMarker, CTestObject, 1)
QW_IMPLEMENT_SERIAL(DocWorld, CQWCompoundObject, 1)

void DocWorld::Serialize(Archive& ar) {
  CQWObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(1);
    ar.WriteCount(std::uint32_t(children.size()));
    for (const auto& c : children) ar.WriteObject(c.get());
    return;
  }
  ar.ReadWord();
  children = ar.ReadOwnedList<CQWObject>();
  // A member's parent may still be unread here: the member can be the object whose record
  // brought this compound in.
  for (const auto& c : children) {
    if (!c) Archive::Fail("a null child");
  }
}

const ClassRegistry& DocRegistry() {
  static const ClassRegistry registry = [] {
    ClassRegistry r;
    RegisterDocumentClasses(r);
    RegisterSnookerGame(r);
    r.Register(QW_RUNTIME_CLASS(DocMarker));
    r.Register(QW_RUNTIME_CLASS(DocWorld));
    return r;
  }();
  return registry;
}

void BaseAfterParent(Bytes& b, std::string_view name, std::uint16_t reservedLink) {
  b.W(1).W(1).Str(name).Str("").D(0xFFFFFF).W(0).W(0).D(0).Null();  // interacts .. proxy
  b.F(0).W(0xFFFF).W(0).W(1).W(0).Null().D(0).W(1).F(0).Ref(reservedLink);
}

}  // namespace qw::test
