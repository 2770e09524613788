#pragma once
#include <string>

#include "engine/World.h"

// The block puzzle screen, scene "BlockPuzzle": the top bar (back, timer, money, sound and
// vibration), the scores, the 9x9 board with the tray of three, the paid new set and the
// video for diamonds, the mode panel and the end-of-game dialog.
void BuildBlockPuzzle(engine::World& world);
void RegisterBlockPuzzleScene();

// The piece templates' data file under the assets folder.
inline constexpr const char* kBlockPuzzlePiecesFile = "blockpuzzle_pieces.csv";
