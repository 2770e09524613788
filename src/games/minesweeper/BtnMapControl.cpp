#include "games/minesweeper/BtnMapControl.h"

#include <cmath>

#include "core/GameData.h"
#include "core/GameVibration.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/minesweeper/MineSave.h"

using mines::Cell;
using mines::MineState;

namespace {
// The flood's pause between two queued cells; with a frame clock, one frame.
constexpr double kFloodStepSeconds = 0.001;
constexpr float kLossDialogDelay = 1.0f;
// Growing and shrinking take 0.1 + 0.4 = 0.5 seconds, so the marker is back at normal size just as
// its flight ends.
constexpr float kTipsGrowSeconds = 0.1f, kTipsShrinkSeconds = 0.4f, kTipsFlightSeconds = 0.5f;
constexpr float kTipsGrownScale = 2.0f;
}  // namespace

// ---------------------------------------------------------------- life

void BtnMapControl::Awake() {
  mode_ = GameData::minesweeperGameMode;
  totalBtnNum = rowSize * columnSize;
  btnMap.Reset(shape());
  views_.assign(static_cast<size_t>((std::max(rowSize, 0) + 1) * (std::max(columnSize, 0) + 1)), nullptr);
  // Restored before the cells are created, so each shows its saved state from the start.
  if (MineSave::CanLoadGame(mode_)) MineSave::LoadCellStates(mode_, btnMap);
  if (tipsObj) orgTipsPos = tipsObj->localPosition;
}

void BtnMapControl::Start() {
  if (btnMap.firstTouch)
    NewGameInit();
  else
    StartCoroutine(LoadGameInit());
}

MineCellView* BtnMapControl::View(int r, int c) const {
  return btnMap.Contains(r, c) ? views_[static_cast<size_t>(r * (columnSize + 1) + c)] : nullptr;
}

void BtnMapControl::AttachView(int r, int c, MineCellView* cell) {
  if (btnMap.Contains(r, c)) views_[static_cast<size_t>(r * (columnSize + 1) + c)] = cell;
}

// ---------------------------------------------------------------- new game and restore

void BtnMapControl::NewGameInit() {
  btnMap.flagedMineNum = 0;
  btnMap.score = 0;
  if (listener) listener->MinesRemainingChanged(totalMineNum);
  MineSave::NewBoard(mode_, btnMap);
}

// Flags come first, so the remaining count is right at once; the mines follow a frame later.
engine::Routine BtnMapControl::LoadGameInit() {
  MineSave::LoadFlags(mode_, btnMap);
  ShowRemaining();
  co_await engine::NextFrame();
  for (int k = 0; k < totalMineNum; ++k) {
    const Cell mine = MineSave::MinePos(mode_, k);
    engine::Log::Info("new+r=" + std::to_string(mine.row) + " c=" + std::to_string(mine.column));
    if (!btnMap.Contains(mine.row, mine.column))
      engine::Log::Warning("Saved mine " + std::to_string(k) + " lies outside the board; skipped");
    btnMap.PutMine(k, mine);
  }
  // Runs after the last mine is put, so the numbers are read from the finished board.
  for (int r = 1; r <= rowSize; ++r)
    for (int c = 1; c <= columnSize; ++c)
      if (btnMap(r, c).mineState == MineState::Number) ShowNum(r, c, btnMap(r, c).aroundMineNum);
}

// ---------------------------------------------------------------- the tap

bool BtnMapControl::InputBlocked() const { return GameData::isGameOver || GameData::gameStoped; }

bool BtnMapControl::ShowsPressedLook() const {
  return !InputBlocked() && !zoomedOut && openMode;
}

void BtnMapControl::OnClickCell(int r, int c) { TapCell(r, c, openMode); }

void BtnMapControl::ChordCell(int r, int c) {
  if (InputBlocked() || !btnMap.Contains(r, c) || btnMap(r, c).mineState != MineState::Number) return;
  DoubleClickedNumBtn(r, c);
}

void BtnMapControl::TapCell(int r, int c, bool open) {
  if (InputBlocked() || !btnMap.Contains(r, c)) return;
  // Flags need the mines: before the first open there are none to flag.
  if (!open && btnMap.firstTouch) return;
  // Everything one tap writes is one commit: an opened mine with the end of the saved game (a
  // kill between them would bring a lost board back), a flag with the flag count.
  engine::PrefsBatch moment;
  if (zoomedOut) {
    if (listener) listener->ZoomedOutTapped();
    return;
  }
  if (btnMap.firstTouch) {
    ProduceMines(r, c);
    btnMap.firstTouch = false;
    btnMap(r, c).hasChecked = true;
  }
  mines::CellData& cell = btnMap(r, c);
  if (open) {
    if (cell.hasMine) {
      SoundManager::PlayOpenBombSound();
      SetState(r, c, MineState::Exploded);
      touchMine();
      MineOpenedVibrate();
      GameData::isGameOver = true;
      // Over now: leaving within the second before the dialog must not offer this board again.
      MineSave::GameEnded(mode_);
    } else {
      SoundManager::PlayOpenSound();
      if (cell.mineState == MineState::Flagged) UnFlagAMine(true);
      if (cell.aroundMineNum != 0)
        ShowNum(r, c, cell.aroundMineNum);
      else
        ContinueStartMap(r, c);
    }
  } else if (auto tap = mines::FlagModeTapOn(cell.mineState, cell.hasMine)) {
    if (tap->sound == mines::FlagModeTap::Sound::Tag)
      SoundManager::PlayTagSound();
    else
      SoundManager::PlayAskSound();
    SetState(r, c, tap->next);
    if (tap->effect == mines::FlagModeTap::Effect::PlaceFlag)
      flagAMine(tap->canAddScore);
    else if (tap->effect == mines::FlagModeTap::Effect::RemoveFlag)
      UnFlagAMine(tap->canAddScore);
  }
  if (open && cell.mineState == MineState::Number) {
    const auto now = static_cast<float>(world().time().time);
    const mines::TapRecord tap = mines::RecordNumberTap(cell, now);
    engine::Log::Info("time2-time1  " + mines::FloatText(std::fabs(tap.difference)));
    if (tap.isDouble) DoubleClickedNumBtn(r, c);
  }
}

void BtnMapControl::SetState(int r, int c, MineState state) {
  btnMap(r, c).mineState = state;
  if (MineCellView* view = View(r, c)) view->ChangeState(state);
  MineSave::CellChanged(mode_, btnMap, {r, c});
}

void BtnMapControl::ShowNum(int r, int c, int num) {
  if (num <= 0) {
    SetState(r, c, MineState::Empty);
  } else {
    SetState(r, c, MineState::Number);
    if (MineCellView* view = View(r, c)) view->ShowNumber(num);
  }
  FlagMinesIfCleared();
}

void BtnMapControl::FlagMinesIfCleared() {
  if (InputBlocked() || btnMap.firstTouch || !mines::AllSafeOpened(shape(), btnMap.Cells())) return;
  // The last safe cell is open: the mines left are flagged for the player, the last flag wins
  // as a flag of the player's own would; all of it one commit.
  engine::PrefsBatch moment;
  for (int k = 0; k < btnMap.MineCount() && !GameData::isGameOver; ++k) {
    const Cell m = btnMap.MineAt(k);
    if (!btnMap.Contains(m.row, m.column) || btnMap(m.row, m.column).mineState == MineState::Flagged) continue;
    SetState(m.row, m.column, MineState::Flagged);
    flagAMine(true);
  }
}

// ---------------------------------------------------------------- placement and flood

void BtnMapControl::AddMine(int k, Cell mine) {
  btnMap.PutMine(k, mine);
  engine::Log::Info("old+r=" + std::to_string(mine.row) + " c=" + std::to_string(mine.column));
}

// StartGame is called once every mine is in btnMap. firstTouch is still set at that moment;
// OnClickCell clears it afterwards.
void BtnMapControl::ProduceMines(int firstTouchRow, int firstTouchColumn) {
  mines::PlaceMines(shape(), firstTouchRow, firstTouchColumn, *random, [this](int k, Cell mine) { AddMine(k, mine); });
  MineSave::StartGame(mode_, btnMap);
  StartCoroutine(StartMap(firstTouchRow, firstTouchColumn));
}

// Several of these can run at once on the one btnQueue. Each takes turns from it and ends when it
// finds the queue empty after a pause, so a cell queued by one may be opened by another. floods_
// counts those still running.
engine::Routine BtnMapControl::StartMap(int firstTouchRow, int firstTouchColumn) {
  ++floods_;
  btnQueue.push_back({firstTouchRow, firstTouchColumn});
  co_await engine::Wait(kFloodStepSeconds);
  while (!btnQueue.empty()) {
    mines::FloodTurn(
        shape(), btnQueue, btnMap.Cells(), [this](Cell c) { ShowNum(c.row, c.column, btnMap(c.row, c.column).aroundMineNum); },
        [this](Cell) { UnFlagAMine(true); });
    co_await engine::Wait(kFloodStepSeconds);
  }
  --floods_;
}

void BtnMapControl::CheckAround(int aroundR, int aroundC) {
  mines::CheckAround(
      shape(), btnQueue, aroundR, aroundC, btnMap.Cells(),
      [this](Cell c) { ShowNum(c.row, c.column, btnMap(c.row, c.column).aroundMineNum); },
      [this](Cell) { UnFlagAMine(true); });
}

void BtnMapControl::ContinueStartMap(int r, int c) {
  SoundManager::PlayTapNullSound();
  StartCoroutine(StartMap(r, c));
}

// ---------------------------------------------------------------- end of the game

void BtnMapControl::touchMine() { StartCoroutine(GameOverLater(kLossDialogDelay)); }

// OnClickCell has already set isGameOver and ended the save, so the result does not depend on this
// routine finishing.
engine::Routine BtnMapControl::GameOverLater(float seconds) {
  co_await engine::Wait(seconds);
  GameOver();
}

// The saved game was ended when the mine opened; the dialog follows here.
void BtnMapControl::GameOver() {
  if (listener) listener->BoardEnded(false);
}

void BtnMapControl::Success() {
  MineSave::GameEnded(mode_);
  if (listener) listener->BoardEnded(true);
}

// ---------------------------------------------------------------- flags

void BtnMapControl::SaveFlags() { MineSave::FlagsChanged(mode_, btnMap); }

void BtnMapControl::ShowRemaining() {
  if (listener) listener->MinesRemainingChanged(totalMineNum - btnMap.flagedMineNum);
}

// Flag reports whether this flag wins the game. The flags are saved first, because Success ends
// the saved game.
void BtnMapControl::flagAMine(bool canAddScore) {
  const bool won = btnMap.Flag(canAddScore, totalMineNum);
  SaveFlags();
  ShowRemaining();
  if (won) Success();
}

// Takes no cell, so it adjusts only the board's totals; the caller has to change the cell's own
// state through SetState or ShowNum.
void BtnMapControl::UnFlagAMine(bool canAddScore) {
  btnMap.Unflag(canAddScore);
  SaveFlags();
  ShowRemaining();
}

// ---------------------------------------------------------------- chord and hint

void BtnMapControl::DoubleClickedNumBtn(int r, int c) {
  engine::Log::Info("double clicked");
  if (!mines::ChordReady(shape(), r, c, btnMap.Cells())) return;
  // Collect first: a tap changes the states the walk reads.
  std::vector<Cell> targets;
  mines::ForEachNeighbour(shape(), r, c, [&](int nr, int nc) {
    if (btnMap(nr, nc).mineState != MineState::Flagged) targets.push_back({nr, nc});
  });
  for (const Cell& t : targets) TapCell(t.row, t.column, true);
}

bool BtnMapControl::Tips() {
  // One marker: a second hint while it flies would charge twice for one opened cell.
  if (tipsFlying_ || totalBtnNum <= 0) return false;
  const int p = mines::HintStart(shape(), *random);
  return mines::WalkFrom(shape(), p, [this](int r, int c) { return TipsShowOneNum(r, c); });
}

bool BtnMapControl::TipsShowOneNum(int r, int c) {
  const auto target = mines::HintTarget(shape(), r, c, btnMap.Cells());
  if (!target) return false;
  MineCellView* view = View(target->row, target->column);
  if (!view) return false;
  const Cell t = *target;
  if (!tipsObj) {
    SoundManager::PlayOpenSound();
    ShowNum(t.row, t.column, btnMap(t.row, t.column).aroundMineNum);
    return true;
  }
  tipsFlying_ = true;
  engine::Node* marker = tipsObj;
  engine::Tweens::Scale(marker, kTipsGrownScale, kTipsGrowSeconds);
  engine::Tweens::Scale(marker, 1.0f, kTipsShrinkSeconds)->SetDelay(kTipsGrowSeconds);
  engine::NodeRef boardRef = node()->ref();
  engine::Tweens::Move(marker, view->CellWorldPosition(), kTipsFlightSeconds)->OnComplete([this, marker, t, boardRef] {
    if (!boardRef) return;
    tipsFlying_ = false;
    SoundManager::PlayOpenSound();
    marker->SetActive(false);
    // Flagged while the marker flew: the flag goes as an open tap would take it.
    if (btnMap(t.row, t.column).mineState == MineState::Flagged) UnFlagAMine(true);
    ShowNum(t.row, t.column, btnMap(t.row, t.column).aroundMineNum);
    marker->localPosition = orgTipsPos;
    marker->SetActive(true);
  });
  return true;
}
