/*
 * Reads and writes the best score through PlayerPrefs; a rejected value is only logged and stays
 * stored until a new best replaces it.
 */
#include "games/wood2048/Wood2048Save.h"

#include <string>

#include "engine/Log.h"
#include "engine/Store.h"
#include "games/wood2048/Rules2048.h"

namespace Wood2048Save {

int32_t BestScore() {
  const int32_t stored = engine::PlayerPrefs::GetInt(kBestScoreKey, 0);
  // The limit itself, 33554432, is still accepted.
  if (stored < 0 || stored > w2048::kMaxScore) {
    engine::Log::Warning("wood2048BestScore " + std::to_string(stored) + " is out of range; read as 0");
    return 0;
  }
  return stored;
}

void BestScorePassed(int32_t best) { engine::PlayerPrefs::SetInt(kBestScoreKey, best); }

}  // namespace Wood2048Save
