/*
 * Asks each member what it is once and keeps the answers in a table indexed like the child list.
 * Refresh derives a key from the host and the pool, keeps the table while that key matches, and
 * otherwise asks every member again and stores the new key, so it has to run before the table is
 * read.
 */
#include "compound/member_kinds.h"

#include <cstdio>
#include <cstdlib>

#include "compound/child_list.h"
#include "core/simple_object.h"
#include "core/world_host.h"

namespace qw {

MemberKinds::Kind MemberKinds::Ask(const CQWObject& obj) {
  Kind kind;
  const CQWSimpleObject* body = obj.AsBody();
  // A member that is not a simple body keeps the defaults: no flags and kNotPlain.
  if (!body) return kind;
  const bool contactOnly = obj.InteractsOnlyOnContact();
  // A body with a proxy gets neither of the row flags, even when its class is a plain sphere.
  const bool ownBody = IsPlainSphereClass(obj) && !body->proxy();
  if (contactOnly) kind.flags |= kContactOnly;
  if (ownBody) kind.flags |= kOwnRadius | kStepsInRows;
  if (obj.IsFreeNow()) kind.flags |= kFreeNow;
  if (body->trackOn()) kind.flags |= kTracks;
  kind.plain = contactOnly ? PlainSphereKindOf(obj) : PlainGravitatingKindOf(obj);
  return kind;
}

MemberKinds::Key MemberKinds::KeyOf(const ChildList& children, const WorldHost* host) {
  Key key;
  key.host = host;
  key.membership = children.Pool().Membership();
  if (host) {
    key.epoch = host->EditEpoch();
    key.heldStill = host->ObjectHeldStill();
    key.mutualGravitation = host->Settings().mutualGravitation;
  }
  return key;
}

void MemberKinds::AskAll(const ChildList& children) {
  kinds_.resize(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) kinds_[i] = Ask(*children[i]);
}

void MemberKinds::Refresh(const ChildList& children, const WorldHost* host) {
  const Key key = KeyOf(children, host);
  if (kept_ && key == key_) {
    if (verify) Compare(children);
    return;
  }
  AskAll(children);
  key_ = key;
  // Outside a world no edit is counted: nothing can be kept.
  kept_ = host != nullptr;
}

// Indexing kinds_ by child position relies on Refresh calling this only while the pool's
// membership matches the kept key.
void MemberKinds::Compare(const ChildList& children) const {
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Kind now = Ask(*children[i]);
    if (now == kinds_[i]) continue;
    char what[200];
    std::snprintf(
        what, sizeof what,
        "member %zu (\"%s\") changed without telling its world: kept flags %u and plain kind %u, now %u and %u", i,
        children[i]->name.c_str(), unsigned(kinds_[i].flags), unsigned(kinds_[i].plain), unsigned(now.flags),
        unsigned(now.plain));
    // With a handler only the first difference is reported, and the kept answers stay as they
    // were.
    if (onDisagreement) {
      onDisagreement(what);
      return;
    }
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

}  // namespace qw
