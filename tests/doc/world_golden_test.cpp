// Every built-in world, run for 3,000 main steps, ends in exactly the state it ended in when
// these hashes were taken. A change that moves any bit of any body shows here; a change meant
// to alter the physics must say which worlds it alters and why, and update their hashes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "compound/world_state_hash.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/context.h"

namespace qw {
namespace {

constexpr int kSteps = 3000;

std::uint64_t HashAfterRun(int worldIndex) {
  ResetGlobalContext();
  auto doc = std::make_unique<CQwellDoc>();
  BuildNewDocument(*doc, worldIndex);
  for (int i = 0; i < kSteps; ++i) doc->MainStep();
  const std::uint64_t hash = WorldStateHash(doc->world.get()).Value();
  doc.reset();
  ResetGlobalContext();
  return hash;
}

// By dialog index.
constexpr std::array<std::uint64_t, kWorldCount> kGolden = {
    0x346993BCFD0DC8CCull,  // balls1
    0x9B5EC6F5276D686Full,  // balls2
    0xE8F2866177CB8834ull,  // 3 body orbit
    0xFF8272680EFE2539ull,  // bricks1
    0x0CD0C499FDBD9EA1ull,  // bricks2
    0x1B55715CB8C518BBull,  // solar system
    0x5E47AEAB153457D0ull,  // satellites
    // The solar system's bodies; only the paths it records differ.
    0x1B55715CB8C518BBull,  // geocentric universe
    0xBE8FD01E5B9D4ADFull,  // cog wheels
    0xB3EFA23A00F08DDDull,  // comet solar system
    0xE8F1FAEAEE6B0252ull,  // crumple/bounce crash into wall
    0x51B8A5A6449EDE02ull,  // crumple/bounce shunt crash
    0xACB93F226E088813ull,  // crumple/bounce head-on collision
    0x60314F5E7B67940Full,  // big/small head-on collision
    0x64614F77192F3B41ull,  // slow/fast crash into wall; crumple
    0x9D7A98D648A7C091ull,  // slow/fast crash into wall; bounce
    0x7862F1769F35DAABull,  // perfect gas 1D
    0x7D2FBA636A582E93ull,  // perfect gas 2D
    0x803B55577B4C7D0Full,  // perfect gas 3D
    0xBC2F6D43095B80C3ull,  // gas piston 1
    // Its piston stands still unless driven, so without the heater of its temperature trace
    // (the traces do not sample here) its gas runs exactly as the perfect gas 3D.
    0x803B55577B4C7D0Full,  // gas piston 2
    0xAD26F9E1F3EFDDB0ull,  // gas piston 3
    0x33572D72E3F5FE31ull,  // snooker
};

TEST(WorldGolden, EveryBuiltInWorldEndsInTheSameBitsAfter3000Steps) {
  for (int i = 0; i < kWorldCount; ++i) {
    EXPECT_EQ(HashAfterRun(i), kGolden[std::size_t(i)]) << "world " << i << " \"" << WorldAt(i)->name << "\"";
  }
}

}  // namespace
}  // namespace qw
