#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/body_state.h"
#include "core/vector_averager.h"

namespace qw {

class CQWObject;

// The step state of a compound's members, one row a member in the order of its children,
// so that the pair pass and the motion run over compact memory in the pass's own order.
// A member that is no body has a row nobody reads. Each body reaches its row through a slot
// that stays put while members come and go; the compound keeps the rows in line with its
// list.
class BodyPool {
 public:
  BodyPool();
  ~BodyPool();
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;

  std::size_t Size() const { return states_.size(); }
  BodyState& State(std::size_t row) { return states_[row]; }
  const BodyState& State(std::size_t row) const { return states_[row]; }
  BodyState* States() { return states_.data(); }
  // The slot of the body in row; null for a member that is no body.
  BodySlot* SlotOf(std::size_t row) const { return slots_[row]; }
  std::size_t RowOf(const BodySlot& slot) const { return std::size_t(slot.state - states_.data()); }

  // The averagers of the members' displayed vectors, one a row, made for them all when the
  // first is needed: most worlds never show a force, and then no member pays for one.
  void MakeAveragers();
  bool AveragersMade() const { return averagersMade_; }
  // With the averagers made.
  AveragerRef Averager(std::size_t row) { return {averagerHeads_[row], averagerTails_[row]}; }
  // Null while the averagers are not made.
  const AveragerRef::Head* AveragerHead(std::size_t row) const {
    return AveragersMade() ? &averagerHeads_[row] : nullptr;
  }
  const AveragerRef::Tail* AveragerTail(std::size_t row) const {
    return AveragersMade() ? &averagerTails_[row] : nullptr;
  }

  // member becomes row `row`, the rows from there on moving one down; a body's state, display
  // and averager move into the pool.
  void Insert(std::size_t row, CQWObject& member);
  // member, the member of `row`, leaves; a body takes its state and display with it, and its
  // averager once it averaged. A body
  // that dies with its compound need not leave: its state stays readable as long as the pool.
  void Erase(std::size_t row, CQWObject& member);
  // A stamp that changes whenever the members do, never repeated by any pool: what was
  // decided about the members under one stamp holds for them alone.
  std::uint64_t Membership() const { return membership_; }

  // The rows whose bodies recorded component arrows since the last ClearRecordedArrows.
  void NoteArrows(BodySlot* slot) { arrowSlots_.push_back(slot); }
  void ClearRecordedArrows();

 private:
  static constexpr std::size_t kChunk = 64;

  BodySlot* NewSlot();
  void FreeSlot(BodySlot* slot);
  // The slots of rows from `row` on follow their rows' places.
  void Repoint(std::size_t row);

  std::vector<BodyState> states_;
  std::vector<BodySlot*> slots_;
  std::vector<AveragerRef::Head> averagerHeads_;
  std::vector<AveragerRef::Tail> averagerTails_;
  bool averagersMade_ = false;
  // Slots live in chunks that never move; freed ones are taken again first.
  std::vector<std::unique_ptr<BodySlot[]>> chunks_;
  std::size_t usedInLastChunk_ = kChunk;
  std::vector<BodySlot*> freeSlots_;
  std::vector<BodySlot*> arrowSlots_;
  std::uint64_t membership_;
};

}  // namespace qw
