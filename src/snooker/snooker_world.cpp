#include "snooker/snooker_world.h"

#include "compound/world_catalogue.h"
#include "compound/world_extras.h"
#include "core/constant_accn.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"
#include "snooker/snooker_table.h"
#include "snooker/table_geometry.h"

namespace qw {

namespace {

// A game in real time, in steps short enough that a ball at speed meets what it passes,
// seen from above with the whole table in the view.
void ApplySnookerSettings(CQwellDoc& doc) {
  doc.timeStep = 0.001f;
  doc.timeScaling = 1.0f;
  doc.drawInClicks = 0;
  doc.drawInterval = 0.03f;
  // The top view turned a quarter: the baulk end on the left, the black's on the right.
  doc.planeTransforms[1] = {.a = 0.0f, .b = -1.0f, .d = 0.0f, .c = 1.0f};
  // The bottom left corner of a view, in the turned plane, a little off the table.
  doc.viewOrigin = {-(snooker::kLength + 0.15f), 0.0f, -0.15f};
  doc.planeViewZoom = 0.03f;
  doc.showVelocity = 0;
  doc.showForces = 0;
  doc.savedViewIndex = 2;
  doc.askPlayersNames = 1;
}

// Gravity, then the table, whose builders add the balls and the bed to the game.
std::unique_ptr<CQWCompoundObject> BuildSnookerWorld(WorldHost* host, WorldExtras& extras) {
  auto game = std::make_unique<CSnookerParent>(host);
  game->Add(std::make_unique<CConstantAccn>(0.0f, -10.0f, 0.0f));
  CSnookerTable* table = game->Add(std::make_unique<CSnookerTable>(CSnookerTable::Build{}));
  table->RackBalls();
  table->AddBed();
  // The cameras look down the table from behind the baulk end, as a player does.
  extras.cameras = WorldExtras::CameraStart{.lookFrom = {snooker::kWidth / 2.0f, 0.6f, snooker::kLength + 1.0f},
                                            .direction = {0.0f, -0.3f, -1.0f},
                                            .zoom = 0.08f,
                                            .focusDistance = 1.5f};
  return game;
}

}  // namespace

void RegisterSnookerGame(ClassRegistry& registry) {
  for (const RuntimeClass* cls :
       {QW_RUNTIME_CLASS(CSnookerParent), QW_RUNTIME_CLASS(CSnookerTable), QW_RUNTIME_CLASS(CQWSnookerBall)}) {
    registry.Register(cls);
  }
  RegisterCatalogueWorld(kSnookerKind, &BuildSnookerWorld);
  RegisterWorldSettings(kSnookerKind, &ApplySnookerSettings);
}

}  // namespace qw
