/*
 * Implements what all bodies share: saving and loading, remote parameters, pair forces, merging,
 * the step, and the vectors and arrows a view shows. Interact decides who leads a pair, then adds
 * an equal and opposite impulse and force to the accumulators of both bodies; Step afterwards
 * turns the accumulated state into velocity and then position. The moving state is reached through
 * slot_, which points either at storage the body owns or at a row of a BodyPool, so the accessors
 * work the same in both cases. Properties such as mass and radius exist twice: the stored value,
 * and the effective one from the Get methods, which a proxy overrides.
 */
#include "core/simple_object.h"

#include <algorithm>
#include <cmath>

#include "core/body_motion.h"
#include "core/body_pool.h"
#include "core/constant_accn.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/track_item.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/portable_math.h"

namespace qw {

QW_IMPLEMENT_RUNTIME_CLASS(CQWSimpleObject, CQWObject, 1)

namespace {

constexpr float kPi = 3.1415927f;

// Captures a property's value before its first remote change, so later changes scale
// the original value rather than compound on each other.
void Capture(int& recorded, float& unscaled, float current) {
  // With a mass of 2, a remote value of 3 gives 6 and a later value of 4 gives 8, not 24, because
  // both scale the captured 2.
  if (!recorded) {
    unscaled = current;
    recorded = 1;
  }
}

// A remote change takes a property only to a finite value in its physical range: a mass above
// 0, a size, spring, damping or restitution of at least 0. Anything else leaves the body as it is.
bool Physical(float v, bool aboveZero) { return std::isfinite(v) && (aboveZero ? v > 0.0f : v >= 0.0f); }

// A rejected value is dropped silently; the remote command still counts as handled.
void SetPhysical(float& property, float v, bool aboveZero = false) {
  if (Physical(v, aboveZero)) property = v;
}

// A query answers the current value times the scale, or the ratio to the unscaled value.
float RemoteAnswer(float current, float unscaled, float scale) {
  // A scale of 0 selects the ratio: a current 6 over an unscaled 2 answers 3, while a scale of 10
  // would answer 60. An unscaled value of 0 has no ratio and answers 0.
  if (scale != 0.0f) return current * scale;
  return unscaled != 0.0f ? current / unscaled : 0.0f;
}

}  // namespace

// slot_ is initialised from own_, so own_ has to be declared before slot_ in the class. The state
// pointer must be set before any accessor runs, since they all go through slot_.
CQWSimpleObject::CQWSimpleObject() : own_(std::make_unique<OwnState>()), slot_(&own_->slot) {
  own_->slot.state = &own_->state;
}

// Moves the body out of the given slot into storage of its own. The state is copied and the
// display moved before own_ is replaced, because replacing own_ frees whatever it held.
void CQWSimpleObject::TakeOwnState(BodySlot& slot) {
  auto own = std::make_unique<OwnState>();
  own->state = *slot.state;
  own->slot.display = std::move(slot.display);
  // The new slot must point at the copied state; keeping the source's pointer would leave the body
  // tied to storage it no longer uses.
  own->slot.state = &own->state;
  own_ = std::move(own);
  slot_ = &own_->slot;
}

// Makes the averager on first use: for a pooled body through the pool, otherwise for this body
// alone. Code that only reads should use DisplayedAverage or LongTermAverage, which create
// nothing.
AveragerRef CQWSimpleObject::displayAverager() {
  if (BodyPool* pool = slot_->pool) {
    pool->MakeAveragers();
    return pool->Averager(pool->RowOf(*slot_));
  }
  if (!own_->averager) own_->averager = std::make_unique<VectorAverager>();
  return own_->averager->Ref();
}

bool CQWSimpleObject::HasAverager() const {
  return slot_->pool ? slot_->pool->AveragersMade() : own_->averager != nullptr;
}

// Reads without creating: a body with no averager answers from a shared default one, so the
// returned reference is valid either way.
const Vec3& CQWSimpleObject::DisplayedAverage() const {
  static const VectorAverager kNone;
  if (const BodyPool* pool = slot_->pool) {
    const AveragerRef::Head* head = pool->AveragerHead(pool->RowOf(*slot_));
    return head ? head->average : kNone.Average();
  }
  return (own_->averager ? *own_->averager : kNone).Average();
}

// Works like DisplayedAverage but reads the tail part of the pool's averager, which is stored
// apart from the head.
const Vec3& CQWSimpleObject::LongTermAverage() const {
  static const VectorAverager kNone;
  if (const BodyPool* pool = slot_->pool) {
    const AveragerRef::Tail* tail = pool->AveragerTail(pool->RowOf(*slot_));
    return tail ? AveragerRef::LongTermOf(*tail) : kNone.LongTermAverage();
  }
  return (own_->averager ? *own_->averager : kNone).LongTermAverage();
}

// A body without a parent has nobody to tell. AbandonLoad clears parent after a failed load, which
// keeps this call away from a parent that may be gone.
CQWSimpleObject::~CQWSimpleObject() {
  // No bond anywhere in the world may keep pointing at a dead body.
  if (parent) parent->ForgetBondsOf(this);
  track.reset();
}

// ---- persistence

void CQWSimpleObject::Serialize(Archive& ar) {
  CQWObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    // The order here is the file format: the reading loop below lists the same six values in the
    // same order.
    for (float f : {mass(), friction, elasticity, damping, stiffness, radius()}) ar.WriteFloat(f);
    ar.WriteWord(std::uint16_t(mergeable_));
    ar.WriteWord(std::uint16_t(hardCollisions()));
    ar.WriteWord(std::uint16_t(fieldKind_));
    ar.WriteWord(std::uint16_t(surfaceForces_));
    SerializeTrack(ar, kVersion);
    ar.WriteWord(std::uint16_t(outline));
    ar.WriteWord(std::uint16_t(displaySizeMode));
    ar.WriteWord(std::uint16_t(gravitates_));
    spinAxis.Serialize(ar);
    ar.WriteFloat(angularVelocity());
    ar.WriteFloat(angle());
    ar.WriteObject(trackReference);
    ar.WriteWord(std::uint16_t(reservedWord));
    velocity().Serialize(ar);
    position().Serialize(ar);
  } else {
    const std::uint16_t v = ar.ReadWord();
    // A newer record may hold fields this code cannot skip, so reading on would take every later
    // value from the wrong place.
    if (v > kVersion) Archive::Fail("a body record of a newer version");
    for (float* f : {&mass(), &friction, &elasticity, &damping, &stiffness, &radius()}) *f = ar.ReadFloat();
    mergeable_ = ar.ReadWord();
    hardCollisions() = ar.ReadWord();
    fieldKind_ = ar.ReadWord();
    if (fieldKind_ != kOrdinaryBody && fieldKind_ != kFieldLike) Archive::Fail("a field kind no body has");
    // Each version test matches the record version that added the fields; a version 2 record, for
    // example, has surface forces but no track. Fields an older record lacks keep the values the
    // body already has. The fields are set directly, so loading does not go through TellOfEdit.
    if (v > 1) surfaceForces_ = ar.ReadWord();
    if (v > 2) {
      SerializeTrack(ar, v);
      outline = ar.ReadWord();
      displaySizeMode = ar.ReadWord();
    }
    if (v > 4) {
      gravitates_ = ar.ReadWord();
      spinAxis.Serialize(ar);
      angularVelocity() = ar.ReadFloat();
      angle() = ar.ReadFloat();
      trackReference = ar.Read<CQWObject>();
    }
    if (v > 5) reservedWord = ar.ReadWord();
    velocity().Serialize(ar);
    position().Serialize(ar);
  }
  previousPosition() = position();
}

void CQWSimpleObject::SerializeTrack(Archive& ar, std::uint16_t version) {
  if (ar.IsStoring()) {
    // Saving a ring switches tracks on again, even when they were switched off after the ring was made.
    SetTrackOn(track ? 1 : 0);
    // The flag tells the reader whether a point list follows, so it has to agree with the test of
    // track below.
    ar.WriteWord(std::uint16_t(trackOn_));
    ar.WriteDword(std::uint32_t(trackLength));
    ar.WriteDouble(trackInterval);
    if (track) {
      ar.WriteDword(std::uint32_t(track->Count()));
      ar.WriteObject(track->GetReference());
      // Next walks a read position kept in the ring, so it has to be rewound for the loop to
      // deliver as many points as the count just written.
      track->RewindRead();
      for (Vec3 p; track->Next(p);) p.Serialize(ar);
    }
    return;
  }

  trackOn_ = ar.ReadWord();
  trackLength = ar.ReadInt();
  if (trackLength < 1 || trackLength > kMaxTrackLength) Archive::Fail("a track length out of range");
  trackInterval = ar.ReadDouble();
  track.reset();
  // With the flag off, neither a count nor a reference was written, so reading must stop here.
  if (!trackOn_) return;
  const std::uint32_t count = ar.ReadDword();
  CQWObject* reference = version > 3 ? ar.Read<CQWObject>() : nullptr;
  // At 12 bytes a point, 120 remaining bytes allow at most 10 points. This stops a damaged count
  // before the loop starts.
  if (count > ar.Remaining() / 12) Archive::Fail("more track points than the stream holds");
  track = std::make_unique<TrackRing>(trackLength, reference);
  // Points go in as stored, already relative to the reference. A ring holds one point less
  // than its length, so a longer list keeps its newest points.
  for (std::uint32_t i = 0; i < count; ++i) {
    Vec3 p;
    p.Serialize(ar);
    track->Push(p);
  }
}

// Copies the other body's stored values, not those it borrows through a proxy. Position, velocity
// and the force accumulators stay as they are. Surface forces and gravitation go through their
// setters because the pair pass has to hear of a change.
void CQWSimpleObject::CopyPropertiesFrom(const CQWSimpleObject& other) {
  elasticity = other.elasticity;
  friction = other.friction;
  SetSurfaceForces(other.surfaceForces_);
  damping = other.damping;
  stiffness = other.stiffness;
  radius() = other.radius();
  mass() = other.mass();
  soundPriority = other.soundPriority;
  soundId = other.soundId;
  soundThreshold = other.soundThreshold;
  SetGravitates(other.gravitates_);
  spinAxis = other.spinAxis;
  angularVelocity() = other.angularVelocity();
  angle() = other.angle();
  outline = other.outline;
  colour = other.colour;
}

// ---- remote parameters

bool CQWSimpleObject::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  const std::uint32_t kind = RemoteKindOf(code);
  // Deletion needs the object's own identifier: a proxy asked on behalf of a body is never queued.
  if (kind == kRemoteDelete) return CQWObject::HandleRemote(code, value, out, anyId, scale);
  if (!anyId && !RemoteMatches(code)) return false;
  // The Get methods read through the proxy, so a change must reach it to have an effect; anyId is
  // true because the proxy has a different identifier. Queries are not forwarded and answer from
  // this body's stored value.
  if (!out && proxy()) proxy()->HandleRemote(code, value, nullptr, true, scale);

  switch (kind) {
    case kRemoteIdentify: return true;
    case kRemoteMass:
    case kRemoteMassAtConstantDensity:
      // Even a query captures the value, so a ratio asked for before any change is 1 for a
      // non-zero mass.
      Capture(massRecorded, unscaledMass, mass());
      if (out) {
        *out = RemoteAnswer(mass(), unscaledMass, scale);
      } else if (kind == kRemoteMass) {
        SetPhysical(mass(), unscaledMass * value, true);
      } else {
        // Mass at constant density: the radius follows the cube root of the mass ratio.
        const float newMass = unscaledMass * value;
        // The ratio is taken to the current mass, because the current radius belongs to it. Going
        // from mass 2 to 16 is a ratio of 8, which about doubles the radius. A massless body has
        // no ratio and keeps its radius.
        const float newRadius =
            mass() != 0.0f ? radius() * float(math::Pow(double(newMass / mass()), double(0.33333f))) : radius();
        // Both values are checked before either is written, so a bad command cannot change the
        // radius without the mass.
        if (Physical(newMass, true) && Physical(newRadius, false)) {
          radius() = newRadius;
          mass() = newMass;
        }
      }
      return true;
    case kRemoteRadius:
      Capture(radiusRecorded, unscaledRadius, radius());
      if (out)
        *out = RemoteAnswer(radius(), unscaledRadius, scale);
      else
        SetPhysical(radius(), unscaledRadius * value);
      return true;
    case kRemoteStiffness:
      Capture(stiffnessRecorded, unscaledStiffness, stiffness);
      if (out)
        *out = RemoteAnswer(stiffness, unscaledStiffness, scale);
      else
        SetPhysical(stiffness, unscaledStiffness * value);
      return true;
    case kRemoteDamping:
      Capture(dampingRecorded, unscaledDamping, damping);
      if (out)
        *out = RemoteAnswer(damping, unscaledDamping, scale);
      else
        SetPhysical(damping, unscaledDamping * value);
      return true;
    case kRemoteElasticity:
      Capture(elasticityRecorded, unscaledElasticity, elasticity);
      if (out)
        *out = RemoteAnswer(elasticity, unscaledElasticity, scale);
      else
        SetPhysical(elasticity, unscaledElasticity * value);
      return true;
    case kRemoteSpinTilt: {
      if (out) return false;
      // The tilt runs from the y axis towards z: 0 gives (0, 1, 0), and 0.5 gives a tangent of 1,
      // so y and z are both about 0.707 after normalising.
      Vec3 axis{0.0f, 1.0f, float(math::Tan(double(value * kPi / 2.0f)))};
      axis.SetLength(1.0f);
      if (std::isfinite(axis.y) && std::isfinite(axis.z)) spinAxis = axis;
      return true;
    }
    case kRemoteGravitates:
      if (out) return false;
      // Converting a float beyond the range of int is undefined, hence the finite test and the
      // clamp. The fraction is cut off, so 0.5 becomes 0 and switches gravitation off.
      if (std::isfinite(value)) SetGravitates(int(std::clamp(value, -2e9f, 2e9f)));
      return true;
    default:
      // Piston commands and unknown kinds: nothing for a body to do.
      return false;
  }
}

// ---- object interface

float CQWSimpleObject::ScaleSpeed(float factor) {
  // Returns the new kinetic energy: mass 2 at speed 3 with factor 2 gives speed 6 and energy 36.
  const float s = velocity().Length();
  // A body at rest has no direction; the stand-by vector only avoids dividing by zero, since the
  // scaled speed is 0 as well.
  const Vec3 direction = s != 0.0f ? velocity() / s : Vec3{1.0f, 1.0f, 1.0f};
  const float scaled = s * factor;
  velocity() = direction * scaled;
  return 0.5f * mass() * scaled * scaled;
}

// These pointers are not owned, so each one that names the dying object must be cleared before it
// is freed.
void CQWSimpleObject::OnObjectDeleted(CQWObject* obj) {
  CQWObject::OnObjectDeleted(obj);
  if (trackReference == obj) trackReference = nullptr;
  if (track && track->GetReference() == obj) track->SetReference(nullptr);
  if (lastContactPartner == obj) lastContactPartner = nullptr;
}

// Like the four setters below, it reports only a real change, so setting the same value again does
// not disturb what the pair pass has decided.
void CQWSimpleObject::SetMergeable(int on) {
  if (mergeable_ == on) return;
  mergeable_ = on;
  TellOfEdit();
}

void CQWSimpleObject::SetSurfaceForces(int on) {
  if (surfaceForces_ == on) return;
  surfaceForces_ = on;
  TellOfEdit();
}

void CQWSimpleObject::SetGravitates(int on) {
  if (gravitates_ == on) return;
  gravitates_ = on;
  TellOfEdit();
}

void CQWSimpleObject::SetFieldKind(int kind) {
  if (fieldKind_ == kind) return;
  fieldKind_ = kind;
  TellOfEdit();
}

void CQWSimpleObject::SetTrackOn(int on) {
  if (trackOn_ == on) return;
  trackOn_ = on;
  TellOfEdit();
}

void CQWSimpleObject::SetOutlineIfSelected(bool on) {
  if (selected) outline = on ? 1 : 0;
}

// True when the outline state equals want: with no outline and want false, the test is false !=
// true, which holds.
bool CQWSimpleObject::HasOutline(bool want) const { return (outline != 0) != !want; }

bool CQWSimpleObject::TakesPartInGravitation() const {
  if (!gravitates_) return false;
  const WorldHost* host = GetHost();
  return host && host->Settings().mutualGravitation;
}

float CQWSimpleObject::GravitationalPE(CQWObject* other) {
  if (!TakesPartInGravitation() || !other->TakesPartInGravitation()) return 0.0f;
  Vec3 s;
  Separation(&s, other);
  const float d = s.Length();
  if (d == 0.0f) return 0.0f;
  // Casting the first factor makes the whole product double, so two large masses do not overflow a
  // float on the way.
  return float(-double(kGravitationalConstant) * GetMass() * other->GetMass() / d);
}

bool CQWSimpleObject::IsTouching(CQWObject* other) { return IsOverlapping(other); }

// Lets the other object lead the pair. If it hands the same pair straight back, pairHandedTo_
// already names it and the call returns, which ends what would be endless recursion.
void CQWSimpleObject::HandPairTo(CQWObject* other) {
  if (pairHandedTo_ == other) return;
  CQWObject* const previous = pairHandedTo_;
  pairHandedTo_ = other;
  other->Interact(this);
  // Restoring the earlier partner instead of null keeps the guard working when a compound leads
  // and calls back with its members.
  pairHandedTo_ = previous;
}

void CQWSimpleObject::Interact(CQWObject* other) {
  if (!other) return;
  CQWSimpleObject* body = other->AsBody();
  // Compounds resolve a pair member by member; anything else that is not a body is theirs too.
  if (other->interacts() == kHandsPairsBack || !body) {
    HandPairTo(other);
    return;
  }
  // The ordinary body leads a pair with a field-like body.
  if (fieldKind_ == kFieldLike && body->fieldKind_ == kOrdinaryBody) {
    HandPairTo(other);
    return;
  }
  // The overlap test comes last, so it runs only for pairs that could merge. The handled flags
  // keep a body from entering a second merge while they are set.
  if (mergeable_ && body->mergeable_ && !handledThisStep() && !body->handledThisStep() && IsOverlapping(other)) {
    // The larger radius survives; with equal radii the comparison is false and this body does.
    CQWSimpleObject* survivor = body->GetRadius() > GetRadius() ? body : this;
    CQWSimpleObject* absorbed = survivor == this ? body : this;
    if (WorldHost* host = GetHost()) host->RequestMerge(survivor, absorbed);
    // Both bodies are marked and the pair exerts no force, even when there is no host to take the
    // request.
    handledThisStep() = 1;
    body->handledThisStep() = 1;
    return;
  }
  // PairImpulse and PairForce answer for this body, and the other receives the negative. This
  // keeps the total momentum unchanged, so an override must return its result in that sense.
  Vec3 j;
  PairImpulse(&j, other);
  AddImpulse(j, other);
  body->AddImpulse(-j, this);
  Vec3 f;
  PairForce(&f, body);
  AddForce(f, other, 1.0f);
  body->AddForce(-f, this, 1.0f);
}

// Velocity goes first, so that the position update works from this step's velocity.
void CQWSimpleObject::Step(float dt) {
  UpdateVelocity(dt);
  UpdatePosition(dt);
}

// Runs for fixed and held bodies too, with freeNow false and a mass of 0, so their state and
// displayed vector are still processed.
void CQWSimpleObject::UpdateVelocity(float dt) {
  const bool freeNow = IsFreeNow();
  const WorldHost* host = GetHost();
  DisplayFeed feed;
  const bool feeding = host && FeedOf(host->Settings(), &feed);
  const float mass = freeNow ? GetMass() : 0.0f;
  if (!feeding) {
    UpdateStateVelocity(*slot_->state, slot_->display, nullptr, freeNow, mass, dt, nullptr);
    return;
  }
  // Asked for only when a view needs the feed, because displayAverager would otherwise allocate
  // one for nothing.
  AveragerRef averager = displayAverager();
  UpdateStateVelocity(*slot_->state, slot_->display, &averager, freeNow, mass, dt, &feed);
}

// A fixed or held body neither moves nor adds points to its track.
void CQWSimpleObject::UpdatePosition(float dt) {
  if (!IsFreeNow()) return;
  UpdateStatePosition(*slot_->state, dt);
  if (trackOn_) RecordTrack();
}

void CQWSimpleObject::RecordTrack() {
  if (!track) track = std::make_unique<TrackRing>(trackLength, trackReference);
  const WorldHost* host = GetHost();
  const double now = host ? host->Settings().simTime : 0.0;
  // The comparison is strict and the clock restarts at the recording time. With the last point at
  // 1.0 and an interval of 0.5, steps at 1.25, 1.5 and 1.75 record at 1.75, and the next point
  // must come after 2.25.
  if (lastTrackTime + trackInterval < now) {
    lastTrackTime = now;
    track->AddPoint(Position(), true);
  }
}

void CQWSimpleObject::UpdateDisplayedVector(float dt) {
  const WorldHost* host = GetHost();
  DisplayFeed feed;
  if (host && FeedOf(host->Settings(), &feed)) {
    FeedDisplayedVector(*slot_->state, slot_->display, displayAverager(), feed, dt);
  }
}

CQWSimpleSphere* CQWSimpleObject::AsSphere() { return nullptr; }
const CQWSimpleSphere* CQWSimpleObject::AsSphere() const { return nullptr; }
CQWSimplePlane* CQWSimpleObject::AsPlane() { return nullptr; }
const CQWSimplePlane* CQWSimpleObject::AsPlane() const { return nullptr; }

// A linked body passes the question to its proxy, which may pass it on in turn. Use these Get
// methods for physics; mass() and radius() give only the body's own stored values.
float CQWSimpleObject::GetMass() const { return proxy() ? proxy()->GetMass() : mass(); }
float CQWSimpleObject::GetElasticity() const { return proxy() ? proxy()->GetElasticity() : elasticity; }
float CQWSimpleObject::GetFriction() const { return proxy() ? proxy()->GetFriction() : friction; }
bool CQWSimpleObject::HasSurfaceForces() const { return proxy() ? proxy()->HasSurfaceForces() : surfaceForces_ != 0; }
float CQWSimpleObject::GetDamping() const { return proxy() ? proxy()->GetDamping() : damping; }
float CQWSimpleObject::GetStiffness() const { return proxy() ? proxy()->GetStiffness() : stiffness; }
float CQWSimpleObject::GetRadius() const { return proxy() ? proxy()->GetRadius() : radius(); }

// Size settings come from the proxy if it is a body, otherwise from this one. Mode 0 shows the
// physical radius. With radius 4, square roots on, sizeScale 3 and sizeScale2 0.5, mode 1 gives 6
// and mode 2 gives 3.
float CQWSimpleObject::GetDisplayRadius(const ViewParameters& view) const {
  const CQWSimpleObject* source = proxy() ? proxy()->AsBody() : this;
  if (!source) source = this;
  float r = source->radius();
  const int mode = source->displaySizeMode;
  if (mode == 0) return r;
  if (view.sqrtSizes) r = SqrtF(r);
  r = r * view.sizeScale;
  if (mode & 2) r = r * view.sizeScale2;
  return r;
}

// Spreads the length of the long-term average over the surface of a sphere, 4πr². A body without
// an averager averages nothing yet.
float CQWSimpleObject::GetPressure() const {
  const float r = GetRadius();
  return LongTermAverage().Length() / (4.0f * kPi * r * r);
}

Vec3* CQWSimpleObject::GetPosition(Vec3* out) const {
  *out = position();
  return out;
}

void CQWSimpleObject::SetPosition(const Vec3& p) { position() = p; }
void CQWSimpleObject::SetVelocity(const Vec3& v) { velocity() = v; }

// Clears velocity and every force and impulse accumulator, so nothing left from earlier steps acts
// on the next one. Position, angle and angular velocity stay.
bool CQWSimpleObject::ResetMotion() {
  velocity().Clear();
  force().Clear();
  lastForce().Clear();
  impulse().Clear();
  recordedImpulse().Clear();
  // An averager not made yet holds nothing to clear; making one here would cost every body.
  if (HasAverager()) displayAverager().Reset();
  return true;
}

void CQWSimpleObject::AddDrawEntries(DrawList& list) {
  if (list.Lists(this)) return;
  list.push_back(std::make_unique<DrawItem>(this));
  if (!trackOn()) return;
  auto nearPart = std::make_unique<TrackItem>(this, trackLength, 1, nullptr);
  // The far part keeps a plain pointer to the near one, so it has to be made before nearPart is
  // moved into the list. The move passes on ownership without changing the address.
  auto farPart = std::make_unique<TrackItem>(this, trackLength, 0, nearPart.get());
  list.push_back(std::move(nearPart));
  list.push_back(std::move(farPart));
}

// Gives the near face as seen along the chosen direction. With a centre at 5 and radius 2,
// positiveSide gives 3, and the other case gives -7, the negated coordinate of the face at 7.
float CQWSimpleObject::SurfaceCoordinate(int axis, bool positiveSide) const {
  const float c = Component(position(), axis);
  return (positiveSide ? c : -c) - GetRadius();
}

// Negative inside the body. The display radius is used, so the distance matches what the view
// paints.
float CQWSimpleObject::DistanceFromSurface(const Vec3& p, const ViewParameters& view) const {
  return (position() - p).Length() - GetDisplayRadius(view);
}

// ---- forces

void CQWSimpleObject::AppendArrow(const Vec3& vector, const Vec3& origin) {
  std::unique_ptr<ArrowList>& arrows = slot_->display.forceArrows;
  if (!arrows) arrows = std::make_unique<ArrowList>();
  // The pool is told only when the list goes from empty to filled, and this must be checked before
  // the append changes the count.
  if (arrows->Count() == 0 && slot_->pool) slot_->pool->NoteArrows(slot_);
  arrows->Append(vector, origin);
}

const ArrowList& CQWSimpleObject::forceArrows() const {
  static const ArrowList kNone;
  return slot_->display.forceArrows ? *slot_->display.forceArrows : kNone;
}

void CQWSimpleObject::ClearForceArrows() {
  if (slot_->display.forceArrows) slot_->display.forceArrows->Clear();
}

void CQWSimpleObject::RecordArrow(const Vec3& arrow) { AppendArrow(arrow, Vec3{}); }

// displayScale affects only the arrow; the full force is always accumulated. A zero force leaves
// no arrow.
void CQWSimpleObject::AddForce(const Vec3& f, CQWObject*, float displayScale) {
  force() += f;
  if (f == Vec3{}) return;
  const WorldHost* host = GetHost();
  if (host && host->Settings().showComponentForces) RecordArrow(displayScale == 1.0f ? f : f * displayScale);
}

// The arrow shows the constant force that would give the same impulse in one step: 0.5 over a step
// of 0.25 is drawn as 2.
void CQWSimpleObject::AddImpulse(const Vec3& j, CQWObject*) {
  recordedImpulse() += j;
  if (j == Vec3{}) return;
  const WorldHost* host = GetHost();
  if (host && host->Settings().showComponentForces) RecordArrow(j / host->Settings().timeStep);
}

// Goes into impulse(), not into the recordedImpulse() that pair impulses use; Absorb relies on
// this when it takes over the other body's pending impulse.
void CQWSimpleObject::AddMergeImpulse(const Vec3& j) {
  impulse() += j;
  if (j == Vec3{}) return;
  const WorldHost* host = GetHost();
  if (host && host->Settings().showComponentForces) RecordArrow(j / host->Settings().timeStep);
}

// A fixed or held body reports zero even though velocity() still keeps its stored value.
Vec3* CQWSimpleObject::GetVelocity(Vec3* out) const {
  *out = IsFreeNow() ? velocity() : Vec3{};
  return out;
}

void CQWSimpleObject::AdjustOverlap(CQWObject*, float*) {}
void CQWSimpleObject::AdjustDistance(const Vec3&, float*) {}

// Radii 2 and 3 at distance 4 overlap by 1; a negative result is a gap. Both bodies may then
// adjust the value, this one first. The separation and distance go back to the caller for reuse.
float CQWSimpleObject::OverlapWith(CQWObject* other, Vec3* s, float* d) {
  Separation(s, other);
  *d = s->Length();
  float overlap = GetRadius() + other->GetRadius() - *d;
  AdjustOverlap(other, &overlap);
  if (CQWSimpleObject* body = other->AsBody()) body->AdjustOverlap(this, &overlap);
  return overlap;
}

// The soft contact every pair of bodies shares: a damped spring along the line of centres.
Vec3* CQWSimpleObject::ContactForce(Vec3* out, CQWObject* other, bool recordPE) {
  out->Clear();
  const float k = CombinedStiffness(GetStiffness(), other->GetStiffness());
  if (k == 0.0f) return out;
  Vec3 s;
  float d = 0.0f;
  const float overlap = OverlapWith(other, &s, &d);
  if (overlap <= 0.0f) return out;
  if (recordPE) {
    // Adds half k times the overlap squared: a stiffness of 100 and an overlap of 0.5 add 12.5. It
    // comes before the zero-distance return, so coincident bodies still count their energy.
    if (WorldHost* host = GetHost()) host->Settings().recordedSpringPE += double(0.5f * k * overlap * overlap);
  }
  if (d == 0.0f) return out;
  // The mean damping is passed as a function, so the lookups through proxies happen only if
  // ContactSpring asks for it.
  const float f = ContactSpring(other, k, overlap, [&] { return (GetDamping() + other->GetDamping()) / 2.0f; });
  *out = s * (f / d);
  CQWSimpleObject* body = other->AsBody();
  // Surface forces go straight into both accumulators and are not part of the returned force.
  // Calling this method is therefore not a mere query, and a second call would add them twice.
  if (body && (HasSurfaceForces() || body->HasSurfaceForces())) {
    Vec3 surface;
    SurfaceForce(&surface, body, overlap);
    AddForce(surface, other, 1.0f);
    body->AddForce(-surface, this, 1.0f);
  }
  return out;
}

Vec3* CQWSimpleObject::GravityForce(Vec3* out, CQWObject* other, bool recordPE) {
  out->Clear();
  if (!TakesPartInGravitation() || !other->TakesPartInGravitation()) return out;
  Vec3 s;
  Separation(&s, other);
  const float d = s.Length();
  // Coincident bodies have no direction to attract along.
  if (d == 0.0f) return out;
  const float m1 = GetMass();
  const float m2 = other->GetMass();
  // In double: G·m1·m2 of a star and a planet in SI units is past the range of a float.
  const double gm1m2 = double(kGravitationalConstant) * m1 * m2;
  // The separation points from the other body to this one, so the negative sign attracts. The
  // square is taken in double because a distance of 1e20 squared exceeds a float.
  const float f = float(-gm1m2 / (double(d) * d));
  if (recordPE) {
    if (WorldHost* host = GetHost()) host->Settings().recordedGravitationalPE -= gm1m2 / d;
  }
  *out = s * (f / d);
  return out;
}

Vec3* CQWSimpleObject::FieldForceOn(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

// Sums the force on this body. The other body's field term is subtracted because its reaction acts
// here. The recorded energies grow with each call, so a pair must be evaluated once per step.
Vec3* CQWSimpleObject::PairForce(Vec3* out, CQWSimpleObject* other) {
  const WorldHost* host = GetHost();
  const bool recordSpring = host && host->Settings().recordSpringPE;
  const bool recordGravity = host && host->Settings().recordGravitationalPE;
  Vec3 contact, gravity, field, back;
  ContactForce(&contact, other, recordSpring);
  GravityForce(&gravity, other, recordGravity);
  FieldForceOn(&field, other);
  other->FieldForceOn(&back, this);
  *out = contact + gravity + field - back;
  return out;
}

Vec3* CQWSimpleObject::PairImpulse(Vec3* out, CQWObject*) {
  out->Clear();
  return out;
}

bool CQWSimpleObject::IsOverlapping(CQWObject* other) {
  // A uniform field is everywhere and touches nothing.
  if (IsKindOf(QW_RUNTIME_CLASS(CConstantAccn)) || other->IsKindOf(QW_RUNTIME_CLASS(CConstantAccn))) return false;
  Vec3 s;
  Separation(&s, other);
  // Strict, so radii 1 and 2 at distance 3 do not overlap.
  return GetRadius() + other->GetRadius() > s.Length();
}

// Takes over the other body's mass, momentum, force and volume, leaving the other unchanged.
// Masses are read first and the position is weighted before the mass grows: mass 3 at 0 and mass 1
// at 4 meet at 1.
void CQWSimpleObject::Absorb(CQWSimpleObject* other) {
  const float m1 = GetMass();
  const float m2 = other->GetMass();
  // The momentum of both goes through the impulse accumulator, so the next velocity update
  // gives the common velocity.
  AddMergeImpulse(velocity() * m1 + other->velocity() * m2 + other->impulse());
  AddForce(other->force(), nullptr, 1.0f);
  const float total = m1 + m2;
  // Two massless bodies have no centre of mass: the survivor stays where it is.
  if (total != 0.0f) position() = (position() * m1 + other->position() * m2) / total;
  mass() += m2;
  // The old velocity is already in the impulse and would otherwise count twice. Mass 2 at speed 3
  // absorbing mass 1 at rest leaves an impulse of 6, which over mass 3 gives speed 2.
  velocity().Clear();
  const float r1 = GetRadius();
  const float r2 = other->GetRadius();
  // Volumes add, so the cubes of the radii do: two radii of 1 give about 1.26.
  radius() = float(math::Pow(double(r2 * r2 * r2 + r1 * r1 * r1), 0.33333333));
}

// Has no formula of its own: it asks the other body for its answer with the roles swapped and
// negates it, since the force on one is the reaction to the other.
Vec3* CQWSimpleObject::SurfaceForce(Vec3* out, CQWSimpleObject* other, float overlap) {
  out->Clear();
  // Two bodies that both defer to the other would ask each other for ever: the second asking ends it.
  if (!other->HasSurfaceForces() || askingSurfaceForce_) return out;
  askingSurfaceForce_ = true;
  other->SurfaceForce(out, this, overlap);
  askingSurfaceForce_ = false;
  *out = -*out;
  return out;
}

Vec3* CQWSimpleObject::GetFieldVector(Vec3* out) const {
  out->Clear();
  return out;
}

}  // namespace qw
