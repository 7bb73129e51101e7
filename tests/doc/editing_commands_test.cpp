// The editing commands: when each is enabled and checked, what the delicate ones do, the
// clipboard between two documents, and undo and redo of every edit to the same bytes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/line_draw_only.h"
#include "compound/loose_group.h"
#include "core/simple_sphere.h"
#include "doc/camera.h"
#include "doc/command_ids.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/editing_commands.h"
#include "doc/new_document.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

using namespace cmd;
using Bytes = std::vector<std::uint8_t>;

// A document with an empty world and the default cameras and traces.
std::unique_ptr<CQwellDoc> EmptyDocument() {
  auto doc = std::make_unique<CQwellDoc>();
  BuildNewDocument(*doc, -1);
  return doc;
}

class EditingTest : public ::testing::Test {
 protected:
  EditingTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    doc = EmptyDocument();
    context.clipboard = &clipboard;
  }
  ~EditingTest() override {
    doc.reset();
    ResetGlobalContext();
  }

  CQWSimpleSphere* Sphere(const char* name, Vec3 at, float mass = 1.0f) {
    CQWSimpleSphere* s = test::AddSphere(*doc->world, {.at = at, .velocity = {1, 0, 0}, .mass = mass});
    s->name = name;
    return s;
  }
  void Select(std::initializer_list<CQWObject*> objects) {
    for (CQWObject* o : objects) o->SetSelected(true);
  }
  EditingCommands::State State(int id) const { return EditingCommands::StateOf(*doc, id, context); }
  bool Run(int id) { return EditingCommands::Run(*doc, id, context); }
  Bytes Saved() { return SaveDocumentBytes(*doc); }

  std::unique_ptr<CQwellDoc> doc;
  Bytes clipboard;
  EditingCommands::Context context;
};

// Each rule with the smallest selection that turns it on, and one that leaves it off.
TEST_F(EditingTest, EnableAndCheckRules) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0}, 2);
  auto* group = doc->world->Add(std::make_unique<CLooseGroup>());
  CQWSimpleSphere* inGroup = test::AddSphere(*group, {.at = {0, 100, 0}});
  test::AddSphere(*group, {.at = {50, 100, 0}});
  CQWSimpleSphere* fixed = Sphere("fixed", {0, 200, 0});
  fixed->SetFree(0);
  CQWSimpleSphere* hollow = Sphere("hollow", {0, 300, 0});
  hollow->SetHollow(1);
  CQWSimpleSphere* anchored = Sphere("anchored", {0, 400, 0});
  doc->world->MakeAnchorBond(anchored, {0, 500, 0}, 1, true);
  CQWSimpleSphere* linked = Sphere("linked", {0, 600, 0});
  linked->SetProxy(doc->proxyStore->children.emplace_back(std::make_unique<CQWSimpleSphere>()).get());

  struct Case {
    const char* what;
    std::vector<CQWObject*> selection;
    int id;
    bool enabled;
    bool checked = false;
  };
  const std::vector<Case> cases = {
      {"delete needs a selection", {}, kDelete, false},
      {"delete", {a}, kDelete, true},
      {"copy", {a}, kCopy, true},
      {"copy nothing", {}, kCopy, false},
      {"paste an empty clipboard", {a}, kPaste, false},
      {"select all", {}, kSelectAll, true},
      {"fix a free body", {a}, kFix, true},
      {"fix a fixed body", {fixed}, kFix, false},
      {"release a fixed body", {fixed}, kRelease, true},
      {"release a free body", {a}, kRelease, false},
      {"group two", {a, b}, kGroupRigidly, true},
      {"group loosely two", {a, b}, kGroupLoosely, true},
      {"group one outside a group", {a, inGroup}, kGroupRigidly, false},
      {"ungroup a member", {inGroup}, kUngroup, true},
      {"ungroup no member", {a, b}, kUngroup, false},
      {"bond one without anchor", {a}, kBond, true},
      {"bond one with anchor", {anchored}, kBond, false},
      {"bond a pair", {a, b}, kBond, true},
      {"unbond an anchor", {anchored}, kUnbond, true},
      {"unbond nothing bonded", {a, b}, kUnbond, false},
      {"relative view", {a}, kRelativeView, true, false},
      {"relative view of nothing", {}, kRelativeView, false, false},
      {"centre", {a}, kCenter, true},
      {"hollow a solid sphere", {a}, kHollowSphere, true},
      {"hollow a hollow one", {hollow}, kHollowSphere, false},
      {"solidify a hollow sphere", {hollow}, kSolidSphere, true},
      {"solidify a solid one", {a}, kSolidSphere, false},
      {"colour", {a}, kSetObjectColour, true},
      {"outlines all shown", {a}, kShowOutlines, true, true},
      {"centres of mass", {a}, kSelectCentresOfMass, true, true},
      {"link to a proxy", {a}, kLinkObjectsToProxy, true},
      {"unlink what is linked", {linked}, kUnlinkObjectsFromProxy, true},
      {"unlink what is not", {a}, kUnlinkObjectsFromProxy, false},
      {"link bonds without a proxy bond", {anchored}, kLinkBondsToProxy, false},
      {"unlink unlinked bonds", {anchored}, kUnlinkBondsFromProxy, false},
      {"select proxy", {a}, kSelectProxy, true},
      {"select proxy bond", {anchored}, kSelectProxyBond, true},
      {"select proxy bond without bonds", {a}, kSelectProxyBond, false},
      {"create camera", {}, kCreateCamera, true},
      {"delete camera in a plane view", {}, kDeleteCamera, false},
      {"show forces", {}, kShowForces, true, true},
      {"show acceleration", {}, kShowAcceleration, true, false},
      {"hear sounds", {}, kHearSounds, true, true},
      {"undo with no edit", {}, kUndo, false},
      {"redo with no edit", {}, kRedo, false},
  };
  for (const Case& c : cases) {
    doc->world->SetSelected(false);
    for (CQWObject* o : c.selection) o->SetSelected(true);
    const EditingCommands::State state = State(c.id);
    EXPECT_EQ(state.enabled, c.enabled) << c.what;
    EXPECT_EQ(state.checked, c.checked) << c.what;
  }

  // Outlines: checked only while no selected object lacks one.
  a->outline = 0;
  Select({a, b});
  EXPECT_FALSE(State(kShowOutlines).checked);
  ASSERT_TRUE(Run(kShowOutlines));
  EXPECT_EQ(a->outline, 1);
  EXPECT_TRUE(State(kShowOutlines).checked);

  context.viewIndex = 3;
  EXPECT_TRUE(State(kDeleteCamera).enabled);
}

TEST_F(EditingTest, TheSelectionKeepsItsOrderAndCentresOnItsFreeMembers) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
  CQWSimpleSphere* b = Sphere("b", {30, 0, 0}, 1);
  CQWSimpleSphere* c = Sphere("c", {60, 0, 0}, 2);
  Select({c, a, b});
  b->SetSelected(false);
  EXPECT_EQ(doc->SelectedObjects(), (std::vector<CQWObject*>{c, a}));
  EXPECT_EQ(doc->selection->MemberCount(), 2);
  // The free members only; with all fixed, all of them.
  a->SetFree(0);
  EXPECT_EQ(doc->selection->Position(), (Vec3{60, 0, 0}));
  c->SetFree(0);
  EXPECT_EQ(doc->selection->Position(), (Vec3{40, 0, 0}));
  // A deleted member leaves the set.
  ASSERT_TRUE(doc->world->RemoveChild(c));
  EXPECT_EQ(doc->SelectedObjects(), (std::vector<CQWObject*>{a}));
}

TEST_F(EditingTest, BondingThreeSpheresGivesStiffnessesFromTheSmallerMass) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0}, 2);
  CQWSimpleSphere* c = Sphere("c", {100, 0, 0}, 4);
  Select({a, b, c});
  ASSERT_TRUE(Run(kBond));
  ASSERT_EQ(doc->world->bonds.size(), 3u);
  EXPECT_EQ(doc->world->FindBond(a, b)->springConstant, 5.0f);
  EXPECT_EQ(doc->world->FindBond(a, c)->springConstant, 5.0f);
  EXPECT_EQ(doc->world->FindBond(b, c)->springConstant, 10.0f);
  EXPECT_TRUE(doc->world->FindBond(a, b)->GetPushes());
  // Every pair is bonded now: nothing more to do, and the command says so.
  EXPECT_FALSE(State(kBond).enabled);
  EXPECT_FALSE(Run(kBond));
  EXPECT_EQ(doc->world->bonds.size(), 3u);

  // Unbond takes the pairs' bonds, and a lone sphere's anchor bond too.
  ASSERT_TRUE(Run(kUnbond));
  EXPECT_TRUE(doc->world->bonds.empty());
  doc->world->MakeAnchorBond(a, {0, 50, 0}, 1, true);
  doc->world->SetSelected(false);
  Select({a});
  ASSERT_TRUE(Run(kUnbond));
  EXPECT_TRUE(doc->world->bonds.empty());
}

TEST_F(EditingTest, FixThenReleaseLeavesTheBodiesFreeAndAtRest) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0});
  Select({a});
  ASSERT_TRUE(Run(kFix));
  ASSERT_TRUE(Run(kRelease));
  EXPECT_EQ(a->free(), 1);
  EXPECT_EQ(a->velocity(), Vec3{});
}

TEST_F(EditingTest, RelativeViewFollowsOneObjectOrTheWholeSelection) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
  CQWSimpleSphere* b = Sphere("b", {30, 0, 0}, 2);
  CQWSimpleSphere* c = Sphere("c", {60, 0, 0}, 3);
  Select({a});
  ASSERT_TRUE(Run(kRelativeView));
  EXPECT_EQ(doc->referenceObject, a);
  EXPECT_TRUE(State(kRelativeView).checked);
  ASSERT_TRUE(Run(kRelativeView));
  EXPECT_EQ(doc->referenceObject, nullptr);

  Select({b, c});
  ASSERT_TRUE(Run(kRelativeView));
  EXPECT_EQ(doc->referenceObject, doc->selection.get());
  // Following the selection is a step of its own, though no file holds it.
  ASSERT_TRUE(Run(kUndo));
  EXPECT_EQ(doc->referenceObject, nullptr);
  ASSERT_TRUE(Run(kRedo));
  EXPECT_EQ(doc->referenceObject, doc->selection.get());
  a = static_cast<CQWSimpleSphere*>(doc->world->FindByName("a"));
  EXPECT_EQ(doc->referenceObject->Position(), (Vec3{40, 0, 0}));  // (0 + 60 + 180) / 6
  // It follows the selection as it changes.
  a->SetSelected(false);
  EXPECT_EQ(doc->referenceObject->Position(), (Vec3{48, 0, 0}));
  // A file holds no selection: it says nobody is followed.
  auto copy = EmptyDocument();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*copy, Saved(), &error)) << error;
  EXPECT_EQ(copy->referenceObject, nullptr);
}

TEST_F(EditingTest, CentreTakesTheSelectionIntoItsCentreOfMassFrame) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
  CQWSimpleSphere* b = Sphere("b", {30, 0, 0}, 2);
  b->velocity() = {4, 0, 0};
  Select({a, b});
  ASSERT_TRUE(Run(kCenter));
  // Centre (0·1 + 30·2) / 3 = 20; velocity (1 + 8) / 3 = 3.
  EXPECT_FLOAT_EQ(a->position().x, -20.0f);
  EXPECT_FLOAT_EQ(b->position().x, 10.0f);
  EXPECT_FLOAT_EQ(a->velocity().x, -2.0f);
  EXPECT_FLOAT_EQ(b->velocity().x, 1.0f);
  const float momentum = a->mass() * a->velocity().x + b->mass() * b->velocity().x;
  EXPECT_NEAR(momentum, 0.0f, 1e-6f);

  // Massless members have no centre: nothing moves and nothing turns into NaN.
  a->mass() = b->mass() = 0;
  ASSERT_TRUE(Run(kCenter));
  EXPECT_FLOAT_EQ(a->position().x, -20.0f);
}

TEST_F(EditingTest, DeletingACameraKeepsEveryOtherViewOnItsCamera) {
  ASSERT_EQ(doc->cameras.size(), 4u);
  // Views showing cameras 0, 1 and 2; camera 1 goes.
  std::vector<int> shown;
  for (int index : {3, 4, 5}) shown.push_back(EditingCommands::ViewIndexAfterCameraDeletion(index, 4));
  EXPECT_EQ(shown, (std::vector<int>{3, 3, 4}));

  CCamera* third = doc->cameras[2].get();
  context.viewIndex = 4;
  ASSERT_TRUE(Run(kDeleteCamera));
  ASSERT_EQ(doc->cameras.size(), 3u);
  EXPECT_EQ(doc->cameras[1].get(), third);

  // A single camera stays.
  doc->cameras.resize(1);
  context.viewIndex = 3;
  EXPECT_TRUE(Run(kDeleteCamera));
  EXPECT_EQ(doc->cameras.size(), 1u);
}

// The solar worlds' "Earth and Moon" takes its eye from camera 0: with that camera gone its eye
// stays where it was, and undo brings both back as they were (the snapshot writes them all).
TEST_F(EditingTest, DeletingACameraOthersLookFromLeavesThemAtTheirLastEye) {
  for (const int world : {5, 7, 9}) {
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, world);
    CCamera* follower = doc->cameras[1].get();
    ASSERT_EQ(follower->lookFromCamera, doc->cameras[0].get()) << world;
    const Vec3 eye = follower->GetLookFrom(nullptr);
    const Bytes before = Saved();
    context.viewIndex = 3;
    ASSERT_TRUE(Run(kDeleteCamera)) << world;
    ASSERT_EQ(doc->cameras[0].get(), follower) << world;
    EXPECT_EQ(follower->lookFromCamera, nullptr) << world;
    EXPECT_EQ(follower->lookFromMode, LookFromPoint) << world;
    EXPECT_EQ(follower->GetLookFrom(nullptr), eye) << world;
    ASSERT_TRUE(Run(kUndo)) << world;
    EXPECT_EQ(Saved(), before) << world;
    EXPECT_EQ(doc->cameras[1]->lookFromCamera, doc->cameras[0].get()) << world;
  }
}

TEST_F(EditingTest, NewCamerasTakeNamesNoOtherEntryHas) {
  context.viewIndex = 0;
  ASSERT_TRUE(Run(kCreateCamera));
  ASSERT_TRUE(Run(kCreateCamera));
  EXPECT_EQ(doc->cameras[4]->name, "new camera");
  EXPECT_EQ(doc->cameras[5]->name, "new cameraX");
  // From a camera view the new camera copies the one shown.
  doc->cameras[0]->focusDistance = 123;
  context.viewIndex = 3;
  ASSERT_TRUE(Run(kCreateCamera));
  EXPECT_EQ(doc->cameras[6]->name, "CameraAX");
  EXPECT_EQ(doc->cameras[6]->focusDistance, 123.0f);
}

TEST_F(EditingTest, ProxiesAreLentChosenAgainAndDroppedOnSaveWhenUnused) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 3);
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0}, 1);
  Select({a});
  ASSERT_TRUE(Run(kSelectProxy));
  ASSERT_EQ(doc->proxyStore->children.size(), 1u);
  CQWObject* proxy = doc->proxyStore->TailObject();
  EXPECT_EQ(proxy->GetMass(), 3.0f);

  // A snapshot for undo keeps the proxy that is about to be linked.
  doc->world->SetSelected(false);
  Select({b});
  ASSERT_TRUE(Run(kLinkObjectsToProxy));
  EXPECT_EQ(b->proxy(), proxy);
  EXPECT_EQ(b->GetMass(), 3.0f);

  // Choosing a linked object again makes its proxy the tail, without a new one.
  doc->proxyStore->children.push_back(std::make_unique<CQWSimpleSphere>());
  ASSERT_TRUE(Run(kSelectProxy));
  ASSERT_EQ(doc->proxyStore->children.size(), 2u);
  EXPECT_EQ(doc->proxyStore->TailObject(), proxy);

  // Unlinking keeps what was borrowed.
  static_cast<CQWSimpleSphere*>(proxy)->mass() = 7;
  ASSERT_TRUE(Run(kUnlinkObjectsFromProxy));
  EXPECT_EQ(b->proxy(), nullptr);
  EXPECT_EQ(b->mass(), 7.0f);

  // Nothing borrows any more: the saved file holds no proxy.
  auto copy = EmptyDocument();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*copy, Saved(), &error)) << error;
  EXPECT_TRUE(copy->proxyStore->children.empty());
}

// A camera written with a proxy nothing borrows from any more keeps that proxy in the file's
// store, or the file would hold an object nobody owns; the document keeps it too.
TEST_F(EditingTest, AProxyACameraLooksAtStaysInTheSavedStore) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 3);
  Select({a});
  ASSERT_TRUE(Run(kSelectProxy));
  ASSERT_TRUE(Run(kLinkObjectsToProxy));
  CQWObject* proxy = doc->proxyStore->TailObject();
  doc->cameras[0]->SetLookAtObject(proxy);
  doc->proxyStore->children.push_back(std::make_unique<CQWSimpleSphere>());  // unused, left out
  ASSERT_TRUE(Run(kUnlinkObjectsFromProxy));
  ASSERT_EQ(a->proxy(), nullptr);

  auto copy = EmptyDocument();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*copy, Saved(), &error)) << error;
  ASSERT_EQ(copy->proxyStore->children.size(), 1u);
  EXPECT_EQ(copy->cameras[0]->lookAtObject, copy->proxyStore->children[0].get());
  EXPECT_EQ(copy->proxyStore->children[0]->GetMass(), 3.0f);
  EXPECT_EQ(doc->proxyStore->children.size(), 2u);
  EXPECT_EQ(doc->cameras[0]->lookAtObject, proxy);
}

TEST_F(EditingTest, ProxyBondsAreLentToTheBondsOfTheSelection) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0});
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0});
  CQWBond* bond = doc->world->MakeBond(a, b, 4, true);
  bond->damping = 0.9f;
  Select({a, b});
  ASSERT_TRUE(Run(kSelectProxyBond));
  CQWBond* proxy = doc->proxyStore->TailBond();
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->damping, 0.9f);
  ASSERT_TRUE(Run(kLinkBondsToProxy));
  EXPECT_EQ(bond->proxy(), proxy);
  proxy->damping = 0.5f;
  EXPECT_EQ(bond->GetDamping(), 0.5f);
  ASSERT_TRUE(Run(kUnlinkBondsFromProxy));
  EXPECT_EQ(bond->proxy(), nullptr);
  EXPECT_EQ(bond->damping, 0.5f);
}

TEST_F(EditingTest, CopiesMoveBetweenTwoDocumentsWithWhatTheyBorrow) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 2);
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0}, 1);
  doc->world->MakeBond(a, b, 4, true);
  Select({a});
  ASSERT_TRUE(Run(kSelectProxy));
  Select({b});
  ASSERT_TRUE(Run(kLinkObjectsToProxy));
  ASSERT_TRUE(Run(kCopy));
  ASSERT_FALSE(clipboard.empty());

  auto other = EmptyDocument();
  EditingCommands::Context there{.clipboard = &clipboard};
  EXPECT_TRUE(EditingCommands::StateOf(*other, kPaste, there).enabled);
  ASSERT_TRUE(EditingCommands::Run(*other, kPaste, there));
  there.pasteOffset = {0, 10, 0};
  ASSERT_TRUE(EditingCommands::Run(*other, kPaste, there));
  // Two independent copies with their bond, the second displaced and alone selected; the
  // clipboard keeps its contents.
  ASSERT_EQ(other->world->children.size(), 4u);
  ASSERT_EQ(other->world->bonds.size(), 2u);
  const auto& pasted = other->world->children;
  EXPECT_EQ(other->SelectedObjects(), (std::vector<CQWObject*>{pasted[2].get(), pasted[3].get()}));
  EXPECT_EQ(pasted[2]->Position(), pasted[0]->Position() + Vec3({0, 10, 0}));
  EXPECT_EQ(pasted[3]->Position(), pasted[1]->Position() + Vec3({0, 10, 0}));
  EXPECT_NE(other->world->bonds[0]->endA, other->world->bonds[1]->endA);
  // The borrowed values come along in the other document's proxy store.
  auto* pastedB = static_cast<CQWSimpleSphere*>(other->world->FindByName("b"));
  ASSERT_TRUE(pastedB && pastedB->proxy());
  EXPECT_EQ(pastedB->GetMass(), 2.0f);
  EXPECT_FALSE(other->proxyStore->children.empty());

  // The other document saves and loads again.
  const Bytes saved = SaveDocumentBytes(*other);
  auto reread = EmptyDocument();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*reread, saved, &error)) << error;
  EXPECT_EQ(SaveDocumentBytes(*reread), saved);

  // A stream this program cannot read pastes nothing.
  Bytes broken = clipboard;
  broken.resize(broken.size() / 2);
  EXPECT_FALSE(EditingCommands::PasteObjects(*other, broken));
  EXPECT_EQ(other->world->children.size(), 4u);

  // Nor one in which something that came along claims a parent: it would outlive it.
  CQWCompoundObject foreign;
  CQWSimpleSphere* member = test::AddSphere(foreign, {});
  CQWSimpleSphere outsider;
  outsider.parent = &foreign;
  member->SetProxy(&outsider);
  Archive out;
  out.WriteWord(kDocumentSignature);
  out.WriteWord(kDocumentFormat);
  out.WriteObject(&foreign);
  outsider.parent = nullptr;
  EXPECT_FALSE(EditingCommands::PasteObjects(*other, out.TakeBytes()));
  EXPECT_EQ(other->world->children.size(), 4u);
}

// Every edit, undone, gives the world back to the byte as it was saved before; redone, as
// it was saved after. (Choosing a proxy changes only the store, which a file holds only
// what borrows from: the document's snapshot shows the change.)
TEST_F(EditingTest, UndoAndRedoOfEveryEditGiveTheSavedBytesBack) {
  const std::vector<int> edits = {kDelete,
                                  kCut,
                                  kPaste,
                                  kFix,
                                  kRelease,
                                  kGroupRigidly,
                                  kGroupLoosely,
                                  kUngroup,
                                  kBond,
                                  kUnbond,
                                  kCenter,
                                  kHollowSphere,
                                  kSolidSphere,
                                  kSetObjectColour,
                                  kShowOutlines,
                                  kSelectCentresOfMass,
                                  kLinkObjectsToProxy,
                                  kUnlinkObjectsFromProxy,
                                  kLinkBondsToProxy,
                                  kUnlinkBondsFromProxy,
                                  kSelectProxy,
                                  kSelectProxyBond,
                                  kCreateCamera,
                                  kDeleteCamera};
  for (int id : edits) {
    doc = EmptyDocument();
    CQWSimpleSphere* a = Sphere("a", {0, 0, 0}, 1);
    CQWSimpleSphere* b = Sphere("b", {50, 0, 0}, 2);
    CQWSimpleSphere* c = Sphere("c", {0, 80, 0}, 4);
    c->SetFree(0);
    c->SetHollow(1);
    auto* group = doc->world->Add(std::make_unique<CLooseGroup>());
    CQWSimpleSphere* member = test::AddSphere(*group, {.at = {0, 200, 0}});
    test::AddSphere(*group, {.at = {60, 200, 0}});
    doc->world->MakeAnchorBond(a, {0, -50, 0}, 1, true);
    doc->world->MakeBond(b, c, 3, true);
    doc->proxyStore->children.push_back(std::make_unique<CQWSimpleSphere>());
    doc->proxyStore->bonds.push_back(std::make_unique<CQWBond>());
    b->SetProxy(doc->proxyStore->children[0].get());
    doc->world->bonds[1]->SetProxy(doc->proxyStore->bonds[0].get());
    // A group is picked with its members.
    Select({a, b, c, member, group});
    if (id == kPaste) Run(kCopy);
    context.viewIndex = 4;
    context.colour = 0x123456;

    const Bytes before = Saved();
    const Bytes whole = TakeSnapshot(*doc).record;
    const int selected = doc->selection->MemberCount();
    ASSERT_TRUE(Run(id)) << id;
    EXPECT_NE(TakeSnapshot(*doc).record, whole) << id;
    const Bytes after = Saved();
    ASSERT_TRUE(State(kUndo).enabled) << id;
    ASSERT_TRUE(Run(kUndo)) << id;
    EXPECT_EQ(Saved(), before) << id;
    // The selection comes back with the world.
    EXPECT_EQ(doc->selection->MemberCount(), selected) << id;
    ASSERT_TRUE(Run(kRedo)) << id;
    EXPECT_EQ(Saved(), after) << id;
    EXPECT_FALSE(State(kRedo).enabled) << id;
  }
}

TEST_F(EditingTest, OnlyEditsThatChangeTheDocumentAreSteps) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0});
  Select({a});
  ASSERT_TRUE(Run(kSelectAll));
  ASSERT_TRUE(Run(kCopy));
  ASSERT_TRUE(Run(kShowForces));
  ASSERT_TRUE(Run(kSetObjectColour));  // no colour chosen
  EXPECT_FALSE(doc->edits->CanUndo());

  // A drag is one step however many moves it makes, and the run between edits is no edit.
  doc->edits->Begin();
  for (int i = 0; i < 5; ++i) doc->world->MoveSelected({1, 0, 0});
  EXPECT_FALSE(State(kUndo).enabled);  // not while the edit is open
  doc->edits->Commit();
  for (int i = 0; i < 10; ++i) doc->MainStep();
  const double later = doc->simTime;
  ASSERT_TRUE(Run(kUndo));
  auto* restored = static_cast<CQWSimpleSphere*>(doc->world->FindByName("a"));
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->position(), Vec3{});
  EXPECT_EQ(doc->simTime, 0.0);
  // Redo comes back to where the run had got to.
  ASSERT_TRUE(Run(kRedo));
  EXPECT_EQ(doc->simTime, later);

  // Rewind keeps the history.
  doc->Rewind();
  EXPECT_TRUE(doc->edits->CanUndo());
}

// Bonding a member of a group to a body outside it puts the bond in the group. A copy of the
// group alone brings a loose copy of that body, which the paste lets go of: the copied bond
// must go with it, or it would pull on a body that is gone.
TEST_F(EditingTest, ACopiedGroupLeavesItsBondsToOutsideBodiesBehind) {
  auto* group = doc->world->Add(std::make_unique<CLooseGroup>());
  CQWSimpleSphere* member = test::AddSphere(*group, {.at = {0, 100, 0}});
  test::AddSphere(*group, {.at = {50, 100, 0}});
  CQWSimpleSphere* outside = Sphere("outside", {0, 0, 0});
  Select({member, outside});
  ASSERT_TRUE(Run(kBond));
  ASSERT_EQ(group->bonds.size(), 1u);
  for (CQWObject* o : std::initializer_list<CQWObject*>{member, outside}) o->SetSelected(false);

  // The pasted group, then a copy the mouse would drag off it.
  Select({group});
  ASSERT_TRUE(Run(kCopy));
  ASSERT_TRUE(Run(kPaste));
  group->SetSelected(false);
  EditingCommands::DuplicateSelection(*doc, {0, 200, 0});
  std::vector<const CQWCompoundObject*> copies;
  for (const auto& c : doc->world->children) {
    if (const auto* g = CQWCompoundObject::FromObject(c.get()); g && g != group) copies.push_back(g);
  }
  ASSERT_EQ(copies.size(), 2u);
  for (const CQWCompoundObject* g : copies) {
    EXPECT_EQ(g->children.size(), 2u);
    EXPECT_TRUE(g->bonds.empty());
  }
  EXPECT_EQ(group->bonds.size(), 1u);
  for (int i = 0; i < 3; ++i) doc->MainStep();
}

// A paste brings along loose copies of what the pasted objects refer to: the proxies among
// them join the store, the rest are let go of. A proxy that refers to one let go of must hear
// of it, whichever came first (here the copy of the body let go of comes before the proxy's).
TEST_F(EditingTest, APastedProxyForgetsWhatThePasteLetGo) {
  CQWSimpleSphere* linked = Sphere("linked", {50, 0, 0});
  CQWSimpleSphere* borrower = Sphere("borrower", {0, 0, 0});
  CQWSimpleSphere* outside = Sphere("outside", {100, 0, 0});
  auto edge = std::make_unique<CQWObjLineDrawOnly>(outside, outside, outside, outside, outside, outside);
  borrower->SetProxy(edge.get());
  doc->proxyStore->children.push_back(std::move(edge));
  linked->reservedLink = outside;
  Select({borrower, linked});
  ASSERT_TRUE(Run(kCopy));
  ASSERT_TRUE(Run(kPaste));
  ASSERT_EQ(doc->world->children.size(), 5u);
  const CQWObject* pasted = nullptr;
  for (std::size_t i = 3; i < 5; ++i) {
    if (doc->world->children[i]->name == "borrower") pasted = doc->world->children[i].get();
  }
  ASSERT_TRUE(pasted);
  const auto* pastedEdge = dynamic_cast<const CQWObjLineDrawOnly*>(pasted->proxy());
  ASSERT_TRUE(pastedEdge);
  EXPECT_EQ(pastedEdge->xSource1, nullptr);
  EXPECT_EQ(pastedEdge->zSource2, nullptr);
  Saved();
}

TEST_F(EditingTest, DeletingAnObjectClearsEveryReferenceToIt) {
  CQWSimpleSphere* a = Sphere("a", {0, 0, 0});
  CQWSimpleSphere* b = Sphere("b", {50, 0, 0});
  auto* group = doc->world->Add(std::make_unique<CQWCompoundObject>());
  CQWSimpleSphere* inner = test::AddSphere(*group, {.at = {0, 100, 0}});
  CQWSimpleSphere* other = Sphere("other", {100, 0, 0});
  CQWBond* bond = doc->world->MakeBond(b, other, 1, true);
  for (CQWObject* o : std::initializer_list<CQWObject*>{b, inner, bond}) {
    o->SetProxy(a);
    o->reservedLink = a;
  }
  b->trackReference = a;
  inner->trackReference = a;
  // What a file puts in an object's reserved slot hears of deaths too, and so do the proxies.
  auto edge = std::make_unique<CQWObjLineDrawOnly>(a, a, a, other, other, other);
  CQWObjLineDrawOnly* held = edge.get();
  inner->reservedObject = std::move(edge);
  auto heldGroup = std::make_unique<CQWCompoundObject>();
  CQWSimpleSphere* heldMember = test::AddSphere(*heldGroup, {});
  heldMember->reservedLink = a;
  b->reservedObject = std::move(heldGroup);
  auto stored = std::make_unique<CQWSimpleSphere>();
  CQWSimpleSphere* proxy = stored.get();
  proxy->reservedLink = a;
  proxy->trackReference = a;
  doc->proxyStore->children.push_back(std::move(stored));
  other->SetProxy(proxy);
  Select({a});
  ASSERT_TRUE(Run(kDelete));
  for (CQWObject* o : std::initializer_list<CQWObject*>{b, inner, bond}) {
    EXPECT_EQ(o->proxy(), nullptr);
    EXPECT_EQ(o->reservedLink, nullptr);
  }
  EXPECT_EQ(b->trackReference, nullptr);
  EXPECT_EQ(inner->trackReference, nullptr);
  EXPECT_EQ(held->xSource1, nullptr);
  EXPECT_EQ(held->xSource2, other);
  EXPECT_EQ(heldMember->reservedLink, nullptr);
  EXPECT_EQ(proxy->reservedLink, nullptr);
  EXPECT_EQ(proxy->trackReference, nullptr);
}

}  // namespace
}  // namespace qw
