#pragma once

#include <cstdint>
#include <string>

namespace qw {

// A remote code names a target and a parameter: the low 16 bits are an object's remote
// identifier, the high 16 bits the parameter kind.
constexpr std::uint32_t RemoteIdOf(std::uint32_t code) { return code & 0xFFFFu; }
constexpr std::uint32_t RemoteKindOf(std::uint32_t code) { return code >> 16; }
constexpr std::uint32_t MakeRemoteCode(std::uint32_t kind, std::uint32_t id) { return (kind << 16) | (id & 0xFFFFu); }

// Parameter kinds. Kind 0 only asks whether the identifier is known; the classes interpret
// the others, and every object understands kRemoteDelete: queue it for deletion after the step.
enum RemoteKind : std::uint32_t {
  kRemoteIdentify = 0,
  kRemoteMass = 1,  // a compound's torque
  kRemoteRadius = 2,
  kRemoteMassAtConstantDensity = 3,
  kRemoteStiffness = 4,
  kRemoteDamping = 8,
  kRemoteElasticity = 16,
  kRemoteSpinTilt = 32,
  kRemoteGravitates = 64,
  kRemoteReleasePiston = 128,
  kRemoteHoldPiston = 129,
  kRemoteDelete = 0x2000,
};

// The second interface of every simulated object: numbered parameters set and read from
// web pages, and the mouse and key events of a view that handed the mouse to the object.
// Every implementation is a CQWObject, so a target leads back to its object
// (CQWObject::FromRemote).
class QWRemoteTarget {
 public:
  // A change when out is null, else a query answered through out. anyId applies the
  // command whatever the identifier (a proxy acting for its linked objects); it is named
  // apart from the bodies' force, which the objects' own code writes.
  virtual bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) = 0;
  virtual bool IsTouched() const = 0;
  // A view passes a non-zero value when it attaches the object as its mouse controller, 0 when it lets go.
  virtual void SetTouched(int touched) = 0;
  virtual QWRemoteTarget* GetMouseController() = 0;
  // Each answers true to let the view go on with its own handling, false to consume the event.
  virtual bool OnLButtonDown(unsigned flags, int x, int y) = 0;
  virtual bool OnLButtonUp(unsigned flags, int x, int y) = 0;
  virtual bool OnMouseMove(unsigned flags, int x, int y) = 0;
  virtual bool OnRButtonDown(unsigned flags, int x, int y) = 0;
  virtual bool OnRButtonUp(unsigned flags, int x, int y) = 0;
  virtual bool OnKeyDown(unsigned key, unsigned repeat, unsigned flags) = 0;
  virtual bool OnKeyUp(unsigned key, unsigned repeat, unsigned flags) = 0;
  // What the mouse does now, for the status bar, while a view has attached the object as its
  // mouse controller, or (attached false) while the object offers itself as one; empty: nothing
  // worth saying.
  virtual std::string MouseHint(bool /*attached*/) const { return {}; }

 protected:
  ~QWRemoteTarget() = default;
};

}  // namespace qw
