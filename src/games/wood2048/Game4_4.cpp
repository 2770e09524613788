#include "games/wood2048/Game4_4.h"

#include <algorithm>
#include <utility>

#include "core/SoundManager.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "engine/Tween.h"
#include "games/wood2048/Btn2048.h"

namespace {
constexpr float kMergePunch = 0.22f;
constexpr float kMergePunchSeconds = 0.22f;
constexpr int kMergePunchVibrato = 4;
constexpr float kMergePunchElasticity = 0.5f;
constexpr int kNearEndEmpty = 3;
constexpr int kTopNumberIndex = 11;  // 4096
}  // namespace

// Rows run downward from the top-left cell: row 3, column 2 gives x = 80 + 150 = 230 and y = -80 -
// 300 = -380.
engine::Vec3 Game4_4::CellPosition(int row, int column) {
  return {static_cast<float>(leftBorder + oneBtnSize * (column - 1)),
          static_cast<float>(upBorder - oneBtnSize * (row - 1)), 0};
}

std::string Game4_4::SpriteFor(int num) const {
  // 4 is index 1, 8 index 2 ... 4096 index 11; 2 and anything unknown index 0.
  int index = 0;
  for (int v = 4, i = 1; i <= kTopNumberIndex; v *= 2, ++i)
    if (v == num) index = i;
  if (index == 0 && num > 4096 && bigNumSprite) return bigNumSprite(num);
  return numSprite[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- life

void Game4_4::Start() {
  started_ = true;
  if (resume_) return Resume(*std::exchange(resume_, std::nullopt));
  NewGame();
}

void Game4_4::Resume(const w2048::Board& b) {
  if (!started_) {
    resume_ = b;
    return;
  }
  bGameOver = false;
  helpedEmpty3 = false;
  SetBoard(b, false);
}

void Game4_4::NewGame() {
  bGameOver = false;
  helpedEmpty3 = false;
  isGameStoped = false;
  ClearTiles();
  isMovingBtnNum = 0;
  emptyNum = w2048::kSlots;
  PlaceOne();
  if (gameControlScript) gameControlScript->BoardSettled();
}

void Game4_4::ClearTiles() {
  // Goes through tiles_, which stays correct during a slide, when btnMap still shows the cells
  // from before the swipe.
  for (Btn2048* t : tiles_) t->node()->Destroy();
  tiles_.clear();
  btnMap.fill(nullptr);
  numMap = {};
  updating_ = false;
  helpPending_ = false;
}

void Game4_4::SetBoard(const w2048::Board& b, bool sound) {
  ClearTiles();
  isMovingBtnNum = 0;
  for (int s = 1; s <= w2048::kSlots; ++s)
    if (int v = b.num[static_cast<size_t>(s)]; v != 0) btnMap[static_cast<size_t>(s)] = CreateTile(s, v, sound);
  emptyNum = w2048::EmptyCount(b);
  RefreshNumMap();
  SetDrawOrder();
  if (gameControlScript) gameControlScript->BoardSettled();
}

// With the constants above this is 1 - 0.22 * 0.5 = 0.89 up to 1.22.
engine::Vec2 Game4_4::PopScales() { return {1 - kMergePunch * kMergePunchElasticity, 1 + kMergePunch}; }

void Game4_4::ShowEveryNumber() {
  ClearTiles();
  int slot = 1;
  // Runs from 2 to 8192, so 13 tiles fill slots 1 to 13.
  for (int v = 2; v <= 2 * 4096 && slot <= w2048::kSlots; v *= 2, ++slot)
    btnMap[static_cast<size_t>(slot)] = CreateTile(slot, v, false);
  SetDrawOrder();
}

// Adds the tile to tiles_ only; the caller has to store the result in btnMap at the same slot.
// Numbers other than 4 start from the 2 prefab, and those that are neither 2 nor 4 get their
// picture from ShowNumber.
Btn2048* Game4_4::CreateTile(int slot, int number, bool sound) {
  const int row = w2048::RowOf(slot), column = w2048::ColumnOf(slot);
  engine::Node* n = world().Instantiate(btnPerfab[number == 4 ? 1 : 0], tileLayer);
  auto* tile = n->GetComponent<Btn2048>();
  tile->board = this;
  tile->oneBtnSize = oneBtnSize;
  tile->myNum = number;
  tile->mapIdRow = row;
  tile->mapIdColumn = column;
  n->localPosition = CellPosition(row, column);
  if (number != 2 && number != 4) ShowNumber(tile);
  tile->ShowShadowForRow(row);
  if (sound) SoundManager::PlayBtnSound();
  tiles_.push_back(tile);
  return tile;
}

void Game4_4::ShowNumber(Btn2048* tile) const {
  engine::Node* n = tile->node();
  if (engine::Node* face = n->Find("Face"))
    if (auto* img = face->GetComponent<engine::Image>()) img->sprite = SpriteFor(tile->myNum);
  // The pictures carry their number up to 4096; beyond, the label writes it on the plain tile.
  if (engine::Node* label = n->Find("Face/Num")) {
    const bool beyond = tile->myNum > 4096;
    label->SetActive(beyond);
    if (beyond)
      if (auto* l = label->GetComponent<engine::Label>()) l->text = std::to_string(tile->myNum);
  }
}

void Game4_4::Forget(Btn2048* tile) { std::erase(tiles_, tile); }

void Game4_4::TileMerged(Btn2048* tile, Btn2048* into, int num) {
  CombineBtn(into, num);
  Forget(tile);
}

// ---------------------------------------------------------------- a swipe

void Game4_4::MoveLeft() { Move(w2048::Dir::Left); }
void Game4_4::MoveRight() { Move(w2048::Dir::Right); }
void Game4_4::MoveUp() { Move(w2048::Dir::Up); }
void Game4_4::MoveDown() { Move(w2048::Dir::Down); }

void Game4_4::Move(w2048::Dir d) {
  // isMovingBtnNum covers the slide; updating_ also covers the gap between the last arrival and
  // the rebuild, when btnMap still shows the old cells.
  if (isMovingBtnNum > 0 || updating_ || bGameOver || isGameStoped) return;
  switch (d) {
    case w2048::Dir::Left: CheckLeft(); break;
    case w2048::Dir::Right: CheckRight(); break;
    case w2048::Dir::Up: CheckUp(); break;
    case w2048::Dir::Down: CheckDown(); break;
  }
  bool started = false;
  for (int s = 1; s <= w2048::kSlots; ++s) {
    Btn2048* t = btnMap[static_cast<size_t>(s)];
    if (!t) continue;
    // The tile's Move methods return nothing, so a rise in the count is how a started slide is
    // noticed.
    const int before = isMovingBtnNum;
    switch (d) {
      case w2048::Dir::Left: t->MoveLeft(); break;
      case w2048::Dir::Right: t->MoveRight(); break;
      case w2048::Dir::Up: t->MoveUp(); break;
      case w2048::Dir::Down: t->MoveDown(); break;
    }
    started = started || isMovingBtnNum > before;
  }
  // A swipe that moves nothing does nothing, on a full board too: the end comes only when no
  // direction can move, which the spawn that fills the board already tells.
  if (!started) return;
  updating_ = true;
  if (gameControlScript) gameControlScript->AddOneStep(1);
  StartCoroutine(UpdateMap());
}

// ---------------------------------------------------------------- planning

namespace {
int& TravelFor(Btn2048& t, w2048::Dir d) {
  switch (d) {
    case w2048::Dir::Left: return t.leftCanMoveBtnNum;
    case w2048::Dir::Right: return t.rightCanMoveBtnNum;
    case w2048::Dir::Up: return t.upCanMoveBtnNum;
    case w2048::Dir::Down: break;
  }
  return t.downCanMoveBtnNum;
}
}  // namespace

void Game4_4::CheckLeft() { Check(w2048::Dir::Left); }
void Game4_4::CheckRight() { Check(w2048::Dir::Right); }
void Game4_4::CheckUp() { Check(w2048::Dir::Up); }
void Game4_4::CheckDown() { Check(w2048::Dir::Down); }

// Plan and tiles are both addressed by slot, so numMap is first rebuilt from btnMap. Only the
// travel field of direction d is written; the other three keep old values, which Move does not use
// for this swipe. Partner 0 means no merge and clears the pointer.
void Game4_4::Check(w2048::Dir d) {
  RefreshNumMap();
  plan_ = w2048::PlanMove(numMap, d);
  for (int s = 1; s <= w2048::kSlots; ++s) {
    Btn2048* t = btnMap[static_cast<size_t>(s)];
    if (!t) continue;
    const w2048::TileMove& m = plan_.tiles[static_cast<size_t>(s)];
    TravelFor(*t, d) = m.travel;
    t->theFrontObjToCombine = m.partner ? btnMap[static_cast<size_t>(m.partner)] : nullptr;
  }
}

void Game4_4::RefreshNumMap() {
  for (int s = 1; s <= w2048::kSlots; ++s) {
    Btn2048* t = btnMap[static_cast<size_t>(s)];
    numMap.num[static_cast<size_t>(s)] = t ? t->myNum : 0;
  }
}

void Game4_4::SetDrawOrder() {
  for (int s = 1; s <= w2048::kSlots; ++s)
    if (Btn2048* t = btnMap[static_cast<size_t>(s)]) t->node()->SetSiblingIndex(s - 1);
}

// ---------------------------------------------------------------- after the swipe

bool Game4_4::bFinishMoving() const {
  if (isMovingBtnNum > 0) return false;
  // A tile keeps its partner pointer until it arrives, so a planned merge that is still open holds
  // the rebuild back.
  return std::none_of(tiles_.begin(), tiles_.end(), [](const Btn2048* t) { return t->theFrontObjToCombine != nullptr; });
}

engine::Routine Game4_4::UpdateMap() {
  co_await engine::Until([this] { return bFinishMoving(); });
  btnMap.fill(nullptr);
  for (Btn2048* t : tiles_) btnMap[static_cast<size_t>(w2048::Slot(t->mapIdRow, t->mapIdColumn))] = t;
  SetDrawOrder();
  emptyNum = w2048::kSlots - static_cast<int>(tiles_.size());
  RefreshNumMap();
  updating_ = false;
  PlaceOne();
  if (helpPending_) ApplyHelp();
  if (gameControlScript) gameControlScript->BoardSettled();
}

void Game4_4::CombineBtn(Btn2048* theBtn, int num) {
  theBtn->myNum = num;
  if (gameControlScript) gameControlScript->AddScore(num, theBtn->node()->WorldPosition());
  ShowNumber(theBtn);
  // The pop swells the face only: the shadow strip stays, and one scaled picture is cheaper
  // to draw than two.
  engine::Node* face = theBtn->node()->Find("Face");
  if (!face) face = theBtn->node();
  // A punch still running would leave the face at an in-between scale, so it is stopped and the
  // scale reset before the next one.
  engine::Tweens::Kill(face);
  face->localScale = {1, 1, 1};
  engine::Tweens::PunchScale(face, {kMergePunch, kMergePunch, 0}, kMergePunchSeconds, kMergePunchVibrato,
                             kMergePunchElasticity);
  SoundManager::PlayUnlockSound();
}

// ---------------------------------------------------------------- spawn and end

void Game4_4::PlaceOne() {
  if (emptyNum <= 0) return;
  RefreshNumMap();
  const int empty = w2048::EmptyCount(numMap);
  if (empty == 0) return;
  const auto spawn = w2048::PickSpawn(numMap, *random);
  btnMap[static_cast<size_t>(spawn->slot)] = CreateTile(spawn->slot, spawn->number);
  emptyNum = empty - 1;
  RefreshNumMap();
  SetDrawOrder();
  // A full board can go on only by a merge, hence the neighbour test. It comes before the near-end
  // check so that a board already lost does not also call GameNearDie.
  if (emptyNum <= 0 && !w2048::HasEqualNeighbours(numMap)) GameDie();
  if (emptyNum <= kNearEndEmpty && !helpedEmpty3 && !bGameOver) {
    // Stays set until NewGame, so GameNearDie is called at most once per game, even if help
    // empties the board again.
    helpedEmpty3 = true;
    if (gameControlScript) gameControlScript->GameNearDie();
  }
}

void Game4_4::GameDie() {
  bGameOver = true;
  engine::Log::Info("game over");
  if (gameControlScript) gameControlScript->GameOver();
}

void Game4_4::Delete2_4() {
  // Never under tiles in motion: a merging tile must still find its partner.
  if (updating_) {
    helpPending_ = true;
    return;
  }
  ApplyHelp();
}

void Game4_4::ApplyHelp() {
  helpPending_ = false;
  for (int s = 1; s <= w2048::kSlots; ++s) {
    Btn2048*& t = btnMap[static_cast<size_t>(s)];
    if (t && (t->myNum == 2 || t->myNum == 4)) {
      t->node()->Destroy();
      Forget(t);
      t = nullptr;
    }
  }
  RefreshNumMap();
  emptyNum = w2048::EmptyCount(numMap);
  bGameOver = false;
  world().MarkDirty();
  if (gameControlScript) gameControlScript->BoardSettled();
}

// Bars new swipes only; tiles already sliding carry on to their cells and the next spawn still
// follows.
void Game4_4::GameStoped() {
  isGameStoped = true;
  engine::Log::Info("gamestoped");
}

void Game4_4::GameReStart() { isGameStoped = false; }
