/*
 * Works out 2048 moves on plain board values, without nodes or timing. PlanMove gives each tile a
 * travel and perhaps a partner, and Apply turns such a plan into the resulting board. Game4_4
 * drives its tiles from the plan, takes new tiles from PickSpawn and tests for the end with
 * HasEqualNeighbours. Slots count from 1, which leaves 0 free to mean no partner.
 */
#include "games/wood2048/Rules2048.h"

#include <cmath>

namespace w2048 {

namespace {

// The slot at distance k (0..3) from the wall in line `line` (1..4).
constexpr int LineSlot(Dir d, int line, int k) {
  switch (d) {
    case Dir::Left: return Slot(line, 1 + k);
    case Dir::Right: return Slot(line, kSide - k);
    case Dir::Up: return Slot(1 + k, line);
    case Dir::Down: return Slot(kSide - k, line);
  }
  return 0;
}

}  // namespace

const char* DirName(Dir d) {
  switch (d) {
    case Dir::Left: return "left";
    case Dir::Right: return "right";
    case Dir::Up: return "up";
    case Dir::Down: return "down";
  }
  return "";
}

int EmptyCount(const Board& b) {
  int n = 0;
  for (int s = 1; s <= kSlots; ++s) n += b.num[static_cast<size_t>(s)] == 0;
  return n;
}

Plan PlanMove(const Board& b, Dir d) {
  Plan p;
  p.dir = d;
  for (int line = 1; line <= kSide; ++line) {
    // The line's tiles from the wall outward: their slot and distance from the wall.
    int slot[kSide], dist[kSide], n = 0;
    for (int k = 0; k < kSide; ++k) {
      const int s = LineSlot(d, line, k);
      if (b.num[static_cast<size_t>(s)] != 0) slot[n] = s, dist[n] = k, ++n;
    }
    int merged = 0;          // merging tiles nearer the wall than the current one
    bool frontFree = false;  // the tile in front can still take a merge
    for (int i = 0; i < n; ++i) {
      TileMove& m = p.tiles[static_cast<size_t>(slot[i])];
      // Each tile in front takes up one cell, less one for every merge. For 2 _ 2 4 swiped left,
      // the second 2 travels 2 - 1 = 1 and merges, and the 4 travels 3 - (2 - 1) = 2 into column
      // 2.
      m.travel = dist[i] - (i - merged);
      const int v = b.num[static_cast<size_t>(slot[i])];
      if (frontFree && v == b.num[static_cast<size_t>(slot[i - 1])]) {
        m.partner = slot[i - 1];
        p.score += 2 * v;
        ++merged;
        frontFree = false;  // the doubled tile does not merge again
      } else {
        frontFree = true;
      }
      // A merge with no travel, as in 2 2 at the wall, still counts as a move.
      if (m.travel > 0 || m.partner != 0) p.moves = true;
    }
  }
  return p;
}

int Destination(int slot, Dir d, int travel) {
  int r = RowOf(slot), c = ColumnOf(slot);
  switch (d) {
    case Dir::Left: c -= travel; break;
    case Dir::Right: c += travel; break;
    case Dir::Up: r -= travel; break;
    case Dir::Down: r += travel; break;
  }
  return Slot(r, c);
}

Board Apply(const Board& b, const Plan& p) {
  Board out;
  for (int s = 1; s <= kSlots; ++s) {
    const int v = b.num[static_cast<size_t>(s)];
    if (v == 0) continue;
    const TileMove& m = p.tiles[static_cast<size_t>(s)];
    if (m.partner != 0) continue;  // gone into its partner
    out.num[static_cast<size_t>(Destination(s, p.dir, m.travel))] = v;
  }
  // A second pass, because the doubled number has to replace the plain one written for the
  // partner; in a single pass a partner with a higher slot would overwrite it.
  for (int s = 1; s <= kSlots; ++s) {
    const TileMove& m = p.tiles[static_cast<size_t>(s)];
    if (m.partner == 0) continue;
    const int partner = m.partner;
    out.num[static_cast<size_t>(Destination(partner, p.dir, p.tiles[static_cast<size_t>(partner)].travel))] =
        2 * b.num[static_cast<size_t>(s)];
  }
  return out;
}

bool CanMove(const Board& b, Dir d) { return PlanMove(b, d).moves; }

bool CanMoveAnyDirection(const Board& b) {
  for (Dir d : {Dir::Left, Dir::Right, Dir::Up, Dir::Down})
    if (CanMove(b, d)) return true;
  return false;
}

bool HasEqualNeighbours(const Board& b) {
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c) {
      const int v = b.at(r, c);
      if (v == 0) continue;
      // Looking down and right meets each adjacent pair once.
      if ((r < kSide && b.at(r + 1, c) == v) || (c < kSide && b.at(r, c + 1) == v)) return true;
    }
  return false;
}

std::optional<Dir> JudgeSwipe(float dx, float dy, float t) {
  // The longer axis wins and must exceed t; equal lengths, such as 60 and 60, give no direction.
  if (dx > t && dx > std::fabs(dy)) return Dir::Right;
  if (dx < -t && std::fabs(dy) < -dx) return Dir::Left;
  if (dy > t && dy > std::fabs(dx)) return Dir::Up;
  if (dy < -t && std::fabs(dx) < -dy) return Dir::Down;
  return std::nullopt;
}

std::optional<Spawn> SpawnAt(const Board& b, int emptyIndex, bool pickFour) {
  int seen = 0;
  for (int s = 1; s <= kSlots; ++s) {
    if (b.num[static_cast<size_t>(s)] != 0) continue;
    // emptyIndex counts from 0: with slots 3, 5 and 9 empty, index 1 gives slot 5 and index 3
    // gives nothing.
    if (seen++ == emptyIndex) return Spawn{s, pickFour ? 4 : 2};
  }
  return std::nullopt;
}

std::optional<Spawn> PickSpawn(const Board& b, engine::RandomSource& random) {
  const int empty = EmptyCount(b);
  if (empty == 0) return std::nullopt;
  // The cell is drawn before the number, so a scripted source must supply them in that order.
  const int pick = random.Range(0, empty);
  const bool four = random.Range(0, 2) == 1;
  return SpawnAt(b, pick, four);
}

int RemoveSmallTiles(Board& b) {
  int removed = 0;
  for (int s = 1; s <= kSlots; ++s) {
    int& v = b.num[static_cast<size_t>(s)];
    // The same 2 or 4 rule as Game4_4::ApplyHelp, so a change to one belongs in both.
    if (v == 2 || v == 4) v = 0, ++removed;
  }
  return removed;
}

std::string BoardText(const Board& b) {
  std::string out;
  for (int r = 1; r <= kSide; ++r) {
    for (int c = 1; c <= kSide; ++c) {
      if (c > 1) out += ' ';
      const int v = b.at(r, c);
      out += v == 0 ? "." : std::to_string(v);
    }
    out += '\n';
  }
  return out;
}

}  // namespace w2048
