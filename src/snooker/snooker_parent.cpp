/*
 * Runs the game on top of the compound's own step cycle. Balls report starts and stops through
 * OnGameEvent, which only queues them; Interact strikes the white, pairs the moving balls and then
 * sorts the queues into the child order, and Step moves what that order says is moving. When the
 * balls turn from moving to resting, Interact ends the shot and readies the cue for the next one.
 * The mouse handlers turn, draw and release the cue, but the white is struck only in a later
 * Interact.
 */
#include "snooker/snooker_parent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compound/bond.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_table.h"
#include "snooker/snooker_ui.h"
#include "snooker/table_geometry.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CSnookerParent, CQWCompoundObject, 1)

namespace {

constexpr short kPocketSound = 2;

SnookerUi* installedUi = nullptr;

}  // namespace

SnookerUi* GetSnookerUi() { return installedUi; }
void SetSnookerUi(SnookerUi* ui) { installedUi = ui; }

// The cue is owned here and is not a child, so its parent link is set by hand; the cue finds the
// game through that link when it decides whether to draw itself.
CSnookerParent::CSnookerParent() : cue(std::make_unique<CSnookerCue>()) { cue->SetParent(this); }

CSnookerParent::CSnookerParent(WorldHost* worldHost)
    : CQWCompoundObject(worldHost), cue(std::make_unique<CSnookerCue>()) {
  cue->SetParent(this);
}

CSnookerParent::~CSnookerParent() {
  tearingDown_ = true;
  // A game that dies while the player aims (a rewind, say) leaves no view holding the mouse.
  if (WorldHost* worldHost = GetHost(); worldHost && GetSnookerUi()) GetSnookerUi()->HoldMouse(*worldHost, false);
  // The potted balls and the cue die first: they are out of every list of the world.
  std::vector<std::unique_ptr<CQWSnookerBall>> potted = std::move(pottedBalls);
  // The vector was moved into a local first, so an OnObjectDeleted call that arrives while these
  // balls die finds pottedBalls empty instead of walking over half-destroyed balls.
  potted.clear();
  cue.reset();
}

void CSnookerParent::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // always 1; no game state is stored
    // A file saved while the white was down a pocket has none.
    SpotMissingWhite();
  }
}

CSnookerTable* CSnookerParent::Table() {
  // The search runs once and its result is kept until OnObjectDeleted clears it. While no table is
  // among the children the pointer stays null, so each call searches again.
  if (!table_) {
    for (auto& c : children) {
      if ((table_ = dynamic_cast<CSnookerTable*>(c.get()))) break;
    }
  }
  return table_;
}

bool CSnookerParent::IsChild(const CQWObject* obj) const {
  return std::any_of(children.begin(), children.end(), [obj](const auto& c) { return c.get() == obj; });
}

CQWSnookerBall* CSnookerParent::FindCueBall() const {
  for (const auto& c : children) {
    auto* ball = dynamic_cast<CQWSnookerBall*>(c.get());
    if (ball && ball->value == snooker::kWhite) return ball;
  }
  return nullptr;
}

void CSnookerParent::MoveToHead(CQWObject* ball) {
  // An object that is not a child gives an index past the end, and the list is left as it is.
  const std::size_t i = children.IndexOf(ball);
  if (i < children.size()) children.insert(0, children.Take(i));
}

void CSnookerParent::MoveToTail(CQWObject* ball) {
  const std::size_t i = children.IndexOf(ball);
  if (i < children.size()) children.push_back(children.Take(i));
}

bool CSnookerParent::AllBallsAtRest() const {
  // Looking at one child is enough because SortMovedAndStopped keeps moving balls in front. A cue
  // that was put away also makes this false, even with every ball still, and so does an empty
  // list.
  return !children.empty() && !cueDisabled && !CQWSnookerBall::IsBall(children.front().get());
}

int CSnookerParent::LowestValueOnTable() const {
  // Zero means that no ball has been found yet. With the white, a 5 and a 3 on the table, 5 is
  // taken first and 3 then replaces it.
  int lowest = 0;
  for (const auto& c : children) {
    const auto* ball = dynamic_cast<const CQWSnookerBall*>(c.get());
    if (ball && ball->value != snooker::kWhite && (lowest == 0 || ball->value < lowest)) lowest = ball->value;
  }
  return lowest;
}

void CSnookerParent::OnGameEvent(CQWObject* obj, int event) {
  switch (event) {
    case 0:
      // The report can come while Interact or Step walks children by index, so the ball is only
      // queued here; moving it at once would shift the entries under that loop.
      if (gameActive) movedBalls.push_back(obj);
      break;
    case 1:
      if (gameActive) stoppedBalls.push_back(obj);
      break;
    case 2:
      // The first shot end from now on starts the game afresh.
      gameActive = 1;
      gameStarted = 0;
      SpotMissingWhite();
      // Every ball counts as moving at first and leaves the head only by reporting a stop or by
      // being potted. The change to rest that follows makes Interact call ShotEnded, which starts
      // the fresh game.
      children.Permute([](ChildList::List& list) {
        std::stable_partition(list.begin(), list.end(), [](const auto& c) { return CQWSnookerBall::IsBall(c.get()); });
      });
      break;
    case 3:
      gameActive = 0;
      if (WorldHost* worldHost = GetHost(); worldHost && GetSnookerUi()) GetSnookerUi()->HoldMouse(*worldHost, false);
      break;
    default: break;
  }
}

void CSnookerParent::Redraw(CQWObject* obj) {
  if (WorldHost* worldHost = GetHost()) worldHost->RedrawObject(obj);
}

void CSnookerParent::ShowInViews(CQWObject* obj, bool shown) {
  WorldHost* worldHost = GetHost();
  if (!worldHost) return;
  if (shown) {
    worldHost->ObjectAdded(obj);
  } else {
    worldHost->ObjectWithdrawn(obj);
  }
}

void CSnookerParent::Pot(CQWSnookerBall* ball) {
  WorldHost* worldHost = GetHost();
  if (worldHost) worldHost->PlaySound(kPocketSound, 0);
  ball->ResetMotion();
  if (worldHost) {
    Redraw(ball);
    worldHost->ObjectWithdrawn(ball);
  }
  // TakeChild hands over ownership, and the cast holds because the object taken is the ball passed
  // in. If nothing is taken, nothing is stored.
  if (std::unique_ptr<CQWObject> taken = TakeChild(ball)) {
    pottedBalls.emplace_back(static_cast<CQWSnookerBall*>(taken.release()));
  }
}

void CSnookerParent::Interact(CQWObject* other) {
  if (!gameActive || other) return CQWCompoundObject::Interact(other);
  if (!cue->cueBall) cue->cueBall = FindCueBall();
  CQWSnookerBall* white = cue->cueBall;
  // The cue is in no list that PairMovingBalls visits, so it meets the white here. Place() first
  // puts it on the current line of aim; a white that has any velocity afterwards means that a shot
  // was played.
  if (AllBallsAtRest() && white) {
    cue->Place();
    white->Interact(cue.get());
    if (white->velocity() != Vec3{}) shotTaken = 1;
  }
  // This reads the order left by the previous pass, where a ball that has just started was moved
  // to the front. The first ball other than the white seen there is taken as the one struck first;
  // if two started in the same pass, the one reported last counts.
  if (shotTaken && !firstContactRecorded && !children.empty()) {
    const auto* first = dynamic_cast<const CQWSnookerBall*>(children.front().get());
    if (first && first->value != snooker::kWhite) {
      firstContactRecorded = 1;
      firstContactValue = first->value;
    }
  }
  PairMovingBalls();
  DistrustContactGrid();
  for (std::size_t i = 0; i < bonds.size(); ++i) {
    CQWBond* bond = bonds[i].get();
    bond->Interact(nullptr);
    if (CQWObject* end = bond->endA; end && end->parent) {
      if (CQWCompoundObject* owner = CQWCompoundObject::FromObject(end->parent)) owner->OnGameEvent(end, 0);
    }
  }
  SortMovedAndStopped();
  const bool atRest = AllBallsAtRest();
  // Only a change matters, in either direction. ShotEnded must run before FindCueBall, since a
  // potted white is back among the children only after the re-spotting.
  if (atRest != (wasAtRest != 0)) {
    wasAtRest = atRest ? 1 : 0;
    if (atRest) ShotEnded();
    cue->cueBall = FindCueBall();
    cue->Reset();
    Redraw(cue.get());
  }
  if (atRest) FollowAimWithCamera();
}

// Each pair is met once, by giving ball i to every child after it. With children A, B, table, C,
// where C rests, A meets B, the table and C, then B meets the table and C, and the loop ends at
// the table.
void CSnookerParent::PairMovingBalls() {
  // A ball potted on the way leaves the list: its partners after it are not visited.
  for (std::size_t i = 0; i + 1 < children.size() && CQWSnookerBall::IsBall(children[i].get());) {
    CQWObject* ball = children[i].get();
    for (std::size_t k = i + 1; k < children.size(); ++k) {
      children[k]->Interact(ball);
      // The outer condition guarantees a child after i, so children[i] still exists when the ball
      // has just been taken out.
      if (children[i].get() != ball) break;
    }
    if (i < children.size() && children[i].get() == ball) ++i;
  }
}

void CSnookerParent::SortMovedAndStopped() {
  for (CQWObject* ball : stoppedBalls) {
    // A ball that both stopped and started in one pass counts as moving: with A and B stopped and
    // B moved, A goes to the tail and B to the head. A ball potted since its report is no longer a
    // child and is skipped.
    if (!IsChild(ball) || std::find(movedBalls.begin(), movedBalls.end(), ball) != movedBalls.end()) continue;
    MoveToTail(ball);
    ball->ResetMotion();
    Redraw(ball);
  }
  for (CQWObject* ball : movedBalls) {
    if (IsChild(ball)) MoveToHead(ball);
  }
  stoppedBalls.clear();
  movedBalls.clear();
}

void CSnookerParent::FollowAimWithCamera() {
  WorldHost* worldHost = GetHost();
  SnookerUi* ui = GetSnookerUi();
  if (!worldHost || !ui || !cue->cueBall) return;
  const Vec3 aim = cue->AimDirection();
  // The two offsets add up to {0, 0.11, 0}, so a line of sight from the first along the second
  // passes 0.11 above the centre of the white.
  worldHost->AimCamera(ui->ActiveViewIndex(*worldHost),
                       cue->cueBall->position() + Vec3{1.5f * aim.x, 0.335f, 1.5f * aim.z},
                       {-1.5f * aim.x, -0.225f, -1.5f * aim.z});
}

void CSnookerParent::Step(float dt) {
  if (!gameActive) return CQWCompoundObject::Step(dt);
  if (!IsFreeNow()) return;
  boxValid = 0;
  if (AllBallsAtRest()) cue->Move(dt);
  // Balls that stop during this loop are only queued, so the order holds until the next Interact
  // sorts it.
  for (std::size_t i = 0; i < children.size() && CQWSnookerBall::IsBall(children[i].get()); ++i) children[i]->Step(dt);
}

bool CSnookerParent::PlayShot(float angle, float speed) {
  if (!gameActive || !AllBallsAtRest()) return false;
  cue->cueBall = FindCueBall();
  if (!cue->cueBall) return false;
  // Strike reads the white's mass and radius, hence the null test before it. It only sets the cue
  // moving; the next Interact brings the impact.
  cue->Strike(angle, speed);
  return true;
}

void CSnookerParent::AddDrawEntries(DrawList& list) {
  CQWCompoundObject::AddDrawEntries(list);
  cue->AddDrawEntries(list);
}

void CSnookerParent::RemoveDrawEntries(DrawList& list) {
  CQWCompoundObject::RemoveDrawEntries(list);
  cue->RemoveDrawEntries(list);
}

void CSnookerParent::OnObjectDeleted(CQWObject* obj) {
  CQWCompoundObject::OnObjectDeleted(obj);
  // The cue and the potted balls are in no list: they hear it from here.
  if (cue) {
    cue->OnObjectDeleted(obj);
    if (cue->cueBall == obj) cue->cueBall = nullptr;
  }
  for (auto& ball : pottedBalls) ball->OnObjectDeleted(obj);
  if (table_ == obj) table_ = nullptr;
  std::erase(movedBalls, obj);
  std::erase(stoppedBalls, obj);
}

bool CSnookerParent::OnLButtonDown(unsigned, int, int) {
  if (!AllBallsAtRest()) return false;
  // Every other click can open the dialog: from 0 the first click sets 1 and may ask, the second
  // sets 0 and does not. The toggle flips even when no choice is pending.
  nominateToggle = !nominateToggle;
  if (!nominateToggle || !nominationPending) return false;
  WorldHost* worldHost = GetHost();
  SnookerUi* ui = GetSnookerUi();
  if (!worldHost || !ui) return false;
  // Kept in a local because this game may be gone when the dialog returns; nothing after
  // ChooseBall reads a member of this object.
  const bool wasPlaying = worldHost->IsPlaying();
  worldHost->SetPlaying(false);
  const int chosen = ui->ChooseBall(*worldHost, std::max(snooker::kYellow, LowestValueOnTable()));
  // While the dialog was open a rewind may have built a new world and ended this game: the
  // answer goes to the host's game, if that still waits for it.
  // Only a colour can be named after a red: anything else leaves the choice open.
  const bool isColour = chosen >= snooker::kYellow && chosen <= snooker::kBlack;
  if (auto* game = dynamic_cast<CSnookerParent*>(worldHost->WorldRoot()); isColour && game && game->nominationPending) {
    game->target = chosen;
    game->UpdateScoreLine();
  }
  if (wasPlaying) worldHost->SetPlaying(true);
  return false;
}

bool CSnookerParent::OnLButtonUp(unsigned, int, int) {
  const WorldHost* worldHost = GetHost();
  if (gameActive && AllBallsAtRest() && worldHost && worldHost->IsPlaying()) {
    cue->cueBall = FindCueBall();
    if (cue->cueBall) cue->Release();
  }
  return true;
}

std::string CSnookerParent::Guidance(bool attached) const {
  const WorldHost* worldHost = GetHost();
  if (!attached) return "Click the table to take the cue";
  if (worldHost && !worldHost->IsPlaying()) return "Press Play to go on with the game";
  if (cueDisabled) return "Right-click to take the cue again";
  if (!gameActive || !AllBallsAtRest()) return {};
  if (nominationPending) return "Click to choose the colour you aim for next";
  if (cue->Drawn()) {
    char power[96];
    // A target drawn back to 0.225, halfway between 0.15 and 0.3, shows as 50%.
    std::snprintf(power, sizeof power, "Power %d%%: release to strike, or push forward for less",
                  int(std::lround(100.0f * cue->Power())));
    return power;
  }
  return "Move to aim, press and pull back to set the power, release to strike; right-click to let go";
}

bool CSnookerParent::HoldMouseWhileAiming() {
  WorldHost* worldHost = GetHost();
  SnookerUi* ui = GetSnookerUi();
  const bool aiming = gameActive && AllBallsAtRest() && worldHost && worldHost->IsPlaying();
  if (ui && worldHost) ui->HoldMouse(*worldHost, aiming);
  return aiming;
}

bool CSnookerParent::OnMouseMove(unsigned flags, int x, int y) {
  if (HoldMouseWhileAiming()) cue->OnMouseMove(flags, x, y);
  return false;
}

bool CSnookerParent::OnRButtonDown(unsigned, int, int) {
  // Interact sees this as a change of rest: putting the cue away resets it, and giving it back
  // runs ShotEnded, which without a shot taken in a started game only re-spots.
  cueDisabled = !cueDisabled;
  // The pointer shows again at once when the cue is let go.
  HoldMouseWhileAiming();
  return false;
}

}  // namespace qw
