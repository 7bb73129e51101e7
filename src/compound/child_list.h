#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/body_pool.h"
#include "core/qw_object.h"

namespace qw {

// A compound's simulated members, in order, with their step state in rows of the same order
// (BodyPool). It reads like the list of owning pointers it holds; every change goes through
// it, so the rows move with their members: a member that leaves takes its state along.
class ChildList {
 public:
  using List = std::vector<std::unique_ptr<CQWObject>>;
  using const_iterator = List::const_iterator;

  ChildList() : pool_(std::make_unique<BodyPool>()) {}
  ~ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }
  const std::unique_ptr<CQWObject>& operator[](std::size_t i) const { return list_[i]; }
  const std::unique_ptr<CQWObject>& at(std::size_t i) const { return list_.at(i); }
  const std::unique_ptr<CQWObject>& front() const { return list_.front(); }
  const std::unique_ptr<CQWObject>& back() const { return list_.back(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }
  operator const List&() const { return list_; }  // NOLINT: reads as the list it is
  // The place of obj; size() when it is no member.
  std::size_t IndexOf(const CQWObject* obj) const;

  void push_back(std::unique_ptr<CQWObject> obj) { insert(list_.size(), std::move(obj)); }
  void insert(std::size_t at, std::unique_ptr<CQWObject> obj);
  // Member i leaves the list, with its state; the caller owns it.
  std::unique_ptr<CQWObject> Take(std::size_t i);
  // Every member leaves, from the head.
  List TakeAll();
  // Deletes the members from the head, each after it has left the list. They die in rows of
  // their own, which live until the last of them is gone.
  void DeleteAll();
  // Puts the members in a new order: reorder may permute the list it is given, nothing more.
  template <class Reorder>
  void Permute(Reorder reorder);

  BodyPool& Pool() { return *pool_; }
  const BodyPool& Pool() const { return *pool_; }

 private:
  // The rows outlive the members, which may die in them.
  std::unique_ptr<BodyPool> pool_;
  List list_;
};

template <class Reorder>
void ChildList::Permute(Reorder reorder) {
  List members = TakeAll();
  reorder(members);
  for (auto& m : members) push_back(std::move(m));
}

}  // namespace qw
