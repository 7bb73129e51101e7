#include "doc/editing_commands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/command_ids.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"

namespace qw::EditingCommands {

namespace {

using namespace cmd;

// The names the view-mode list shows before the cameras; a new camera takes none of them.
constexpr const char* kPlaneViewNames[] = {"Front view", "Side view", "Top view"};

// The switches of the document's display options: never undo steps.
struct DisplaySwitch {
  int id;
  // A pointer to member lets StateOf read the switch and Run flip it through the same table entry.
  int CQwellDoc::*field;
};
// Lookup is by id, so the order is free. An entry here is enough to make a command served, enabled
// and kept out of the undo history.
constexpr DisplaySwitch kDisplaySwitches[] = {
    {kShowForces, &CQwellDoc::showForces},
    {kShowAcceleration, &CQwellDoc::showAcceleration},
    {kShowVelocity, &CQwellDoc::showVelocity},
    {kVectors3D, &CQwellDoc::vectors3D},
    {kReverseVectorsDotted, &CQwellDoc::reverseVectorsDotted},
    {kShowCentresOfMass, &CQwellDoc::showCentresOfMass},
    {kColourBondStress, &CQwellDoc::colourBondStress},
    {kColourBondDeformation, &CQwellDoc::colourBondDeformation},
    {kBondsRememberLength, &CQwellDoc::bondsRememberLength},
    {kHearSounds, &CQwellDoc::hearSounds},
};

// Null means the id is no display switch; Serves, StateOf and Run all branch on that.
const DisplaySwitch* FindSwitch(int id) {
  for (const DisplaySwitch& s : kDisplaySwitches) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

bool HasCameraView(const CQwellDoc& doc, const Context& context) {
  return context.viewIndex > 2 && !doc.cameras.empty();
}

// The camera a camera view shows: past the end of the list, the first.
std::size_t CameraIndexOf(const CQwellDoc& doc, int viewIndex) {
  // With three cameras, view 5 gives index 2; with two cameras it falls back to 0. An empty list
  // also gives 0, which is no valid index, so callers check for cameras first.
  const std::size_t k = std::size_t(viewIndex - 3);
  return k < doc.cameras.size() ? k : 0;
}

bool NameTaken(const CQwellDoc& doc, const std::string& name) {
  return std::any_of(std::begin(kPlaneViewNames), std::end(kPlaneViewNames),
                     [&](const char* n) { return name == n; }) ||
         std::any_of(doc.cameras.begin(), doc.cameras.end(), [&](const auto& c) { return c->name == name; });
}

// From a camera view the new camera is a copy of the one shown, name included, which the renaming
// below then makes unique.
void CreateCamera(CQwellDoc& doc, int viewIndex) {
  std::unique_ptr<CCamera> camera;
  if (viewIndex <= 2 || doc.cameras.empty()) {
    // From a plane view the new camera starts from the defaults, at the document's zoom.
    camera = std::make_unique<CCamera>();
    camera->zoom = doc.planeViewZoom;
  } else {
    camera = std::make_unique<CCamera>(*doc.cameras[CameraIndexOf(doc, viewIndex)]);
  }
  // Copying a camera named "A" gives "AX"; copying "A" once more finds both names taken and gives
  // "AXX".
  if (camera->name.empty()) camera->name = "new camera";
  while (NameTaken(doc, camera->name)) camera->name += "X";
  // Appending keeps the view indices of the existing cameras valid.
  doc.cameras.push_back(std::move(camera));
}

void DeleteCamera(CQwellDoc& doc, int deleted) {
  if (doc.cameras.size() < 2 || deleted < 3) return;
  for (DocumentView* view : doc.Views()) view->OnCameraDeleted(deleted);
  const auto doomed = doc.cameras.begin() + std::ptrdiff_t(CameraIndexOf(doc, deleted));
  // A camera that takes its eye from the deleted one keeps the eye where it last was.
  for (const auto& c : doc.cameras) c->ForgetObject(doomed->get());
  doc.cameras.erase(doomed);
}

// The selection moves into its centre-of-mass frame: weights in single precision, scaled down
// so that large masses cannot overflow the sums.
void Centre(CQwellDoc& doc) {
  float w = 0.0f;
  Vec3 p, v;
  // A compound has to work out its velocity from its centre of mass, while a body holds its own;
  // the summing loop and the moving loop both need this distinction.
  const auto velocityOf = [](const CQWObject* m) {
    Vec3 velocity;
    if (const CQWSimpleObject* body = m->AsBody()) {
      velocity = body->Velocity();
    } else if (const CQWCompoundObject* compound = CQWCompoundObject::FromObject(m)) {
      compound->GetCentreOfMassVelocity(&velocity);
    }
    return velocity;
  };
  for (const CQWObject* m : doc.selection->Members()) {
    // A mass of 1e30 at a distance of 1e11 would give a product of 1e41, beyond the range of a
    // float; scaled, it is 1e21. The factor cancels when the sums are divided by w.
    const float wm = m->GetMass() * 1e-20f;
    w += wm;
    p += m->Position() * wm;
    v += velocityOf(m) * wm;
  }
  // Massless members have no centre to move into.
  if (w == 0.0f) return;
  // Both averages are fixed before any member moves. Masses 1 and 3 at x = 0 and x = 4 have their
  // centre at 3, so they end at -3 and 1.
  const Vec3 pc = p / w, vc = v / w;
  for (CQWObject* m : doc.selection->Members()) {
    // Read before the position changes, so that the new velocity is worked out from the state the
    // averages were taken from.
    const Vec3 velocity = velocityOf(m);
    m->SetPosition(m->Position() - pc);
    m->SetVelocity(velocity - vc);
  }
}

// Works as a toggle: a reference that is set is cleared, whatever is selected now. Otherwise
// several members make the selection itself the reference, and a single member becomes the
// reference on its own.
void RelativeView(CQwellDoc& doc) {
  const SelectionSet& s = *doc.selection;
  if (doc.referenceObject) {
    doc.referenceObject = nullptr;
  } else if (s.MemberCount() > 1) {
    doc.referenceObject = doc.selection.get();
  } else {
    doc.referenceObject = s.FirstMember();
  }
}

// Bonds are selected through the tree of the world; the world deletes only its members.
void DeleteSelectedBonds(CQwellDoc& doc) {
  const std::vector<CQWObject*> members = doc.selection->Members();
  for (CQWObject* m : members) {
    auto* bond = dynamic_cast<CQWBond*>(m);
    // A proxy bond has no parent: the store keeps it.
    if (CQWCompoundObject* holder = bond ? CQWCompoundObject::FromObject(bond->parent) : nullptr) {
      holder->RemoveBond(bond);
    }
  }
}

// The commands that edit: each is one step of the undo history.
void RunEdit(CQwellDoc& doc, int id, Context& context) {
  CQWCompoundObject& world = *doc.world;
  SelectionSet& s = *doc.selection;
  ProxyStore& store = *doc.proxyStore;
  switch (id) {
    case kDelete:
      world.DeleteIfSelected();
      DeleteSelectedBonds(doc);
      break;
    case kFix: world.SetFixedIfSelected(true); break;
    case kRelease: world.SetFixedIfSelected(false); break;
    case kGroupRigidly: world.GroupSelected(true, 0); break;
    case kGroupLoosely: world.GroupSelected(true, 1); break;
    case kUngroup: world.GroupSelected(false, 0); break;
    case kBond: s.BondSelected(true); break;
    case kUnbond: s.BondSelected(false); break;
    case kRelativeView: RelativeView(doc); break;
    case kCenter: Centre(doc); break;
    case kHollowSphere: world.SetHollowIfSelected(true); break;
    case kSolidSphere: world.SetHollowIfSelected(false); break;
    case kSetObjectColour:
      if (context.colour) world.SetColourIfSelected(*context.colour);
      break;
    case kShowOutlines: world.SetOutlineIfSelected(s.AnyHasOutline(false)); break;
    case kSelectCentresOfMass: world.SetShowCentreOfMassIfSelected(s.AnyShowsCentreOfMass(false)); break;
    case kLinkObjectsToProxy: s.LinkToProxy(store.TailObject()); break;
    case kUnlinkObjectsFromProxy: s.LinkToProxy(nullptr); break;
    case kLinkBondsToProxy: s.LinkBondsToProxy(store.TailBond()); break;
    case kUnlinkBondsFromProxy: s.LinkBondsToProxy(nullptr); break;
    case kSelectProxy: store.SelectProxyObject(s.FirstSimpleMember()); break;
    case kSelectProxyBond: store.SelectProxyBond(s.FirstBond()); break;
    case kCut:
      *context.clipboard = CopySelection(doc);
      world.DeleteIfSelected();
      break;
    case kPaste: PasteObjects(doc, *context.clipboard, context.pasteOffset); break;
    case kCreateCamera: CreateCamera(doc, context.viewIndex); break;
    case kDeleteCamera: DeleteCamera(doc, context.viewIndex); break;
    default: break;
  }
}

// Hands over what a paste brought along that no list holds: the proxies of the copies join
// the proxy store, anything else (a body a copy followed) is let go of, and the copies forget it.
void AdoptStrays(CQwellDoc& doc) {
  std::vector<std::unique_ptr<CObject>> strays = doc.world->TakeStrays();
  const auto asObject = [](const std::unique_ptr<CObject>& o) {
    return o && o->IsKindOf(CQWObject::StaticClass()) ? static_cast<CQWObject*>(o.get()) : nullptr;
  };
  // The proxies join the store first, so that they too hear of the others' deaths.
  for (std::unique_ptr<CObject>& stray : strays) {
    if (CQWObject* obj = asObject(stray); obj && doc.world->IsLinkedToProxy(obj)) {
      doc.proxyStore->AddProxy(std::unique_ptr<CQWObject>(static_cast<CQWObject*>(stray.release())));
    }
  }
  for (const std::unique_ptr<CObject>& stray : strays) {
    if (CQWObject* obj = asObject(stray)) doc.ObjectDying(obj);
  }
}

}  // namespace

bool Serves(int id) {
  switch (id) {
    case kUndo:
    case kRedo:
    case kCopy:
    case kCut:
    case kPaste:
    case kSelectAll:
    case kDelete:
    case kFix:
    case kRelease:
    case kGroupRigidly:
    case kGroupLoosely:
    case kUngroup:
    case kBond:
    case kUnbond:
    case kRelativeView:
    case kCenter:
    case kRotateResize:
    case kHollowSphere:
    case kSolidSphere:
    case kSetObjectColour:
    case kShowOutlines:
    case kSelectCentresOfMass:
    case kLinkObjectsToProxy:
    case kUnlinkObjectsFromProxy:
    case kLinkBondsToProxy:
    case kUnlinkBondsFromProxy:
    case kSelectProxy:
    case kSelectProxyBond:
    case kCreateCamera:
    case kDeleteCamera: return true;
    default: return FindSwitch(id) != nullptr;
  }
}

State StateOf(const CQwellDoc& doc, int id, const Context& context) {
  if (const DisplaySwitch* sw = FindSwitch(id)) return {true, doc.*(sw->field) != 0};
  if (!doc.world) return {};
  const SelectionSet& s = *doc.selection;
  const bool any = s.MemberCount() > 0;
  switch (id) {
    case kUndo: return {doc.edits->CanUndo()};
    case kRedo: return {doc.edits->CanRedo()};
    case kCopy:
    case kCut: return {any && context.clipboard};
    case kSetObjectColour: return {any};
    case kPaste: return {context.clipboard && !context.clipboard->empty()};
    case kSelectAll: return {true};
    case kDelete: return {any};
    case kFix: return {s.AnyFreeNow()};
    case kRelease: return {s.AnyNotFreeNow()};
    case kGroupRigidly:
    case kGroupLoosely: return {s.CanGroup()};
    case kUngroup: return {s.AnyInGroup()};
    case kBond: return {s.CanBond()};
    case kUnbond: return {s.AnyBond()};
    case kRelativeView: return {any || doc.referenceObject, doc.referenceObject != nullptr};
    case kCenter: return {any};
    case kRotateResize: return {context.rotateResize != nullptr, context.rotateResize && *context.rotateResize};
    case kHollowSphere: return {s.AnyHollow(false)};
    case kSolidSphere: return {s.AnyHollow(true)};
    case kShowOutlines: return {any, !s.AnyHasOutline(false)};
    case kSelectCentresOfMass: return {any, !s.AnyShowsCentreOfMass(false)};
    case kLinkObjectsToProxy: return {any && doc.proxyStore->TailObject()};
    case kUnlinkObjectsFromProxy: return {s.AnyLinkedToProxy()};
    case kLinkBondsToProxy: return {s.AnyBond() && doc.proxyStore->TailBond()};
    case kUnlinkBondsFromProxy: return {s.AnyBondLinkedToProxy()};
    case kSelectProxy: return {any};
    case kSelectProxyBond: return {s.AnyBond()};
    case kCreateCamera: return {true};
    case kDeleteCamera: return {HasCameraView(doc, context)};
    default: return {};
  }
}

bool Run(CQwellDoc& doc, int id, Context& context) {
  // This check is also what lets the code below use the clipboard and the rotate flag without
  // testing the pointers: StateOf disables the commands that need them when they are null.
  if (!StateOf(doc, id, context).enabled) return false;
  if (const DisplaySwitch* sw = FindSwitch(id)) {
    int& on = doc.*(sw->field);
    // Any nonzero value becomes 0, and 0 becomes 1.
    on = !on;
    if (id == kBondsRememberLength && !on) doc.world->ForgetOldLengths();
    // The sound switch changes nothing that is drawn, so it alone skips the redraw.
    if (id != kHearSounds) doc.UpdateAllViews(Hint::Everything);
    return true;
  }
  // These cases return before Begin. Undo and redo move through the history themselves and must
  // not run inside an open step.
  switch (id) {
    case kUndo: return doc.edits->Undo();
    case kRedo: return doc.edits->Redo();
    case kCopy: *context.clipboard = CopySelection(doc); return true;
    case kSelectAll:
      doc.world->SetSelected(true);
      doc.UpdateAllViews(Hint::Everything);
      return true;
    case kRotateResize:
      *context.rotateResize = !*context.rotateResize;
      doc.UpdateAllViews(Hint::Everything);
      return true;
    default: break;
  }
  // Everything RunEdit changes falls between Begin and Commit, so a command that touches many
  // objects is undone as one.
  doc.edits->Begin();
  RunEdit(doc, id, context);
  doc.edits->Commit();
  // Fixing, releasing and turning spheres hollow leave the picture to the next tick.
  if (id != kFix && id != kRelease && id != kHollowSphere && id != kSolidSphere) doc.UpdateAllViews(Hint::Everything);
  return true;
}

std::vector<std::uint8_t> CopySelection(CQwellDoc& doc) {
  // The duplicates live in a compound on the stack with no offset, and only their bytes outlast
  // the call; the world's own objects are not handed to the archive.
  CQWCompoundObject copies;
  doc.world->DuplicateSelected({}, &copies);
  Archive out;
  // PasteObjects reads the signature, the format and the compound in this same order.
  out.WriteWord(kDocumentSignature);
  out.WriteWord(kDocumentFormat);
  out.WriteObject(&copies);
  return out.TakeBytes();
}

bool PasteObjects(CQwellDoc& doc, std::span<const std::uint8_t> stream, const Vec3& offset) {
  // Declared first, so it dies last: the copies may refer to what came along.
  std::vector<std::unique_ptr<CObject>> alongside;
  std::unique_ptr<CQWCompoundObject> copies;
  try {
    Archive in(stream);
    in.RequireFiniteNumbers();
    if (in.ReadWord() != kDocumentSignature || in.ReadWord() > kDocumentFormat) return false;
    copies = in.ReadOwned<CQWCompoundObject>();
    alongside = in.TakeUnowned();
  } catch (const ArchiveError&) { return false; }
  if (!copies) return false;
  // Copy writes a compound of its own, and what comes along without a parent; a stream
  // that says otherwise came from somewhere else. Its parent links must not outlive it.
  bool foreign = copies->parent != nullptr;
  copies->parent = nullptr;
  for (const auto& o : alongside) {
    if (!o->IsKindOf(CQWObject::StaticClass())) continue;
    auto* obj = static_cast<CQWObject*>(o.get());
    foreign = foreign || obj->parent;
    obj->parent = nullptr;
  }
  if (foreign) return false;
  // The next drag moves the copies alone.
  doc.world->SetSelected(false);
  // Outside any world, selecting tells nobody.
  copies->SetSelected(true);
  copies->DuplicateSelected(offset, doc.world.get());
  AdoptStrays(doc);
  return true;
}

void DuplicateSelection(CQwellDoc& doc, const Vec3& offset) {
  doc.world->DuplicateSelected(offset, nullptr);
  AdoptStrays(doc);
}

// When view 4 is deleted, a view on 5 moves to 4, one on 4 goes to 3 and one on 3 stays. Plane
// views lie below any camera index and keep theirs.
int ViewIndexAfterCameraDeletion(int viewIndex, int deleted) {
  if (viewIndex == deleted) return 3;
  return viewIndex > deleted ? viewIndex - 1 : viewIndex;
}

}  // namespace qw::EditingCommands
