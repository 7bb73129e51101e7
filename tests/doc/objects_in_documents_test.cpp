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

// Which sound an impact chooses is the object's (tests/core); the document plays it on its
// sink, never plays -2, and plays nothing while its sounds are off.
TEST_F(ObjectInADocument, CollisionSounds) {
  RecordingSoundSink sink;
  GlobalContext().sound = &sink;
  auto* body = world->Add(std::make_unique<CTestObject>());
  body->soundId = 13;
  body->PlayCollisionSound(nullptr, 16, 1.0f);
  EXPECT_EQ(sink.played, (std::vector<int>{13}));

  sink.played.clear();
  body->soundId = -2;
  body->PlayCollisionSound(nullptr, 16, 1.0f);
  body->soundId = 13;
  doc->hearSounds = 0;
  body->PlayCollisionSound(nullptr, 16, 1.0f);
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
