#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "games/blockpuzzle/BlockBoard.h"
#include "games/blockpuzzle/BlockIntents.h"
#include "games/blockpuzzle/BlockPuzzleSave.h"
#include "games/blockpuzzle/BlockRules.h"

class BlockBG;

// What the board tells whoever listens (the screen): every score and step, and the end.
class BlockBoardListener {
 public:
  virtual void AddScore(int score) = 0;
  virtual void AddOneStep(int step1) = 0;
  virtual void GameOver() = 0;

 protected:
  ~BlockBoardListener() = default;
};

// The board of the block puzzle: keeps the tray of three filled, enters placed cells, finds
// the full rows, columns and squares a drop made and clears them cell by cell toward the
// score, and ends the game when no tray piece fits.
class Game9_9 : public engine::Component, public BlockPieceHost {
 public:
  static constexpr float kGameOverDelay = 2.0f;    // the check after each drop
  static constexpr float kClearStepSeconds = 0.1f; // one cell per routine
  static constexpr float kFlightSeconds = 1.0f;
  static constexpr float kFlightScale = 0.1f;
  static constexpr float kSlotX[blockpuzzle::kSlots] = {-160, 0, 160};

  // The live controller (none once its screen is closed).
  static inline Game9_9* instance = nullptr;

  // The placed cells' views by [row][column]; the value's grid says which places are filled.
  std::array<std::array<BlockTrigger*, blockpuzzle::kSize>, blockpuzzle::kSize> btnMap{};
  // The game has ended: a dropped piece's cells are no longer entered.
  bool isBlockPuzzleGameOver() const override { return board_.isBlockPuzzleGameOver; }
  // The cell view at a place, or null.
  BlockTrigger* CellAt(int r, int c) const;

  bool isChallengeMode = false;
  BlockBoardListener* UiControlScript = nullptr;
  engine::Node* scoreText = nullptr;  // where cleared cells fly
  engine::Node* blockBtnParentBorn = nullptr;
  // Where the tray's pieces wait in blockBtnParentBorn: a row below the board, or a column
  // beside it when the screen is held sideways.
  std::array<engine::Vec3, blockpuzzle::kSlots> slotPos{{{kSlotX[0], 0, 0}, {kSlotX[1], 0, 0}, {kSlotX[2], 0, 0}}};
  engine::Node* blockMerge99 = nullptr;  // the layer placed cells move into
  std::vector<blockpuzzle::PieceShape> blockBtnPerfabs;
  // Set by the screen builder: the look and size of a piece's cells (canvas units).
  float cellSize = 55;
  engine::Color disableColor{1, 0, 0, 1};
  std::vector<std::string> pieceSprites;  // by a template's color index (wrapping)
  std::string disabledSprite;
  std::string liftShadowSprite;

  // The board cells, [row][column].
  std::array<std::array<BlockBG*, blockpuzzle::kSize>, blockpuzzle::kSize> blockBG{};

  // The latest line check (the running routines keep their own copies).
  std::array<int, blockpuzzle::kMaxTouched> rowToDel{}, columnToDel{}, blockToDelR{}, blockToDelC{};
  int rowDelNum = 0, columnDelNum = 0, blockDelNum = 0;

  // The board value: occupancy and the tray's templates.
  const blockpuzzle::Board& board() const { return board_; }
  BlockBtn* newBtn(int slot) const;  // 0..2; null for an empty slot
  BlockBtn* newBtn1() const { return newBtn(0); }
  BlockBtn* newBtn2() const { return newBtn(1); }
  BlockBtn* newBtn3() const { return newBtn(2); }

  void InitData();
  void Produce3();
  void Produce1();
  void DropBlock(BlockBtn* theBlockBtn) override;
  bool DropPiece(int slot, int row, int column) override;
  void Check(BlockBtn* theBlockBtn);
  engine::Routine DeleteRowBlocks(blockpuzzle::ClearPlan plan);
  engine::Routine DeleteColumnBlocks(blockpuzzle::ClearPlan plan);
  engine::Routine Delete99Blocks(blockpuzzle::ClearPlan plan);
  void newBtnRefresh();
  void CheckGameOver();
  void GameOver();
  void ResetBlockBtn();
  void AddScore(int scoreAdd);
  void AddOneStep(int stepAdd);

  // Moves the slots; pieces waiting in them move along, a lifted one flies back to its new place.
  void PlaceSlots(const std::array<engine::Vec3, blockpuzzle::kSlots>& places);
  // Replaces the unplaced piece of `slot` by a new one of template `shape` (tests, set-ups).
  void SetSlot(int slot, int shape);
  // Entered by a placed cell; taken by a clear.
  void EnterCell(BlockTrigger* cell, int r, int c) override;
  void CellGone(const BlockTrigger* cell, int r, int c) override;
  void PieceGone(const BlockBtn* piece) override;
  const blockpuzzle::Grid& Occupied() const override { return board_.grid; }
  engine::Node* PlacedLayer() const override { return blockMerge99; }
  // Clearing routines running now.
  int clearsRunning() const { return clearsRunning_; }
  // The game as it stands once the running clears are done: the cells that stay, with their
  // colours, and the tray's pieces. Mode, score, steps and time are the screen's.
  BlockPuzzleSave::SavedGame Kept() const;
  // Points of cells still to clear or on their way to the score.
  int PointsToCome() const;
  // Lays out a kept game's cells and tray in place of the fresh tray. False, with nothing
  // changed, when a piece is of no known template or no piece of the tray fits.
  bool Resume(const BlockPuzzleSave::SavedGame& g);

  ~Game9_9() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine DeleteBlocks(blockpuzzle::ClearKind kind, blockpuzzle::ClearPlan plan);
  engine::Routine CheckGameOverLater();
  void TakeCell(int r, int c);
  void MakePiece(int slot);

  blockpuzzle::Board board_;
  std::array<engine::NodeRef, blockpuzzle::kSlots> slots_{};
  int clearsRunning_ = 0;
  // Cells a running clear will take, and cells flying to the score.
  std::array<bool, blockpuzzle::kSize * blockpuzzle::kSize> clearing_{};
  int flying_ = 0;
};
