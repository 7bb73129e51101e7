// The compound's pair pass: every unordered pair of its children once, in the fixed order,
// skipping the pairs that cannot meet within the step; and the pairs of its children with an
// outside partner.
#include <span>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/contact_grid.h"
#include "core/simple_object.h"
#include "core/simple_plane.h"
#include "core/sphere_pair.h"
#include "core/step_settings.h"
#include "core/world_host.h"

namespace qw {

namespace {

// How far ahead the pass asks for the rows it will read.
constexpr std::size_t kLookAhead = 4;

}  // namespace

void CQWCompoundObject::Interact(CQWObject* other) {
  if (!other) {
    PairPass();
    for (std::size_t i = 0; i < bonds.size(); ++i) bonds[i]->Interact(nullptr);
    return;
  }
  if (!other->ActsEverywhere()) {
    Box3 own, theirs;
    GetBoundingBox(&own, false);
    other->GetBoundingBox(&theirs, false);
    if (!own.Overlaps(theirs)) return;
  }
  const WorldHost* worldHost = GetHost();
  // A wall of a gas box meets every molecule here; most of them are far from it.
  CQWSimpleObject* body = other->AsBody();
  CQWSimplePlane* plane = body && !(worldHost && worldHost->Settings().allPairs) ? body->AsPlane() : nullptr;
  if (plane && !plane->LeavesPairsToBodies()) plane = nullptr;
  // This step's grid knows most children's extent without asking them, and which of them
  // lie in layers of cells the wall cannot reach. The wall stays put during the pass: only
  // the bodies' own impacts move them.
  const ContactGrid* grid = plane ? &StepGrid(nullptr) : nullptr;
  const CQWSimplePlane::Reach reach = plane ? plane->ReachOfBoxes() : CQWSimplePlane::Reach{};
  Box3 box;
  const auto meet = [&](std::size_t i) {
    if (plane) {
      if (grid->Encloses(children, i, &box) && reach.Clears(box)) return;
      if (plane->IsApartFrom(*children[i])) return;
    }
    children[i]->Interact(other);
    if (grid_) grid_->Follow(children, i);
  };
  std::size_t rest = 0;
  if (plane) {
    const std::size_t n = children.size();
    rest = n;
    for (std::uint32_t i : grid->ChildrenMeeting(reach)) {
      meet(i);
      // Should the list change, the children after i are taken one by one.
      if (children.size() != n) {
        rest = i + 1;
        break;
      }
    }
  }
  for (std::size_t i = rest; i < children.size(); ++i) meet(i);
  // Files before version 39 also stepped the bonds once for every outside partner; their
  // worlds were tuned with that stiffer response.
  if (!worldHost || worldHost->Settings().fileVersion >= 39) return;
  for (std::size_t i = 0; i < bonds.size(); ++i) bonds[i]->Interact(nullptr);
}

void CQWCompoundObject::DistrustContactGrid() {
  if (grid_) grid_->Distrust();
}

ContactGrid& CQWCompoundObject::StepGrid(bool* indexesPairs) {
  if (!grid_) grid_ = std::make_unique<ContactGrid>();
  const WorldHost* worldHost = GetHost();
  kinds_.Refresh(children, worldHost);
  const bool pairs =
      grid_->Update(children, kinds_, StepLength(worldHost), worldHost ? worldHost->Settings().interactionPass : 0);
  if (indexesPairs) *indexesPairs = pairs;
  return *grid_;
}

PlainSphereKind CQWCompoundObject::PlainKindOf(std::size_t i) const {
  // A contact-only sphere is plain only while the grid holds it in a box: one that is no
  // number anywhere takes the full calls.
  return kinds_.Has(i, MemberKinds::kContactOnly) ? grid_->Plain(i) : kinds_[i].plain;
}

bool CQWCompoundObject::PairInline(std::size_t i, std::size_t k, StepSettings& settings, bool* moved) {
  const PlainSphereKind plainI = PlainKindOf(i);
  const PlainSphereKind plainK = PlainKindOf(k);
  if (!plainI || !plainK) return false;
  const bool gravitatingI = plainI == kPlainGravitatingSphere;
  if (gravitatingI != (plainK == kPlainGravitatingSphere)) return false;
  BodyPool& pool = children.Pool();
  const PlainSide a{static_cast<CQWSimpleObject&>(*children[k]), pool.State(k)};
  const PlainSide b{static_cast<CQWSimpleObject&>(*children[i]), pool.State(i)};
  if (gravitatingI) {
    PairGravitatingSpheres(a, b, settings);
    *moved = false;
  } else {
    *moved = PairPlainSpheres(a, plainK, b, settings);
  }
  return true;
}

void CQWCompoundObject::PairPass() {
  WorldHost* worldHost = GetHost();
  if (worldHost && worldHost->Settings().allPairs) return PairAllFrom(0, nullptr, 0);
  const std::size_t n = children.size();
  if (n < 3) return PairAllFrom(0, nullptr, 0);
  bool indexesPairs = false;
  ContactGrid& grid = StepGrid(&indexesPairs);
  // Pairs of plain spheres make their calls inline; they change no list. A plain sphere's own
  // call does nothing.
  StepSettings* plainPairs = PlainPairsAllowed(worldHost) ? &worldHost->Settings() : nullptr;
  if (!indexesPairs) {
    if (plainPairs) return PairEveryInline(*plainPairs);
    return PairAllFrom(0, nullptr, 0);
  }

  // The calls made are those of the full pass in its order, less pairs of contact-only
  // children whose grown boxes do not touch. That holds while such children stay in their
  // boxes: one that leaves its box pairs with everything from then on. Should the list
  // change, the rest of the pass visits every pair.
  BodyPool& pool = children.Pool();
  for (std::size_t i = 0; i < n; ++i) {
    // The rows of partners lie anywhere among the children's; those of a later child's are
    // asked for now.
    if (i + kLookAhead < n) {
      for (const std::uint32_t k : grid.NearPartners(i + kLookAhead)) __builtin_prefetch(&pool.State(k));
    }
    CQWObject* c = children[i].get();
    const bool plainI = plainPairs && PlainKindOf(i);
    // The calls before a plain sphere's were followed.
    if (!plainI) {
      if (!grid.Follow(children, i)) return PairAllFrom(i, nullptr, 0);
      c->Interact(nullptr);
      if (!grid.Follow(children, i)) return PairAllFrom(i, c, i + 1);
    }
    // The partners of i when it does not pair with everything; it may come to do so on the way.
    bool iAlways = grid.PairsAlways(i);
    const std::uint32_t* near = nullptr;
    const std::uint32_t* nearEnd = nullptr;
    if (!iAlways) {
      const std::span<const std::uint32_t> partners = grid.NearPartners(i);
      near = partners.data();
      nearEnd = near + partners.size();
    }
    // The first always-paired child above k, asked again once k reaches it or a call may
    // have changed who pairs always.
    std::size_t always = i;
    for (std::size_t k = i;;) {
      if (iAlways) {
        if (++k == n) break;
      } else {
        if (always <= k) always = grid.NextAlways(k + 1);
        while (near != nearEnd && *near <= k) ++near;
        k = near != nearEnd && *near < always ? *near++ : always;
        if (k == n) break;
      }
      bool moved = false;
      if (plainI && PairInline(i, k, *plainPairs, &moved)) {
        if (moved) {
          grid.Follow(children, i);
          grid.Follow(children, k);
          iAlways = grid.PairsAlways(i);
          always = i;
        }
        continue;
      }
      children[k]->Interact(c);
      if (!grid.Follow(children, i) || !grid.Follow(children, k)) return PairAllFrom(i, c, k + 1);
      iAlways = grid.PairsAlways(i);
      always = i;
    }
  }
}

void CQWCompoundObject::PairEveryInline(StepSettings& settings) {
  // The grid follows none of these calls.
  DistrustContactGrid();
  const BodyPool& pool = children.Pool();
  const std::uint64_t membership = pool.Membership();
  const std::size_t n = children.size();
  for (std::size_t i = 0; i < n; ++i) {
    CQWObject* c = children[i].get();
    const bool plainI = PlainKindOf(i) != kNotPlain;
    if (!plainI) {
      c->Interact(nullptr);
      if (pool.Membership() != membership) return PairAllFrom(i, c, i + 1);
    }
    for (std::size_t k = i + 1; k < n; ++k) {
      bool moved = false;
      if (plainI && PairInline(i, k, settings, &moved)) continue;
      children[k]->Interact(c);
      if (pool.Membership() != membership) return PairAllFrom(i, c, k + 1);
    }
  }
}

void CQWCompoundObject::PairAllFrom(std::size_t i, CQWObject* c, std::size_t k) {
  DistrustContactGrid();
  for (; i < children.size(); ++i, c = nullptr) {
    if (!c) {
      c = children[i].get();
      c->Interact(nullptr);
      k = i + 1;
    }
    for (; k < children.size(); ++k) children[k]->Interact(c);
  }
}

}  // namespace qw
