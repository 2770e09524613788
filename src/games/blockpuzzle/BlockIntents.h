#pragma once
// What the pieces may ask of the block puzzle board, owned by the board (Game9_9 implements
// both): the player's drop, the one entry for any input, and the little a piece must read and
// report while it lives.
#include "engine/Node.h"
#include "games/blockpuzzle/BlockRules.h"

class BlockBtn;
class BlockTrigger;

class BlockIntents {
 public:
  // The tray piece of `slot` (0..2) with its top-left corner at board (row, column). False,
  // with nothing changed, when any of its cells would be off the board or on a taken cell.
  virtual bool DropPiece(int slot, int row, int column) = 0;

 protected:
  ~BlockIntents() = default;
};

class BlockPieceHost : public BlockIntents {
 public:
  // The live board; none once its screen is closed.
  static inline BlockPieceHost* live = nullptr;

  virtual const blockpuzzle::Grid& Occupied() const = 0;
  // The game has ended: a dropped piece's cells are no longer entered.
  virtual bool isBlockPuzzleGameOver() const = 0;
  // Placed cells move into this layer.
  virtual engine::Node* PlacedLayer() const = 0;
  virtual void EnterCell(BlockTrigger* cell, int r, int c) = 0;
  // A cell object is gone: it must not stay in the grid.
  virtual void CellGone(const BlockTrigger* cell, int r, int c) = 0;
  // Every cell of the piece is in: refill, check, score, step.
  virtual void DropBlock(BlockBtn* theBlockBtn) = 0;
  // A piece object is gone: its slot empties if it still holds it.
  virtual void PieceGone(const BlockBtn* piece) = 0;

 protected:
  ~BlockPieceHost() = default;
};
