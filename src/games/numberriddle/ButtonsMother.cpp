#include "games/numberriddle/ButtonsMother.h"

#include "core/GameVibration.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "games/numberriddle/RiddleSave.h"

namespace {
constexpr double kScrambleStartSeconds = 0.2;
constexpr double kScrambleMoveSeconds = 0.3;

}  // namespace

ButtonsMother::~ButtonsMother() {
  // Another board may have taken over open_ by now, and its entry must stay.
  if (open_ == this) open_ = nullptr;
}

// Accepts names such as "4_4", the same digit on both sides of an underscore, if ValidSize agrees.
// "4_5" or a longer name gives no size.
std::optional<int> ButtonsMother::SizeFromName(std::string_view name) {
  if (name.size() != 3 || name[1] != '_' || name[0] != name[2]) return std::nullopt;
  const int n = name[0] - '0';
  if (!riddle::ValidSize(n)) return std::nullopt;
  return n;
}

void ButtonsMother::Prepare(const std::array<int, riddle::kMaxCells + 1>& startTable, bool hard,
                            RiddleBoardListener* listener) {
  startTable_ = startTable;
  hard_ = hard;
  listener_ = listener;
}

void ButtonsMother::AttachTile(int number, RiddleTileView* view) {
  if (auto n = SizeFromName(node()->name)) numberRiddleSize = *n;
  tiles_.resize(static_cast<size_t>(numberRiddleSize * numberRiddleSize - 1), nullptr);
  if (number >= 1 && number <= static_cast<int>(tiles_.size())) tiles_[static_cast<size_t>(number - 1)] = view;
}

void ButtonsMother::Awake() {
  if (auto n = SizeFromName(node()->name)) numberRiddleSize = *n;
  tiles_.resize(static_cast<size_t>(numberRiddleSize * numberRiddleSize - 1), nullptr);
  board_ = riddle::Solved(numberRiddleSize);
}

void ButtonsMother::OnEnable() {
  open_ = this;
  isBtnAllInInitialPos = false;
  solved_ = false;
  stepsNow = 0;
  MovingBtnNum = 0;
  move_.reset();
  randomMoveStepNum = riddle::RandomMoveStepNum(numberRiddleSize, *random);
  if (SizeFromName(node()->name)) {
    const int level = RiddleSave::Level(numberRiddleSize, hard_);
    if (nowLevelText) nowLevelText->text = engine::Localization::TextWith("Game.LevelCount", level);
  }
  stepWord_ = engine::Localization::Text("Game.StepCount");
  if (nowStepText) nowStepText->text = engine::FillPlaceholder(stepWord_, "0");
  // The screen's stats show this board's figures from its first frame, not the last game's.
  if (listener_) listener_->StepsChanged(stepsNow, randomMoveStepNum);
  // Every opening starts from the start table the screen laid out; a damaged one is refused
  // and the solved order used, so the board can always be solved.
  if (auto start = riddle::FromStartTable(numberRiddleSize, startTable_)) {
    board_ = *start;
  } else {
    engine::Log::Warning("Riddle start table refused; the board starts solved");
    board_ = riddle::Solved(numberRiddleSize);
  }
  for (RiddleTileView* tile : tiles_)
    if (tile) tile->ShowTile(true);
  refreshPlace();
  StartCoroutine(BuJu());
}

void ButtonsMother::OnDisable() {
  if (open_ == this) open_ = nullptr;
  for (RiddleTileView* tile : tiles_)
    if (tile) tile->ShowTile(false);
}

void ButtonsMother::PressCell(riddle::Cell cell) {
  if (!isBtnAllInInitialPos || solved_ || MovingBtnNum > 0) return;
  if (!board_.Contains(cell) || riddle::CanMove(board_, cell) == riddle::Dir::None) return;
  ++stepsNow;
  ShowSteps();
  if (listener_) listener_->StepsChanged(stepsNow, randomMoveStepNum);
  StartMove(cell, true);
}

void ButtonsMother::ShowSteps() {
  if (nowStepText) nowStepText->text = engine::FillPlaceholder(stepWord_, std::to_string(stepsNow));
}

void ButtonsMother::refreshPlace() {
  if (emptyButton) {
    if (auto g = riddle::GeometryFor(numberRiddleSize)) {
      const riddle::Point at = riddle::TilePosition(*g, board_.empty);
      emptyButton->localPosition.x = at.x;
      emptyButton->localPosition.y = at.y;
    }
  }
  // The tiles' art stays inside their cells, so their drawing order among each other shows
  // nothing; keeping it fixed lets a slide repaint only the strip it crosses.
  world().MarkDirty();
}

engine::Routine ButtonsMother::BuJu() {
  co_await engine::Wait(kScrambleStartSeconds);
  btnMoveSpeed = riddle::kScrambleSpeed;
  riddle::Orientation o = riddle::FirstOrientation(*random);
  for (int left = randomMoveStepNum; left > 0; --left) {
    const int k = riddle::DrawScrambleLine(numberRiddleSize, *random);
    co_await engine::Wait(kScrambleMoveSeconds);
    StartMove(riddle::ScrambleCell(board_, o, k), false);
    o = riddle::Other(o);
  }
  co_await engine::Wait(kScrambleMoveSeconds);
  // The last move undid the scramble: it goes on by the same rule, a move each pause, and
  // counts every move it plays, so the steps to beat and the scramble's seconds stay in step.
  while (riddle::ScrambleGoesOn(board_, randomMoveStepNum, randomMoveStepNum)) {
    const int k = riddle::DrawScrambleLine(numberRiddleSize, *random);
    StartMove(riddle::ScrambleCell(board_, o, k), false);
    o = riddle::Other(o);
    ++randomMoveStepNum;
    if (listener_) listener_->StepsChanged(stepsNow, randomMoveStepNum);
    co_await engine::Wait(kScrambleMoveSeconds);
  }
  btnMoveSpeed = riddle::kPlaySpeed;
  isBtnAllInInitialPos = true;
}

bool ButtonsMother::StartMove(riddle::Cell pressed, bool players) {
  if (solved_ || MovingBtnNum > 0 || !board_.Contains(pressed)) return false;
  auto m = riddle::PlanPress(board_, pressed);
  if (!m) return false;
  move_ = m;
  playersMove_ = players;
  MovingBtnNum = m->count;
  for (RiddleTileView* tile : tiles_)
    if (tile) tile->MoveStarted(board_, *m);
  GameVibrate();
  return true;
}

void ButtonsMother::SlideEnded() {
  --MovingBtnNum;
  if (MovingBtnNum != 0 || !move_) return;
  riddle::Apply(board_, *move_);
  move_.reset();
  for (RiddleTileView* t : tiles_)
    if (t) t->BoardChanged();
  refreshPlace();
  // Only the player solves: a scramble passing through the solved order is no solve.
  if (playersMove_ && riddle::IsSolved(board_)) Solve();
}

void ButtonsMother::Solve() {
  solved_ = true;
  // The best time and the level of one solve are one commit.
  engine::PrefsBatch batch;
  if (listener_) listener_->BoardSolved();
  RiddleSave::RaiseLevel(numberRiddleSize, hard_);
}
