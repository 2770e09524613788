#include "games/blockpuzzle/BlockPuzzleSave.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/Store.h"

namespace BlockPuzzleSave {

int32_t StoredBest(bool challenge) { return engine::PlayerPrefs::GetInt(BestKey(challenge), 0); }

void NewBest(bool challenge, int32_t best) { engine::PlayerPrefs::SetInt(BestKey(challenge), best); }

namespace {
constexpr int kFormat = 1;
constexpr int32_t kMaxCount = 1'000'000'000;  // steps and seconds
constexpr int kMaxColour = 99;
}  // namespace

std::string Encode(const SavedGame& g) {
  std::ostringstream out;
  out << kFormat << ' ' << (g.challenge ? 1 : 0) << ' ' << g.score << ' ' << g.step << ' ' << g.timeSeconds;
  for (int v : g.cells) {
    out << ' ';
    if (v < 0) out << '.';
    else out << v;
  }
  for (const std::string& name : g.tray) out << ' ' << (name.empty() ? "-" : name);
  return out.str();
}

std::optional<SavedGame> Decode(std::string_view text) {
  std::istringstream in{std::string(text)};
  int format = 0, mode = 0;
  SavedGame g;
  if (!(in >> format >> mode >> g.score >> g.step >> g.timeSeconds) || format != kFormat) return std::nullopt;
  if ((mode != 0 && mode != 1) || g.score < 0 || g.step < 0 || g.step > kMaxCount || g.timeSeconds < 0 ||
      g.timeSeconds > kMaxCount)
    return std::nullopt;
  g.challenge = mode == 1;
  for (int& v : g.cells) {
    std::string token;
    if (!(in >> token)) return std::nullopt;
    if (token == ".") continue;
    if (token.size() > 2 || token.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    v = std::stoi(token);
    if (v > kMaxColour) return std::nullopt;
  }
  bool anyPiece = false;
  for (std::string& name : g.tray) {
    if (!(in >> name)) return std::nullopt;
    if (name == "-") name.clear();
    anyPiece = anyPiece || !name.empty();
  }
  std::string rest;
  if (in >> rest || !anyPiece) return std::nullopt;
  return g;
}

void Save(const SavedGame& g) { engine::PlayerPrefs::SetString(kSavedGameKey, Encode(g)); }

std::optional<SavedGame> Read() {
  if (!engine::PlayerPrefs::HasKey(kSavedGameKey)) return std::nullopt;
  const std::string text = engine::PlayerPrefs::GetString(kSavedGameKey, "");
  auto g = Decode(text);
  if (!g) {
    engine::Log::Warning("blockPuzzleSavedGame cannot be played on; removed: " + text);
    Clear();
  }
  return g;
}

void Clear() { engine::PlayerPrefs::DeleteKey(kSavedGameKey); }

}  // namespace BlockPuzzleSave
