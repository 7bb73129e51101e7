#pragma once

#include <memory>

namespace qw {

class CQWCompoundObject;
class CQwellDoc;

// The world root of a new document with the objects of a built-in world kind; a kind the
// catalogue does not know gives an empty world.
std::unique_ptr<CQWCompoundObject> BuildCatalogueWorld(int kind, CQwellDoc* doc);

}  // namespace qw
