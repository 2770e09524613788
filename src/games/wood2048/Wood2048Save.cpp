#include "games/wood2048/Wood2048Save.h"

#include <sstream>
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

namespace {
constexpr int kFormat = 1;
constexpr int32_t kMaxTile = 1 << 17;      // no 4x4 game goes past it
constexpr int32_t kMaxCount = 1'000'000'000;  // steps and seconds

bool IsTile(int32_t v) { return v == 0 || (v >= 2 && v <= kMaxTile && (v & (v - 1)) == 0); }
}  // namespace

std::string Encode(const SavedGame& g) {
  std::ostringstream out;
  out << kFormat << ' ' << g.score << ' ' << g.step << ' ' << g.timeSeconds << ' ' << (g.hasContinue ? 1 : 0);
  for (int s = 1; s <= w2048::kSlots; ++s) out << ' ' << g.board.num[static_cast<size_t>(s)];
  return out.str();
}

std::optional<SavedGame> Decode(std::string_view text) {
  std::istringstream in{std::string(text)};
  int format = 0, cont = 0;
  SavedGame g;
  if (!(in >> format >> g.score >> g.step >> g.timeSeconds >> cont) || format != kFormat) return std::nullopt;
  for (int s = 1; s <= w2048::kSlots; ++s)
    if (!(in >> g.board.num[static_cast<size_t>(s)]) || !IsTile(g.board.num[static_cast<size_t>(s)])) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  if (g.score < 0 || g.score > w2048::kMaxScore || g.step < 0 || g.step > kMaxCount || g.timeSeconds < 0 ||
      g.timeSeconds > kMaxCount || (cont != 0 && cont != 1))
    return std::nullopt;
  g.hasContinue = cont == 1;
  const int empty = w2048::EmptyCount(g.board);
  if (empty == w2048::kSlots || (empty == 0 && !w2048::HasEqualNeighbours(g.board))) return std::nullopt;
  return g;
}

void Save(const SavedGame& g) { engine::PlayerPrefs::SetString(kSavedGameKey, Encode(g)); }

std::optional<SavedGame> Read() {
  if (!engine::PlayerPrefs::HasKey(kSavedGameKey)) return std::nullopt;
  const std::string text = engine::PlayerPrefs::GetString(kSavedGameKey, "");
  auto g = Decode(text);
  if (!g) {
    engine::Log::Warning("wood2048SavedGame \"" + text + "\" cannot be played on; removed");
    Clear();
  }
  return g;
}

void Clear() { engine::PlayerPrefs::DeleteKey(kSavedGameKey); }

}  // namespace Wood2048Save
