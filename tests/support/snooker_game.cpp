// Every test program knows the snooker game as the programs do: its classes load and the
// catalogue builds its world.
#include "platform/class_registry.h"
#include "snooker/snooker_world.h"

namespace qw::test {
namespace {

const bool registered = (RegisterSnookerGame(ClassRegistry::Global()), true);

}  // namespace
}  // namespace qw::test
