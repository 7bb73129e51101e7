// In every test program, what the pair pass and the motion keep about each member from one
// step to the next is asked afresh at every use and compared: a writer of a body's settings
// that does not tell the world fails the test that made it write.
#include <gtest/gtest.h>

#include <string>

#include "compound/member_kinds.h"

namespace qw::test {
namespace {

void Disagreement(const std::string& what) { ADD_FAILURE() << what; }

[[maybe_unused]] const bool kInstalled =
    (MemberKinds::verify = true, MemberKinds::onDisagreement = &Disagreement, true);

}  // namespace
}  // namespace qw::test
