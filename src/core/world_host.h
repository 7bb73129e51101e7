#pragma once

#include <cstdint>
#include <string>

#include "core/display_settings.h"
#include "core/step_settings.h"
#include "core/vec3.h"

namespace qw {

class CQWObject;
class ObjectDeathListener;

// What the objects of a world ask of whoever holds the world: the document in the program
// and in the runner. An object finds it through its parent chain (CQWObject::GetHost), so
// the objects of two worlds never reach each other's host. Changes to the world that would
// upset a step in progress (merges, removals) are requests, carried out after the pair pass.
class WorldHost {
 public:
  StepSettings& Settings() { return settings_; }
  const StepSettings& Settings() const { return settings_; }
  const DisplaySettings& Display() const { return display_; }

  // Queued during a step, carried out after the pair pass.
  virtual void RequestMerge(CQWObject* survivor, CQWObject* absorbed) = 0;
  // A request for an object already queued is not added again.
  virtual void RequestRemoval(CQWObject* obj) = 0;
  // A built-in sound, while sounds are heard; number -2 is never played.
  virtual void PlaySound(short index, int flags) = 0;
  // Every object's SetSelected reports here.
  virtual void SelectionChanged(CQWObject* obj, bool isSelected) = 0;
  // An object joined the world: the views learn to draw it.
  virtual void ObjectAdded(CQWObject* obj) = 0;
  // Called from every object's destructor; the host drops its references and tells its listeners.
  virtual void ObjectDying(CQWObject* obj) = 0;
  virtual void AddDeathListener(ObjectDeathListener* listener) = 0;
  virtual void RemoveDeathListener(ObjectDeathListener* listener) = 0;
  // The object the mouse holds, and the direct members of a held compound, stand still.
  virtual bool HoldsStill(const CQWObject* obj) const = 0;
  // The object the mouse holds, whether it stands still or a mouse link pulls it; null for none.
  virtual const CQWObject* HeldObject() const = 0;
  // The object the mouse holds still (HoldsStill answers for it and its direct members); null
  // while it holds none or pulls one through a link.
  virtual const CQWObject* ObjectHeldStill() const = 0;
  virtual bool IsPlaying() const = 0;

  // ---- Readings of the world as a whole.
  // The walls bounding a gas: 0 low x, 1 high x, 2 low y, 3 high y, 4 low z, 5 high z; null where absent.
  virtual const CQWObject* GasWall(int index) const = 0;
  // The product of the gaps between the wall pairs that exist, at least 1e-9.
  virtual float ContainerVolume() const = 0;
  // The kinetic pressure of a gas compound; 0 for anything else.
  virtual float KineticPressureOf(const CQWObject& gas) const = 0;
  // False when energy display `index` is missing or its heater is off; else its target energy
  // per object and its objects' mean kinetic energy (a reading it refreshes every few steps).
  virtual bool HeatBath(int index, float* target, float* meanKinetic) = 0;
  virtual Vec3 WorldCentreOfMassVelocity() const = 0;
  // The body that lights the planets; null for none.
  virtual const CQWObject* LightSource() const { return nullptr; }
  // The root of the world held.
  virtual CQWObject* WorldRoot() const = 0;

  // ---- What a game asks beside (the snooker game); a host without views or players ignores it.
  // An object moved outside a step: the views erase it where they drew it, and draw it anew.
  virtual void RedrawObject(CQWObject*) {}
  // An object left the world without dying (a potted ball): the views stop drawing it.
  virtual void ObjectWithdrawn(CQWObject*) {}
  virtual void SetPlaying(bool) {}
  // The names of the two players, 0 and 1.
  virtual std::string PlayerName(int player) const { return player == 0 ? "Player1" : "Player2"; }
  // One line about the run, for the status bar and for pages.
  virtual void ShowStatus(const std::string&) {}
  // The slot of the position buffer whose positions the views draw; -1 while they draw the bodies
  // where they are.
  virtual int ShownHistorySlot() const { return -1; }
  // The camera of view index viewIndex (3 + k; past the last camera the first) looks from
  // lookFrom along direction; nothing for a plane view or without cameras.
  virtual void AimCamera(int, const Vec3&, const Vec3&) {}

  // ---- Edits of the world's bodies.
  // Counts the changes to bodies that may alter what the pair pass decided about them (who
  // meets whom only on contact, whose pairs go inline, who is free), so that it decides again.
  void NoteEdit() { ++editEpoch_; }
  std::uint64_t EditEpoch() const { return editEpoch_; }

 protected:
  WorldHost(StepSettings& settings, const DisplaySettings& display) : settings_(settings), display_(display) {}
  ~WorldHost() = default;
  WorldHost(const WorldHost&) = delete;
  WorldHost& operator=(const WorldHost&) = delete;

 private:
  StepSettings& settings_;
  const DisplaySettings& display_;
  std::uint64_t editEpoch_ = 0;
};

// The length of the step being taken; outside a world, the default step.
inline float StepLength(const WorldHost* host) {
  return host ? host->Settings().currentStepLength : StepSettings{}.currentStepLength;
}

}  // namespace qw
