#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "compound/child_list.h"
#include "compound/member_kinds.h"
#include "core/simple_plane.h"
#include "core/sphere_pair.h"

namespace qw {

class CQWObject;
struct Box3;

// The broad phase of a compound's pair pass. Each child that interacts only on contact gets
// a box around its physical size, grown by what it may move in the step; what each child is
// comes from MemberKinds, where it stands from the rows. The pass then asks, child by child,
// for the later children whose boxes touch, and pairs the others (the always-paired ones)
// with everything as before.
//
// The cells of a uniform grid hold boxes grown by the motion of kStepsKept steps, and the
// pairs of those boxes that touch are kept; the next passes renew the index from them. A
// body whose box of the step has left its kept one is looked for afresh in the cells about
// it; too many such bodies, or one too large for the cells, and the grid is built again.
//
// A body may move during the pass (an impact moves both bodies back to the moment of
// contact, at the velocity the impact gave). The compound follows each call it makes on a
// child (Follow, InBox), and a body that has left its box is paired with everything for the
// rest of the pass. Walls ask which children they may meet, layer of cells by layer.
class ContactGrid {
 public:
  // The passes one grid serves, the pass it is built for included.
  static constexpr int kStepsKept = 3;

  // Indexes the children, of the kinds given, for a step of length dt, during interaction
  // pass `pass` (0 outside a pass). False when fewer than two of them interact only on
  // contact: the grid would skip nothing, though Encloses still answers.
  bool Build(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass = 0);
  // The same, asking each child what it is.
  bool Build(const ChildList& children, float dt);
  // Indexes the children for pass `pass`: as it was when the same children were indexed
  // earlier in this pass, renewed from the kept boxes in a later pass, else built. Within a
  // pass, while every body was checked since, Follow has seen each move (only pairs move
  // bodies during a pass); otherwise each child that has left its box since pairs with
  // everything. Outside a pass (0) it always builds.
  bool Update(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass);
  // After a call that may have moved children[i]: if it left its box, it pairs with
  // everything from now on. False when the children are no longer those indexed.
  bool Follow(const ChildList& children, std::size_t i);
  // Calls were made that Follow did not see: the next Update checks every body.
  void Distrust() { checkedInPass_ = 0; }

  // The object child i was when the grid was built.
  const CQWObject* Object(std::size_t i) const { return (*children_)[i].get(); }
  // Whether child i is paired with every later child.
  bool PairsAlways(std::size_t i) const { return !contactOnly_[i]; }
  // From now on child i pairs with everything.
  void PairAlways(std::size_t i);
  // The first always-paired child at k or above; the number of children when there is none.
  std::size_t NextAlways(std::size_t k) const;
  // The later children (above i) that were contact-only when the index was made and whose
  // boxes touch that of child i, ascending; valid until the next index.
  std::span<const std::uint32_t> NearPartners(std::size_t i) const {
    return {partners_.data() + partnerStart_[i], partners_.data() + partnerStart_[i + 1]};
  }
  // What child i was when the grid was built, for the pairs of plain spheres; kNotPlain for
  // children that were not contact-only.
  PlainSphereKind Plain(std::size_t i) const { return plain_[i]; }
  // Whether child i, when it is contact-only, is still inside its grown box.
  bool InBox(std::size_t i) const;
  // Right after Update: the children a plane with that reach may meet, ascending. The others
  // are contact-only children in a layer of cells, across the plane's axis, whose boxes the
  // reach clears all together; Encloses and Clears would rule each of them out.
  std::vector<std::uint32_t> ChildrenMeeting(const CQWSimplePlane::Reach& reach) const;
  // Right after Update, and after Follow saw every call since: when children[i] is the
  // contact-only body the grid indexed and has not left its box, a box that holds all of it,
  // and true.
  bool Encloses(const ChildList& children, std::size_t i, Box3* out) const;

 private:
  // A contact-only child's box of this step, start ± half, in which the body may move slack
  // each way.
  struct Entry {
    float start[3];
    float slack;
    float half;
  };
  // Its box in the cells, start ± half; half < 0 for a child that has none.
  struct Kept {
    float start[3];
    float half;
  };
  // A contact-only child as the search reads it, in cell order.
  struct Member {
    float lo[3];
    float hi[3];
    std::uint32_t child;
    std::uint32_t cell;
  };

  // Whether the children are those indexed: the same pool, its members unchanged.
  bool Indexes(const ChildList& children) const {
    return built_ && pool_ == &children.Pool() && membership_ == pool_->Membership();
  }
  // The cell whose index along each axis it writes to slot.
  std::uint32_t CellOf(const float* p, std::uint32_t slot[3]) const;
  // Child i's box of this step.
  void BoxOf(std::size_t i, float lo[3], float hi[3]) const;
  bool BoxesTouch(std::size_t a, std::size_t b) const;
  // The children's boxes of this step, grown by the motion of `steps` steps: who is
  // contact-only, who pairs always, and what the contact-only children are. False when
  // fewer than two are contact-only.
  bool BoxChildren(const ChildList& children, const MemberKinds& kinds, float dt);
  // Renews the index from the kept boxes for a later pass; false when it must be built.
  bool Renew(const ChildList& children, const MemberKinds& kinds, float dt, std::uint32_t pass);
  // Finds every pair of touching kept boxes once, looking from each cell to itself and to the
  // 13 neighbours that follow it.
  void FindKeptPairs();
  // The later partners of each child, ascending, from pairs given with the lower child in
  // the high half.
  void ListPartners(std::span<const std::uint64_t> pairs);

  bool built_ = false;
  bool indexesPairs_ = false;
  // Passes served since the grid was built, that one included.
  int stepsServed_ = 0;
  // The cell side, as wide as the widest kept box.
  float cellSize_ = 0.0f;
  // The children indexed, their rows, and their membership then.
  const ChildList* children_ = nullptr;
  const BodyPool* pool_ = nullptr;
  std::uint64_t membership_ = 0;
  // The pass the index was built in; 0 outside a pass, which no later call trusts.
  std::uint32_t builtInPass_ = 0;
  // The pass in which every body was last found in its box or paired always; 0 for none.
  std::uint32_t checkedInPass_ = 0;
  std::vector<Entry> entries_;
  std::vector<Kept> kept_;
  // Per child: whether it is contact-only (still in its box), and what it was when indexed.
  std::vector<std::uint8_t> contactOnly_;
  std::vector<PlainSphereKind> plain_;
  std::vector<std::uint32_t> always_;
  // Contact-only children whose box of this step is not in their kept one, ascending, and a
  // mark for each.
  std::vector<std::uint32_t> strays_;
  std::vector<std::uint8_t> stray_;
  // The grid: the contact-only children by the cell of their box's minimum corner.
  float origin_[3] = {};
  double cellsPerLength_ = 1.0;
  std::uint32_t dims_[3] = {1, 1, 1};
  std::vector<std::uint32_t> cellStart_;
  std::vector<Member> members_;
  // The cell of each child's kept box.
  std::vector<std::uint32_t> cellOf_;
  // Along each axis, the extent of the boxes in each layer of cells; empty layers low > high.
  std::vector<float> layerLow_[3];
  std::vector<float> layerHigh_[3];
  // The touching pairs: child i's later partners are partners_[partnerStart_[i]] up to
  // partners_[partnerStart_[i + 1]].
  std::vector<std::uint32_t> partnerStart_;
  std::vector<std::uint32_t> partners_;
  // Pairs, the lower child in the high half, in room that only grows. A search writes every
  // pair it tests and counts only those that touch: which of them touch is anybody's guess,
  // and a branch would guess wrong often.
  struct PairBuffer {
    std::vector<std::uint64_t> room;
    std::size_t count = 0;
    // Room for `more` pairs past the count; the pointer holds until the next call.
    std::uint64_t* Room(std::size_t more) {
      if (room.size() < count + more) room.resize(std::max(count + more, 2 * room.size()));
      return room.data();
    }
    void Push(std::uint64_t pair) { Room(1)[count++] = pair; }
    std::span<const std::uint64_t> Pairs() const { return {room.data(), count}; }
  };
  // The pairs of kept boxes that touch, and those of the boxes of this step.
  PairBuffer keptPairs_;
  PairBuffer pairs_;
};

}  // namespace qw
