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

}  // namespace qw
