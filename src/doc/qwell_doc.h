#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <string>

#include "core/draw_item.h"
#include "core/vec3.h"
#include "doc/document_contents.h"
#include "doc/document_settings.h"
#include "doc/document_view.h"

namespace qw {

class CQWCompoundObject;
class CQWObject;
class ObjectDeathListener;

// The document: one simulated world with its settings and the per-step bookkeeping that
// objects reach through GlobalContext().currentDocument while a step runs.
class CQwellDoc : public DocumentSettings, public DocumentContents {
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

  // ---- The clock (the program's timer drives these; see SimulationClock).
  // Play state that applies to this document.
  bool IsPlaying() const;
  void Pause();
  void Play();
  // At the start of a run: simTime equals the start time exactly.
  bool IsAtStart() const;
  // One main step of a tick: the step, and any sub-steps it asked for. False when the
  // document stopped being current or lost its world on the way.
  bool MainStep();
  // One simulation step of the whole world; a tick passes no partner.
  void SimulateStep(CQWObject* partner);
  // "Rewind simulation": rebuilds the built-in world (or reloads the file, once files exist).
  void Rewind();
  // Empties the document before a load or a rebuild.
  void ResetContents();
  void RefreshDataBars(bool force);
  // Parameter access by number for the web control link and the data bars.
  bool ControlParameter(int id, float value, float* out, float scale);
  // Advances the position ring and stores an entry; false when the ring is full.
  bool AdvanceHistory();
  void AdvanceHistoryTail();

  // ---- Views and host.
  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);
  bool HasViews() const { return !views_.empty(); }
  void UpdateAllViews(int hint, CQWObject* hintObject = nullptr);
  DocumentHost* host = nullptr;

  // ---- Identity kept across rebuilds.
  int worldIndex = 0;
  int reloading = 0;
  // Set while the document refreshes the frame from inside a tick.
  int inTick = 0;

  // ---- Contents.
  std::unique_ptr<CQWCompoundObject> world;
  std::array<DrawList, 3> planeDrawLists;
  std::array<ResortSchedule, 3> planeListSorts;
  CQWObject* heldObject = nullptr;
  // The elastic link that pulls heldObject; it lives in its parent's bond list.
  CQWObject* mouseLink = nullptr;
  CQWObject* referenceObject = nullptr;
  CQWObject* lightSource = nullptr;
  CQWObject* gasSample = nullptr;
  std::vector<std::pair<CQWObject*, CQWObject*>> mergeRequests;
  std::vector<CQWObject*> removalRequests;
  // Contact physics: snapshots for redone steps, impacts and the gas box.
  // The walls bounding the gas: low x, high x, low y, high y, low z, high z (null where absent).
  std::array<CQWObject*, 6> gasWalls{};
  // The product of the gaps between the wall pairs that exist, at least 1e-9.
  float ContainerVolume() const;
  // Readings that come from the compounds and the energy displays; until those install
  // them, a gas pushes with no pressure, no heat bath is active and the world's centre of
  // mass stands still.
  std::function<float(const CQWObject& gas)> kineticPressureOf;
  // False when energy display `index` is missing or inactive; else its target energy per
  // object and its objects' mean kinetic energy.
  std::function<bool(int index, float* target, float* meanKinetic)> heatBathOf;
  std::function<Vec3()> worldCentreOfMassVelocity;

 private:
  void ForgetObject(CQWObject* obj);

  void CarryOutMerges();
  void CarryOutRemovals();
  void EndOfRun();

  std::vector<CQWObject*> selected_;
  std::vector<ObjectDeathListener*> deathListeners_;
  std::vector<DocumentView*> views_;
};

}  // namespace qw
