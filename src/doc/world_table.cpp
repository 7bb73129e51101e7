#include "doc/world_table.h"

namespace qw {

namespace {

constexpr WorldEntry kWorlds[kWorldCount] = {
    {"balls1", 0},
    {"balls2", 1},
    {"3 body orbit", 5},
    {"bricks1", 7},
    {"bricks2", 9},
    {"solar system", 12},
    {"satellites", 14},
    {"geocentric universe", 15},
    {"cog wheels", 16},
    {"comet solar system", 17},
    {"crumple/bounce crash into wall", 20},
    {"crumple/bounce shunt crash", 22},
    {"crumple/bounce head-on collision", 21},
    {"big/small head-on collision", 23},
    {"slow/fast crash into wall; crumple", 24},
    {"slow/fast crash into wall; bounce", 25},
    {"perfect gas 1D", 30},
    {"perfect gas 2D", 31},
    {"perfect gas 3D", 32},
    {"gas piston 1", 33},
    {"gas piston 2", 34},
    {"gas piston 3", 35},
    {"snooker", 10},
};

}  // namespace

const WorldEntry* WorldAt(int index) { return index >= 0 && index < kWorldCount ? &kWorlds[index] : nullptr; }

bool IsSolarKind(int kind) { return kind == 12 || kind == 15 || kind == 17; }
bool IsCrashKind(int kind) { return kind >= 20 && kind <= 25; }
bool IsGasKind(int kind) { return kind >= 30 && kind <= 35; }
bool IsPistonKind(int kind) { return kind >= 33 && kind <= 35; }

}  // namespace qw
