#include "games/blockpuzzle/BlockPieces.h"

#include "core/GameVibration.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockIntents.h"

namespace {
constexpr float kLiftSeconds = 0.1f;
constexpr float kBackSeconds = 0.2f;
constexpr float kPlaceSeconds = 0.1f;
constexpr float kBackPause = 0.1f;
constexpr float kPreviewAlpha = 0.45f;
constexpr float kRemoveDelay = 0.1f;  // a placed piece's object goes after this
}  // namespace

// ---------------------------------------------------------------- board cell

void BlockBG::ShowShadow(const std::string& sprite) {
  if (!shadow) return;
  shadow->sprite = sprite;
  // White keeps the sprite's own colours, so the preview is the piece's picture made translucent.
  shadow->color = {1, 1, 1, kPreviewAlpha};
  if (!shadow->node()->activeSelf()) shadow->node()->SetActive(true);
  world().MarkDirty();
}

void BlockBG::HideShadow() {
  if (shadow && shadow->node()->activeSelf()) shadow->node()->SetActive(false);
}

// ---------------------------------------------------------------- piece cell

void BlockTrigger::DropBlock() {
  dropNow = true;
  BlockPieceHost* board = BlockPieceHost::live;
  if (!board || board->isBlockPuzzleGameOver() || !targetBlockBG) return;
  row = targetBlockBG->row;
  column = targetBlockBG->column;
  engine::Tweens::Move(node(), targetBlockBG->node()->WorldPosition(), kPlaceSeconds);
  targetBlockBG->hasDropped = true;
  board->EnterCell(this, row, column);
}

void BlockTrigger::OnDestroy() {
  if (dropNow && targetBlockBG) targetBlockBG->hasDropped = false;
  // A cell must never stay in the grid after its object is gone.
  if (BlockPieceHost* board = BlockPieceHost::live) board->CellGone(this, row, column);
}

// ---------------------------------------------------------------- piece

std::vector<blockpuzzle::Offset> BlockBtn::Offsets() const {
  std::vector<blockpuzzle::Offset> out;
  out.reserve(childrenBlock.size());
  for (const BlockTrigger* t : childrenBlock) out.push_back({t->rowSelf, t->columnSelf});
  return out;
}

void BlockBtn::Start() {
  canvas = world().FindPath("MapUI", false);
  // The tray place that BackPosition returns to, so the piece must already stand there when Start
  // runs.
  bornPos = node()->localPosition;
  isDroped = false;
  isOutPos = false;
  defaultColor = engine::Color::White();
  RefreshState();
}

void BlockBtn::OnDestroy() {
  HidePreview();
  if (BlockPieceHost::live) BlockPieceHost::live->PieceGone(this);
}

bool BlockBtn::IfCanPlaceThisBtn() const {
  if (!BlockPieceHost::live) return false;
  return blockpuzzle::FitsAnywhere(BlockPieceHost::live->Occupied(), Offsets());
}

void BlockBtn::RefreshState() {
  if (IfCanPlaceThisBtn())
    ChangeDefaultColor();
  else
    ChangeDisableColor();
}

void BlockBtn::ChangeDefaultColor() {
  disabledLook_ = false;
  for (BlockTrigger* t : childrenBlock)
    if (t->image) {
      t->image->sprite = cellSprite;
      t->image->color = defaultColor;
    }
  world().MarkDirty();
}

void BlockBtn::ChangeDisableColor() {
  disabledLook_ = true;
  for (BlockTrigger* t : childrenBlock)
    if (t->image) {
      // A tint alone only darkens a bright block; the grey picture reads as unusable.
      if (!disabledSprite.empty()) t->image->sprite = disabledSprite;
      t->image->color = disableColor;
    }
  world().MarkDirty();
}

engine::Vec3 BlockBtn::PointerLocal(const engine::PointerEventData& e) const {
  engine::Node* parent = node()->parent();
  const engine::Vec2 p = parent ? parent->WorldToLocal(e.worldPosition) : e.worldPosition;
  // The piece's own z is kept, so dragging doesn't change its depth.
  return {p.x, p.y, node()->localPosition.z};
}

void BlockBtn::OnPointerDown(const engine::PointerEventData&) {
  liftedByPress_ = false;
  // A press is refused while the piece is out or flying home, after it was dropped, or when it
  // fits nowhere. liftedByPress_ then stays false and the drag calls ignore the gesture.
  if (isOutPos || isDroped || !IfCanPlaceThisBtn()) return;
  node()->SetAsLastSibling();  // in front of the other pieces
  OutPosition();
  liftedByPress_ = true;
}

void BlockBtn::ShowLiftShadow(bool on) {
  for (engine::Node* s : liftShadows) s->SetActive(on);
}

void BlockBtn::OutPosition() {
  isOutPos = true;
  ShowLiftShadow(true);
  SoundManager::PlayWoodTapSound();
  engine::Tweens::Kill(node());
  liftTo_ = node()->localPosition + BlockBtn::kLiftBy;
  liftMove_ = engine::Tweens::MoveBy(node(), BlockBtn::kLiftBy, kLiftSeconds);
  liftMove_->SetEase(engine::Ease::OutQuad);
  engine::Tweens::Scale(node(), 1.0f, kLiftSeconds);
  for (BlockTrigger* t : childrenBlock) {
    engine::Tweens::Kill(t->node());
    engine::Tweens::Scale(t->node(), kLiftedCellScale, kLiftSeconds);
  }
  GameVibrate();
}

void BlockBtn::OnBeginDrag(const engine::PointerEventData& e) {
  if (!isOutPos || !liftedByPress_) return;
  // The finger takes over from the lift, however soon it moves: the piece is at once where
  // the whole lift puts it, at full size, so it is drawn where it will land.
  engine::Tweens::Kill(node());
  liftMove_.reset();
  node()->localScale = {1, 1, 1};
  for (BlockTrigger* t : childrenBlock) {
    engine::Tweens::Kill(t->node());
    t->node()->localScale = {kLiftedCellScale, kLiftedCellScale, 1};
  }
  node()->localPosition = liftTo_;
  offset = liftTo_ - PointerLocal(e);
}

void BlockBtn::OnDrag(const engine::PointerEventData& e) {
  if (!isOutPos || !liftedByPress_) return;
  node()->localPosition = PointerLocal(e) + offset;
  world().MarkDirty();
  ShowPreview();
}

bool BlockBtn::LiftByKey() {
  if (isOutPos || isDroped || !IfCanPlaceThisBtn()) return false;
  node()->SetAsLastSibling();
  OutPosition();
  return true;
}

void BlockBtn::HoverAt(engine::Vec2 firstCellWorld) {
  if (childrenBlock.empty()) return;
  engine::Tweens::Kill(node());
  liftMove_.reset();
  node()->localScale = {1, 1, 1};
  for (BlockTrigger* t : childrenBlock) {
    engine::Tweens::Kill(t->node());
    t->node()->localScale = {kLiftedCellScale, kLiftedCellScale, 1};
  }
  const engine::Vec2 by = firstCellWorld - childrenBlock.front()->node()->WorldPosition();
  node()->SetWorldPosition(node()->WorldPosition() + by);
  world().MarkDirty();
  ShowPreview();
  if (previewShown())
    ChangeDefaultColor();
  else
    ChangeDisableColor();
}

void BlockBtn::OnPointerUp(const engine::PointerEventData&) {
  engine::Log::Info("Point Up");
  // Saved before the flag is cleared, because the routine needs to know about this press while
  // later drag calls must already be ignored.
  const bool lifted = liftedByPress_;
  liftedByPress_ = false;
  StartCoroutine(IEStartCheckDrop(lifted));
}

engine::Routine BlockBtn::IEStartCheckDrop(bool lifted) {
  HidePreview();
  // A press that did not lift (a greyed piece, or one still flying home) never places it.
  // The drop is the board's to make: the cells found under the piece name its place.
  if (lifted && !isDroped && !childrenBlock.empty() && CanDropNow() && BlockPieceHost::live) {
    const BlockTrigger* first = childrenBlock.front();
    const int row = first->targetBlockBG->row - first->rowSelf, column = first->targetBlockBG->column - first->columnSelf;
    if (BlockPieceHost::live->DropPiece(slot, row, column)) co_return;
  }
  co_await engine::Wait(kBackPause);
  BackPosition();
}

BlockBG* BlockBtn::BoardCellUnder(engine::Vec2 worldPoint, engine::Node** found) const {
  engine::World& w = world();
  // Hits come topmost first. The dragged piece and its blocks are skipped, as they lie over the
  // board; the first other node decides, so anything covering a cell blocks it. found separates no
  // hit at all from a hit that is not a cell.
  for (engine::Node* hit : w.RaycastAll(w.WorldToScreen(worldPoint))) {
    if (hit == node() || hit->IsChildOf(node())) continue;
    if (found) *found = hit;
    if (hit->tag != BlockBG::kTag) return nullptr;
    return hit->GetComponent<BlockBG>();
  }
  if (found) *found = nullptr;
  return nullptr;
}

// All blocks must be over free cells; the first that isn't ends the check. On success each block
// holds its target for DropBlock.
bool BlockBtn::CanDropNow() {
  for (BlockTrigger* t : childrenBlock) {
    engine::Node* hit = nullptr;
    BlockBG* bg = BoardCellUnder(t->node()->WorldPosition(), &hit);
    if (!hit) {
      engine::Log::Info("111不不不不不不可以放下");
      t->targetBlockBG = nullptr;
      return false;
    }
    engine::Log::Info("hit obj = " + hit->name);
    engine::Log::Info("hit obj tag = " + hit->tag);
    if (bg) engine::Log::Info(std::string("hit obj droped = ") + (bg->hasDropped ? "True" : "False"));
    if (!bg || bg->hasDropped) {
      engine::Log::Info("000不不不不不不可以放下");
      t->targetBlockBG = nullptr;
      return false;
    }
    t->targetBlockBG = bg;
  }
  engine::Log::Info("可以放下");
  return true;
}

void BlockBtn::ShowPreview() {
  std::vector<BlockBG*> under;
  for (BlockTrigger* t : childrenBlock) {
    BlockBG* bg = BoardCellUnder(t->node()->WorldPosition());
    if (!bg || bg->hasDropped) {
      // One bad block empties the list, so the preview shows the whole shape or nothing.
      under.clear();
      break;
    }
    under.push_back(bg);
  }
  // Drag events come often; nothing is redrawn while the piece stays over the same cells.
  if (under == preview_) return;
  // The old cells are hidden before the new ones are shown, so a cell in both sets ends up
  // visible.
  HidePreview();
  for (BlockBG* bg : under) bg->ShowShadow(cellSprite);
  preview_ = std::move(under);
}

void BlockBtn::HidePreview() {
  for (BlockBG* bg : preview_) bg->HideShadow();
  preview_.clear();
}

void BlockBtn::BackPosition() {
  SoundManager::PlayWoodDropSound();
  HidePreview();
  engine::Tweens::Kill(node());
  liftMove_.reset();
  engine::NodeRef self = node()->ref();
  engine::Tweens::LocalMove(node(), bornPos, kBackSeconds)->OnComplete([this, self] {
    if (!self) return;
    // Cleared when the flight ends, so OnPointerDown refuses the piece until it is home. The ref
    // check guards against the piece having been destroyed meanwhile.
    isOutPos = false;
    ShowLiftShadow(false);
  });
  engine::Tweens::Scale(node(), kTrayScale, kBackSeconds);
  for (BlockTrigger* t : childrenBlock) {
    engine::Tweens::Kill(t->node());
    engine::Tweens::Scale(t->node(), 1.0f, kBackSeconds);
  }
}

void BlockBtn::DropBlock() {
  HidePreview();  // the cells themselves show it now
  SoundManager::PlayWoodDropSound();
  ShowLiftShadow(false);
  GameVibrate();
  BlockPieceHost* board = BlockPieceHost::live;
  engine::Node* layer = board ? board->PlacedLayer() : nullptr;
  for (BlockTrigger* t : childrenBlock) {
    t->DropBlock();
    engine::Tweens::Scale(t->node(), kLiftedCellScale, kPlaceSeconds);
    if (layer) t->node()->SetParent(layer, true);
  }
  isDroped = true;
  if (board) board->DropBlock(this);
  node()->Destroy(kRemoveDelay);
}
