#include "games/shootmerge/ShootMergeSave.h"

#include "engine/Log.h"
#include "engine/Store.h"

namespace ShootMergeSave {

using engine::PlayerPrefs;
using shootmerge::kColumns;
using shootmerge::kRows;

// Row 2, column 3 ends in "23". The digits stay unambiguous only while both indexes are below 10,
// and changing the format would make stored boards read as empty.
std::string BtnValueKey(int row, int column) {
  return "ShootMergeBtnValue" + std::to_string(row) + std::to_string(column);
}

// Reports the first problem found. An empty board with zero score and steps passes, so a cleared
// store is not damage.
std::optional<std::string> Damage(const SavedGame& g) {
  shootmerge::Grid grid;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int32_t v = g.values[static_cast<size_t>(r * kColumns + c)];
      if (v == 0) continue;
      if (!shootmerge::IsTileValue(v))
        return "value " + std::to_string(v) + " at " + std::to_string(r) + "," + std::to_string(c);
      // Stacked only asks whether an id is nonzero, so one shared id is enough here.
      grid.at(r, c).id = 1;
    }
  if (!grid.Stacked()) return std::string("a gap in a column");
  if (g.score < 0) return "score " + std::to_string(g.score);
  if (g.step < 0 || g.step > kMaxStep) return "step count " + std::to_string(g.step);
  return std::nullopt;
}

bool CanContinue() { return PlayerPrefs::GetInt(kCanContinue, 0) == 1; }

bool NoMoveLeft(const SavedGame& g) {
  for (int c = 0; c < kColumns; ++c)
    if (g.values[static_cast<size_t>(shootmerge::kBottomRow * kColumns + c)] == 0) return false;
  return true;
}

void Save(const SavedGame& g) {
  // Declared before the first write so that it spans every SetInt down to the end of the function.
  engine::PrefsBatch batch;
  bool any = false;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int32_t v = g.values[static_cast<size_t>(r * kColumns + c)];
      any = any || v != 0;
      PlayerPrefs::SetInt(BtnValueKey(r, c), v);
    }
  PlayerPrefs::SetInt(kCanContinue, any ? 1 : 0);
  PlayerPrefs::SetInt(kShootMergeScore, g.score);
  PlayerPrefs::SetInt(kShootMergeStep, g.step);
}

SavedGame ReadRaw() {
  SavedGame g;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      g.values[static_cast<size_t>(r * kColumns + c)] = PlayerPrefs::GetInt(BtnValueKey(r, c), 0);
  g.score = PlayerPrefs::GetInt(kShootMergeScore, 0);
  g.step = PlayerPrefs::GetInt(kShootMergeStep, 0);
  return g;
}

std::optional<SavedGame> Read() {
  SavedGame g = ReadRaw();
  if (auto why = Damage(g)) {
    engine::Log::Warning("Saved shoot merge game refused (" + *why + "); a new game starts");
    // Overwriting the refused game keeps the next Read from meeting the same damage.
    Save(SavedGame{});
    return std::nullopt;
  }
  return g;
}

void NewGameChosen() { Save(SavedGame{}); }
void GameEnded() { Save(SavedGame{}); }
// Only the flag changes; the old cells, score and steps stay readable through Read until the next
// Save.
void ReplayChosen() { PlayerPrefs::SetInt(kCanContinue, 0); }

int32_t BestScore() { return PlayerPrefs::GetInt(kShootMergeBestScore, 0); }
// Stores the value without comparing, so the caller must know it is higher. Save leaves this key
// alone, and the best score outlives a cleared game.
void BestScoreReached(int32_t best) { PlayerPrefs::SetInt(kShootMergeBestScore, best); }

}  // namespace ShootMergeSave
