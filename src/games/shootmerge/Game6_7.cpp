#include "games/shootmerge/Game6_7.h"

#include "core/GameData.h"
#include "core/GameVibration.h"
#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"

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

void Game6_7::Awake() { InitData(); }

void Game6_7::InitData() {
  for (auto& [id, v] : views_)
    if (v.node) v.node->Destroy();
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
  ReadTouch();
  play_->Advance(world().time().deltaTime);
  KeepIfCharged();
}

bool Game6_7::AnyTapFlag() const {
  return isTapRemoveBtn || isTapExChangeBtn || isTapUndoBtn || isTapSoundBtn || isTapShakeBtn || isTapAddMoneyBtn ||
         isTapVideoAddMoneyBtn;
}

void Game6_7::ReadTouch() {
  const auto& input = world().input();
  // The aiming line follows a finger on the board and goes with it (a tap that closed a
  // video over the board, or a release that shot nothing, leaves none behind).
  const bool lifted = input.touchCount() == 0 || input.GetTouch(0).phase == engine::TouchPhase::Ended ||
                      input.GetTouch(0).phase == engine::TouchPhase::Canceled;
  if (input.touchCount() > 0) fingerSeen_ = true;
  if (input.touchCount() > 0 && play_->canShootAndShowLine && !AnyTapFlag() && canvas) {
    const engine::Touch& t = input.GetTouch(0);
    const float x = canvas->WorldToLocal(world().ScreenToWorld(t.position)).x;
    switch (t.phase) {
      case engine::TouchPhase::Began:
      case engine::TouchPhase::Moved:
        if (auto c = shootmerge::AimColumn(x)) Aim(*c);
        break;
      case engine::TouchPhase::Ended:
        if (auto c = shootmerge::ShootColumn(x)) Shoot(*c);
        break;
      default: break;
    }
  }
  // Only a finger's line goes with the finger: the keys' line stays over its column.
  if (lifted && fingerSeen_) {
    fingerSeen_ = false;
    HideLines();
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

bool Game6_7::Shoot(int shootColumn) {
  if (!play_->Shoot(shootColumn)) return false;
  // The rules settle a shot at once; the moves only show it. Leaving before they end must not
  // bring the board back from before the shot with a new tile to shoot.
  Keep(play_->Resolve());
  return true;
}

void Game6_7::ChooseTile(int id) {
  play_->ChooseTile(id);
  KeepIfCharged();
}

void Game6_7::UseTool(shootmerge::Tool tool) {
  using shootmerge::Tool;
  using shootmerge::ToolAnswer;
  auto& p = *play_;
  const int32_t balance = GameData::moneyCount;
  if (tool == Tool::Undo) {
    // Too few diamonds: the warning and nothing else, as for every refused tool.
    const ToolAnswer answer = p.UnDo(balance);
    if (answer == ToolAnswer::NeedMoney) SoundManager::PlayWarningSound();
    if (answer != ToolAnswer::Done && listener) listener->ToolRefused(tool);
    return;
  }
  const bool remove = tool == Tool::Remove;
  // The open tool's own button closes it; the other tool's button does nothing meanwhile.
  if (remove ? p.removeOneStart : p.exChangeStart) {
    if (!remove && p.swapRunning()) return;  // the swap closes the tool when it arrives
    SoundManager::PlayWoodDropSound();
    if (remove)
      p.RemoveOneEnd();
    else
      p.ExChangeEnd();
    return;
  }
  if (p.removeOneStart || p.exChangeStart) return;
  // A tile taken off while a chain runs or behind a dialog would break the chain's moves.
  const ToolAnswer answer = p.Busy() || p.gameStoped || p.gameDie ? ToolAnswer::Refused
                            : remove                              ? p.CanRemove(balance)
                                                                  : p.CanExchange(balance);
  OpenTool(tool, answer);
}

void Game6_7::OpenTool(shootmerge::Tool tool, shootmerge::ToolAnswer answer) {
  if (answer != shootmerge::ToolAnswer::Done) {
    SoundManager::PlayWarningSound();
    if (listener) listener->ToolRefused(tool);
    return;
  }
  SoundManager::PlayWoodTapSound();
  if (listener) listener->ToolOpened(tool);
  if (tool == shootmerge::Tool::Remove)
    play_->RemoveOneStart();
  else
    play_->ExChangeStart();
}

// Lights one column's line and turns the others off, unless the game is paused or a tool is open.
void Game6_7::ShowLine(int lineNum) {
  const auto& p = *play_;
  if (p.gameStoped || p.exChangeStart || p.removeOneStart || !p.canShootAndShowLine) return;
  for (int i = 0; i < kColumns; ++i)
    if (Lines[static_cast<size_t>(i)]) Lines[static_cast<size_t>(i)]->SetActive(i == lineNum);
  world().MarkDirty();
}

void Game6_7::HideLines() {
  bool shown = false;
  for (engine::Node* l : Lines)
    if (l && l->activeSelf()) {
      l->SetActive(false);
      shown = true;
    }
  if (shown) world().MarkDirty();
}

void Game6_7::GameStoped() { play_->GameStoped(); }
void Game6_7::GameReStart() { play_->GameReStart(); }

void Game6_7::Delete2_4() { play_->Delete2_4(); }

// ---------------------------------------------------------------- saved game

void Game6_7::Keep(const shootmerge::BoardPlay::Outcome& o) {
  // A shot's board is stored when it is fired; the same board once still needs no second commit.
  if (stored_ == o) return;
  stored_ = o;
  // A board with no move left is never offered again.
  if (o.over) {
    ShootMergeSave::GameEnded();
    return;
  }
  ShootMergeSave::Save({.values = o.values, .score = o.score, .step = o.steps});
}

void Game6_7::KeepIfCharged() {
  if (!charged_) return;
  charged_ = false;
  // Diamonds are gone the moment they are charged: so is the board they paid for.
  Keep(play_->Resolve());
}

void Game6_7::SaveGame() {
  // An undo on its way is charged when it lands; until then the store keeps the board before
  // it. Otherwise the game is what the steps under way will leave.
  if (play_->undoFlying()) return;
  Keep(play_->Resolve());
}

void Game6_7::RoadGame() {
  std::optional<ShootMergeSave::SavedGame> g;
  if (ShootMergeSave::CanContinue()) g = ShootMergeSave::Read();
  if (!g) g = ShootMergeSave::SavedGame{};
  play_->Load(g->values);
  play_->score = g->score;
  play_->steps = g->step;
  stored_.reset();
  if (listener) listener->SetProgress(g->score, g->step);
}

void Game6_7::NewGame() {
  play_->NewGame();
  if (listener) listener->SetProgress(0, 0);
  ShootMergeSave::NewGameChosen();
  stored_.reset();
}

void Game6_7::Settled() { Keep(play_->Now()); }

void Game6_7::GameOver() {
  // A continue bought by video saves anew once its board has settled.
  ShootMergeSave::GameEnded();
  stored_.reset();
  if (listener) listener->GameOver();
}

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
  out += "\nscore " + std::to_string(play_->score) + "\n";
  return out;
}

// ---------------------------------------------------------------- views


engine::Vec3 Game6_7::CellPos(Cell c) const { return {shootmerge::CellX(c.column), shootmerge::CellY(c.row), 0}; }

shootmerge::TileView* Game6_7::ViewOf(int id) const {
  auto it = views_.find(id);
  if (it == views_.end() || !it->second.node) return nullptr;
  return it->second.view;
}

shootmerge::TileView* Game6_7::MakeTile(int id, int32_t value, engine::Vec3 at) {
  if (!btnPerfab || !tilesRoot) return nullptr;
  shootmerge::TileView* tile = btnPerfab(tilesRoot);
  engine::Node* n = tile->TileNode();
  tile->Bind(id, this);
  n->name = "BtnSM_" + std::to_string(id);
  n->localPosition = at;
  tile->ShowValue(value);
  views_[id] = {n->ref(), tile};
  return tile;
}

void Game6_7::LogLine(std::string_view line) { engine::Log::Info(line); }

void Game6_7::TileMade(int id, int32_t value) {
  if (auto* t = MakeTile(id, value, btnBornPos ? btnBornPos->localPosition : engine::Vec3{})) t->SetShadow(false);
}

void Game6_7::TileSpawned(int id, int32_t value, Cell at) {
  if (auto* t = MakeTile(id, value, CellPos(at))) t->SetShadow(true);
}

void Game6_7::TilePlaced(int id, Cell at) {
  if (auto* t = ViewOf(id)) {
    t->TileNode()->localPosition = CellPos(at);
    t->TileNode()->SetAsLastSibling();
    t->SetShadow(true);
  }
}

void Game6_7::TileMove(int id, Cell to, double seconds, shootmerge::Motion m) {
  auto* t = ViewOf(id);
  if (!t) return;
  if (m != shootmerge::Motion::Swap) t->SetShadow(true);
  if (seconds <= 0) {
    t->TileNode()->localPosition = CellPos(to);
    world().MarkDirty();
    return;
  }
  engine::Tweens::LocalMove(t->TileNode(), CellPos(to), static_cast<float>(seconds))->SetEase(EaseOf(m));
}

void Game6_7::TileLanded(int) {
  SoundManager::PlayWoodClickSound();
  GameVibrate();
}

void Game6_7::TileValue(int id, int32_t value, bool burst) {
  auto* t = ViewOf(id);
  if (!t) return;
  t->ShowValue(value);
  engine::Node* n = t->TileNode();
  n->localScale = {0, 0, 1};
  engine::Tweens::Scale(n, 1.0f, kGrowSeconds)->SetDecorative();  // the pop of a new value
  if (engine::Image* picture = t->TilePicture(); burst && picture) {
    engine::Node* copy = n->parent()->CreateChild("Burst");
    copy->size = n->size;
    copy->localPosition = n->localPosition;
    auto* img = copy->AddComponent<engine::Image>(picture->sprite);
    img->raycastTarget = false;
    copy->SetSiblingIndex(n->GetSiblingIndex());  // behind the tile it bursts from
    engine::Tweens::Scale(copy, kBurstScale, kBurstGrowSeconds)->SetDelay(kBurstDelay).SetDecorative();
    engine::NodeRef ref = copy->ref();
    engine::Tweens::Fade(img, 0, kBurstFadeSeconds)->SetDelay(kBurstDelay).SetDecorative().OnComplete([ref] {
      if (ref) ref->Destroy();
    });
  }
  SoundManager::PlayUnlockSound();
}

void Game6_7::TileGone(int id) {
  auto it = views_.find(id);
  if (it == views_.end()) return;
  if (it->second.node) it->second.node->Destroy();
  views_.erase(it);
}

void Game6_7::TileRemovedByTool(int id) {
  auto* t = ViewOf(id);
  views_.erase(id);
  if (!t) return;
  engine::Node* n = t->TileNode();
  n->SetAsLastSibling();
  SoundManager::PlayWoodTapSound();
  const engine::Vec2 to = removeTarget ? removeTarget->WorldPosition() : n->WorldPosition();
  engine::NodeRef ref = n->ref();
  engine::Tweens::Move(n, to, kRemoveFlight)->SetEase(engine::Ease::OutQuad).OnComplete([ref] {
    if (ref) ref->Destroy();
  });
  engine::Tweens::Rotate(n, 360, kRemoveFlight);
  engine::Tweens::Scale(n, kRemoveScale, kRemoveShrink)->OnComplete([] { SoundManager::PlayDelBlockSound(); });
}

void Game6_7::UndoFlight(int id, int rowsUp) {
  SoundManager::PlayBtnSound();
  auto* t = ViewOf(id);
  if (!t) return;
  engine::Node* n = t->TileNode();
  n->SetAsLastSibling();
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
  if (auto* t = ViewOf(id)) {
    t->SetShadow(false);
    if (btnBornPos) t->TileNode()->localPosition = btnBornPos->localPosition;
  }
}

void Game6_7::ExchangePicked(int id) {
  SoundManager::PlayWoodTapSound();
  auto* t = ViewOf(id);
  if (!t) return;
  engine::Node* n = t->TileNode();
  if (engine::Image* picture = t->TilePicture()) picture->color = kChosenTint;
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

void Game6_7::ExchangeReleased(int id, bool deselected) {
  auto* t = ViewOf(id);
  if (!t) return;
  if (deselected) SoundManager::PlayWoodDropSound();
  if (engine::Image* picture = t->TilePicture()) picture->color = engine::Color::White();
  engine::Node* n = t->TileNode();
  engine::Tweens::Kill(n);
  engine::Tweens::Scale(n, 1.0f, kRestoreSeconds)->SetEase(engine::Ease::OutQuad).OnComplete([ref = n->ref()] {
    if (ref) engine::Tweens::Rotate(ref.Get(), 0, kRestoreSeconds);
  });
  // A cancelled swap leaves the tile where the board says it is.
  if (auto at = play_->grid.Find(id)) n->localPosition = CellPos(*at);
}

void Game6_7::SwapArrived() { SoundManager::PlayWoodDropSound(); }

void Game6_7::ToolTaps(bool on) {
  for (auto& [id, v] : views_)
    if (v.node) v.view->SetTapEnabled(on && play_->grid.Find(id).has_value());
}

void Game6_7::Warning() { SoundManager::PlayWarningSound(); }

void Game6_7::Score(int32_t value, Cell at) {
  if (!listener || !tilesRoot) return;
  listener->AddScore(value, tilesRoot->LocalToWorldPoint(CellPos(at).xy()));
}

void Game6_7::Step() {
  if (listener) listener->AddOneStep(1);
}

void Game6_7::Charge(int32_t money) {
  charged_ = true;
  if (listener) listener->AddMoney(money);
}

void Game6_7::RemoveEnded() {
  if (listener) listener->RemoveOneEnd();
}

void Game6_7::ExchangeEnded() {
  if (listener) listener->ExchangeEnd();
}
