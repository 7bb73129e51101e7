#include "doc/qwell_doc.h"

#include "doc/sound_table.h"

#include <algorithm>
#include <cassert>

#include "compound/compound_object.h"
#include "core/object_death_listener.h"
#include "core/plane_axis.h"
#include "doc/camera.h"
#include "doc/edit_history.h"
#include "doc/proxy_store.h"
#include "doc/sound_table.h"
#include "platform/context.h"
#include "platform/sound_sink.h"

namespace qw {

// The host hands its objects the settings it extends: DocumentSettings is constructed first,
// being the first base.
CQwellDoc::CQwellDoc()
    : WorldHost(*this, *this),
      edits(std::make_unique<EditHistory>(*this)),
      worldIndex(GlobalContext().newWorldIndex),
      selection(std::make_unique<SelectionSet>()) {
  // Cameras, traces and displays drop their references to dying objects.
  AddDeathListener(this);
}

CQwellDoc::~CQwellDoc() {
  // The world goes first, while everything its objects tell the document about still exists.
  // The views' lists go before it, all at once rather than item by item as objects die.
  for (DrawList& list : planeDrawLists) list.clear();
  for (auto& camera : cameras) camera->drawList.clear();
  world.reset();
}

void CQwellDoc::RequestMerge(CQWObject* survivor, CQWObject* absorbed) {
  assert(survivor && absorbed && survivor != absorbed);
  mergeRequests.emplace_back(survivor, absorbed);
}

void CQwellDoc::RequestRemoval(CQWObject* obj) { removalRequests.Push(obj); }

void CQwellDoc::ObjectAdded(CQWObject* obj) {
  for (DrawList& list : planeDrawLists) obj->AddDrawEntries(list);
  // A camera fills its list at its first draw; one already filled takes the newcomer too.
  for (auto& camera : cameras) {
    if (!camera->drawList.empty()) obj->AddDrawEntries(camera->drawList);
  }
}

void CQwellDoc::UnregisterObject(CQWObject* obj) {
  for (DrawList& list : planeDrawLists) obj->RemoveDrawEntries(list);
  for (auto& camera : cameras) obj->RemoveDrawEntries(camera->drawList);
}

CQWObject* CQwellDoc::WorldRoot() const { return world.get(); }

void CQwellDoc::RedrawObject(CQWObject* obj) {
  obj->UpdateRedrawExtents();
  UpdateAllViews(Hint::EraseObject, obj);
}

std::string CQwellDoc::PlayerName(int player) const { return playerNames.at(std::size_t(player)); }

void CQwellDoc::ShowStatus(const std::string& line) {
  statusText = line;
  linkedTexts[0] = line;
}

int CQwellDoc::ShownHistorySlot() const { return bufferPositions ? ringTail : -1; }

void CQwellDoc::AimCamera(int viewIndex, const Vec3& lookFrom, const Vec3& direction) {
  if (viewIndex < 3 || cameras.empty()) return;
  const std::size_t k = std::size_t(viewIndex - 3);
  CCamera& camera = *cameras[k < cameras.size() ? k : 0];
  camera.SetDirection(direction);
  camera.SetLookFromPoint(lookFrom);
}

void CQwellDoc::PlaySound(short index, int interrupt) {
  if (!hearSounds || index == -2) return;
  const Context& context = GlobalContext();
  SoundTable::Program().Play(index, interrupt != 0, *context.clock, *context.sound);
}

void CQwellDoc::SelectionChanged(CQWObject* obj, bool isSelected) { selection->SetMember(obj, isSelected); }

bool CQwellDoc::HoldsStill(const CQWObject* obj) const {
  if (!heldObject || mouseLink) return false;
  return obj == heldObject || static_cast<const CQWObject*>(obj->parent) == heldObject;
}

void CQwellDoc::ObjectDying(CQWObject* obj) {
  ForgetObject(obj);
  proxyStore->TellOfDeath(obj);
  // A listener may leave the list while it is told; walk a copy.
  const std::vector<ObjectDeathListener*> listeners = deathListeners_;
  for (ObjectDeathListener* l : listeners) l->OnObjectDying(obj);
}

void CQwellDoc::AddDeathListener(ObjectDeathListener* listener) {
  if (std::find(deathListeners_.begin(), deathListeners_.end(), listener) == deathListeners_.end()) {
    deathListeners_.push_back(listener);
  }
}

void CQwellDoc::RemoveDeathListener(ObjectDeathListener* listener) { std::erase(deathListeners_, listener); }

const CQWObject* CQwellDoc::GasWall(int index) const {
  assert(index >= 0 && index < int(gasWalls.size()));
  return gasWalls[std::size_t(index)];
}

float CQwellDoc::KineticPressureOf(const CQWObject& gas) const {
  const CQWCompoundObject* compound = CQWCompoundObject::FromObject(&gas);
  return compound ? compound->GetKineticPressure() : 0.0f;
}

Vec3 CQwellDoc::WorldCentreOfMassVelocity() const {
  Vec3 v;
  if (world) world->GetCentreOfMassVelocity(&v);
  return v;
}

float CQwellDoc::ContainerVolume() const {
  float volume = 1.0f;
  // Factors in the order y, z, x, so the product rounds the same wherever it is taken.
  for (int axis : {1, 2, 0}) {
    const CQWObject* low = gasWalls[std::size_t(2 * axis)];
    const CQWObject* high = gasWalls[std::size_t(2 * axis + 1)];
    if (low && high) volume *= Component(high->Position(), axis) - Component(low->Position(), axis);
  }
  return volume > 1e-9f ? volume : 1e-9f;
}

void CQwellDoc::ForgetObject(CQWObject* obj) {
  for (CQWObject** ref : {&heldObject, &mouseLink, &referenceObject, &lightSource, &gasSample}) {
    if (*ref == obj) *ref = nullptr;
  }
  for (CQWObject*& wall : gasWalls) {
    if (wall == obj) wall = nullptr;
  }
  selection->SetMember(obj, false);
  removalRequests.Drop(obj);
  std::erase_if(mergeRequests, [obj](const auto& pair) { return pair.first == obj || pair.second == obj; });
  UnregisterObject(obj);
}

}  // namespace qw
