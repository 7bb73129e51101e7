#pragma once

#include <memory>

namespace qw {

class CQWCompoundObject;
class WorldHost;
struct WorldExtras;

// The world root held by host, with the objects of a built-in world kind; a kind the
// catalogue does not know gives an empty world. What the world asks of its document beside
// its objects is added to extras.
std::unique_ptr<CQWCompoundObject> BuildCatalogueWorld(int kind, WorldHost* host, WorldExtras& extras);

// A world whose root is of a class of a layer above (the snooker game): that layer gives the
// catalogue its builder at start-up, and the catalogue builds the kind with it from then on.
using CatalogueBuilder = std::unique_ptr<CQWCompoundObject> (*)(WorldHost* host, WorldExtras& extras);
void RegisterCatalogueWorld(int kind, CatalogueBuilder builder);

}  // namespace qw
