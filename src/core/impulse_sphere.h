#pragma once

#include "core/simple_sphere.h"

namespace qw {

// An impact sphere. Two of them, or one and a hard plane, collide through an instantaneous
// impulse with restitution instead of the soft spring: the pair is moved back to the moment
// of contact, slow or resting contacts fall back to the spring, and walls may take off
// tangential speed. Impacts ask the document for finer steps and make a sound.
class CQWImpulseSphere : public CQWSimpleSphere {
  QW_DECLARE_SERIAL(CQWImpulseSphere)

 public:
  static constexpr std::uint16_t kVersion = 1;
  // Impacts move both bodies back along their velocities to the moment of contact.
  static constexpr bool kMoveBackToContact = true;
  // Impacts that reach back further than a step would be taken as resting contacts.
  static constexpr bool kRejectTooDeepImpacts = false;

  CQWImpulseSphere();

  void Serialize(Archive& ar) override;
  Vec3* ContactForce(Vec3* out, CQWObject* other, bool recordPE) override;
  Vec3* PairImpulse(Vec3* out, CQWObject* other) override;
};

}  // namespace qw
