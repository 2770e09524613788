#pragma once
// The preferences keys of a Minesweeper game, one set per size m (1 Easy, 2 Medium, 3 Hard).
// Every read names default 0 (hints: 5); every write goes to the store at once.
#include <cstdint>

#include "games/minesweeper/MineRules.h"

namespace MineSave {

inline constexpr int32_t kFirstTipsNum = 5;

// "canLoadGame" + m: a game of this size is in progress.
bool CanLoadGame(int m);
void SetCanLoadGame(int m, bool on);

// "passedSeconds" + m
int32_t PassedSeconds(int m);
void SetPassedSeconds(int m, int32_t seconds);

// "score" + m and "flagedMineNum" + m
int32_t Score(int m);
int32_t FlagedMineNum(int m);
void SetScore(int m, int32_t score);
void SetFlagedMineNum(int m, int32_t flags);

// "game" + m + "minePosR" + k and "game" + m + "minePosC" + k
void SetMinePos(int m, int k, mines::Cell mine);
mines::Cell MinePos(int m, int k);

// Size word + (row x columnSize) + column: a cell's state.
void SetCellState(int m, int row, int columnSize, int column, mines::MineState state);
mines::MineState CellState(int m, int row, int columnSize, int column);

// "mineTipsNum", shared by the sizes.
int32_t TipsNum();
void SetTipsNum(int32_t tips);

}  // namespace MineSave
