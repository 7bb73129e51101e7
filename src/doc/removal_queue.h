#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace qw {

class CQWObject;

// The objects waiting to be taken out of the world at the end of a step, first asked first
// taken, each once. Asking, dropping a dying object and taking the next cost the same however
// many wait, so that thousands of removals in one step stay linear.
class RemovalQueue {
 public:
  // Queues obj unless it waits already.
  void Push(CQWObject* obj);
  // Forgets obj if it waits.
  void Drop(const CQWObject* obj);
  // Takes out the longest waiting object; null when none waits.
  CQWObject* PopFront();
  std::size_t size() const { return slotOf_.size(); }
  bool empty() const { return slotOf_.empty(); }
  void clear();
  // The waiting objects in the order they will be taken.
  std::vector<CQWObject*> Pending() const;

 private:
  // A dropped object leaves a null gap; head_ is the first slot not yet taken.
  std::vector<CQWObject*> slots_;
  std::size_t head_ = 0;
  std::unordered_map<const CQWObject*, std::size_t> slotOf_;
};

}  // namespace qw
