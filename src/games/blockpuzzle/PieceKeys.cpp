#include "games/blockpuzzle/PieceKeys.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "engine/BackKey.h"
#include "engine/World.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/Game9_9.h"

namespace blockpuzzle {

namespace {
struct Extent {
  int minRow = 0, maxRow = 0, minColumn = 0, maxColumn = 0;
};
Extent ExtentOf(const std::vector<Offset>& cells) {
  if (cells.empty()) return {};
  Extent e{cells[0].row, cells[0].row, cells[0].column, cells[0].column};
  for (const Offset& o : cells) {
    e.minRow = std::min(e.minRow, o.row);
    e.maxRow = std::max(e.maxRow, o.row);
    e.minColumn = std::min(e.minColumn, o.column);
    e.maxColumn = std::max(e.maxColumn, o.column);
  }
  return e;
}
}  // namespace

Offset KeyStart(const std::vector<Offset>& cells) {
  const Extent e = ExtentOf(cells);
  const Offset middle{(kSize - (e.maxRow - e.minRow + 1)) / 2 - e.minRow,
                      (kSize - (e.maxColumn - e.minColumn + 1)) / 2 - e.minColumn};
  return KeyMove(cells, middle, 0, 0);
}

Offset KeyMove(const std::vector<Offset>& cells, Offset corner, int rows, int columns) {
  const Extent e = ExtentOf(cells);
  // A piece wider than the board keeps its first column on it (no template is, but a table may be).
  const auto keep = [](int v, int lo, int hi) { return std::clamp(v, lo, std::max(lo, hi)); };
  return {keep(corner.row + rows, -e.minRow, kSize - 1 - e.maxRow),
          keep(corner.column + columns, -e.minColumn, kSize - 1 - e.maxColumn)};
}

PieceKeys* PieceKeys::Install(engine::Node* boardNode, Game9_9* board) {
  auto* keys = boardNode->AddComponent<PieceKeys>();
  keys->board = board;
  keys->putBack = engine::BackKey::On(boardNode, nullptr, engine::BackKey::kPanel);
  keys->putBack->action = [keys] { keys->PutBack(); };
  keys->putBack->SetEnabled(false);
  return keys;
}

int PieceKeys::held() const { return piece_ ? slot_ : -1; }

bool PieceKeys::OnKey(const engine::KeyEvent& key) {
  if (!board) return false;
  for (int s = 0; s < kSlots; ++s)
    if (key.Is(static_cast<char>('1' + s))) {
      const bool same = held() == s;
      PutBack();
      if (!same && !Take(s)) SoundManager::PlayWarningSound();
      return true;
    }
  if (held() < 0) return false;
  if (key.IsArrow()) {
    const int rows = key.code == engine::KeyCode::Up ? -1 : key.code == engine::KeyCode::Down ? 1 : 0;
    const int columns = key.code == engine::KeyCode::Left ? -1 : key.code == engine::KeyCode::Right ? 1 : 0;
    auto* piece = piece_->GetComponent<BlockBtn>();
    corner_ = KeyMove(piece->Offsets(), corner_, rows, columns);
    Hover();
    return true;
  }
  if (key.code == engine::KeyCode::Enter) {
    // A place that does not fit keeps the piece held, to be moved on.
    if (board->DropPiece(slot_, corner_.row, corner_.column)) {
      piece_ = {};
      slot_ = -1;
    } else {
      SoundManager::PlayWarningSound();
    }
    Update();
    return true;
  }
  return false;
}

bool PieceKeys::Take(int slot) {
  BlockBtn* piece = board->newBtn(slot);
  if (!piece || !piece->LiftByKey()) return false;
  slot_ = slot;
  piece_ = piece->node()->ref();
  corner_ = KeyStart(piece->Offsets());
  Hover();
  putBack->SetEnabled(true);
  return true;
}

void PieceKeys::Hover() {
  auto* piece = piece_ ? piece_->GetComponent<BlockBtn>() : nullptr;
  if (!piece || piece->childrenBlock.empty()) return;
  const BlockTrigger* first = piece->childrenBlock.front();
  const BlockBG* cell = board->blockBG[static_cast<size_t>(corner_.row + first->rowSelf)]
                                      [static_cast<size_t>(corner_.column + first->columnSelf)];
  if (cell) piece->HoverAt(cell->node()->WorldPosition());
}

void PieceKeys::PutBack() {
  if (auto* piece = piece_ ? piece_->GetComponent<BlockBtn>() : nullptr; piece && !piece->isDroped) {
    piece->BackPosition();
    piece->RefreshState();
  }
  piece_ = {};
  slot_ = -1;
  Update();
}

void PieceKeys::Update() {
  // A finger takes over from the keys: the held piece goes home.
  if (piece_ && world().input().touchCount() > 0) {
    auto* piece = piece_->GetComponent<BlockBtn>();
    piece_ = {};
    slot_ = -1;
    if (piece && !piece->isDroped) {
      piece->BackPosition();
      piece->RefreshState();
    }
  }
  if (putBack && putBack->enabled() != (held() >= 0)) putBack->SetEnabled(held() >= 0);
}

}  // namespace blockpuzzle
