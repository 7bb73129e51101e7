#pragma once

#include <memory>

namespace qw {

class CQWCompoundObject;
class WorldHost;

// The world root held by host, with the objects of a built-in world kind; a kind the
// catalogue does not know gives an empty world.
std::unique_ptr<CQWCompoundObject> BuildCatalogueWorld(int kind, WorldHost* host);

}  // namespace qw
