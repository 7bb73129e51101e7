#pragma once

namespace qw {

class ClassRegistry;

// The world kind of the snooker game in the world catalogue.
constexpr int kSnookerKind = 10;

// Registers the game's classes for loading and its world with the catalogue; a program that
// offers the game calls it once at start-up.
void RegisterSnookerGame(ClassRegistry& registry);

}  // namespace qw
