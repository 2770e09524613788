#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "games/minesweeper/MineRules.h"

class MineBlockBtn;
class UIcontrol;

// The cells of the active board by [row, column], 1-based; row 0 and column 0 stay empty.
class BtnGrid {
 public:
  void Reset(int rows, int columns);
  MineBlockBtn*& operator()(int r, int c) { return cells_[static_cast<size_t>(r * stride_ + c)]; }
  MineBlockBtn* At(int r, int c) const;
  int rows() const { return rows_; }
  int columns() const { return stride_ - 1; }

 private:
  std::vector<MineBlockBtn*> cells_;
  int rows_ = 0;
  int stride_ = 1;
};

// The board of one size: places the mines after the first touch, floods empty regions, keeps
// the flags and the flag score, detects win and loss, finds hints, and saves and restores
// its game. Its cells are its children.
class BtnMapControl : public engine::Component, public mines::FlagScore {
 public:
  // Set per board by the screen's layout before the board is created.
  int rowSize = 0;
  int columnSize = 0;
  int totalMineNum = 0;
  int totalBtnNum = 0;  // computed at creation

  static inline BtnGrid btnMap;

  std::vector<int> minePosR;
  std::vector<int> minePosC;
  std::deque<mines::Cell> btnQueue;
  UIcontrol* uiControlScript = nullptr;
  engine::Node* tipsObj = nullptr;
  engine::Vec3 orgTipsPos;

  mines::BoardShape shape() const { return {rowSize, columnSize, totalMineNum}; }
  // The size this board saves under (GameData::minesweeperGameMode at creation).
  int mode() const { return mode_; }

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

  void NewGameInit();
  engine::Routine LoadGameInit();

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
  mines::CellData& DataAt(int r, int c);
  // The rules' views of this board: its cells, and what opening a cell or taking a flag does.
  std::function<mines::CellData&(int, int)> Cells();
  std::function<void(mines::Cell)> OpenHook();
  std::function<void(mines::Cell)> UnflagHook();
  void SaveFlags();
  void ShowRemaining();
  void AddMine(int k, mines::Cell mine);
  engine::Routine GameOverLater(float seconds);

  int mode_ = 0;
  bool tipsFlying_ = false;
  int floods_ = 0;
  mines::CellData outside_;  // answers for a missing cell so a hole in the grid cannot crash
};
