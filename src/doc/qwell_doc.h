#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <string>

#include "compound/selection_set.h"
#include "core/draw_item.h"
#include "core/vec3.h"
#include "core/world_host.h"
#include "doc/document_contents.h"
#include "doc/document_mouse.h"
#include "doc/document_settings.h"
#include "doc/document_view.h"
#include "doc/removal_queue.h"

namespace qw {

class CParamTrace;
class EditHistory;
class CQWCompoundObject;
class CQWObject;
class ObjectDeathListener;

// The numbers of ControlParameter that set a document setting (with no answer asked for).
enum ControlSetting : int {
  kSetSpeedFactor = -1,
  kSetComponentForces = -2,
  kSetPlanetSwitch1 = -3,
  kSetPlanetSwitch2 = -4,
  kSetMutualGravitation = -5,
  kSetMinInterval = -6,
  kSetAutoStop = -7,
  kSetPauseEvery = -8,
  // The display setting of the energy display whose index is the scale.
  kSetEnergyDisplay = -9,
  kSetAccumulateDistributions = -10,
};
// The low 16 bits of a ControlParameter number that addresses a trace: -100 is the first.
// The high 16 bits choose what is asked of it: the drive query sets the quantity to the
// value times the trace's initial value, the ratio query reads the value over the initial
// value, any other reads the value.
constexpr int kFirstTraceParameter = -100;
constexpr int kLastTraceParameter = -199;
constexpr int kTraceDriveQuery = 1;
constexpr int kTraceRatioQuery = 2;
constexpr bool IsSettingParameter(std::int32_t id) {
  return id <= kSetSpeedFactor && id >= kSetAccumulateDistributions;
}
// The index of the trace the number addresses; -1 when it addresses none.
constexpr int TraceIndexOf(std::int32_t id) {
  const int low = std::int16_t(std::uint32_t(id) & 0xFFFFu);
  return low <= kFirstTraceParameter && low >= kLastTraceParameter ? kFirstTraceParameter - low : -1;
}

// The document: one simulated world with its settings, the per-step bookkeeping, and the
// host its objects reach through their parent chain.
class CQwellDoc : public DocumentSettings, public DocumentContents, public WorldHost {
 public:
  CQwellDoc();
  ~CQwellDoc();
  CQwellDoc(const CQwellDoc&) = delete;
  CQwellDoc& operator=(const CQwellDoc&) = delete;

  // ---- The world's host.
  void RequestMerge(CQWObject* survivor, CQWObject* absorbed) override;
  void RequestRemoval(CQWObject* obj) override;
  void PlaySound(short index, int flags) override;
  // The members keep the order they were selected in.
  void SelectionChanged(CQWObject* obj, bool isSelected) override;
  // Adds the object's draw items to the plane-view draw lists and to filled camera lists.
  void ObjectAdded(CQWObject* obj) override;
  // The document drops its own references to the object, then tells its listeners.
  void ObjectDying(CQWObject* obj) override;
  void AddDeathListener(ObjectDeathListener* listener) override;
  void RemoveDeathListener(ObjectDeathListener* listener) override;
  // The held object, and the direct members of a held compound, stand still unless a
  // mouse link pulls them.
  bool HoldsStill(const CQWObject* obj) const override;
  const CQWObject* HeldObject() const override { return heldObject; }
  const CQWObject* ObjectHeldStill() const override { return mouseLink ? nullptr : heldObject; }
  bool IsPlaying() const override { return playing != 0; }
  const CQWObject* GasWall(int index) const override;
  float ContainerVolume() const override;
  float KineticPressureOf(const CQWObject& gas) const override;
  // Reads the energy display; every call brings the display's refresh interval down to 5 steps.
  bool HeatBath(int index, float* target, float* meanKinetic) override;
  Vec3 WorldCentreOfMassVelocity() const override;
  const CQWObject* LightSource() const override { return lightSource; }
  CQWObject* WorldRoot() const override;
  // The views erase the object (the hint of an erased object) after it named its redraw extents.
  void RedrawObject(CQWObject* obj) override;
  void ObjectWithdrawn(CQWObject* obj) override { UnregisterObject(obj); }
  void SetPlaying(bool on) override { playing = on ? 1 : 0; }
  std::string PlayerName(int player) const override;
  // Into the status text and the first linked text.
  void ShowStatus(const std::string& line) override;
  int ShownHistorySlot() const override;
  void AimCamera(int viewIndex, const Vec3& lookFrom, const Vec3& direction) override;

  const std::vector<CQWObject*>& SelectedObjects() const { return selection->Members(); }
  // Takes the object's draw items out of the plane-view and camera draw lists.
  void UnregisterObject(CQWObject* obj);

  // ---- The clock (the program's timer drives these; see SimulationClock).
  void Pause() { playing = 0; }
  void Play() { playing = 1; }
  // At the start of a run: simTime equals the start time exactly.
  bool IsAtStart() const;
  // One main step of a tick: the step, and any sub-steps it asked for. False when the
  // document has no world.
  bool MainStep();
  // One simulation step of the whole world; a tick passes no partner.
  void SimulateStep(CQWObject* partner);
  // A game world asks for its players' names before its first step since Rewind, unless the
  // "Ask Players Names" option is off.
  bool PlayersNamesDue() const;
  // Pauses, has the host ask for the names, and plays on; the names count as asked either way.
  void AskPlayersNames();
  // "Rewind simulation": rebuilds the built-in world (or reloads the file, once files exist).
  void Rewind();
  // Empties the document before a load or a rebuild.
  void ResetContents();
  // Samples every trace (inside a tick, each records its value) and refreshes the frame.
  void RefreshDataBars(bool force);
  // Parameter access by number for the web control link and the data bars. A document
  // setting takes only a value its page field would take (a speed factor the clock can run
  // with); another is left as it was.
  bool ControlParameter(int id, float value, float* out, float scale);
  // Whether setting parameter id to value would be taken.
  bool TakesControlValue(int id, float value) const;
  // The flag a page's setting number stands for (kSetComponentForces to kSetPauseEvery and
  // kSetAccumulateDistributions); null for any other number.
  int* ControlFlag(int id);
  // A world may compute its way to numbers that are not finite (a time step too long for its
  // forces). After a tick: such a world stops the clock and says so, once; true when it did.
  bool StopIfUnstable();
  // "The simulation became numerically unstable at t = …; rewind or reduce the time step."
  std::string UnstableMessage() const;
  // The simulated time at which the world was found holding such numbers; none while it
  // holds none, and again once it is built or read afresh.
  std::optional<double> unstableSince;
  // Advances the position ring and stores an entry; false when the ring is full.
  bool AdvanceHistory();
  void AdvanceHistoryTail();

  // ---- Views and host.
  void AddView(DocumentView* view);
  void RemoveView(DocumentView* view);
  bool HasViews() const { return !views_.empty(); }
  const std::vector<DocumentView*>& Views() const { return views_; }
  void UpdateAllViews(int hint, CQWObject* hintObject = nullptr);
  DocumentHost* host = nullptr;

  // ---- Undo: every edit of the document is one step (see EditHistory).
  const std::unique_ptr<EditHistory> edits;

  // ---- Identity kept across rebuilds.
  int worldIndex = 0;
  // Built from a built-in world and not read from a file: its views frame themselves on the
  // world until the user zooms or pans. Not stored.
  int framesNewViews = 0;
  // Counts the times the document was built afresh from its world (a rewind of a document
  // without a file builds it again), so that views framing it start over.
  int builds = 0;
  // The document's own play state: rewinding and rebuilding leave it as it is.
  int playing = 1;
  int reloading = 0;
  // Set while the document refreshes the frame from inside a tick.
  int inTick = 0;

  // ---- Contents.
  // Never null; declared before the world, whose objects leave it as they die.
  const std::unique_ptr<SelectionSet> selection;
  std::unique_ptr<CQWCompoundObject> world;
  std::array<DrawList, 3> planeDrawLists;
  std::array<ResortSchedule, 3> planeListSorts;
  CQWObject* heldObject = nullptr;
  // The elastic link that pulls heldObject; it lives in its parent's bond list.
  CQWObject* mouseLink = nullptr;
  // Multiplies the stiffness of the mouse link.
  float mouseLinkFactor = 1.0f;
  MouseDragState mouseDrag;
  // The selection itself when the views follow the selection as a whole.
  CQWObject* referenceObject = nullptr;
  CQWObject* lightSource = nullptr;
  CQWObject* gasSample = nullptr;
  std::vector<std::pair<CQWObject*, CQWObject*>> mergeRequests;
  RemovalQueue removalRequests;

 private:
  void ForgetObject(CQWObject* obj);
  // Each trace measures its current value; nothing while the document is at its start.
  void SampleTraces();
  float TraceParameter(CParamTrace& trace, int query, float value);

  void CarryOutMerges();
  void CarryOutRemovals();
  void EndOfRun();

  std::vector<ObjectDeathListener*> deathListeners_;
  std::vector<DocumentView*> views_;
};

}  // namespace qw
