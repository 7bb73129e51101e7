#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/draw_item.h"

namespace qw {

class CQWCompoundObject;
class CQWObject;
class ObjectDeathListener;

// The document: one simulated world with its settings and the per-step bookkeeping that
// objects reach through GlobalContext().currentDocument while a step runs.
class CQwellDoc {
 public:
  CQwellDoc();
  ~CQwellDoc();
  CQwellDoc(const CQwellDoc&) = delete;
  CQwellDoc& operator=(const CQwellDoc&) = delete;

  // Queued during a step, carried out after the pair pass.
  void RequestMerge(CQWObject* survivor, CQWObject* absorbed);
  // A request for an object already queued is not added again.
  void RequestRemoval(CQWObject* obj);
  // Adds or removes the object's draw items in the plane-view draw lists.
  void RegisterObject(CQWObject* obj);
  void UnregisterObject(CQWObject* obj);
  // Plays a built-in sound while sounds are heard; number -2 is never played.
  void PlaySound(short index, int flags);

  // Every object's SetSelected reports here; the members keep the order they were selected in.
  void SelectionChanged(CQWObject* obj, bool isSelected);
  const std::vector<CQWObject*>& SelectedObjects() const { return selected_; }

  // The held object, and the direct members of a held compound, stand still unless a
  // mouse link pulls them.
  bool HoldsStill(const CQWObject* obj) const;

  // Called from every object's destructor: the document drops its own references to the
  // object, then tells its listeners.
  void ObjectDying(CQWObject* obj);
  void AddDeathListener(ObjectDeathListener* listener);
  void RemoveDeathListener(ObjectDeathListener* listener);

  // Identity.
  std::uint16_t formatVersion = 42;
  // The version of the file the world came from (42 for new worlds). Below 39 compounds
  // step their bonds once more for every outside partner, as those files expect.
  std::uint16_t fileVersion = 42;

  // Clock.
  double simTime = 0.0;
  float timeStep = 0.01f;

  // Display and energy options read by objects.
  int hearSounds = 1;
  int deriveAccnFromPosition = 0;
  int showComponentForces = 0;
  int showForces = 1;
  int showVelocity = 1;
  int showAcceleration = 0;
  int showObjectLabels = 0;
  int redrawOnlyWhatMoves = 0;
  int recordSpringPE = 0;
  int recordGravitationalPE = 0;
  int mutualGravitation = 1;
  float vectorSmoothing = 0.25f;

  // Bonds, compounds and the gas container.
  int colourBondStress = 1;
  float bondStressScale = 0.05f;
  int bondsRememberLength = 1;
  int colourBondDeformation = 1;
  int showCentresOfMass = 0;
  // The walls bounding a gas: low x, high x, low y, high y, low z, high z; null where absent.
  std::array<CQWObject*, 6> gasWalls{};
  // The product of the gaps between the wall pairs that exist, at least 1e-9.
  float ContainerVolume() const;
  // Whether this document's simulation runs. No document is shown in place yet, so the
  // process-wide play state decides.
  bool IsPlaying() const;

  // Contents.
  std::unique_ptr<CQWCompoundObject> world;
  std::array<DrawList, 3> planeDrawLists;
  CQWObject* heldObject = nullptr;
  // The elastic link that pulls heldObject; it lives in its parent's bond list.
  CQWObject* mouseLink = nullptr;
  CQWObject* referenceObject = nullptr;
  CQWObject* lightSource = nullptr;
  std::vector<std::pair<CQWObject*, CQWObject*>> mergeRequests;
  std::vector<CQWObject*> removalRequests;

  // Per-step state.
  int substepRequested = 0;
  // Set while a container runs its inner sub-steps, so displayed vectors accumulate.
  int containerSubstepping = 0;
  std::array<int, 4> stepCounters{};
  // Mutual energies recorded by the pairs during a step, when the record options are on.
  double recordedSpringPE = 0.0;
  double recordedGravitationalPE = 0.0;

 private:
  void ForgetObject(CQWObject* obj);

  std::vector<CQWObject*> selected_;
  std::vector<ObjectDeathListener*> deathListeners_;
};

}  // namespace qw
