// The editing operations of compounds: moving, duplicating, deleting, grouping and
// dissolving the selection.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/loose_group.h"
#include "compound/rigid_group.h"
#include "core/simple_object.h"
#include "platform/archive.h"
#include "platform/context.h"

namespace qw {

void CQWCompoundObject::MoveSelected(const Vec3& offset) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    CQWObject* c = children[i].get();
    if (CQWCompoundObject* inner = FromObject(c); inner && !c->IsSelected()) inner->MoveSelected(offset);
  }
  for (std::size_t i = bonds.size(); i-- > 0;) {
    CQWBond* b = bonds[i].get();
    if (b->BothEndsSelected()) b->SetPosition(b->Position() + offset);
  }
  for (std::size_t i = children.size(); i-- > 0;) {
    CQWObject* c = children[i].get();
    if (c->IsSelected()) c->SetPosition(c->Position() + offset);
  }
}

void CQWCompoundObject::DuplicateSelected(const Vec3& offset, CQWCompoundObject* target) {
  // Copies a sub-compound makes of its own members join its list, after this walk's end.
  const std::size_t count = children.size();
  for (std::size_t i = 0; i < count; ++i) {
    CQWObject* c = children[i].get();
    if (CQWCompoundObject* inner = FromObject(c); inner && !c->IsSelected()) inner->DuplicateSelected(offset, target);
  }
  if (!target) target = this;
  const CopyingScope copying;

  std::vector<CQWBond*> bondSources;
  std::vector<CQWObject*> childSources;
  for (std::size_t i = bonds.size(); i-- > 0;) {
    if (bonds[i]->BothEndsSelected()) bondSources.push_back(bonds[i].get());
  }
  for (std::size_t i = children.size(); i-- > 0;) {
    if (children[i]->IsSelected()) childSources.push_back(children[i].get());
  }
  if (bondSources.empty() && childSources.empty()) return;

  // One stream for everything, so an object that several records refer to is copied once
  // and the copied bonds join the copied bodies.
  Archive out;
  for (CQWBond* b : bondSources) out.WriteObject(b);
  for (CQWObject* c : childSources) out.WriteObject(c);
  const std::vector<std::uint8_t> bytes = out.TakeBytes();

  std::vector<std::unique_ptr<CQWBond>> bondCopies;
  std::vector<std::unique_ptr<CQWObject>> childCopies;
  std::vector<std::unique_ptr<CObject>> strays;
  try {
    Archive in(bytes);
    for (std::size_t i = 0; i < bondSources.size(); ++i) bondCopies.push_back(in.ReadOwned<CQWBond>());
    for (std::size_t i = 0; i < childSources.size(); ++i) childCopies.push_back(in.ReadOwned<CQWObject>());
    strays = in.TakeUnowned();
  } catch (const ArchiveError&) {
    // A class the registry does not know: nothing is copied and the selection stays.
    return;
  }

  const auto isStray = [&strays](const CObject* obj) {
    return obj && std::any_of(strays.begin(), strays.end(), [obj](const auto& s) { return s.get() == obj; });
  };
  for (auto& bond : bondCopies) {
    // An end that lives in another compound came along as a loose copy; a bond to it
    // would tie a copy to something outside the world.
    if (isStray(bond->endA) || isStray(bond->endB)) continue;
    bond->SetPosition(bond->Position() + offset);
    target->AddBond(std::move(bond));
  }
  for (std::size_t i = 0; i < childSources.size(); ++i) {
    if (target == this) childSources[i]->SetSelected(false);
    std::unique_ptr<CQWObject>& copy = childCopies[i];
    // A copied compound's own bonds may reach outside it too (a bond from a member to a body
    // elsewhere stays with the member): those to a loose copy go for the same reason.
    if (CQWCompoundObject* copied = FromObject(copy.get())) {
      for (const auto& s : strays) {
        if (const auto* loose = dynamic_cast<const CQWObject*>(s.get())) copied->RemoveBondsOf(loose);
      }
    }
    copy->SetParent(target);
    copy->SetSelected(true);
    copy->SetPosition(copy->Position() + offset);
    target->AddChild(std::move(copy));
  }
  // What came along unlisted (proxies, track references) must live as long as the copies
  // that refer to it.
  target->KeepAlongside(std::move(strays));
}

void CQWCompoundObject::KeepAlongside(std::vector<std::unique_ptr<CObject>> strays) {
  auto* top = static_cast<CQWCompoundObject*>(Root());  // above a compound, only compounds
  for (auto& s : strays) top->strays_.push_back(std::move(s));
}

bool CQWCompoundObject::DeleteIfSelected() {
  busy = 1;
  ForEachChildSafely([](CQWObject* c) { c->DeleteIfSelected(); });
  busy = 0;
  // The world root has no parent and may be left with one child or none.
  if (children.size() < 2 && parent) {
    Dissolve();
    return true;
  }
  return false;
}

void CQWCompoundObject::Dissolve() {
  if (busy || !parent) return;
  auto* const to = static_cast<CQWCompoundObject*>(parent);  // parents are always compounds
  for (auto& m : children.TakeAll()) to->AddChild(std::move(m));
  std::vector<std::unique_ptr<CQWBond>> movingBonds = std::move(bonds);
  bonds.clear();
  for (auto& b : movingBonds) to->AddBond(std::move(b));
  to->RemoveChild(this);  // deletes this compound with its decorations
}

void CQWCompoundObject::GroupSelected(bool group, int kind) {
  if (!group) {
    // Dissolving groups change the list; each child that was there is asked once.
    std::vector<CQWObject*> snapshot;
    for (auto& c : children) snapshot.push_back(c.get());
    for (CQWObject* c : snapshot) c->GroupSelected(false, 0);
    return;
  }

  std::vector<CQWObject*> collected;
  for (std::size_t i = 0; i < children.size(); ++i) {
    CQWObject* c = children[i].get();
    // Inner selections are grouped where they are, always as rigid groups.
    if (c->IsSelected())
      collected.push_back(c);
    else
      c->GroupSelected(true, 0);
  }
  if (collected.size() < 2) return;

  std::unique_ptr<CQWCompoundObject> made;
  if (kind == 0)
    made = std::make_unique<CBrick2DMonolith>();
  else if (kind == 1)
    made = std::make_unique<CLooseGroup>();
  else
    return;
  CQWCompoundObject* g = Add(std::move(made));
  g->SetSelected(true);
  // Selected groups among the members are flattened into the new one; it must not
  // dissolve while it is being filled.
  g->busy = 1;
  for (CQWObject* c : collected) {
    if (!c->IsSelected()) continue;
    std::unique_ptr<CQWObject> taken = TakeChild(c);
    if (!taken) continue;
    g->AddChild(std::move(taken))->GroupSelected(false, 0);
  }
  g->busy = 0;
  if (g->children.size() < 2) g->Dissolve();
}

}  // namespace qw
