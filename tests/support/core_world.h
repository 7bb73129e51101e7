#pragma once

// A world of the core's objects alone, for the core's tests, which link the core and nothing
// above it: a host with settings to set that records what the objects ask of it, a root that
// owns the objects and pairs them as a compound's full pass does, and a fixture of both.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "core/object_death_listener.h"
#include "core/qw_object.h"
#include "core/simple_object.h"
#include "core/world_host.h"
#include "platform/context.h"
#include "support/test_bodies.h"

namespace qw::test {

// The settings a fake host hands its objects; a base of its own, so that they are made before
// the host that refers to them.
struct FakeHostSettings {
  StepSettings settings;
  DisplaySettings display;
};

class FakeWorldHost final : public FakeHostSettings, public WorldHost {
 public:
  FakeWorldHost() : WorldHost(settings, display) {}

  void RequestMerge(CQWObject* survivor, CQWObject* absorbed) override { merges.emplace_back(survivor, absorbed); }
  void RequestRemoval(CQWObject* obj) override {
    if (std::find(removals.begin(), removals.end(), obj) == removals.end()) removals.push_back(obj);
  }
  void PlaySound(short index, int) override { sounds.push_back(index); }
  void SelectionChanged(CQWObject* obj, bool isSelected) override {
    std::erase(selected, obj);
    if (isSelected) selected.push_back(obj);
  }
  void ObjectAdded(CQWObject* obj) override { added.push_back(obj); }
  // Drops its references, as a document does, then tells the listeners.
  void ObjectDying(CQWObject* obj) override {
    std::erase(removals, obj);
    std::erase(selected, obj);
    std::erase(added, obj);
    std::erase_if(merges, [obj](const auto& m) { return m.first == obj || m.second == obj; });
    if (held == obj) held = nullptr;
    if (lightSource == obj) lightSource = nullptr;
    for (CQWObject*& wall : gasWalls) {
      if (wall == obj) wall = nullptr;
    }
    died.push_back(obj);
    for (ObjectDeathListener* listener : std::vector(listeners)) listener->OnObjectDying(obj);
  }
  void AddDeathListener(ObjectDeathListener* listener) override { listeners.push_back(listener); }
  void RemoveDeathListener(ObjectDeathListener* listener) override { std::erase(listeners, listener); }
  bool HoldsStill(const CQWObject* obj) const override {
    return held && !pulledByLink && (obj == held || static_cast<const CQWObject*>(obj->parent) == held);
  }
  const CQWObject* HeldObject() const override { return held; }
  const CQWObject* ObjectHeldStill() const override { return held && !pulledByLink ? held : nullptr; }
  bool IsPlaying() const override { return playing; }
  const CQWObject* GasWall(int index) const override { return gasWalls.at(std::size_t(index)); }
  float ContainerVolume() const override { return containerVolume; }
  float KineticPressureOf(const CQWObject&) const override { return kineticPressure; }
  bool HeatBath(int, float*, float*) override { return false; }
  Vec3 WorldCentreOfMassVelocity() const override { return centreOfMassVelocity; }
  const CQWObject* LightSource() const override { return lightSource; }
  CQWObject* WorldRoot() const override { return root; }

  // What the objects asked for, in order; what dies leaves them.
  std::vector<std::pair<CQWObject*, CQWObject*>> merges;
  std::vector<CQWObject*> removals;
  std::vector<short> sounds;
  std::vector<CQWObject*> selected;
  std::vector<CQWObject*> added;
  std::vector<CQWObject*> died;
  std::vector<ObjectDeathListener*> listeners;
  // What the objects read of their world.
  const CQWObject* held = nullptr;
  bool pulledByLink = false;
  bool playing = true;
  std::array<CQWObject*, 6> gasWalls{};
  float containerVolume = 1.0f;
  float kineticPressure = 0.0f;
  Vec3 centreOfMassVelocity;
  const CQWObject* lightSource = nullptr;
  CQWObject* root = nullptr;
};

// The root of a world of the core's objects: it owns them, they find the host through it, it
// pairs them as a compound's full pass does, each unordered pair once, and, as a world root, it
// tells them all of every death.
class TestRoot final : public CQWObject, private ObjectDeathListener {
 public:
  explicit TestRoot(WorldHost* host) : host_(host) { host_->AddDeathListener(this); }
  ~TestRoot() override {
    // Each leaves the list before it dies, so that what its death walks sees no hole.
    while (!children.empty()) {
      std::unique_ptr<CQWObject> doomed = std::move(children.front());
      children.erase(children.begin());
    }
    host_->RemoveDeathListener(this);
  }

  template <class T>
  T* Add(std::unique_ptr<T> obj) {
    T* raw = obj.get();
    raw->parent = this;
    children.push_back(std::move(obj));
    host_->ObjectAdded(raw);
    return raw;
  }
  CTestBody* AddBody(const Vec3& position, float mass) {
    auto body = std::make_unique<CTestBody>();
    body->position() = position;
    body->mass() = mass;
    return Add(std::move(body));
  }
  std::unique_ptr<CQWObject> TakeChild(CQWObject* obj) {
    const auto it = std::find_if(children.begin(), children.end(), [obj](const auto& c) { return c.get() == obj; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<CQWObject> taken = std::move(*it);
    children.erase(it);
    return taken;
  }
  bool RemoveChild(CQWObject* obj) override { return TakeChild(obj) != nullptr; }

  WorldHost* OwnHost() const override { return host_; }
  void Interact(CQWObject* other) override {
    if (other) return;
    for (std::size_t i = 0; i < children.size(); ++i) {
      children[i]->Interact(nullptr);
      for (std::size_t k = i + 1; k < children.size(); ++k) children[k]->Interact(children[i].get());
    }
  }
  void Step(float dt) override {
    for (auto& c : children) c->Step(dt);
  }
  void ClearForceArrows() override {
    for (auto& c : children) c->ClearForceArrows();
  }
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}

  std::vector<std::unique_ptr<CQWObject>> children;

 private:
  void OnObjectDying(CQWObject* obj) override {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (children[i].get() != obj) children[i]->OnObjectDeleted(obj);
    }
  }

  WorldHost* host_;
};

// A world of the core's objects in a fresh process context.
class CoreWorldTest : public ::testing::Test {
 protected:
  CoreWorldTest() {
    ResetGlobalContext();
    host.root = &root;
  }
  ~CoreWorldTest() override { ResetGlobalContext(); }

  // One step as a document runs it: time first, then forces of every pair, then motion.
  void RunStep() {
    StepSettings& s = host.settings;
    s.simTime += s.timeStep;
    s.currentStepLength = s.timeStep;
    root.ClearForceArrows();
    root.Interact(nullptr);
    root.Step(s.timeStep);
  }

  FakeWorldHost host;
  TestRoot root{&host};
  TestRoot* const world = &root;
};

}  // namespace qw::test
