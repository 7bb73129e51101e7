#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compound/zone_compound.h"

namespace qw {

class CQWSimplePlane;
class CSnookerParent;

// The snooker table: a zone compound whose zones are the six pocket mouths. A ball over a
// pocket meets the pocket's jaws, a ball anywhere else the four cushions, and the holes (its
// children) pull it in; a ball beyond the cushion lines that touches a hole is potted. It is
// also the mouse controller of the game: a view that takes the mouse attaches the table,
// which starts the game and passes the mouse on to the game compound.
class CSnookerTable : public CQWCompSubObj {
  QW_DECLARE_SERIAL(CSnookerTable)

 public:
  static constexpr std::uint16_t kVersion = 3;
  static constexpr COLORREF kClothColour = 0x00C000;

  // The cloth outline only; the rest comes from a file.
  CSnookerTable();
  // A whole table: the outline, the four cushions and the six pockets.
  struct Build {};
  explicit CSnookerTable(Build);

  // Run once the table is in the game compound, in this order: the 22 balls, then the bed.
  void RackBalls();
  void AddBed();

  void Serialize(Archive& ar) override;
  void Interact(CQWObject* other) override;
  Vec3* GetPosition(Vec3* out) const override;
  bool ActsEverywhere() const override { return true; }
  void AddDrawEntries(DrawList& list) override;
  void RemoveDrawEntries(DrawList& list) override;
  void OnObjectDeleted(CQWObject* obj) override;

  void SetTouched(int touched) override;
  QWRemoteTarget* GetMouseController() override { return this; }
  bool OnLButtonDown(unsigned flags, int x, int y) override;
  bool OnLButtonUp(unsigned flags, int x, int y) override;
  bool OnMouseMove(unsigned flags, int x, int y) override;
  bool OnRButtonDown(unsigned flags, int x, int y) override;
  bool OnRButtonUp(unsigned flags, int x, int y) override;
  std::string MouseHint(bool attached) const override;

  // The cloth, its pockets, spots and lines, and the cushions (snooker_table_drawing.cpp).
  void PaintInPlane(DrawContext* dc, const PlaneCall& call);
  void PaintInCamera(DrawContext* dc, const CameraCall& call);

  std::array<std::string, 2> texts;
  std::array<std::uint16_t, 6> words{};
  CQWSimplePlane* bed = nullptr;
  CQWSimplePlane* xCushion = nullptr;
  CQWSimplePlane* zCushion = nullptr;
  std::vector<CQWObject*> pockets;
  std::vector<Vec3> outline;

 private:
  CSnookerParent* Game() const;
  CQWSimplePlane* AddCushion(int axis, int side, float at);
  void AddCornerPocket(float a, float b, float c, float d);
  void AddMiddlePocket(float a, float b, float e);
  void AddBall(int value, float x, float z);
  bool TouchesHole(const CQWObject& ball) const;
};

}  // namespace qw
