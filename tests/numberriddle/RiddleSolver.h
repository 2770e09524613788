#pragma once
// Reads a riddle board printed by the driver's dump-board and finds the tiles to press, one
// cell at a time, to solve it (breadth-first; meant for 3x3 boards).
#include <algorithm>
#include <map>
#include <optional>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace riddle_test {

struct Dumped {
  int n = 0;
  std::vector<int> cells;  // reading order, 0 for the blank
  int steps = -1;
};

// The first dump-board block in `text`; nullopt if there is none or it is malformed.
inline std::optional<Dumped> ParseDump(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  Dumped d;
  std::vector<std::vector<int>> rows;
  bool sawEnd = false;
  while (std::getline(in, line)) {
    if (line == "end") {
      sawEnd = true;
      break;
    }
    if (line.rfind("steps ", 0) == 0) {
      d.steps = std::stoi(line.substr(6));
      continue;
    }
    std::istringstream words(line);
    std::vector<int> row;
    std::string w;
    bool board = true;
    while (words >> w) {
      if (w == ".") {
        row.push_back(0);
      } else if (!w.empty() && std::all_of(w.begin(), w.end(), ::isdigit)) {
        row.push_back(std::stoi(w));
      } else {
        board = false;
        break;
      }
    }
    if (board && !row.empty()) {
      rows.push_back(row);
    } else {
      rows.clear();  // other output before the board
    }
  }
  if (!sawEnd || rows.empty() || d.steps < 0) return std::nullopt;
  d.n = static_cast<int>(rows.size());
  for (auto& r : rows) {
    if (static_cast<int>(r.size()) != d.n) return std::nullopt;
    d.cells.insert(d.cells.end(), r.begin(), r.end());
  }
  return d;
}

// The tiles to press, in order; nullopt when no solution was found.
inline std::optional<std::vector<int>> Solve(const Dumped& d) {
  const int n = d.n;
  std::vector<int> goal(static_cast<size_t>(n * n));
  for (int i = 0; i < n * n - 1; ++i) goal[static_cast<size_t>(i)] = i + 1;
  goal.back() = 0;
  std::map<std::vector<int>, std::pair<std::vector<int>, int>> from;  // state -> (previous, tile pressed)
  std::queue<std::vector<int>> todo;
  from[d.cells] = {{}, 0};
  todo.push(d.cells);
  while (!todo.empty()) {
    std::vector<int> s = todo.front();
    todo.pop();
    if (s == goal) {
      std::vector<int> presses;
      for (std::vector<int> at = s; at != d.cells; at = from[at].first) presses.push_back(from[at].second);
      std::reverse(presses.begin(), presses.end());
      return presses;
    }
    const int blank = static_cast<int>(std::find(s.begin(), s.end(), 0) - s.begin());
    const int br = blank / n, bc = blank % n;
    const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
      const int r = br + dr[k], c = bc + dc[k];
      if (r < 0 || r >= n || c < 0 || c >= n) continue;
      std::vector<int> next = s;
      const int tile = next[static_cast<size_t>(r * n + c)];
      std::swap(next[static_cast<size_t>(r * n + c)], next[static_cast<size_t>(blank)]);
      if (from.count(next)) continue;
      from[next] = {s, tile};
      todo.push(next);
    }
  }
  return std::nullopt;
}

}  // namespace riddle_test
