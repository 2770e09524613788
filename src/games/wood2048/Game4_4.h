#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "games/wood2048/Btn2048.h"
#include "games/wood2048/Rules2048.h"

// What the board tells whoever listens (the screen): every merge, every swipe that moved a
// tile, the near end once per game, and the end.
class Board2048Listener {
 public:
  virtual void AddScore(int score, engine::Vec2 pos) = 0;
  virtual void AddOneStep(int step1) = 0;
  virtual void GameNearDie() = 0;
  virtual void GameOver() = 0;
  // The tiles are at rest after a new game, a swipe, the help or a set board.
  virtual void BoardSettled() = 0;

 protected:
  ~Board2048Listener() = default;
};

// The player's intents, the board's one entry for them whatever the input: the swipe reader
// today, any other input later.
class Board2048Intents {
 public:
  virtual void Swipe(w2048::Dir d) = 0;

 protected:
  ~Board2048Intents() = default;
};

// The 4x4 board: takes the swipe, plans every tile's travel and merge partner, lets the tiles
// slide, rebuilds the grid once all have stopped, spawns the next tile and detects the near
// end and the end. Tiles are its children under `tileLayer`; numMap is the board value.
class Game4_4 : public engine::Component, public Board2048Intents, private Btn2048::Host {
 public:
  static constexpr int mapBlockSize = 4;
  static constexpr int leftBorder = 80;
  static constexpr int upBorder = -80;
  static constexpr int oneBtnSize = 150;
  // The tiles by slot, the empty count and the tiles in motion: members, so nothing of a left
  // game (a move cut short by leaving) reaches the next one.
  std::array<Btn2048*, w2048::kSlots + 1> btnMap{};
  int emptyNum = w2048::kSlots;
  int isMovingBtnNum = 0;
  engine::RandomSource* random = &engine::Random::Shared();

  // [0] makes the 2 tile, [1] the 4 tile (set by the screen's builder).
  std::array<engine::Prefab, 2> btnPerfab;
  // Picture for 4 at index 1 ... 4096 at 11; every other number uses index 0.
  std::array<std::string, 12> numSprite;
  // The picture of a number beyond the table (above 4096).
  std::function<std::string(int)> bigNumSprite;
  w2048::Board numMap;
  Board2048Listener* gameControlScript = nullptr;
  engine::Node* tileLayer = nullptr;  // the tiles' parent; its top-left corner is the grid's
  bool bGameOver = false;
  bool helpedEmpty3 = false;
  bool isGameStoped = false;

  // A tile's rest position in the tile layer.
  static engine::Vec3 CellPosition(int row, int column);
  std::string SpriteFor(int num) const;

  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void Move(w2048::Dir d);
  void Swipe(w2048::Dir d) override { Move(d); }
  void CheckLeft();
  void CheckRight();
  void CheckUp();
  void CheckDown();
  void PlaceOne();
  engine::Routine UpdateMap();
  bool bFinishMoving() const;
  void CombineBtn(Btn2048* theBtn, int num);
  void Delete2_4();
  void GameStoped();
  void GameReStart();
  void GameDie();

  // A fresh game: every tile gone, one spawned.
  void NewGame();
  // Lays out a given board at rest (tests and the benchmark start from known positions).
  void SetBoard(const w2048::Board& b, bool sound = true);
  // The game starts from a kept board instead of a new one, quietly.
  void Resume(const w2048::Board& b);
  // For a preview of the screen: one tile of each number from 2 to the first one past the
  // pictures, at rest and without a sound, so their pictures can be painted ahead.
  void ShowEveryNumber();
  // The range of scales a merged tile's face goes through in its pop.
  static engine::Vec2 PopScales();
  // From the swipe until the next tile has spawned.
  bool moving() const { return updating_; }
  // A merged tile has gone: it is no longer part of the board.
  void Forget(Btn2048* tile);
  // A tile has started, or ended, its move along a swipe.
  void TileStarted() override { ++isMovingBtnNum; }
  void TileArrived() override { --isMovingBtnNum; }
  void TileMerged(Btn2048* tile, Btn2048* into, int num) override;
  const std::vector<Btn2048*>& tiles() const { return tiles_; }

 protected:
  void Start() override;

 private:
  void Check(w2048::Dir d);
  void RefreshNumMap();
  void SetDrawOrder();
  Btn2048* CreateTile(int slot, int number, bool sound = true);
  void ClearTiles();
  void ShowNumber(Btn2048* tile) const;
  void ApplyHelp();

  std::vector<Btn2048*> tiles_;
  w2048::Plan plan_;
  bool updating_ = false;
  bool helpPending_ = false;
  bool started_ = false;
  std::optional<w2048::Board> resume_;
};
