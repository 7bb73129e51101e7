#pragma once

#include <array>
#include <cstdint>

#include "core/impulse_sphere.h"
#include "doc/document_settings.h"

namespace qw {

// A snooker ball: an impact sphere that knows its colour value, rolls to a stop on the cloth
// and tells the game compound (its parent) when it starts or stops moving. It keeps a ring
// of drawn positions so that the views can show it from the position buffer.
class CQWSnookerBall : public CQWImpulseSphere {
  QW_DECLARE_SERIAL(CQWSnookerBall)

 public:
  static constexpr std::uint16_t kVersion = 2;
  static constexpr int kRingSize = DocumentSettings::kPositionRingSize;

  CQWSnookerBall() = default;
  // A ball of the value's colour, its mass and radius as given.
  CQWSnookerBall(int value, float mass, float radius);

  // "White", "Red" ... "Black"; the colour of a value.
  static const char* NameOf(int value);
  static COLORREF ColourOf(int value);
  static bool IsBall(const CQWObject* obj) { return obj && obj->IsKindOf(QW_RUNTIME_CLASS(CQWSnookerBall)); }

  void Serialize(Archive& ar) override;
  void Interact(CQWObject* other) override;
  // The rolling resistance of the cloth: a deceleration of speed·μ + ballFrictionDecel
  // against the ball's motion over a horizontal plane; nothing against anything else.
  Vec3* SurfaceForce(Vec3* out, CQWSimpleObject* other, float overlap) override;
  float GetFriction() const override { return ballRollingFriction; }
  void OnStepHook(int index) override;
  Vec3* GetDrawPosition(Vec3* out) const override;
  bool RestoreState() override;
  // A ball tells its game when it starts and stops: the game must see every pair it is in.
  bool InteractsOnlyOnContact() const override { return false; }

  int value = 0;
  std::array<Vec3, kRingSize> positionRing{};

  // Shared by every ball; each ball stores them and the last one read sets them.
  static float ballRollingFriction;
  static float ballFrictionDecel;

 private:
  void TellParent(int event);
};

}  // namespace qw
