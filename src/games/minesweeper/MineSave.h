#pragma once
// The saved Minesweeper game: the only code that writes its keys, and the owner of their
// names. One set of keys per size m (1 Easy, 2 Medium, 3 Hard). Writes are grouped by the
// moment they belong to, each moment one store transaction; every read names default 0
// (hints: 5).
#include <cstdint>
#include <string>
#include <string_view>

#include "games/minesweeper/MineBoard.h"

namespace MineSave {

inline constexpr int32_t kFirstTipsNum = 5;

// ---- key names; numbers are appended in decimal with no separator
inline constexpr std::string_view mineTipsNum = "mineTipsNum";  // shared by the sizes
std::string CanLoadGameKey(int m);                               // "canLoadGame" + m
std::string PassedSecondsKey(int m);                             // "passedSeconds" + m
std::string ScoreKey(int m);                                     // "score" + m
std::string FlagedMineNumKey(int m);                             // "flagedMineNum" + m
std::string MinePosRKey(int m, int k);                           // "game" + m + "minePosR" + k
std::string MinePosCKey(int m, int k);                           // "game" + m + "minePosC" + k
// "Easy", "Medium", "Hard" for 1..3; empty otherwise.
std::string_view SizeWord(int m);
// A cell's state: size word + (row x columnSize) + column, row and column 1-based.
std::string CellKey(int m, int row, int columnSize, int column);

// ---- reads
bool CanLoadGame(int m);  // a game of this size is in progress
int32_t PassedSeconds(int m);
int32_t TipsNum();
// The cell states of a saved board into `board` (the first touch is then behind it).
void LoadCellStates(int m, mines::MineBoard& board);
// The flag count and score into `board`.
void LoadFlags(int m, mines::MineBoard& board);
mines::Cell MinePos(int m, int k);

// ---- the moments that write
// A new board: every cell covered, no flags.
void NewBoard(int m, const mines::MineBoard& board);
// The first touch: the mine layout and the game flag, whole or not at all.
void StartGame(int m, const mines::MineBoard& board);
// A cell's state changed.
void CellChanged(int m, const mines::MineBoard& board, mines::Cell cell);
// A flag placed or taken away.
void FlagsChanged(int m, const mines::MineBoard& board);
// Won or lost: the game is no longer offered for continuing.
void GameEnded(int m);
// The continue dialog's new-game choice: the saved game and its time are dropped.
void NewGameChosen(int m);
// A second of play went by.
void SecondsPlayed(int m, int32_t seconds);
void TipsChanged(int32_t tips);

}  // namespace MineSave
