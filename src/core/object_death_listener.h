#pragma once

namespace qw {

class CQWObject;

// Anything that keeps a plain reference to simulated objects (views, traces, data
// displays, the world's decorations) and must drop it when the object dies. The document
// tells its listeners, in the order they joined, from the dying object's destructor.
class ObjectDeathListener {
 public:
  virtual void OnObjectDying(CQWObject* obj) = 0;

 protected:
  ~ObjectDeathListener() = default;
};

}  // namespace qw
