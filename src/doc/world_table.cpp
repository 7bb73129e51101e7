/*
 * Holds the fixed table of built-in worlds and sorts their kinds into groups. A caller finds an
 * entry by its position, takes the kind from it and can pass that kind to the group tests.
 * Position and kind are separate numbers: position 3 holds kind 7.
 */
#include "doc/world_table.h"

namespace qw {

namespace {

// Row order is the index that WorldAt takes, so a row inserted in the middle shifts the index of
// those after it. kWorldCount has to change with the rows: too many do not compile, while too few
// leave entries with null names at the end.
constexpr WorldEntry kWorlds[kWorldCount] = {
    {"balls1", 0, "Seventeen balls fall onto three fixed ones and bounce between two walls."},
    {"balls2", 1, "Seven balls dropped in one column bounce on the floor between two walls."},
    {"3 body orbit", 5, "A moon circles a planet that circles a sun, all three pulling on each other."},
    {"bricks1", 7, "A leaning stack of four block bricks topples onto a row of fixed balls."},
    {"bricks2", 9, "A leaning stack of four bar bricks topples onto a row of fixed balls."},
    {"solar system", 12, "The Sun, the planets and the Moon, moving on from their real places of 9 April 2001."},
    {"satellites", 14, "Three satellites round the Earth: an elliptical, a polar and a geostationary orbit."},
    {"geocentric universe", 15, "The solar system as seen from the Earth: the planets' paths loop back on themselves."},
    {"cog wheels", 16, "Two wheels of spheres whose rims mesh like gear teeth, 60 teeth against 15."},
    {"comet solar system", 17, "The solar system with a comet racing through it on a long orbit."},
    {"crumple/bounce crash into wall", 20,
     "Two cars hit a wall: one crumples and creeps back, the other bounces back whole."},
    {"crumple/bounce shunt crash", 22, "A heavy block shunts two cars into a wall: one crumples, the other bounces."},
    {"crumple/bounce head-on collision", 21,
     "Three head-on collisions: crumple with crumple, crumple with bounce, bounce with bounce."},
    {"big/small head-on collision", 23,
     "Three head-on collisions of crumpling cars: heavy with heavy, light with heavy, light with light."},
    {"slow/fast crash into wall; crumple", 24, "Cars at 5 m/s and at 10 m/s hit a wall and crumple."},
    {"slow/fast crash into wall; bounce", 25, "Cars at 5 m/s and at 10 m/s hit a wall and bounce back whole."},
    {"perfect gas 1D", 30, "Twenty-two molecules in a box that move only along one line."},
    {"perfect gas 2D", 31, "Twenty-two molecules in a box that spread their motion over a plane."},
    {"perfect gas 3D", 32, "Twenty-two molecules in a box moving in three dimensions: their pressure and speeds."},
    {"gas piston 1", 33, "A gas under a heavy piston: its volume, temperature and pressure against each other."},
    {"gas piston 2", 34, "The gas of \"perfect gas 3D\" under the piston of \"gas piston 1\"."},
    {"gas piston 3", 35,
     "The gas of \"gas piston 2\" with its piston let go, floating on the impacts of the molecules."},
    {"snooker", 10, "Snooker for two players: take mouse control to play with the cue."},
};

}  // namespace

// Index 22 gives the last entry; 23 and -1 give null. The pointer leads into the constant table,
// so it stays valid and the caller must not free it.
const WorldEntry* WorldAt(int index) { return index >= 0 && index < kWorldCount ? &kWorlds[index] : nullptr; }

// Listed singly because kinds 14 and 16 lie between them and do not belong to the group.
bool IsSolarKind(int kind) { return kind == 12 || kind == 15 || kind == 17; }
bool IsCrashKind(int kind) { return kind >= 20 && kind <= 25; }
bool IsGasKind(int kind) { return kind >= 30 && kind <= 35; }
// A subset of the gas kinds: 33 passes both tests, 32 only IsGasKind. Code that treats the two
// differently has to ask this one as well.
bool IsPistonKind(int kind) { return kind >= 33 && kind <= 35; }

}  // namespace qw
