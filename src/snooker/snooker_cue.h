#pragma once

#include "core/impulse_sphere.h"

namespace qw {

class CQWSnookerBall;

// The cue: an impact sphere that stands behind the white on the line of aim and follows a
// target distance like a damped spring, so that a quick push of the mouse strikes the white.
// The game compound holds it outside its lists and steps it only while every ball rests.
class CSnookerCue : public CQWImpulseSphere {
 public:
  static constexpr float kGain = 25.0f;
  static constexpr float kRestDistance = 0.15f;
  static constexpr float kMaxDistance = 0.3f;
  static constexpr float kMinDistance = 0.001f;

  CSnookerCue();

  // Back to the rest distance, standing still.
  void Reset();
  // Follows the target: speed, then distance; puts the cue on the line of aim.
  void Move(float dt);
  // The cue's place and velocity from the white, the aim and the cue's own distance and speed.
  void Place();
  // The unit vector from the white towards the cue.
  Vec3 AimDirection() const;
  // Mouse moves: across the view turns the aim, up and down pushes and draws the cue.
  bool OnMouseMove(unsigned flags, int x, int y) override;
  // Sets the cue moving at the white so that the impact sends the white off at speed along
  // direction (the way it goes, in radians from -z towards +x).
  void Strike(float direction, float speed);
  // The stick, behind the tip, while the player aims.
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;

  CQWSnookerBall* cueBall = nullptr;
  float aimAngle = 1.5707963f;
  float cueDistance = 0.08f;
  float cueSpeed = 0.0f;
  float cueTarget = kRestDistance;
  float cuePreviousTarget = kRestDistance;
  float cueGain = kGain;

 private:
  bool Aiming() const;
  Vec3 Butt() const;

  bool mouseKnown_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
};

}  // namespace qw
