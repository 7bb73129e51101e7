#include "compound/world_catalogue.h"

#include "compound/compound_object.h"

namespace qw {

// MERGE-PENDING: the catalogue arrives with the full compound and the contact bodies.
std::unique_ptr<CQWCompoundObject> BuildCatalogueWorld(int, CQwellDoc*) { return nullptr; }

}  // namespace qw
