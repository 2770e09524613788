#pragma once
// Cells on the block puzzle board as earlier drops would have left them, for the screen tests
// and the frame benchmarks: each '#' of rows gets a placed cell entered on its board square.
#include <string>
#include <vector>

#include "engine/Presentation.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/Game9_9.h"

namespace block_test {

// mixedColours: the piece colours in turn along the diagonals (a busy screen to draw);
// otherwise every cell in the first colour. The caller steps a frame afterwards.
inline void PlaceCells(Game9_9& g, const std::vector<std::string>& rows, bool mixedColours = false) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != '#') continue;
      BlockBG* bg = g.blockBG[r][c];
      engine::Node* n = g.blockMerge99->CreateChild("Placed");
      n->size = bg->node()->size;
      n->SetWorldPosition(bg->node()->WorldPosition());
      n->localScale = {BlockBtn::kLiftedCellScale, BlockBtn::kLiftedCellScale, 1};
      const std::string& sprite = mixedColours ? g.pieceSprites[(r + c) % g.pieceSprites.size()] : g.pieceSprites.front();
      n->AddComponent<engine::Image>(sprite)->raycastTarget = false;
      auto* t = n->AddComponent<BlockTrigger>();
      t->dropNow = true;
      t->targetBlockBG = bg;
      t->row = static_cast<int>(r);
      t->column = static_cast<int>(c);
      bg->hasDropped = true;
      g.EnterCell(t, static_cast<int>(r), static_cast<int>(c));
    }
  g.newBtnRefresh();
}

}  // namespace block_test
