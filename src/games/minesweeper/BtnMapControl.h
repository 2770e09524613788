#pragma once
#include <deque>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "games/minesweeper/MineBoard.h"

class MineBlockBtn;
class UIcontrol;

// The board of one size. It owns the game as one value (btnMap) and sequences the rules on it
// in time: mines placed at the first touch, floods one cell a frame, flags and the flag score,
// win and loss, hints that fly to their cell. Its cells are its children and show btnMap;
// every change is saved through MineSave as it happens.
class BtnMapControl : public engine::Component {
 public:
  // Set per board by the screen's layout before the board is created.
  int rowSize = 0;
  int columnSize = 0;
  int totalMineNum = 0;
  int totalBtnNum = 0;  // computed at creation

  mines::MineBoard btnMap;  // the game
  std::deque<mines::Cell> btnQueue;
  UIcontrol* uiControlScript = nullptr;
  engine::Node* tipsObj = nullptr;
  engine::Vec3 orgTipsPos;
  // Where mine placement and the hint draw; the game's shared source unless a test gives its own.
  engine::RandomSource* random = &engine::Random::Shared();

  mines::BoardShape shape() const { return {rowSize, columnSize, totalMineNum}; }
  // The size this board saves under (GameData::minesweeperGameMode at creation).
  int mode() const { return mode_; }

  // The tap on cell (r, c): opening, flagging or marking, and the double tap's chord.
  void OnClickCell(int r, int c);
  // The same tap with its meaning given, whatever the mode buttons say (keys, the right click).
  void TapCell(int r, int c, bool open);
  // The chord on an opened number, as its double tap makes it.
  void ChordCell(int r, int c);
  // Whether a press on a cell shows the pressed cover now.
  bool ShowsPressedLook() const;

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
  MineBlockBtn* View(int r, int c) const;
  // Called by each cell when it is created.
  void AttachView(MineBlockBtn* cell);

  // A hint marker is on its way to a cell.
  bool tipsFlying() const { return tipsFlying_; }
  // Floods still running.
  int floodsRunning() const { return floods_; }

  ~BtnMapControl() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // A cell's state changes: in the value, on screen and in the store.
  void SetState(int r, int c, mines::MineState state);
  void SaveFlags();
  void ShowRemaining();
  void AddMine(int k, mines::Cell mine);
  bool InputBlocked() const;
  engine::Routine GameOverLater(float seconds);

  int mode_ = 0;
  bool tipsFlying_ = false;
  int floods_ = 0;
  std::vector<MineBlockBtn*> views_;  // r * (columnSize + 1) + c
};
