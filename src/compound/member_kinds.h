#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/sphere_pair.h"

namespace qw {

class ChildList;
class CQWObject;
class WorldHost;

// What the pair pass and the motion decide about each member of a compound before they run:
// whether it meets others only on contact, whether its pairs and its motion may take the
// inline paths over the rows, whether it is free. Asking every member every step would touch
// every object; the answers are kept instead, and asked again only when something they depend
// on may have changed: the members (the pool's membership), any edit of a body of the world
// (the host's edit epoch, which every setter of such a setting counts), the object the mouse
// holds still, and mutual gravitation. A compound outside any world asks every time.
//
// With Verify on (the tests and the world fuzzer), every use asks afresh and compares: a
// writer that changed a setting without telling the world shows there.
class MemberKinds {
 public:
  enum Flag : std::uint8_t {
    kContactOnly = 1,
    // Its radius is its row's: GetRadius needs no call.
    kOwnRadius = 2,
    kFreeNow = 4,
    // It moves as a body does, from its row: the motion needs no call.
    kStepsInRows = 8,
    kTracks = 16,
  };
  struct Kind {
    std::uint8_t flags = 0;
    PlainSphereKind plain = kNotPlain;
    friend bool operator==(const Kind&, const Kind&) = default;
  };

  // Brings the answers up to date for the members of children, in the world of host.
  void Refresh(const ChildList& children, const WorldHost* host);
  const Kind& operator[](std::size_t i) const { return kinds_[i]; }
  bool Has(std::size_t i, Flag flag) const { return (kinds_[i].flags & flag) != 0; }
  std::size_t size() const { return kinds_.size(); }

  // The answers for one member, asked of it.
  static Kind Ask(const CQWObject& obj);

  // Every use asks afresh and compares with what was kept; a difference is reported through
  // onDisagreement, or ends the program when there is none.
  static inline bool verify = false;
  static inline void (*onDisagreement)(const std::string& what) = nullptr;

 private:
  struct Key {
    const WorldHost* host = nullptr;
    std::uint64_t epoch = 0;
    std::uint64_t membership = 0;
    const CQWObject* heldStill = nullptr;
    int mutualGravitation = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  static Key KeyOf(const ChildList& children, const WorldHost* host);
  void AskAll(const ChildList& children);
  void Compare(const ChildList& children) const;

  std::vector<Kind> kinds_;
  Key key_;
  bool kept_ = false;
};

}  // namespace qw
