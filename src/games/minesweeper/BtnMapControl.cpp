#include "games/minesweeper/BtnMapControl.h"

#include "engine/Store.h"

#include "core/GameData.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/minesweeper/MineBlockBtn.h"
#include "games/minesweeper/MineSave.h"
#include "games/minesweeper/UIcontrol.h"

using mines::Cell;
using mines::MineState;

namespace {
// The flood's pause between two queued cells; with a frame clock, one frame.
constexpr double kFloodStepSeconds = 0.001;
constexpr float kLossDialogDelay = 1.0f;
constexpr float kTipsGrowSeconds = 0.1f, kTipsShrinkSeconds = 0.4f, kTipsFlightSeconds = 0.5f;
constexpr float kTipsGrownScale = 2.0f;
}  // namespace

// ---------------------------------------------------------------- grid

void BtnGrid::Reset(int rows, int columns) {
  rows_ = std::max(rows, 0);
  stride_ = std::max(columns, 0) + 1;
  cells_.assign(static_cast<size_t>((rows_ + 1) * stride_), nullptr);
}

MineBlockBtn* BtnGrid::At(int r, int c) const {
  if (r < 1 || r > rows_ || c < 1 || c >= stride_) return nullptr;
  return cells_[static_cast<size_t>(r * stride_ + c)];
}

// ---------------------------------------------------------------- life

BtnMapControl::~BtnMapControl() = default;

void BtnMapControl::Awake() {
  mode_ = GameData::minesweeperGameMode;
  totalBtnNum = rowSize * columnSize;
  btnMap.Reset(rowSize, columnSize);
  minePosR.assign(static_cast<size_t>(std::max(totalMineNum, 0)), 0);
  minePosC.assign(static_cast<size_t>(std::max(totalMineNum, 0)), 0);
  if (!uiControlScript) uiControlScript = node()->GetComponentInParent<UIcontrol>();
  if (uiControlScript) uiControlScript->gameControlScript = this;
  if (tipsObj) orgTipsPos = tipsObj->localPosition;
}

void BtnMapControl::Start() {
  if (MineSave::CanLoadGame(mode_))
    StartCoroutine(LoadGameInit());
  else
    NewGameInit();
}

void BtnMapControl::OnDestroy() {
  // The grid is shared: a later board must not see this board's cells.
  if (uiControlScript && uiControlScript->gameControlScript == this) uiControlScript->gameControlScript = nullptr;
  btnMap.Reset(0, 0);
}

mines::CellData& BtnMapControl::DataAt(int r, int c) {
  if (MineBlockBtn* b = btnMap.At(r, c)) return *b;
  outside_ = {};
  return outside_;
}

std::function<mines::CellData&(int, int)> BtnMapControl::Cells() {
  return [this](int r, int c) -> mines::CellData& { return DataAt(r, c); };
}

std::function<void(Cell)> BtnMapControl::OpenHook() {
  return [](Cell c) {
    if (MineBlockBtn* b = btnMap.At(c.row, c.column)) b->ShowNum(b->aroundMineNum);
  };
}

std::function<void(Cell)> BtnMapControl::UnflagHook() {
  return [this](Cell) { UnFlagAMine(true); };
}

// ---------------------------------------------------------------- new game and restore

void BtnMapControl::NewGameInit() {
  flagedMineNum = 0;
  score = 0;
  if (uiControlScript) uiControlScript->SetMineRemainNum(totalMineNum);
  SaveFlags();
}

engine::Routine BtnMapControl::LoadGameInit() {
  score = MineSave::Score(mode_);
  flagedMineNum = MineSave::FlagedMineNum(mode_);
  ShowRemaining();
  co_await engine::NextFrame();  // every cell has put itself into the grid by then
  for (int k = 0; k < totalMineNum; ++k) {
    const Cell mine = MineSave::MinePos(mode_, k);
    minePosR[static_cast<size_t>(k)] = mine.row;
    minePosC[static_cast<size_t>(k)] = mine.column;
    engine::Log::Info("new+r=" + std::to_string(mine.row) + " c=" + std::to_string(mine.column));
    if (!shape().Contains(mine.row, mine.column)) {
      engine::Log::Warning("Saved mine " + std::to_string(k) + " lies outside the board; skipped");
      continue;
    }
    if (MineBlockBtn* b = btnMap.At(mine.row, mine.column)) b->hasMine = true;
    mines::ForEachNeighbour(shape(), mine.row, mine.column, [&](int r, int c) {
      if (MineBlockBtn* n = btnMap.At(r, c)) ++n->aroundMineNum;
    });
  }
  for (int r = 1; r <= rowSize; ++r)
    for (int c = 1; c <= columnSize; ++c)
      if (MineBlockBtn* b = btnMap.At(r, c); b && b->mineState == MineState::Number) b->ShowNum(b->aroundMineNum);
}

// ---------------------------------------------------------------- placement and flood

void BtnMapControl::AddMine(int k, Cell mine) {
  minePosR[static_cast<size_t>(k)] = mine.row;
  minePosC[static_cast<size_t>(k)] = mine.column;
  if (MineBlockBtn* b = btnMap.At(mine.row, mine.column)) b->hasMine = true;
  mines::ForEachNeighbour(shape(), mine.row, mine.column, [&](int r, int c) {
    if (MineBlockBtn* n = btnMap.At(r, c)) ++n->aroundMineNum;
  });
  MineSave::SetMinePos(mode_, k, mine);
  engine::Log::Info("old+r=" + std::to_string(mine.row) + " c=" + std::to_string(mine.column));
}

void BtnMapControl::ProduceMines(int firstTouchRow, int firstTouchColumn) {
  // The whole layout is saved in one commit: a crash keeps all of it or none, never half a board.
  engine::PrefsBatch batch;
  mines::PlaceMines(shape(), firstTouchRow, firstTouchColumn, [this](int k, Cell mine) { AddMine(k, mine); });
  StartCoroutine(StartMap(firstTouchRow, firstTouchColumn));
}

engine::Routine BtnMapControl::StartMap(int firstTouchRow, int firstTouchColumn) {
  ++floods_;
  btnQueue.push_back({firstTouchRow, firstTouchColumn});
  co_await engine::Wait(kFloodStepSeconds);
  while (!btnQueue.empty()) {
    mines::FloodTurn(shape(), btnQueue, Cells(), OpenHook(), UnflagHook());
    co_await engine::Wait(kFloodStepSeconds);
  }
  --floods_;
}

void BtnMapControl::CheckAround(int aroundR, int aroundC) {
  mines::CheckAround(shape(), btnQueue, aroundR, aroundC, Cells(), OpenHook(), UnflagHook());
}

void BtnMapControl::ContinueStartMap(int r, int c) {
  SoundManager::PlayTapNullSound();
  StartCoroutine(StartMap(r, c));
}

// ---------------------------------------------------------------- end of the game

void BtnMapControl::touchMine() { StartCoroutine(GameOverLater(kLossDialogDelay)); }

engine::Routine BtnMapControl::GameOverLater(float seconds) {
  co_await engine::Wait(seconds);
  GameOver();
}

void BtnMapControl::GameOver() {
  MineSave::SetCanLoadGame(mode_, false);
  if (uiControlScript) uiControlScript->GameOver(false);
}

void BtnMapControl::Success() {
  if (uiControlScript) uiControlScript->GameOver(true);
}

// ---------------------------------------------------------------- flags

void BtnMapControl::SaveFlags() {
  MineSave::SetScore(mode_, score);
  MineSave::SetFlagedMineNum(mode_, flagedMineNum);
}

void BtnMapControl::ShowRemaining() {
  if (uiControlScript) uiControlScript->SetMineRemainNum(totalMineNum - flagedMineNum);
}

void BtnMapControl::flagAMine(bool canAddScore) {
  const bool won = Flag(canAddScore, totalMineNum);
  SaveFlags();
  ShowRemaining();
  if (won) Success();
}

void BtnMapControl::UnFlagAMine(bool canAddScore) {
  Unflag(canAddScore);
  SaveFlags();
  ShowRemaining();
}

// ---------------------------------------------------------------- chord and hint

void BtnMapControl::DoubleClickedNumBtn(int r, int c) {
  engine::Log::Info("double clicked");
  if (!mines::ChordReady(shape(), r, c, Cells())) return;
  // Collect first: a tap may change the states the walk reads.
  std::vector<MineBlockBtn*> targets;
  mines::ForEachNeighbour(shape(), r, c, [&](int nr, int nc) {
    MineBlockBtn* b = btnMap.At(nr, nc);
    if (b && b->mineState != MineState::Flagged) targets.push_back(b);
  });
  for (MineBlockBtn* b : targets) b->OnClick();
}

bool BtnMapControl::Tips() {
  // One marker: a second hint while it flies would charge twice for one opened cell.
  if (tipsFlying_ || totalBtnNum <= 0) return false;
  const int p = engine::Random::Range(1, totalBtnNum + 1);
  return mines::WalkFrom(shape(), p, [this](int r, int c) { return TipsShowOneNum(r, c); });
}

bool BtnMapControl::TipsShowOneNum(int r, int c) {
  auto target = mines::HintTarget(shape(), r, c, Cells());
  if (!target) return false;
  MineBlockBtn* cell = btnMap.At(target->row, target->column);
  if (!cell) return false;
  if (!tipsObj) {
    SoundManager::PlayOpenSound();
    cell->ShowNum(cell->aroundMineNum);
    return true;
  }
  tipsFlying_ = true;
  engine::Node* marker = tipsObj;
  engine::Tweens::Scale(marker, kTipsGrownScale, kTipsGrowSeconds);
  engine::Tweens::Scale(marker, 1.0f, kTipsShrinkSeconds)->SetDelay(kTipsGrowSeconds);
  engine::NodeRef cellRef = cell->node()->ref();
  engine::NodeRef boardRef = node()->ref();
  engine::Tweens::Move(marker, cell->node()->WorldPosition(), kTipsFlightSeconds)
      ->OnComplete([this, marker, cell, cellRef, boardRef] {
        if (!boardRef) return;
        tipsFlying_ = false;
        SoundManager::PlayOpenSound();
        marker->SetActive(false);
        if (cellRef) {
          // Flagged while the marker flew: the flag goes as an open tap would take it.
          if (cell->mineState == MineState::Flagged) UnFlagAMine(true);
          cell->ShowNum(cell->aroundMineNum);
        }
        marker->localPosition = orgTipsPos;
        marker->SetActive(true);
      });
  return true;
}
