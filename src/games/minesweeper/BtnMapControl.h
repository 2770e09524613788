#pragma once
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "games/minesweeper/MineBoard.h"

// What a board tells whoever listens (the Minesweeper screen).
class MineBoardListener {
 public:
  // The mines not yet flagged, after every flag change and when a game starts or returns.
  virtual void MinesRemainingChanged(int remaining) = 0;
  // The game ended: won (the saved game is ended already) or lost (the mine's dialog is due).
  virtual void BoardEnded(bool won) = 0;
  // A tap on the zoomed-out board: it zooms in rather than opening a cell.
  virtual void ZoomedOutTapped() = 0;

 protected:
  ~MineBoardListener() = default;
};

// What a board asks of each cell's view.
class MineCellView {
 public:
  virtual void ChangeState(mines::MineState state) = 0;
  virtual void ShowNumber(int num) = 0;
  // Where the hint marker flies to.
  virtual engine::Vec2 CellWorldPosition() const = 0;

 protected:
  ~MineCellView() = default;
};

// The one way in to a board: every input (a tap, a key) becomes the tap on a cell; the
// pressed look asks whether a press would be taken now.
class MineBoardIntents {
 public:
  virtual void OnClickCell(int r, int c) = 0;
  // The same tap with its meaning given, whatever the mode buttons say (keys, the right click).
  virtual void TapCell(int r, int c, bool open) = 0;
  // The chord on an opened number, as its double tap makes it.
  virtual void ChordCell(int r, int c) = 0;
  virtual bool ShowsPressedLook() const = 0;

 protected:
  ~MineBoardIntents() = default;
};

// The board of one size. It owns the game as one value (btnMap) and sequences the rules on it
// in time: mines placed at the first touch, floods one cell a frame, flags and the flag score,
// win and loss, hints that fly to their cell. Its cells are its children and show btnMap;
// every change is saved through MineSave as it happens. It tells its listener of counters
// and the end, and drives its cells through MineCellView.
class BtnMapControl : public engine::Component, public MineBoardIntents {
 public:
  // Set per board by the screen's layout before the board is created.
  int rowSize = 0;
  int columnSize = 0;
  int totalMineNum = 0;
  int totalBtnNum = 0;  // computed at creation

  mines::MineBoard btnMap;  // the game
  std::deque<mines::Cell> btnQueue;
  MineBoardListener* listener = nullptr;
  // What a tap means, as the screen's mode buttons set it: open (true) or flag, and whether
  // the Hard board is zoomed out.
  bool openMode = true;
  bool zoomedOut = false;
  engine::Node* tipsObj = nullptr;
  engine::Vec3 orgTipsPos;
  // Where mine placement and the hint draw; the game's shared source unless a test gives its own.
  engine::RandomSource* random = &engine::Random::Shared();

  mines::BoardShape shape() const { return {rowSize, columnSize, totalMineNum}; }
  // The size this board saves under (GameData::minesweeperGameMode at creation).
  int mode() const { return mode_; }

  // The tap on cell (r, c): opening, flagging or marking, and the double tap's chord.
  void OnClickCell(int r, int c) override;
  void TapCell(int r, int c, bool open) override;
  void ChordCell(int r, int c) override;
  // Whether a press on a cell shows the pressed cover now.
  bool ShowsPressedLook() const override;

  void ProduceMines(int firstTouchRow, int firstTouchColumn);
  engine::Routine StartMap(int firstTouchRow, int firstTouchColumn);
  void CheckAround(int aroundR, int aroundC);
  void ContinueStartMap(int r, int c);
  void touchMine();
  void GameOver();
  void flagAMine(bool canAddScore);
  void UnFlagAMine(bool canAddScore);
  void Success();
  bool Tips();
  bool TipsShowOneNum(int r, int c);
  void DoubleClickedNumBtn(int r, int c);
  // Opens (r, c) as its number, or as empty when num <= 0.
  void ShowNum(int r, int c, int num);

  void NewGameInit();
  engine::Routine LoadGameInit();

  // The cell on screen at (r, c), or null.
  MineCellView* View(int r, int c) const;
  // Called by each cell when it is created.
  void AttachView(int r, int c, MineCellView* cell);

  // A hint marker is on its way to a cell.
  bool tipsFlying() const { return tipsFlying_; }
  // Floods still running.
  int floodsRunning() const { return floods_; }


 protected:
  void Awake() override;
  void Start() override;

 private:
  // A cell's state changes: in the value, on screen and in the store.
  void SetState(int r, int c, mines::MineState state);
  void SaveFlags();
  void ShowRemaining();
  void AddMine(int k, mines::Cell mine);
  bool InputBlocked() const;
  void FlagMinesIfCleared();
  engine::Routine GameOverLater(float seconds);

  int mode_ = 0;
  bool tipsFlying_ = false;
  int floods_ = 0;
  std::vector<MineCellView*> views_;  // r * (columnSize + 1) + c
};
