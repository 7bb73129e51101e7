// A world saved mid-run and loaded again continues as the run that was never interrupted:
// the file holds every bit the step reads, except three memories it has no place for: the
// soft contact's last partner and overlap, a bond's last deformation (both measured at the
// positions before the last step, which the file does not hold) and the hardening a
// yielding bond has gathered; and a loaded world's clock starts again from 0, so the time
// of each track's last point moves with it. A loaded world starts without them, so the uninterrupted run
// below forgets them at the same moment; any other state the file lost would still show.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "doc_fixture.h"
#include "platform/context.h"

namespace qw {
namespace {

constexpr int kHalf = 500;

// What a tick of the program does for each step here: the step, then the traces sample.
void Steps(CQwellDoc& doc, int steps) {
  for (int i = 0; i < steps; ++i) {
    ASSERT_TRUE(doc.MainStep());
    doc.RefreshDataBars(false);
  }
}

void ForgetWhatTheFileCannotHold(CQWObject& obj, double simTime) {
  if (CQWSimpleObject* body = obj.AsBody()) {
    body->lastContactPartner = nullptr;
    body->lastContactOverlap = 0.0f;
    // A loaded world's clock starts from 0, and the time of a track's last point with it.
    body->lastTrackTime = simTime;
  }
  if (CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
    for (auto& child : compound->children) ForgetWhatTheFileCannotHold(*child, simTime);
    for (auto& bond : compound->bonds) {
      bond->lastDeformation = 0.0f;
      bond->hardening = 1.0f;
    }
  }
}

class SaveAndContinue : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalContext(); }
  void TearDown() override { ResetGlobalContext(); }
};

TEST_F(SaveAndContinue, EveryBuiltInWorldContinuesFromItsFileBitForBit) {
  for (int i = 0; i < kWorldCount; ++i) {
    SCOPED_TRACE(WorldAt(i)->name);
    auto straight = std::make_unique<CQwellDoc>();
    BuildNewDocument(*straight, i);
    Steps(*straight, kHalf);
    const std::vector<std::uint8_t> halfway = SaveDocumentBytes(*straight);
    ForgetWhatTheFileCannotHold(*straight->world, straight->simTime);
    Steps(*straight, kHalf);

    auto resumed = std::make_unique<CQwellDoc>();
    std::string error;
    ASSERT_TRUE(LoadDocumentBytes(*resumed, halfway, &error, &test::DocRegistry())) << error;
    Steps(*resumed, kHalf);
    EXPECT_EQ(SaveDocumentBytes(*resumed), SaveDocumentBytes(*straight));
  }
}

// The memories the file does not keep matter only where damped contacts or working bonds
// last across the save: the meshing cog wheels and the crumpling cars.
TEST_F(SaveAndContinue, ForgettingTheMemoriesChangesOnlyDampedContactsAndWorkingBonds) {
  const auto endsAlike = [](int world) {
    CQwellDoc plain, forgetting;
    BuildNewDocument(plain, world);
    BuildNewDocument(forgetting, world);
    Steps(plain, kHalf);
    Steps(forgetting, kHalf);
    ForgetWhatTheFileCannotHold(*forgetting.world, forgetting.simTime);
    Steps(plain, 1);
    Steps(forgetting, 1);
    return SaveDocumentBytes(plain) == SaveDocumentBytes(forgetting);
  };
  EXPECT_TRUE(endsAlike(0));    // balls1: contacts without damping
  EXPECT_FALSE(endsAlike(8));   // cog wheels: rims with damping 0.5 in contact
  EXPECT_FALSE(endsAlike(11));  // shunt crash: bonds deforming as the cars meet
}

}  // namespace
}  // namespace qw
