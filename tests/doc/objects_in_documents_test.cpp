// Objects as their document hears of them: the sounds it plays for them and the order in which
// it and its listeners learn that one dies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object_death_listener.h"
#include "platform/sound_sink.h"
#include "support/test_world.h"

namespace qw {
namespace {

using test::CTestObject;

class ObjectInADocument : public test::WorldTest {};

TEST_F(ObjectInADocument, CollisionSounds) {
  RecordingSoundSink sink;
  GlobalContext().sound = &sink;
  auto* quiet = world->Add(std::make_unique<CTestObject>());
  auto* loud = world->Add(std::make_unique<CTestObject>());
  quiet->soundId = 13;
  loud->soundId = 17;
  loud->soundPriority = 2;
  loud->soundThreshold = 0.5f;

  quiet->PlayCollisionSound(loud, 16, 0.5f);  // loud chooses; equal to its threshold is silent
  EXPECT_TRUE(sink.played.empty());
  quiet->PlayCollisionSound(loud, 16, 0.6f);
  quiet->PlayCollisionSound(nullptr, 16, 0.6f);
  loud->soundId = -1;  // no sound of its own: the caller's default
  quiet->PlayCollisionSound(loud, 16, 0.6f);
  EXPECT_EQ(sink.played, (std::vector<int>{17, 13, 16}));

  sink.played.clear();
  quiet->soundThreshold = 0.0f;
  quiet->PlayCollisionSound(nullptr, 16, 0.0f);  // intensity 0 never passes threshold 0
  quiet->soundId = -2;
  quiet->PlayCollisionSound(nullptr, 16, 1.0f);  // -2 is never played
  quiet->soundId = 13;
  doc->hearSounds = 0;
  quiet->PlayCollisionSound(nullptr, 16, 1.0f);
  CTestObject outside;  // no document, no sound
  outside.PlayCollisionSound(nullptr, 16, 1.0f);
  EXPECT_TRUE(sink.played.empty());
}

// Logs what the document and its listeners see while an object dies.
struct DeathLog : ObjectDeathListener {
  DeathLog(std::string name, std::vector<std::string>& into, CQwellDoc& of)
      : label(std::move(name)), log(into), doc(of) {}
  void OnObjectDying(CQWObject* obj) override {
    log.push_back(label + (doc.SelectedObjects().empty() && !doc.heldObject && !doc.referenceObject &&
                                   doc.removalRequests.empty() && doc.planeDrawLists[0].empty()
                               ? " after forgetting"
                               : " too early"));
    EXPECT_FALSE(obj->IsSelected());
  }
  std::string label;
  std::vector<std::string>& log;
  CQwellDoc& doc;
};

struct Reserved : CObject {
  explicit Reserved(std::vector<std::string>& into) : log(into) {}
  ~Reserved() override { log.push_back("reserved object deleted"); }
  std::vector<std::string>& log;
};

TEST_F(ObjectInADocument, DeathIsToldInOrder) {
  std::vector<std::string> log;
  DeathLog views("views", log, *doc), traces("traces", log, *doc);
  doc->AddDeathListener(&views);
  doc->AddDeathListener(&traces);
  auto* body = world->AddBody({0, 0, 0}, 1);
  body->reservedObject = std::make_unique<Reserved>(log);
  body->SetSelected(true);
  doc->heldObject = doc->referenceObject = body;
  doc->RequestRemoval(body);
  ASSERT_FALSE(doc->planeDrawLists[0].empty());

  world->RemoveChild(body);
  EXPECT_EQ(log,
            (std::vector<std::string>{"views after forgetting", "traces after forgetting", "reserved object deleted"}));

  // An object outside any document tells nobody.
  log.clear();
  { CTestObject loose; }
  EXPECT_TRUE(log.empty());
  doc->RemoveDeathListener(&views);
  doc->RemoveDeathListener(&traces);
}

}  // namespace
}  // namespace qw
