#pragma once

#include "core/impulse_sphere.h"

namespace qw {

class CQWSnookerBall;

// The cue: an impact sphere that stands behind the white on the line of aim and follows a
// target distance like a damped spring. The mouse turns the aim, and with its button held
// draws the target back; the release strikes the white at the speed the pull asked for. The
// game compound holds it outside its lists and steps it only while every ball rests.
class CSnookerCue : public CQWImpulseSphere {
 public:
  static constexpr float kGain = 25.0f;
  static constexpr float kRestDistance = 0.15f;
  static constexpr float kMaxDistance = 0.3f;
  static constexpr float kMinDistance = 0.001f;
  // The white's speed (m/s) when the cue is drawn back as far as it goes.
  static constexpr float kMaxShotSpeed = 8.0f;

  CSnookerCue();

  // Back to the rest distance, standing still.
  void Reset();
  // Follows the target: speed, then distance; puts the cue on the line of aim.
  void Move(float dt);
  // The cue's place and velocity from the white, the aim and the cue's own distance and speed.
  void Place();
  // The unit vector from the white towards the cue.
  Vec3 AimDirection() const;
  // Mouse moves: across the view turns the aim; with the left button held (flag 1), down the
  // view draws the cue back and up pushes it forward again, the aim kept.
  bool OnMouseMove(unsigned flags, int x, int y) override;
  // The button is released: a drawn cue strikes, at Power() of the greatest speed.
  void Release();
  // How far the cue is drawn back, from 0 at rest to 1 as far as it goes.
  float Power() const;
  bool Drawn() const { return Power() > 0.0f; }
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
