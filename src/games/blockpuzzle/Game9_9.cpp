#include "games/blockpuzzle/Game9_9.h"

#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPieces.h"

using blockpuzzle::ClearKind;
using blockpuzzle::ClearPlan;
using blockpuzzle::kSize;
using blockpuzzle::kSlots;


Game9_9::~Game9_9() {
  if (instance == this) instance = nullptr;
  if (live == this) live = nullptr;
}

// ---------------------------------------------------------------- life

void Game9_9::Awake() {
  // A controller of a screen that was closed counts as none.
  if (!instance || instance == this) instance = this;
  if (!live || live == this) live = this;
}

// The templates, sprites, cell size and slot places must be set by now, because Produce3 builds
// the pieces from them right away.
void Game9_9::Start() {
  InitData();
  Produce3();
}

void Game9_9::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (live == this) live = nullptr;
  for (auto& row : btnMap) row.fill(nullptr);
}

BlockTrigger* Game9_9::CellAt(int r, int c) const {
  return blockpuzzle::Grid::Contains(r, c) ? btnMap[static_cast<size_t>(r)][static_cast<size_t>(c)] : nullptr;
}

// A piece waiting to be destroyed counts as gone, so callers get null for it as they do for an
// empty slot.
BlockBtn* Game9_9::newBtn(int slot) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  engine::Node* n = slots_[static_cast<size_t>(slot)].Get();
  return n && !n->destroyPending() ? n->GetComponent<BlockBtn>() : nullptr;
}

// Empties the board and the clear lists and takes over the mode. Tray, score and step are left
// alone.
void Game9_9::InitData() {
  for (auto& row : btnMap) row.fill(nullptr);
  board_.grid = {};
  board_.isChallengeMode = isChallengeMode;
  board_.isBlockPuzzleGameOver = false;
  rowToDel.fill(-1), columnToDel.fill(-1), blockToDelR.fill(-1), blockToDelC.fill(-1);
  rowDelNum = columnDelNum = blockDelNum = 0;
}

// ---------------------------------------------------------------- the tray

void Game9_9::MakePiece(int slot) {
  const auto k = static_cast<size_t>(slot);
  const int shapeIndex = board_.tray[k].shape;
  // Without a parent or a valid template the slot's handle is emptied, so newBtn returns null
  // instead of the piece that was there before.
  if (!blockBtnParentBorn || shapeIndex < 0 || shapeIndex >= static_cast<int>(blockBtnPerfabs.size())) {
    slots_[k] = {};
    return;
  }
  const blockpuzzle::PieceShape& shape = blockBtnPerfabs[static_cast<size_t>(shapeIndex)];
  engine::Node* piece = blockBtnParentBorn->CreateChild("BlockBtn_" + shape.name);
  const float w = static_cast<float>(shape.width()) * cellSize, h = static_cast<float>(shape.height()) * cellSize;
  piece->size = {w, h};
  piece->localPosition = slotPos[k];
  piece->localScale = {BlockBtn::kTrayScale, BlockBtn::kTrayScale, 1};
  // The touch area: the slot's width, so a small piece is as easy to pick up as a large one.
  const float touch = std::max({w, h, 5 * cellSize});
  engine::Node* area = piece->CreateChild("Touch");
  area->size = {std::max(w, touch), std::max(h, touch)};
  area->AddComponent<engine::Image>("", engine::Color::Clear());

  auto* btn = piece->AddComponent<BlockBtn>();
  btn->slot = slot;
  btn->shape = shapeIndex;
  if (!pieceSprites.empty()) {
    const int n = static_cast<int>(pieceSprites.size());
    // Wraps any colour into the sprite list, negative ones included: with 4 sprites, colour 5
    // gives 1 and colour -1 gives 3.
    btn->cellSprite = pieceSprites[static_cast<size_t>(((shape.color % n) + n) % n)];
  }
  btn->disabledSprite = disabledSprite;
  btn->disableColor = disableColor;
  // Gives a cell's centre relative to the middle of the piece. Rows count downwards while y grows
  // upwards, hence the swapped signs: in a piece two cells wide the columns lie at -0.5 and +0.5
  // cells.
  auto placeOf = [&](blockpuzzle::Offset o) {
    return engine::Vec3{(static_cast<float>(o.column) + 0.5f) * cellSize - w / 2,
                        h / 2 - (static_cast<float>(o.row) + 0.5f) * cellSize, 0};
  };
  // Below every cell: the shadows first in drawing order, offset down and right.
  for (size_t i = 0; i < shape.cells.size() && !liftShadowSprite.empty(); ++i) {
    engine::Node* s = piece->CreateChild("LiftShadow_" + std::to_string(i));
    s->size = {cellSize * 1.08f, cellSize * 1.08f};
    s->localPosition = placeOf(shape.cells[i]) + engine::Vec3{cellSize * 0.14f, -cellSize * 0.22f, 0};
    s->AddComponent<engine::Image>(liftShadowSprite)->raycastTarget = false;
    s->SetActive(false);
    btn->liftShadows.push_back(s);
  }
  for (size_t i = 0; i < shape.cells.size(); ++i) {
    const blockpuzzle::Offset o = shape.cells[i];
    engine::Node* cell = piece->CreateChild("BlockTrigger_" + std::to_string(i));
    cell->size = {cellSize, cellSize};
    cell->localPosition = placeOf(o);
    auto* img = cell->AddComponent<engine::Image>(btn->cellSprite);
    img->raycastTarget = false;
    auto* t = cell->AddComponent<BlockTrigger>();
    // These are offsets within the piece; the place on the board is kept apart, in row and column,
    // which Check reads.
    t->rowSelf = o.row;
    t->columnSelf = o.column;
    t->blockBtn = piece->ref();
    t->image = img;
    btn->childrenBlock.push_back(t);
  }
  slots_[k] = piece->ref();
}

// All three handles are replaced. A piece just placed keeps its object, which no longer belongs to
// a slot.
void Game9_9::Produce3() {
  blockpuzzle::Produce3(board_.tray, static_cast<int>(blockBtnPerfabs.size()), engine::Random::Shared());
  for (int i = 0; i < kSlots; ++i) MakePiece(i);
}

void Game9_9::Produce1() {
  // The slots' placed flags come from their pieces.
  for (int i = 0; i < kSlots; ++i)
    if (BlockBtn* b = newBtn(i)) board_.tray[static_cast<size_t>(i)].isDroped = b->isDroped;
  // The loop above overwrites the tray's flags with those of the pieces, so a dropped piece must
  // have its own isDroped set before DropBlock, or its slot is not refilled.
  const int refilled =
      blockpuzzle::Produce1(board_.tray, static_cast<int>(blockBtnPerfabs.size()), engine::Random::Shared());
  if (refilled >= 0) MakePiece(refilled);
}

void Game9_9::PlaceSlots(const std::array<engine::Vec3, kSlots>& places) {
  slotPos = places;
  for (int i = 0; i < kSlots; ++i) {
    BlockBtn* b = newBtn(i);
    if (!b || b->isDroped) continue;
    // A piece away from its slot gets only the new home place and is not moved under the player's
    // finger.
    b->bornPos = places[static_cast<size_t>(i)];
    if (!b->isOutPos) b->node()->localPosition = places[static_cast<size_t>(i)];
  }
}

void Game9_9::SetSlot(int slot, int shape) {
  if (slot < 0 || slot >= kSlots || shape < 0 || shape >= static_cast<int>(blockBtnPerfabs.size())) return;
  const auto k = static_cast<size_t>(slot);
  // A piece already dropped is not destroyed here, since its cells belong to the board.
  if (BlockBtn* b = newBtn(slot); b && !b->isDroped) b->node()->Destroy();
  board_.tray[k] = {shape, false};
  MakePiece(slot);
}

// Matches by node, not by slot number: if the slot was refilled meanwhile it holds another node,
// and the new piece stays.
void Game9_9::PieceGone(const BlockBtn* piece) {
  for (int i = 0; i < kSlots; ++i) {
    const auto k = static_cast<size_t>(i);
    if (slots_[k].Get() == piece->node()) {
      slots_[k] = {};
      board_.tray[k] = {};
    }
  }
}

void Game9_9::newBtnRefresh() {
  for (int i = 0; i < kSlots; ++i)
    if (BlockBtn* b = newBtn(i); b && !b->isDroped) b->RefreshState();
}

// Swaps the unplaced pieces for a new set. Dropped pieces are left to finish on their own, though
// their slots are refilled too.
void Game9_9::ResetBlockBtn() {
  for (int i = 0; i < kSlots; ++i)
    if (BlockBtn* b = newBtn(i); b && !b->isDroped) {
      b->node()->Destroy();
      slots_[static_cast<size_t>(i)] = {};
      board_.tray[static_cast<size_t>(i)] = {};
    }
  Produce3();
}

// ---------------------------------------------------------------- a drop

void Game9_9::EnterCell(BlockTrigger* cell, int r, int c) {
  // Grid and btnMap are written together: the line check reads the first, the clearing routines
  // the second.
  if (!blockpuzzle::Grid::Contains(r, c)) return;
  btnMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
  board_.grid.Set(r, c, true);
}

void Game9_9::CellGone(const BlockTrigger* cell, int r, int c) {
  if (CellAt(r, c) == cell) btnMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = nullptr;
}

bool Game9_9::DropPiece(int slot, int row, int column) {
  BlockBtn* piece = newBtn(slot);
  if (!piece || piece->isDroped || piece->childrenBlock.empty()) return false;
  std::vector<BlockBG*> targets;
  for (const BlockTrigger* t : piece->childrenBlock) {
    const int r = row + t->rowSelf, c = column + t->columnSelf;
    BlockBG* bg = blockpuzzle::Grid::Contains(r, c) ? blockBG[static_cast<size_t>(r)][static_cast<size_t>(c)] : nullptr;
    if (!bg || bg->hasDropped) return false;
    targets.push_back(bg);
  }
  for (size_t i = 0; i < targets.size(); ++i) piece->childrenBlock[i]->targetBlockBG = targets[i];
  piece->DropBlock();
  return true;
}

// Expects a piece whose cells have already gone through EnterCell and whose slot is 0 to 2. The
// refill comes before the game-over check, so that check sees the new pieces.
void Game9_9::DropBlock(BlockBtn* theBlockBtn) {
  if (!theBlockBtn) return;
  board_.isChallengeMode = isChallengeMode;
  board_.tray[static_cast<size_t>(theBlockBtn->slot)].isDroped = true;
  if (!isChallengeMode) {
    Produce1();
  } else {
    // The piece just placed still holds its slot here, so a set arrives with its last piece.
    blockpuzzle::Tray now{};
    // Shape 0 only marks a slot as taken here; the real template does not matter to
    // ChallengeNeedsSet.
    for (int i = 0; i < kSlots; ++i)
      if (newBtn(i)) now[static_cast<size_t>(i)].shape = 0;
    if (blockpuzzle::ChallengeNeedsSet(now)) Produce3();
  }
  // This judges the new tray on the board before any clear; each clearing routine refreshes again
  // when it ends.
  newBtnRefresh();
  if (!board_.isBlockPuzzleGameOver) Check(theBlockBtn);
  AddScore(blockpuzzle::PlacementScore(static_cast<int>(theBlockBtn->childrenBlock.size())));
  AddOneStep(1);
  StartCoroutine(CheckGameOverLater());
}

void Game9_9::Check(BlockBtn* theBlockBtn) {
  std::vector<blockpuzzle::Offset> placed;
  for (const BlockTrigger* t : theBlockBtn->childrenBlock) placed.push_back({t->row, t->column});
  const ClearPlan plan = blockpuzzle::Check(board_.grid, placed);
  for (const blockpuzzle::Offset o : blockpuzzle::ClearedPlaces(plan))
    if (board_.grid.At(o.row, o.column)) clearing_[static_cast<size_t>(o.row * kSize + o.column)] = true;
  rowToDel = plan.rowToDel, columnToDel = plan.columnToDel;
  blockToDelR = plan.blockToDelR, blockToDelC = plan.blockToDelC;
  rowDelNum = plan.rowDelNum, columnDelNum = plan.columnDelNum, blockDelNum = plan.blockDelNum;
  // Each routine walks its own copy: a drop during a clear must not change what it clears.
  StartCoroutine(DeleteRowBlocks(plan));
  StartCoroutine(DeleteColumnBlocks(plan));
  StartCoroutine(Delete99Blocks(plan));
}

engine::Routine Game9_9::DeleteRowBlocks(ClearPlan plan) { return DeleteBlocks(ClearKind::Row, plan); }
engine::Routine Game9_9::DeleteColumnBlocks(ClearPlan plan) { return DeleteBlocks(ClearKind::Column, plan); }
engine::Routine Game9_9::Delete99Blocks(ClearPlan plan) { return DeleteBlocks(ClearKind::Block, plan); }

// Empties the full lines of one kind, one cell per step. The plan is taken by value because the
// routine outlives the call that started it. With no full line it passes straight through to the
// refresh.
engine::Routine Game9_9::DeleteBlocks(ClearKind kind, ClearPlan plan) {
  ++clearsRunning_;
  for (const auto& walk : blockpuzzle::FullWalks(plan, kind)) {
    SoundManager::PlaySuccessSound();
    for (const blockpuzzle::Offset o : walk) {
      // A place another routine has already emptied is skipped without waiting, so crossing lines
      // leave no pause.
      if (!btnMap[static_cast<size_t>(o.row)][static_cast<size_t>(o.column)]) continue;
      co_await engine::Wait(kClearStepSeconds);
      // Another routine may have taken it meanwhile.
      if (btnMap[static_cast<size_t>(o.row)][static_cast<size_t>(o.column)]) TakeCell(o.row, o.column);
    }
  }
  // Must be reached on each run, or CheckGameOverLater would wait forever.
  --clearsRunning_;
  newBtnRefresh();
}

void Game9_9::TakeCell(int r, int c) {
  BlockTrigger* cell = btnMap[static_cast<size_t>(r)][static_cast<size_t>(c)];
  btnMap[static_cast<size_t>(r)][static_cast<size_t>(c)] = nullptr;
  board_.grid.Set(r, c, false);
  clearing_[static_cast<size_t>(r * kSize + c)] = false;
  if (!cell) return;
  ++flying_;
  SoundManager::PlayWoodMoveSound();
  engine::Node* n = cell->node();
  engine::Tweens::Kill(n);
  engine::Tweens::Rotate(n, 360, kFlightSeconds);
  engine::Tweens::Scale(n, kFlightScale, kFlightSeconds);
  const engine::Vec2 to = scoreText ? scoreText->WorldPosition() : n->WorldPosition();
  engine::NodeRef self = n->ref();
  engine::Tweens::Move(n, to, kFlightSeconds)->OnComplete([this, self] {
    --flying_;
    SoundManager::PlayScoreOutSound();
    AddScore(blockpuzzle::kScorePerClearedCell);
    if (self) self->Destroy();
  });
  n->SetAsLastSibling();
  if (cell->targetBlockBG) cell->targetBlockBG->hasDropped = false;
  // The flight is off the board now: a piece placed here meanwhile keeps its flag when this
  // cell's object goes.
  cell->targetBlockBG = nullptr;
}

// ---------------------------------------------------------------- the end

engine::Routine Game9_9::CheckGameOverLater() {
  co_await engine::Wait(kGameOverDelay);
  // Cells waiting in a running clear are about to go: judge the board they leave.
  co_await engine::Until([this] { return clearsRunning_ == 0; });
  CheckGameOver();
}

// Returns at the first unplaced piece that still has a place. If no slot holds an unplaced piece,
// the game ends as well.
void Game9_9::CheckGameOver() {
  // One end per game: a second check must not open the dialog (and its claim) again.
  if (board_.isBlockPuzzleGameOver) return;
  newBtnRefresh();
  for (int i = 0; i < kSlots; ++i)
    if (BlockBtn* b = newBtn(i); b && !b->isDroped && b->IfCanPlaceThisBtn()) return;
  GameOver();
}

void Game9_9::GameOver() {
  // Set before the screen is told, so a check that comes in during that call already finds the
  // game ended.
  board_.isBlockPuzzleGameOver = true;
  engine::Log::Info("block puzzle game over");
  if (UiControlScript) UiControlScript->GameOver();
}

void Game9_9::AddScore(int scoreAdd) {
  // The board keeps the total, while the screen is given only the increase.
  board_.score += scoreAdd;
  if (UiControlScript) UiControlScript->AddScore(scoreAdd);
}

void Game9_9::AddOneStep(int) {
  board_.step += 1;
  if (UiControlScript) UiControlScript->AddOneStep(1);
}

// ---------------------------------------------------------------- a kept game

int Game9_9::PointsToCome() const {
  int cells = flying_;
  for (bool c : clearing_) cells += c ? 1 : 0;
  return cells * blockpuzzle::kScorePerClearedCell;
}

BlockPuzzleSave::SavedGame Game9_9::Kept() const {
  BlockPuzzleSave::SavedGame g;
  g.challenge = isChallengeMode;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const auto at = static_cast<size_t>(r * kSize + c);
      if (!board_.grid.At(r, c) || clearing_[at]) continue;
      int colour = 0;
      if (const BlockTrigger* t = CellAt(r, c); t && t->image)
        for (size_t k = 0; k < pieceSprites.size(); ++k)
          if (pieceSprites[k] == t->image->sprite) colour = static_cast<int>(k);
      g.cells[at] = colour;
    }
  for (int i = 0; i < kSlots; ++i) {
    const blockpuzzle::Slot& s = board_.tray[static_cast<size_t>(i)];
    if (!newBtn(i) || s.empty() || s.isDroped || s.shape >= static_cast<int>(blockBtnPerfabs.size())) continue;
    g.tray[static_cast<size_t>(i)] = blockBtnPerfabs[static_cast<size_t>(s.shape)].name;
  }
  return g;
}

bool Game9_9::Resume(const BlockPuzzleSave::SavedGame& g) {
  blockpuzzle::Grid grid;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) grid.Set(r, c, g.cells[static_cast<size_t>(r * kSize + c)] >= 0);
  blockpuzzle::Tray tray{};
  bool fits = false;
  for (int i = 0; i < kSlots; ++i) {
    const std::string& name = g.tray[static_cast<size_t>(i)];
    if (name.empty()) continue;
    int shape = -1;
    for (size_t k = 0; k < blockBtnPerfabs.size(); ++k)
      if (blockBtnPerfabs[k].name == name) shape = static_cast<int>(k);
    if (shape < 0) return false;
    tray[static_cast<size_t>(i)] = {shape, false};
    fits = fits || blockpuzzle::FitsAnywhere(grid, blockBtnPerfabs[static_cast<size_t>(shape)].cells);
  }
  if (!fits) return false;

  for (int i = 0; i < kSlots; ++i)
    if (BlockBtn* b = newBtn(i)) b->node()->Destroy();
  slots_ = {};
  isChallengeMode = board_.isChallengeMode = g.challenge;
  board_.tray = tray;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const int colour = g.cells[static_cast<size_t>(r * kSize + c)];
      BlockBG* bg = blockBG[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (colour < 0 || !bg || !blockMerge99) continue;
      engine::Node* n = blockMerge99->CreateChild("BlockTrigger");
      n->size = bg->node()->size;
      n->SetWorldPosition(bg->node()->WorldPosition());
      n->localScale = {BlockBtn::kLiftedCellScale, BlockBtn::kLiftedCellScale, 1};
      const std::string sprite =
          pieceSprites.empty() ? std::string() : pieceSprites[static_cast<size_t>(colour) % pieceSprites.size()];
      auto* img = n->AddComponent<engine::Image>(sprite);
      img->raycastTarget = false;
      auto* t = n->AddComponent<BlockTrigger>();
      t->image = img;
      t->dropNow = true;
      t->targetBlockBG = bg;
      t->row = r;
      t->column = c;
      bg->hasDropped = true;
      EnterCell(t, r, c);
    }
  for (int i = 0; i < kSlots; ++i)
    if (!tray[static_cast<size_t>(i)].empty()) MakePiece(i);
  return true;
}
