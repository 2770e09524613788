/*
 * Reads and writes a mode's best score in PlayerPrefs, under the key that BestKey picks.
 */
#include "games/blockpuzzle/BlockPuzzleSave.h"

#include "engine/Store.h"

namespace BlockPuzzleSave {

int32_t StoredBest(bool challenge) { return engine::PlayerPrefs::GetInt(BestKey(challenge), 0); }

void NewBest(bool challenge, int32_t best) { engine::PlayerPrefs::SetInt(BestKey(challenge), best); }

}  // namespace BlockPuzzleSave
