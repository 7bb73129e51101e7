/*
 * Keeps the members' states, slots and optional averagers in parallel vectors, where one index
 * means the same member. Insert and Erase change all of them together, then repoint the slots
 * whose states moved and take a new membership stamp. Bodies hold pointers to slots, not to
 * states, so the state vector may reallocate.
 */
#include "core/body_pool.h"

#include <cassert>

#include "core/simple_object.h"

namespace qw {

namespace {

// Stamps of membership are unique across pools, so that a pool made where another was
// cannot pass for it.
std::uint64_t NextMembership() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

BodyPool::BodyPool() : membership_(NextMembership()) {}

BodyPool::~BodyPool() = default;

BodySlot* BodyPool::NewSlot() {
  if (!freeSlots_.empty()) {
    BodySlot* slot = freeSlots_.back();
    freeSlots_.pop_back();
    return slot;
  }
  // usedInLastChunk_ starts at kChunk, so the first call makes a chunk; with no freed slots, the
  // 65th makes the second.
  if (usedInLastChunk_ == kChunk) {
    chunks_.push_back(std::make_unique<BodySlot[]>(kChunk));
    usedInLastChunk_ = 0;
  }
  return &chunks_.back()[usedInLastChunk_++];
}

void BodyPool::FreeSlot(BodySlot* slot) {
  slot->state = nullptr;
  slot->pool = nullptr;
  freeSlots_.push_back(slot);
}

void BodyPool::Repoint(std::size_t row) {
  for (std::size_t i = row; i < states_.size(); ++i) {
    if (slots_[i]) slots_[i]->state = &states_[i];
  }
}

void BodyPool::MakeAveragers() {
  if (AveragersMade()) return;
  averagersMade_ = true;
  averagerHeads_.resize(states_.size());
  averagerTails_.resize(states_.size());
}

void BodyPool::Insert(std::size_t row, CQWObject& member) {
  assert(row <= states_.size());
  CQWSimpleObject* body = member.AsBody();
  VectorAverager* brought = body && body->own_ ? body->own_->averager.get() : nullptr;
  // An averager that never averaged counts as none, so it does not make averagers for the whole
  // pool.
  if (brought && !brought->Used()) brought = nullptr;
  if (brought) MakeAveragers();
  if (AveragersMade()) {
    const VectorAverager joining = brought ? *brought : VectorAverager{};
    averagerHeads_.insert(averagerHeads_.begin() + std::ptrdiff_t(row), joining.HeadPart());
    averagerTails_.insert(averagerTails_.begin() + std::ptrdiff_t(row), joining.TailPart());
  }
  const BodyState* before = states_.data();
  states_.insert(states_.begin() + std::ptrdiff_t(row), body ? *body->slot_->state : BodyState{});
  BodySlot* slot = nullptr;
  if (body) {
    slot = NewSlot();
    slot->pool = this;
    slot->display = std::move(body->slot_->display);
    // Arrows the body brought along go at the next clearing like any recorded here.
    if (slot->display.forceArrows && slot->display.forceArrows->Count() > 0) NoteArrows(slot);
    body->slot_ = slot;
    // Only now may own_ go: the state, display and averager have been taken over above.
    body->own_.reset();
  }
  slots_.insert(slots_.begin() + std::ptrdiff_t(row), slot);
  // A reallocation moved every state, so all slots are repointed; otherwise only those from row on
  // have shifted.
  Repoint(states_.data() == before ? row : 0);
  membership_ = NextMembership();
}

void BodyPool::Erase(std::size_t row, CQWObject& member) {
  assert(row < states_.size());
  if (BodySlot* slot = slots_[row]) {
    CQWSimpleObject* body = member.AsBody();
    assert(body && body->slot_ == slot);
    // Must come before the averager is handed back: Insert reset own_, and the averager is stored
    // in it.
    body->TakeOwnState(*slot);
    if (AveragersMade() && averagerHeads_[row].used) {
      body->own_->averager = std::make_unique<VectorAverager>(averagerHeads_[row], averagerTails_[row]);
    }
    FreeSlot(slot);
  }
  if (AveragersMade()) {
    averagerHeads_.erase(averagerHeads_.begin() + std::ptrdiff_t(row));
    averagerTails_.erase(averagerTails_.begin() + std::ptrdiff_t(row));
  }
  states_.erase(states_.begin() + std::ptrdiff_t(row));
  slots_.erase(slots_.begin() + std::ptrdiff_t(row));
  Repoint(row);
  membership_ = NextMembership();
}

void BodyPool::ClearRecordedArrows() {
  for (BodySlot* slot : arrowSlots_) {
    // Erase may have freed a noted slot since. Its chunk still stands, so the pointer holds, and
    // the test covers a display without arrows.
    if (slot->display.forceArrows) slot->display.forceArrows->Clear();
  }
  arrowSlots_.clear();
}

}  // namespace qw
