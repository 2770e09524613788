#pragma once
// A shoot-merge board value driven without a scene: boards written as text, launcher values
// chosen per shot, and a listener that records what the board reports.
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "games/shootmerge/BoardPlay.h"

namespace sm_test {

using shootmerge::BoardPlay;
using shootmerge::Cell;
using shootmerge::kColumns;
using shootmerge::kRows;

struct Recorder : shootmerge::BoardListener {
  std::vector<int32_t> scores;
  int32_t charged = 0;
  int charges = 0;
  int warnings = 0;
  int steps = 0;
  int gameOvers = 0;
  int settled = 0;
  std::vector<int> gone;
  std::vector<std::pair<int, int32_t>> newValues;  // (tile, value) of every merge, in order
  std::vector<std::string> log;
  void LogLine(std::string_view l) override { log.emplace_back(l); }
  void Score(int32_t v, Cell) override { scores.push_back(v); }
  void Charge(int32_t m) override {
    charged += m;
    ++charges;
  }
  void Warning() override { ++warnings; }
  void Step() override { ++steps; }
  void GameOver() override { ++gameOvers; }
  void Settled() override { ++settled; }
  void TileGone(int id) override { gone.push_back(id); }
  void TileValue(int id, int32_t v, bool) override { newValues.emplace_back(id, v); }
};

// 7 lines of 6 tokens, top row first: a number or ".".
inline std::array<int32_t, shootmerge::kCells> Values(const std::string& text) {
  std::array<int32_t, shootmerge::kCells> v{};
  std::istringstream in(text);
  for (auto& cell : v) {
    std::string tok;
    in >> tok;
    cell = tok == "." || tok.empty() ? 0 : std::stoi(tok);
  }
  return v;
}

inline std::string Text(const shootmerge::Grid& g) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      out += g.at(r, c) ? std::to_string(g.at(r, c).value) : ".";
      out += c + 1 < kColumns ? " " : "\n";
    }
  }
  return out;
}

struct Board {
  Recorder rec;
  std::deque<int32_t> next;  // the values of the next shots, in order
  engine::RandomSource random{7};
  BoardPlay play{&rec, random};

  // Loads the board and runs until the first tile waits in the launcher.
  explicit Board(const std::string& text, std::deque<int32_t> values = {}) : next(std::move(values)) {
    play.Load(Values(text));
    play.Start();
    play.RunUntilIdle();
  }
  std::string text() const { return Text(play.grid); }
  int IdAt(int r, int c) const { return play.grid.at(r, c).id; }
  // A shot of the next chosen value (the launcher's own draw when none is left).
  bool Shoot(int column) {
    if (!next.empty() && play.launcherId) play.launcherValue = next.front();
    const bool shot = play.Shoot(column);
    if (shot && !next.empty()) next.pop_front();
    return shot;
  }
  // One shot played to its end.
  bool ShootAndSettle(int column) {
    const bool shot = Shoot(column);
    play.RunUntilIdle();
    return shot;
  }
};

inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\n";
  return out;
}

inline const std::string kEmpty = Rows({". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                        ". . . . . .", ". . . . . ."});

// 41 tiles, no two equal neighbours, the bottom-right cell free; one 2 among them.
inline const std::string kFullButOne = Rows({"2 512 128 512 128 512", "256 1024 256 1024 256 1024",
                                             "512 128 512 128 512 128", "1024 256 1024 256 1024 256",
                                             "128 512 128 512 128 512", "256 1024 256 1024 256 1024",
                                             "512 128 512 128 512 ."});

}  // namespace sm_test
