#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "snooker/snooker_cue.h"

namespace qw {

class CQWSnookerBall;
class CSnookerTable;

// The snooker game: the world root of the snooker world. It holds the balls, the bed and
// the table, strikes the white with its cue, and keeps the score of two players. While the
// game is off (no view has taken the mouse) it is a plain compound.
//
// While the game runs, the moving balls are kept at the head of children and the resting
// ones behind every other object: only moving balls are stepped and paired, a resting ball
// is reached only as the partner of a moving one, and the balls all rest when the first
// child is not a ball.
class CSnookerParent : public CQWCompoundObject {
  QW_DECLARE_SERIAL(CSnookerParent)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CSnookerParent();
  // The world root held by host.
  explicit CSnookerParent(WorldHost* host);
  ~CSnookerParent() override;

  void Serialize(Archive& ar) override;
  // 0 a ball was set moving, 1 a ball came to rest, 2 the game is on, 3 the game is off.
  void OnGameEvent(CQWObject* obj, int event) override;
  void Interact(CQWObject* other) override;
  void Step(float dt) override;
  void AddDrawEntries(DrawList& list) override;
  void RemoveDrawEntries(DrawList& list) override;
  void OnObjectDeleted(CQWObject* obj) override;

  // The mouse, passed on by the table: a left click nominates, a move aims and, with the left
  // button held, draws the cue back, which its release strikes with; a right click takes the
  // cue away and gives it back.
  bool OnLButtonDown(unsigned flags, int x, int y) override;
  bool OnLButtonUp(unsigned flags, int x, int y) override;
  bool OnMouseMove(unsigned flags, int x, int y) override;
  bool OnRButtonDown(unsigned flags, int x, int y) override;
  // What the player does next, for the status bar; attached: a view has given the mouse to the
  // table. Empty while the balls roll.
  std::string Guidance(bool attached) const;

  bool AllBallsAtRest() const;
  CSnookerTable* Table();
  // The white ball on the table, or null.
  CQWSnookerBall* FindCueBall() const;
  // Takes a ball that fell into a pocket off the table until the shot ends.
  void Pot(CQWSnookerBall* ball);
  // Puts an object of the game into the document's views, or takes it out of them.
  void ShowInViews(CQWObject* obj, bool shown);
  // A scripted shot through the cue: the white goes off at speed (m/s) along angle (radians
  // from -z towards +x). False, and nothing struck, unless the game runs and every ball rests.
  bool PlayShot(float angle, float speed);
  // The lowest value of the balls on the table, 0 for the white alone.
  int LowestValueOnTable() const;

  // ---- The rules (snooker_rules.cpp).
  void ShotEnded();
  void RespotPotted();
  bool ShouldStayPotted(const CQWSnookerBall& ball) const;
  void Respot(std::unique_ptr<CQWSnookerBall> ball);
  // A table without a white, on the table or down a pocket this shot, gets one in the D.
  void SpotMissingWhite();
  void SetTarget(int value);
  void ResetGame();
  // The score line, into the document's status text and first linked text.
  void UpdateScoreLine();
  std::string ScoreLine() const;

  std::vector<CQWObject*> movedBalls;
  std::vector<CQWObject*> stoppedBalls;
  int gameActive = 0;
  int currentPlayer = 0;
  std::array<int, 2> scores{};
  int firstContactRecorded = 0;
  int currentBreak = 0;
  int target = 1;
  int firstContactValue = -1;
  int shotTaken = 0;
  int nominationPending = 0;
  int tableCleared = 0;
  int gameStarted = 0;
  std::unique_ptr<CSnookerCue> cue;
  int wasAtRest = 0;
  std::vector<std::unique_ptr<CQWSnookerBall>> pottedBalls;
  int nominateToggle = 0;
  int cueDisabled = 0;
  // The values of the balls that stayed down, in the order they went; not stored.
  std::vector<int> pocketedValues;

 private:
  void MoveToHead(CQWObject* ball);
  void MoveToTail(CQWObject* ball);
  bool IsChild(const CQWObject* obj) const;
  void PairMovingBalls();
  void SortMovedAndStopped();
  void FollowAimWithCamera();
  void Redraw(CQWObject* obj);
  // While every ball rests in a running game the view that gives the table the mouse holds it,
  // otherwise lets it go; true while the player aims.
  bool HoldMouseWhileAiming();

  CSnookerTable* table_ = nullptr;
};

}  // namespace qw
