/*
 * Shows a BoardPlay on screen and connects it to touch, sound, the ShootMerge interface and the
 * saved game. Update reads the touch and advances play_, which calls back into the listener
 * methods here; they animate the pictures in views_, found by tile id, and pass score, steps and
 * money on to UIcontrolScript. The rules and the true position of each tile stay in play_. Awake
 * creates play_, so it has to run before Start or Update. Whenever the board becomes still,
 * Settled stores it.
 */
#include "games/shootmerge/Game6_7.h"

#include "core/GameData.h"
#include "core/GameVibration.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "games/shootmerge/BtnSM.h"
#include "games/shootmerge/ShootMerge.h"

using shootmerge::Cell;
using shootmerge::kColumns;
using shootmerge::kRows;

namespace {
// Some of these must match the board's own times: the growth lasts as long as BoardPlay waits
// before GrowEnd, and the undo flight takes 0.08 s per row on both sides.
constexpr float kGrowSeconds = 0.2f;
constexpr float kBurstDelay = 0.2f, kBurstGrowSeconds = 1.0f, kBurstFadeSeconds = 0.8f, kBurstScale = 3.0f;
constexpr float kRemoveFlight = 0.8f, kRemoveShrink = 0.5f, kRemoveScale = 0.5f;
constexpr float kUndoGrowPerRow = 0.04f, kUndoMovePerRow = 0.08f, kUndoScale = 1.5f;
constexpr float kChosenScale = 1.1f, kChosenGrow = 0.2f, kWobbleDegrees = 5, kWobbleFirst = 0.1f,
                kWobbleSwing = 0.2f, kRestoreSeconds = 0.2f;
const engine::Color kChosenTint = engine::Color::Hex(0xFFE9A8);

// Flight and closing moves are linear, so a tile that climbs several rows in separate moves keeps
// an even speed.
engine::Ease EaseOf(shootmerge::Motion m) {
  switch (m) {
    case shootmerge::Motion::Flight:
    case shootmerge::Motion::Forward: return engine::Ease::Linear;
    case shootmerge::Motion::Merge: return engine::Ease::Default;
    case shootmerge::Motion::Swap: return engine::Ease::InQuad;
  }
  return engine::Ease::Default;
}
}  // namespace

Game6_7::~Game6_7() = default;

// ---------------------------------------------------------------- life

void Game6_7::Awake() {
  InitData();
  if (!UIcontrolScript) UIcontrolScript = node()->GetComponentInParent<ShootMerge>();
  if (UIcontrolScript) UIcontrolScript->gameControlScript = this;
}

void Game6_7::InitData() {
  // A new BoardPlay counts its ids from 1 again, so pictures left from the old board would be
  // taken for new tiles.
  for (auto& [id, ref] : views_)
    if (ref) ref->Destroy();
  views_.clear();
  play_ = std::make_unique<shootmerge::BoardPlay>(this, *random);
  // Each game may clear its small tiles once, so the end of a game can offer one continue.
  play_->delete24time = 1;
  HideLines();
}

// The saved tiles must be on the board before the first launcher tile is made, because ProduceOne
// tests for a full bottom row.
void Game6_7::Start() {
  RoadGame();
  play_->Start();
}

void Game6_7::Update() {
  // Read before the advance, so a shot fired now already moves by this frame's time.
  ReadTouch();
  play_->Advance(world().time().deltaTime);
}

bool Game6_7::AnyTapFlag() const {
  return isTapRemoveBtn || isTapExChangeBtn || isTapUndoBtn || isTapSoundBtn || isTapShakeBtn || isTapAddMoneyBtn ||
         isTapVideoAddMoneyBtn;
}

// Aims while the finger is down and shoots when it lifts, using the first touch only. Touches are
// ignored while the board does not accept aiming or a button's tap flag is set.
void Game6_7::ReadTouch() {
  const auto& input = world().input();
  if (input.touchCount() == 0 || !play_->canShootAndShowLine || AnyTapFlag() || !canvas) return;
  const engine::Touch& t = input.GetTouch(0);
  const float x = canvas->WorldToLocal(world().ScreenToWorld(t.position)).x;
  switch (t.phase) {
    case engine::TouchPhase::Began:
    case engine::TouchPhase::Moved:
      if (auto c = shootmerge::AimColumn(x)) ShowLine(*c);
      break;
    case engine::TouchPhase::Ended:
      if (auto c = shootmerge::ShootColumn(x)) Shoot(*c);
      // After a successful shot this does nothing, because Shoot has cleared canShootAndShowLine;
      // after a refused one the aiming line stays visible.
      if (auto c = shootmerge::AimColumn(x)) ShowLine(*c);
      break;
    default: break;
  }
}

// Gives the screen point of a column's centre at canvas height 0. Column 2 lies half a cell left
// of the canvas origin and column 0 two and a half cells left.
engine::Vec2 Game6_7::ColumnScreenPoint(int column) const {
  const engine::Vec2 local{static_cast<float>((column - 2) * shootmerge::kCellUnits - shootmerge::kCellUnits / 2),
                           0};
  return world().WorldToScreen(canvas ? canvas->LocalToWorldPoint(local) : local);
}

// ---------------------------------------------------------------- play

bool Game6_7::Shoot(int shootColumn) { return play_->Shoot(shootColumn); }

// Lights one column's line and turns the others off, unless the game is paused or a tool is open.
void Game6_7::ShowLine(int lineNum) {
  const auto& p = *play_;
  if (p.gameStoped || p.exChangeStart || p.removeOneStart || !p.canShootAndShowLine) return;
  for (int i = 0; i < kColumns; ++i)
    if (Lines[static_cast<size_t>(i)]) Lines[static_cast<size_t>(i)]->SetActive(i == lineNum);
  world().MarkDirty();
}

void Game6_7::HideLines() {
  for (engine::Node* l : Lines)
    if (l) l->SetActive(false);
}

void Game6_7::GameDie() {
  if (UIcontrolScript) {
    UIcontrolScript->isGameOver = true;
    UIcontrolScript->ShowGameTipsUI();
  }
}

void Game6_7::GameStoped() { play_->GameStoped(); }
void Game6_7::GameReStart() { play_->GameReStart(); }

void Game6_7::Delete2_4() { play_->Delete2_4(); }

shootmerge::ToolAnswer Game6_7::UnDo(int32_t balance) { return play_->UnDo(balance); }

// ---------------------------------------------------------------- saved game

ShootMergeSave::SavedGame Game6_7::Snapshot() const {
  ShootMergeSave::SavedGame g;
  g.values = play_->Values();
  // Points still pending in the interface are added, so a save made before they are counted does
  // not lose them.
  g.score = ShootMerge::shootMergeCurrentScore + (UIcontrolScript ? UIcontrolScript->pendingScore() : 0);
  g.step = UIcontrolScript ? UIcontrolScript->step : 0;
  return g;
}

void Game6_7::SaveGame() {
  // Mid-chain the grid has holes and a tile may be in flight: the last still board, with its
  // own score and steps, is the game the player would continue.
  ShootMergeSave::Save(play_->Busy() ? lastSettled_ : Snapshot());
}

// Loads the saved game, or an empty one when there is nothing to continue. Load skips empty cells
// without clearing them, so play_ must still be fresh.
void Game6_7::RoadGame() {
  std::optional<ShootMergeSave::SavedGame> g;
  if (ShootMergeSave::CanContinue()) g = ShootMergeSave::Read();
  if (!g) g = ShootMergeSave::SavedGame{};
  play_->Load(g->values);
  ShootMerge::shootMergeCurrentScore = g->score;
  if (UIcontrolScript) UIcontrolScript->step = g->step;
  // A save asked for during the first shot writes this board, since no Settled has come yet.
  lastSettled_ = *g;
}

void Game6_7::NewGame() {
  play_->NewGame();
  ShootMerge::shootMergeCurrentScore = 0;
  if (UIcontrolScript) {
    UIcontrolScript->step = 0;
    UIcontrolScript->ShowScoreAndStep();
  }
  // Reset after play_->NewGame, because that call may itself report Settled and leave a snapshot
  // with the old score here.
  lastSettled_ = {};
  ShootMergeSave::NewGameChosen();
}

void Game6_7::Settled() {
  lastSettled_ = Snapshot();
  ShootMergeSave::Save(lastSettled_);
}

void Game6_7::GameOver() {
  // A finished board is never offered again; a continue bought by video saves anew once it has
  // settled.
  lastSettled_ = {};
  ShootMergeSave::GameEnded();
  GameDie();
}

// Writes the board as text from the top row down, with "." for an empty cell, then the launcher's
// value, or "-" while it cannot be shot, and the score without pending points.
std::string Game6_7::DumpBoard() const {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto& t = play_->grid.at(r, c);
      out += t ? std::to_string(t.value) : ".";
      out += c + 1 < kColumns ? " " : "\n";
    }
  }
  out += "next " + (play_->theNewBtn && play_->launcherId ? std::to_string(play_->launcherValue) : std::string("-"));
  out += "\nscore " + std::to_string(ShootMerge::shootMergeCurrentScore) + "\n";
  return out;
}

// ---------------------------------------------------------------- views

engine::Vec3 Game6_7::CellPos(Cell c) const { return {shootmerge::CellX(c.column), shootmerge::CellY(c.row), 0}; }

// Returns null for an unknown id and for a picture whose node is already destroyed, so each caller
// tests the result.
BtnSM* Game6_7::TileView(int id) const {
  auto it = views_.find(id);
  if (it == views_.end() || !it->second) return nullptr;
  return it->second->GetComponent<BtnSM>();
}

BtnSM* Game6_7::MakeTile(int id, int32_t value, engine::Vec3 at) {
  if (!btnPerfab || !tilesRoot) return nullptr;
  BtnSM* tile = btnPerfab(tilesRoot);
  tile->id = id;
  tile->fatherScript = this;
  tile->node()->name = "BtnSM_" + std::to_string(id);
  tile->node()->localPosition = at;
  tile->ShowValue(value);
  // Stored as a reference that can be tested, since the node may be destroyed while its id is
  // still listed.
  views_[id] = tile->node()->ref();
  return tile;
}

void Game6_7::LogLine(std::string_view line) { engine::Log::Info(line); }

void Game6_7::TileMade(int id, int32_t value) {
  if (BtnSM* t = MakeTile(id, value, btnBornPos ? btnBornPos->localPosition : engine::Vec3{})) t->SetShadow(false);
}

void Game6_7::TileSpawned(int id, int32_t value, Cell at) {
  if (BtnSM* t = MakeTile(id, value, CellPos(at))) t->SetShadow(true);
}

void Game6_7::TilePlaced(int id, Cell at) {
  if (BtnSM* t = TileView(id)) {
    t->node()->localPosition = CellPos(at);
    // Drawn last, so the flying tile passes over the others.
    t->node()->SetAsLastSibling();
    t->SetShadow(true);
  }
}

void Game6_7::TileMove(int id, Cell to, double seconds, shootmerge::Motion m) {
  BtnSM* t = TileView(id);
  if (!t) return;
  if (m != shootmerge::Motion::Swap) t->SetShadow(true);
  // Covers a shot with no free row above and a closing move that found its way blocked.
  if (seconds <= 0) {
    t->node()->localPosition = CellPos(to);
    world().MarkDirty();
    return;
  }
  engine::Tweens::LocalMove(t->node(), CellPos(to), static_cast<float>(seconds))->SetEase(EaseOf(m));
}

void Game6_7::TileLanded(int) {
  SoundManager::PlayWoodClickSound();
  GameVibrate();
}

void Game6_7::TileValue(int id, int32_t value, bool burst) {
  BtnSM* t = TileView(id);
  if (!t) return;
  // Comes before the burst, which copies the sprite and has to show the new value.
  t->ShowValue(value);
  engine::Node* n = t->node();
  n->localScale = {0, 0, 1};
  engine::Tweens::Scale(n, 1.0f, kGrowSeconds);
  if (burst && t->picture) {
    engine::Node* copy = n->parent()->CreateChild("Burst");
    copy->size = n->size;
    copy->localPosition = n->localPosition;
    auto* img = copy->AddComponent<engine::Image>(t->picture->sprite);
    // The enlarged copy lies around the tile and must not catch taps meant for its neighbours.
    img->raycastTarget = false;
    copy->SetSiblingIndex(n->GetSiblingIndex());  // behind the tile it bursts from
    engine::Tweens::Scale(copy, kBurstScale, kBurstGrowSeconds)->SetDelay(kBurstDelay);
    engine::NodeRef ref = copy->ref();
    // The copy is not in views_, so nothing else removes it. The fade ends 1.0 s after the merge
    // and destroys it; the reference is tested in case the node went earlier.
    engine::Tweens::Fade(img, 0, kBurstFadeSeconds)->SetDelay(kBurstDelay).OnComplete([ref] {
      if (ref) ref->Destroy();
    });
  }
  SoundManager::PlayUnlockSound();
}

void Game6_7::TileGone(int id) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  if (it->second) it->second->Destroy();
  views_.erase(it);
}

void Game6_7::TileRemovedByTool(int id) {
  BtnSM* t = TileView(id);
  // Forgotten before the animation starts, so later calls for this id leave the flying picture
  // alone; the flight's end destroys it.
  views_.erase(id);
  if (!t) return;
  engine::Node* n = t->node();
  n->SetAsLastSibling();
  SoundManager::PlayWoodTapSound();
  const engine::Vec2 to = removeTarget ? removeTarget->WorldPosition() : n->WorldPosition();
  engine::NodeRef ref = n->ref();
  // The flight takes 0.8 s and the shrinking 0.5 s, so the sound of the shrink comes before the
  // picture disappears.
  engine::Tweens::Move(n, to, kRemoveFlight)->SetEase(engine::Ease::OutQuad).OnComplete([ref] {
    if (ref) ref->Destroy();
  });
  engine::Tweens::Rotate(n, 360, kRemoveFlight);
  engine::Tweens::Scale(n, kRemoveScale, kRemoveShrink)->OnComplete([] { SoundManager::PlayDelBlockSound(); });
}

void Game6_7::UndoFlight(int id, int rowsUp) {
  SoundManager::PlayBtnSound();
  BtnSM* t = TileView(id);
  if (!t) return;
  engine::Node* n = t->node();
  n->SetAsLastSibling();
  // Growing and shrinking each take half of the flight: for 3 rows 0.12 s up, 0.12 s back and 0.24
  // s of movement, the same 240 ms after which BoardPlay lands the tile.
  const float grow = static_cast<float>(rowsUp) * kUndoGrowPerRow;
  const engine::Vec3 launcher = btnBornPos ? btnBornPos->localPosition : engine::Vec3{};
  if (rowsUp == 0) {
    n->localPosition = launcher;
    return;
  }
  engine::Tweens::Scale(n, kUndoScale, grow)->OnComplete([ref = n->ref(), grow] {
    if (ref) engine::Tweens::Scale(ref.Get(), 1.0f, grow);
  });
  engine::Tweens::LocalMove(n, launcher, static_cast<float>(rowsUp) * kUndoMovePerRow)
      ->SetEase(engine::Ease::InOutQuad);
}

void Game6_7::UndoLanded(int id) {
  SoundManager::PlayWoodDropSound();
  if (BtnSM* t = TileView(id)) {
    t->SetShadow(false);
    // Sets the exact place, whatever the tween has reached when the board's clock says the tile
    // has landed.
    if (btnBornPos) t->node()->localPosition = btnBornPos->localPosition;
  }
}

void Game6_7::ExchangePicked(int id) {
  SoundManager::PlayWoodTapSound();
  BtnSM* t = TileView(id);
  if (!t) return;
  engine::Node* n = t->node();
  if (t->picture) t->picture->color = kChosenTint;
  // Grows the tile, tilts it to one side and then swings it between -5 and 5 degrees without end.
  // Only ExchangeReleased stops the swing; each stage tests the reference because the tile may go
  // in between.
  engine::Tweens::Scale(n, kChosenScale, kChosenGrow)->SetEase(engine::Ease::OutQuad).OnComplete([ref = n->ref()] {
    if (!ref) return;
    engine::Node* m = ref.Get();
    engine::Tweens::Rotate(m, -kWobbleDegrees, kWobbleFirst)->OnComplete([ref] {
      if (ref)
        engine::Tweens::Rotate(ref.Get(), kWobbleDegrees, kWobbleSwing)
            ->SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
  });
}

// Deselecting a tile leads here twice, first with deselected set and then through RestoreState
// without it, so the sound plays once and the second call just restarts the return to normal.
void Game6_7::ExchangeReleased(int id, bool deselected) {
  BtnSM* t = TileView(id);
  if (!t) return;
  if (deselected) SoundManager::PlayWoodDropSound();
  if (t->picture) t->picture->color = engine::Color::White();
  engine::Node* n = t->node();
  // Stops the endless swing before the tile is scaled and turned back.
  engine::Tweens::Kill(n);
  engine::Tweens::Scale(n, 1.0f, kRestoreSeconds)->SetEase(engine::Ease::OutQuad).OnComplete([ref = n->ref()] {
    if (ref) engine::Tweens::Rotate(ref.Get(), 0, kRestoreSeconds);
  });
  // A cancelled swap leaves the tile where the board says it is.
  if (auto at = play_->grid.Find(id)) n->localPosition = CellPos(*at);
}

void Game6_7::SwapArrived() { SoundManager::PlayWoodDropSound(); }

void Game6_7::ToolTaps(bool on) {
  // The launcher's tile has a picture but no cell in the grid, so its button stays off and a tool
  // cannot choose it.
  for (auto& [id, ref] : views_)
    if (ref)
      if (auto* t = ref->GetComponent<BtnSM>()) t->SetTapEnabled(on && play_->grid.Find(id).has_value());
}

void Game6_7::Warning() { SoundManager::PlayWarningSound(); }

void Game6_7::Score(int32_t value, Cell at) {
  if (!UIcontrolScript || !tilesRoot) return;
  // CellPos is local to tilesRoot, while the interface is given a world point.
  UIcontrolScript->AddScore(value, tilesRoot->LocalToWorldPoint(CellPos(at).xy()));
}

void Game6_7::Step() {
  if (UIcontrolScript) UIcontrolScript->AddOneStep(1);
}

// Prices arrive as negative amounts, for example -50 for an undo, and are added to the balance.
void Game6_7::Charge(int32_t money) {
  if (UIcontrolScript) UIcontrolScript->AddMoney(money);
}

void Game6_7::RemoveEnded() {
  if (UIcontrolScript) UIcontrolScript->RemoveOneEnd();
}

void Game6_7::ExchangeEnded() {
  if (UIcontrolScript) UIcontrolScript->ExchangeEnd();
}
