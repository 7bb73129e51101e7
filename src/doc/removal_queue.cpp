/*
 * Implements a first-in, first-out queue as a slot vector plus a map from object to slot index, so
 * a drop nulls its slot without shifting later ones.
 */
#include "doc/removal_queue.h"

#include <cassert>

namespace qw {

void RemovalQueue::Push(CQWObject* obj) {
  assert(obj);
  if (slotOf_.emplace(obj, slots_.size()).second) slots_.push_back(obj);
}

void RemovalQueue::Drop(const CQWObject* obj) {
  const auto it = slotOf_.find(obj);
  if (it == slotOf_.end()) return;
  slots_[it->second] = nullptr;
  slotOf_.erase(it);
  // Once nothing waits, the gaps and taken slots are discarded too and indices restart at 0.
  if (slotOf_.empty()) clear();
}

CQWObject* RemovalQueue::PopFront() {
  while (head_ < slots_.size() && !slots_[head_]) ++head_;
  if (head_ == slots_.size()) {
    clear();
    return nullptr;
  }
  CQWObject* obj = slots_[head_];
  slots_[head_++] = nullptr;
  slotOf_.erase(obj);
  return obj;
}

void RemovalQueue::clear() {
  slots_.clear();
  head_ = 0;
  slotOf_.clear();
}

std::vector<CQWObject*> RemovalQueue::Pending() const {
  std::vector<CQWObject*> out;
  for (std::size_t i = head_; i < slots_.size(); ++i) {
    if (slots_[i]) out.push_back(slots_[i]);
  }
  return out;
}

}  // namespace qw
