/*
 * Keeps the owned members and their pool rows in the same order by changing both in each insertion
 * and removal.
 */
#include "compound/child_list.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace qw {

std::size_t ChildList::IndexOf(const CQWObject* obj) const {
  const auto it = std::find_if(list_.begin(), list_.end(), [obj](const auto& p) { return p.get() == obj; });
  return std::size_t(it - list_.begin());
}

void ChildList::insert(std::size_t at, std::unique_ptr<CQWObject> obj) {
  assert(obj && at <= list_.size());
  // Runs before the move below, while obj still points to the member.
  pool_->Insert(at, *obj);
  list_.insert(list_.begin() + std::ptrdiff_t(at), std::move(obj));
}

std::unique_ptr<CQWObject> ChildList::Take(std::size_t i) {
  assert(i < list_.size());
  // Needs the member, so it precedes the move that empties the slot.
  pool_->Erase(i, *list_[i]);
  std::unique_ptr<CQWObject> taken = std::move(list_[i]);
  list_.erase(list_.begin() + std::ptrdiff_t(i));
  return taken;
}

ChildList::List ChildList::TakeAll() {
  // From the tail, so that no row moves.
  List members(list_.size());
  for (std::size_t i = list_.size(); i-- > 0;) members[i] = Take(i);
  return members;
}

void ChildList::DeleteAll() {
  // List and pool are swapped out first, so the list is already empty while members die.
  List doomed = std::exchange(list_, {});
  const std::unique_ptr<BodyPool> rows = std::exchange(pool_, std::make_unique<BodyPool>());
  for (auto& p : doomed) p.reset();
}

}  // namespace qw
