/*
 * Builds the fixed parts of the table and decides what happens to a ball near its edge. The
 * constructor makes cushions and pockets inside this compound, while the bed and the balls are
 * added to the parent, so the parent must be set before AddBed, AddBall or RackBalls is called.
 * Interact ignores balls well inside the cushions, pots those that drop off the edge into a hole,
 * and leaves the rest to the compound's own handling. Mouse input goes on to the parent game,
 * which SetTouched switches on and off.
 */
#include "snooker/snooker_table.h"

#include <cmath>

#include "core/attract_sphere.h"
#include "core/simple_plane.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/portable_math.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"
#include "snooker/table_geometry.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CSnookerTable, CQWCompSubObj, 1)

namespace {

using namespace snooker;

constexpr float r = kBallRadius;
// Interact adds this to the ball's radius to find where a ball can first touch a cushion, so it
// must stay the radius that AddCushion gives the planes.
constexpr float kCushionRadius = 0.0001f;
constexpr short kPocketSound = 16;
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;

// The cloth inside the cushion lines, cut back round each pocket mouth.
std::vector<Vec3> ClothOutline() {
  // The points go once round the edge in order. A corner is cut straight across from 0.09 along
  // one side to 0.09 along the other; a middle mouth opens 0.07 either way from half length and
  // reaches 0.03 outside the line.
  constexpr float corner = 0.09f;
  constexpr float middle = 0.07f;
  constexpr float h = kLength / 2.0f;
  return {{corner, 0, 0},
          {kWidth - corner, 0, 0},
          {kWidth, 0, corner},
          {kWidth, 0, h - middle},
          {kWidth + 0.03f, 0, h},
          {kWidth, 0, h + middle},
          {kWidth, 0, kLength - corner},
          {kWidth - corner, 0, kLength},
          {corner, 0, kLength},
          {0, 0, kLength - corner},
          {0, 0, h + middle},
          {-0.03f, 0, h},
          {0, 0, h - middle},
          {0, 0, corner}};
}

// A fixed part of a pocket, heard when a ball strikes it.
template <class T>
std::unique_ptr<T> PocketPart(const Vec3& at, float radius) {
  auto part = std::make_unique<T>();
  part->position() = at;
  part->radius() = radius;
  part->SetFree(0);
  part->soundId = kPocketSound;
  part->soundPriority = 1;
  // The table paints its pockets.
  part->drawStyle = 1;
  return part;
}

}  // namespace

// The draw item of the cloth: painted before everything else in every view.
class TableDrawItem final : public DrawItem {
 public:
  explicit TableDrawItem(CSnookerTable* table) : DrawItem(table), table_(table) {}
  void DrawInPlane(DrawContext* dc, const PlaneCall& call, int) override { table_->PaintInPlane(dc, call); }
  void DrawInCamera(DrawContext* dc, const CameraCall& call) override { table_->PaintInCamera(dc, call); }
  void ComputePlaneKey(const ViewParameters&, bool) override { drawFirst = true; }
  void ComputeCameraKey(const Vec3&, const ViewParameters&) override { drawFirst = true; }

 private:
  CSnookerTable* table_;
};

CSnookerTable::CSnookerTable() : outline(ClothOutline()) { colour = kClothColour; }

CSnookerTable::CSnookerTable(Build) : CSnookerTable() {
  // Only the cushions at x = 0 and z = 0 are remembered, because GetPosition reads the table's
  // origin from them.
  xCushion = AddCushion(kAxisX, 1, 0.0f);
  AddCushion(kAxisX, -1, kWidth);
  zCushion = AddCushion(kAxisZ, 1, 0.0f);
  AddCushion(kAxisZ, -1, kLength);
  // The last two arguments are signs that point from the corner into the table: at (kWidth, 0) the
  // inside lies towards smaller x and larger z, hence -1 and 1.
  AddCornerPocket(0.0f, 0.0f, 1.0f, 1.0f);
  AddCornerPocket(kWidth, 0.0f, -1.0f, 1.0f);
  AddCornerPocket(0.0f, kLength, 1.0f, -1.0f);
  AddCornerPocket(kWidth, kLength, -1.0f, -1.0f);
  // Here the sign points out of the table, the opposite of the corner pockets.
  AddMiddlePocket(kWidth, kLength / 2.0f, 1.0f);
  AddMiddlePocket(0.0f, kLength / 2.0f, -1.0f);
}

CQWSimplePlane* CSnookerTable::AddCushion(int axis, int side, float at) {
  auto cushion = std::make_unique<CQWSimplePlane>(axis, side);
  cushion->position() = axis == kAxisX ? Vec3{at, 0, kLength / 2.0f} : Vec3{kWidth / 2.0f, 0, at};
  cushion->SetFree(0);
  cushion->hardCollisions() = 1;
  cushion->elasticity = 0.9f;
  cushion->radius() = kCushionRadius;
  cushion->drawStyle = 1;
  return static_cast<CQWSimplePlane*>(AddOutsideObject(std::move(cushion)));
}

void CSnookerTable::AddCornerPocket(float a, float b, float c, float d) {
  pockets.push_back(AddZone(PocketPart<CQWSimpleSphere>({a, r, b}, 0.0879375f)));
  // Each jaw just touches a cushion line where the mouth begins. At corner (0, 0) the first has
  // its centre at x = -5r and a radius of 5r, so it reaches x = 0 at z = 4.35r; the second does
  // the same along the other side.
  for (const Vec3& at : {Vec3{a - 5.0f * r * c, r, b + 4.35f * r * d}, Vec3{a + 4.35f * r * c, r, b - 5.0f * r * d}}) {
    auto jaw = PocketPart<CQWImpulseSphere>(at, 5.0f * r);
    jaw->stiffness = 1000.0f;
    pockets.push_back(AddInsideObject(std::move(jaw)));
  }
  // The centre lies about 1.77r from the corner along the diagonal, farther than the hole's own
  // 1.5r. A ball centred on the corner still touches it, since the radii add up to 2.5r.
  auto hole = PocketPart<CQWAttractSphere>({a - 1.25f * r * c, r, b - 1.25f * r * d}, 1.5f * r);
  hole->stiffness = 200.0f;
  pockets.push_back(AddChild(std::move(hole)));
}

void CSnookerTable::AddMiddlePocket(float a, float b, float e) {
  pockets.push_back(AddZone(PocketPart<CQWSimpleSphere>({a, r, b}, 0.0689062f)));
  for (float side : {-1.0f, 1.0f}) {
    // Centre 2r outside the line and radius 2r: the jaw touches the cushion line at its side of
    // the mouth.
    auto jaw = PocketPart<CQWImpulseSphere>({a + 2.0f * r * e, r, b + side * 0.0951562f}, 2.0f * r);
    jaw->stiffness = 1000.0f;
    pockets.push_back(AddInsideObject(std::move(jaw)));
  }
  auto hole = PocketPart<CQWAttractSphere>({a, r, b}, 0.0328125f);
  hole->stiffness = 200.0f;
  pockets.push_back(AddChild(std::move(hole)));
}

CSnookerParent* CSnookerTable::Game() const { return dynamic_cast<CSnookerParent*>(parent); }

void CSnookerTable::AddBall(int value, float x, float z) {
  auto ball = std::make_unique<CQWSnookerBall>(value, kBallMass, kBallRadius);
  ball->position() = {x, kBallRadius, z};
  ball->name = CQWSnookerBall::NameOf(value);
  // The cast is unchecked, so the table must already sit in a compound. That compound owns the
  // ball, not the table.
  static_cast<CQWCompoundObject*>(parent)->AddChild(std::move(ball));
}

void CSnookerTable::RackBalls() {
  const float apexZ = 0.875f - 0.055125f;
  // Rows are 2r times cos 30°, about 1.73r, apart and shifted sideways by r, so neighbours in
  // adjacent rows are also 2r apart and just touch. Five rows of 1 to 5 give 15 reds, spreading
  // towards smaller z.
  const float rowStep = 2.0f * r * float(math::Cos(3.14159265358979 / 6.0));
  for (int row = 0; row < 5; ++row) {
    for (int i = 0; i <= row; ++i) {
      AddBall(kRed, kWidth / 2.0f + (float(i) - float(row) / 2.0f) * 2.0f * r, apexZ - float(row) * rowStep);
    }
  }
  for (int value : {7, 6, 5, 4, 3, 2}) {
    const Vec3 spot = SpotOf(value);
    AddBall(value, spot.x, spot.z);
  }
  AddBall(kWhite, kWidth / 2.0f - 4.0f * r, kBaulkLine + 4.0f * r);
}

void CSnookerTable::AddBed() {
  auto plane = std::make_unique<CQWSimplePlane>(kAxisY, 1);
  plane->position() = {kWidth / 2.0f, 0.0f, kLength / 2.0f};
  plane->SetFree(0);
  plane->hardCollisions() = 1;
  plane->elasticity = 0.0f;
  plane->radius() = 0.001f;
  plane->damping = 0.01f;
  plane->stiffness = 4000.0f;
  plane->drawStyle = 1;
  // The parent owns the plane; this pointer is only for looking it up, and OnObjectDeleted clears
  // it.
  bed = static_cast<CQWCompoundObject*>(parent)->Add(std::move(plane));
}

void CSnookerTable::Serialize(Archive& ar) {
  CQWCompSubObj::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    for (const std::string& t : texts) ar.WriteString(t);
    for (std::uint16_t w : words) ar.WriteWord(w);
    ar.WriteObject(bed);
    ar.WriteObject(xCushion);
    ar.WriteObject(zCushion);
    ar.WriteList(pockets);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  // The fields that follow depend on the version, so a record newer than this code stops the load
  // instead of being misread.
  if (v > kVersion) Archive::Fail("a snooker table record of a newer version");
  for (std::string& t : texts) t = ar.ReadString();
  for (std::uint16_t& w : words) w = ar.ReadWord();
  // Records up to version 2 hold none of these references, and the pointers then keep the values
  // they had before the load.
  if (v > 2) {
    bed = ar.Read<CQWSimplePlane>();
    xCushion = ar.Read<CQWSimplePlane>();
    zCushion = ar.Read<CQWSimplePlane>();
    pockets.clear();
    const std::uint32_t n = ar.ReadCount();
    for (std::uint32_t i = 0; i < n; ++i) pockets.push_back(ar.Read<CQWObject>());
  }
  // Version 2 has three floats at this place. They are read and dropped so that the archive stands
  // at the start of the next record.
  if (v == 2) {
    ar.ReadFloat();
    ar.ReadFloat();
    ar.ReadFloat();
  }
}

bool CSnookerTable::TouchesHole(const CQWObject& ball) const {
  for (const auto& c : children) {
    const CQWSimpleObject* hole = c->AsBody();
    // Planes are passed over so that a cushion never counts as a hole. Any other body among the
    // children does count, once the distance between the centres is less than the sum of the
    // radii.
    if (!hole || hole->AsPlane()) continue;
    if ((hole->position() - ball.Position()).Length() < hole->GetRadius() + ball.GetRadius()) return true;
  }
  return false;
}

void CSnookerTable::Interact(CQWObject* other) {
  auto* ball = dynamic_cast<CQWSnookerBall*>(other);
  if (!ball) return;
  const Vec3 p = ball->position();
  const float reach = kCushionRadius + ball->GetRadius();
  // Most positions end here: a ball whose surface reaches no cushion line needs no test against
  // cushions or pockets.
  if (p.x >= reach && p.x <= kWidth - reach && p.z >= reach && p.z <= kLength - reach) return;
  // This goes by the ball's centre, so a ball that merely leans over the edge is not off the table
  // yet.
  const bool offTable = p.x < 0.0f || p.x > kWidth || p.z < 0.0f || p.z > kLength;
  // A ball the mouse holds, or any ball while the game is off, stays in the world: only the
  // game keeps potted balls, and it keeps them in no file.
  const WorldHost* worldHost = GetHost();
  CSnookerParent* game = Game();
  if (offTable && game && game->gameActive && TouchesHole(*ball) && !(worldHost && worldHost->HeldObject() == ball)) {
    game->Pot(ball);
    // The ball has now left the parent's children and must not go on to the compound's handling.
    // The parent's pair loop notices the change and drops its remaining partners.
    return;
  }
  CQWCompSubObj::Interact(other);
}

Vec3* CSnookerTable::GetPosition(Vec3* out) const {
  *out = {xCushion ? xCushion->position().x : 0.0f, bed ? bed->position().y : 0.0f,
          zCushion ? zCushion->position().z : 0.0f};
  return out;
}

void CSnookerTable::AddDrawEntries(DrawList& list) {
  if (!list.Lists(this)) list.push_back(std::make_unique<TableDrawItem>(this));
  CQWCompSubObj::AddDrawEntries(list);
  // The pockets are in the views only while the game runs; the table paints them anyway.
  if (!remoteTouched) {
    // This must follow the base call, which may have just listed the pockets.
    for (CQWObject* pocket : pockets) pocket->RemoveDrawEntries(list);
  }
}

void CSnookerTable::RemoveDrawEntries(DrawList& list) {
  list.Remove(this);
  CQWCompSubObj::RemoveDrawEntries(list);
}

void CSnookerTable::OnObjectDeleted(CQWObject* obj) {
  CQWCompSubObj::OnObjectDeleted(obj);
  if (bed == obj) bed = nullptr;
  if (xCushion == obj) xCushion = nullptr;
  if (zCushion == obj) zCushion = nullptr;
  std::erase(pockets, obj);
}

void CSnookerTable::SetTouched(int touched) {
  // Only the change between zero and nonzero counts, so going from 1 to 2 does not start the game
  // again.
  if ((touched != 0) == (remoteTouched != 0)) return;
  // Set before the pockets are shown, because AddDrawEntries reads it to decide whether they
  // belong in a view.
  remoteTouched = touched;
  CSnookerParent* game = Game();
  if (!game) return;
  game->OnGameEvent(this, touched ? 2 : 3);
  for (CQWObject* pocket : pockets) game->ShowInViews(pocket, touched != 0);
}

// In these handlers a table without a game answers true; otherwise the game's answer is passed
// back.
bool CSnookerTable::OnLButtonDown(unsigned f, int x, int y) { return !Game() || Game()->OnLButtonDown(f, x, y); }
bool CSnookerTable::OnLButtonUp(unsigned f, int x, int y) { return !Game() || Game()->OnLButtonUp(f, x, y); }
bool CSnookerTable::OnMouseMove(unsigned f, int x, int y) { return !Game() || Game()->OnMouseMove(f, x, y); }
bool CSnookerTable::OnRButtonDown(unsigned f, int x, int y) { return !Game() || Game()->OnRButtonDown(f, x, y); }
bool CSnookerTable::OnRButtonUp(unsigned f, int x, int y) { return !Game() || Game()->OnRButtonUp(f, x, y); }

std::string CSnookerTable::MouseHint(bool attached) const {
  const auto* game = dynamic_cast<const CSnookerParent*>(parent);
  return game ? game->Guidance(attached) : std::string();
}

}  // namespace qw
