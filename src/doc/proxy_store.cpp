/*
 * Keeps the proxies in owning lists whose last entry is the one linking uses next, and stores them
 * as a compound record. Selecting a proxy either moves a member to the tail or appends a copy, so
 * list order carries meaning and survives storing. Store and Serialize share one field layout and
 * must change together; StoreUsed differs only in which proxies it lets through.
 */
#include "doc/proxy_store.h"

#include <algorithm>
#include <functional>

#include "compound/bond.h"
#include "core/simple_sphere.h"
#include "platform/archive.h"

namespace qw {

namespace {

void WriteOwned(Archive& ar, const std::vector<std::unique_ptr<CQWObject>>& list,
                const std::function<bool(const CQWObject*)>& keep) {
  // The count precedes the objects in the stream, so the filter has to finish first. This also
  // settles the answers of a keep that asks what the stream holds before this list adds to it.
  std::vector<const CQWObject*> kept;
  for (const auto& o : list) {
    if (keep(o.get())) kept.push_back(o.get());
  }
  ar.WriteCount(std::uint32_t(kept.size()));
  for (const CQWObject* o : kept) ar.WriteObject(o);
}

// Proxies never belong to a compound: a member with a parent would reach the world's
// document from outside it.
std::vector<std::unique_ptr<CQWObject>> ReadProxies(Archive& ar) {
  std::vector<std::unique_ptr<CQWObject>> list = ar.ReadOwnedList<CQWObject>();
  for (const auto& o : list) {
    if (!o) Archive::Fail("a null proxy");
    if (o->parent) Archive::Fail("a proxy with a parent");
  }
  return list;
}

// Moves the member that is obj to the tail; false when obj is no member.
bool MoveToTail(std::vector<std::unique_ptr<CQWObject>>& list, const CQWObject* obj) {
  const auto it = std::find_if(list.begin(), list.end(), [obj](const auto& o) { return o.get() == obj; });
  if (it == list.end()) return false;
  // Moving B in A B C D gives A C D B: the others keep their order, and only the owning pointers
  // move, so addresses of proxies stay valid.
  std::rotate(it, it + 1, list.end());
  return true;
}

}  // namespace

void ProxyStore::SelectProxyObject(const CQWSimpleObject* obj) {
  if (!obj) return;
  // An object that already borrows stands for its proxy, so selecting it again reuses that member
  // instead of adding a copy.
  const CQWObject* chosen = obj->proxy() ? obj->proxy() : obj;
  if (MoveToTail(children, chosen)) return;
  const CQWSimpleObject* source = chosen->AsBody();
  if (!source) return;
  auto made = std::make_unique<CQWSimpleSphere>();
  made->CopyPropertiesFrom(*source);
  children.push_back(std::move(made));
}

void ProxyStore::SelectProxyBond(const CQWBond* bond) {
  if (!bond) return;
  const CQWObject* chosen = bond->proxy() ? bond->proxy() : bond;
  // The class test guards the unchecked cast below; a member is moved to the tail before its class
  // matters.
  if (MoveToTail(bonds, chosen) || !chosen->IsKindOf(CQWBond::StaticClass())) return;
  auto made = std::make_unique<CQWBond>();
  made->CopyPropertiesFrom(*static_cast<const CQWBond*>(chosen));
  bonds.push_back(std::move(made));
}

CQWBond* ProxyStore::TailBond() const {
  // The list holds general object pointers and a loaded record may put another class at its tail,
  // hence the test before the cast.
  if (bonds.empty() || !bonds.back()->IsKindOf(CQWBond::StaticClass())) return nullptr;
  return static_cast<CQWBond*>(bonds.back().get());
}

// The argument must not be null, since its class is asked before it is moved.
void ProxyStore::AddProxy(std::unique_ptr<CQWObject> stored) {
  (stored->IsKindOf(CQWBond::StaticClass()) ? bonds : children).push_back(std::move(stored));
}

void ProxyStore::Store(Archive& ar, const std::function<bool(const CQWObject*)>& keep) {
  CQWObject::Serialize(ar);
  ar.WriteWord(kCompoundVersion);
  // Decorations are written whole; keep filters only the objects and bonds.
  WriteOwned(ar, decorations, [](const CQWObject*) { return true; });
  ar.WriteWord(std::uint16_t(showCentreOfMass));
  torque.Serialize(ar);
  WriteOwned(ar, children, keep);
  WriteOwned(ar, bonds, keep);
}

void ProxyStore::StoreUsed(Archive& ar, const CQWObject* world) {
  // With a null world only proxies already in the stream are kept. Bonds are filtered after the
  // objects are written, so one that went out along with an object counts as written.
  Store(ar, [&ar, world](const CQWObject* p) { return (world && world->IsLinkedToProxy(p)) || ar.HasWritten(p); });
}

void ProxyStore::TellOfDeath(CQWObject* obj) {
  for (auto* list : {&decorations, &children, &bonds}) {
    for (const auto& p : *list) TellMemberOfDeath(*p, obj);
  }
}

void ProxyStore::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar, [](const CQWObject*) { return true; });
    return;
  }
  CQWObject::Serialize(ar);
  if (parent) {
    parent = nullptr;  // the store outlives the archive that made the parent
    Archive::Fail("a proxy store inside a compound");
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kCompoundVersion) Archive::Fail("a compound record of a newer version");
  // Version 1 holds just the two proxy lists; decorations came with 2, showCentreOfMass with 3 and
  // torque with 4. Members a record lacks keep their present values.
  if (v > 1) decorations = ReadProxies(ar);
  if (v > 2) showCentreOfMass = ar.ReadWord();
  if (v > 3) torque.Serialize(ar);
  children = ReadProxies(ar);
  bonds = ReadProxies(ar);
}

void ProxyStore::DeleteAllChildren() {
  children.clear();
  decorations.clear();
  bonds.clear();
}

bool ProxyStore::RemoveChild(CQWObject* obj) {
  for (auto* list : {&children, &decorations, &bonds}) {
    const auto it = std::find_if(list->begin(), list->end(), [obj](const auto& o) { return o.get() == obj; });
    if (it != list->end()) {
      // Ownership leaves the list before the object is destroyed on return, so anything its
      // destructor sets off finds the list without it.
      std::unique_ptr<CQWObject> doomed = std::move(*it);
      list->erase(it);
      return true;
    }
  }
  return false;
}

bool ProxyStore::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  for (auto* list : {&children, &bonds}) {
    for (const auto& stored : *list) {
      // The first proxy that answers ends the search; decorations are not asked.
      if (stored->HandleRemote(code, value, out, anyId, scale)) return true;
    }
  }
  return false;
}

}  // namespace qw
