#include "games/blockpuzzle/BlockRules.h"

#include <algorithm>

#include "engine/Localization.h"

namespace blockpuzzle {

// ---------------------------------------------------------------- templates

int PieceShape::height() const {
  // Offsets start at 0, so the height is the largest row plus one: cells in rows 0 and 2 give 3. A
  // shape without cells gives 0.
  int h = 0;
  for (const Offset& o : cells) h = std::max(h, o.row + 1);
  return h;
}

int PieceShape::width() const {
  int w = 0;
  for (const Offset& o : cells) w = std::max(w, o.column + 1);
  return w;
}

// The checks run from cheap to costly and each leans on the earlier ones: the sweep over the board
// needs a shape that has cells, no negative offsets and a size within the board. The first problem
// found is the one reported.
std::string ShapeProblem(const PieceShape& s) {
  if (s.cells.empty()) return "no cells";
  bool top = false, left = false;
  for (size_t i = 0; i < s.cells.size(); ++i) {
    const Offset& o = s.cells[i];
    if (o.row < 0 || o.column < 0) return "a cell lies above or left of the corner";
    if (o.row >= kSize || o.column >= kSize) return "larger than the board";
    top |= o.row == 0;
    left |= o.column == 0;
    for (size_t k = 0; k < i; ++k)
      if (s.cells[k] == o) return "a cell is listed twice";
  }
  // Anchors name the top-left corner of the piece, so a shape with an unused first row or column
  // would be drawn and measured larger than its cells.
  if (!top || !left) return "the corner is not the top-left of the cells";
  // The candidate arrays hold five of each kind: check every place on the board.
  for (int i = 0; i + s.height() <= kSize; ++i)
    for (int j = 0; j + s.width() <= kSize; ++j) {
      // Rows and columns touched are the same at every anchor, but the squares depend on it: three
      // cells in a line touch one square from column 0 and two from column 1. Hence the count is
      // repeated for each place.
      std::vector<int> rows, columns, blocks;
      for (const Offset& o : s.cells) {
        const int r = i + o.row, c = j + o.column, b = (r / 3) * 3 + c / 3;
        if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
        if (std::find(columns.begin(), columns.end(), c) == columns.end()) columns.push_back(c);
        if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
      }
      if (rows.size() > kMaxTouched || columns.size() > kMaxTouched || blocks.size() > kMaxTouched)
        return "touches more than five rows, columns or squares";
    }
  return "";
}

namespace {

// The trailing carriage return is cut as well, so a file with Windows line ends reads the same.
std::string Trim(std::string_view v) {
  size_t a = 0, b = v.size();
  while (a < b && (v[a] == ' ' || v[a] == '\t')) ++a;
  while (b > a && (v[b - 1] == ' ' || v[b - 1] == '\t' || v[b - 1] == '\r')) --b;
  return std::string(v.substr(a, b - a));
}

// Turns "XX/.X" into (0,0), (0,1), (1,1). A space is skipped without taking a column. On a bad
// character, out keeps the cells read so far, so the caller must drop the shape.
bool ParseShape(const std::string& text, std::vector<Offset>& out) {
  int r = 0, c = 0;
  for (char ch : text) {
    if (ch == '/') {
      ++r;
      c = 0;
    } else if (ch == 'X' || ch == 'x') {
      out.push_back({r, c++});
    } else if (ch == '.') {
      ++c;
    } else if (ch != ' ') {
      return false;
    }
  }
  return true;
}

}  // namespace

PieceTable PieceTable::Parse(std::string_view csv) {
  PieceTable t;
  const auto rows = engine::ParseCsv(csv);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    // Rows are numbered from 1 in the messages, counting header and comment rows too.
    const std::string where = "row " + std::to_string(i + 1) + ": ";
    if (row.empty() || (row.size() == 1 && Trim(row[0]).empty())) continue;
    const std::string first = Trim(row[0]);
    // The header is recognised only in the first row; further down, a template may be called
    // "name".
    if (first.empty() || first[0] == '#' || (i == 0 && first == "name")) continue;
    if (row.size() < 3) {
      t.problems.push_back(where + "needs name, color and shape");
      continue;
    }
    PieceShape s;
    s.name = first;
    const std::string color = Trim(row[1]);
    // At most three digits get through, so the std::stoi below can neither throw nor overflow.
    if (color.empty() || color.size() > 3 || !std::all_of(color.begin(), color.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      t.problems.push_back(where + "the color is not a small whole number");
      continue;
    }
    s.color = std::stoi(color);
    if (!ParseShape(Trim(row[2]), s.cells)) {
      t.problems.push_back(where + "the shape holds a character other than X, . and /");
      continue;
    }
    if (std::string why = ShapeProblem(s); !why.empty()) {
      t.problems.push_back(where + s.name + ": " + why);
      continue;
    }
    t.shapes.push_back(std::move(s));
  }
  return t;
}

PieceTable PieceTable::Fallback() {
  PieceTable t;
  t.shapes.push_back({"single", 0, {{0, 0}}});
  return t;
}

// ---------------------------------------------------------------- grid and fit

int Grid::Count() const { return static_cast<int>(std::count(filled.begin(), filled.end(), true)); }

// Contains must come before At, which turns row and column into an index without a range check. An
// empty cell list fits at any anchor.
bool FitsAt(const Grid& g, const std::vector<Offset>& cells, int i, int j) {
  for (const Offset& o : cells) {
    const int r = i + o.row, c = j + o.column;
    if (!Grid::Contains(r, c) || g.At(r, c)) return false;
  }
  return true;
}

// Anchors near the right and bottom edges need no special limit, because FitsAt refuses cells that
// leave the board.
std::optional<Offset> FirstFit(const Grid& g, const std::vector<Offset>& cells) {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (FitsAt(g, cells, i, j)) return Offset{i, j};
  return std::nullopt;
}

// ---------------------------------------------------------------- the line check

namespace {
// Entries turned to -1 stay inside the first n, so n counts the touched candidates and this counts
// the full ones.
int CountListed(const std::array<int, kMaxTouched>& a, int n) {
  int k = 0;
  for (int i = 0; i < n; ++i) k += a[static_cast<size_t>(i)] >= 0;
  return k;
}
}  // namespace

int ClearPlan::FullRows() const { return CountListed(rowToDel, rowDelNum); }
int ClearPlan::FullColumns() const { return CountListed(columnToDel, columnDelNum); }
// The row index alone is enough here, since Check sets both indexes of a square that is not full
// to -1.
int ClearPlan::FullBlocks() const { return CountListed(blockToDelR, blockDelNum); }

std::array<Offset, kSize> WalkOf(ClearKind kind, int index, int blockColumn) {
  std::array<Offset, kSize> w{};
  for (int k = 0; k < kSize; ++k) {
    switch (kind) {
      case ClearKind::Row: w[static_cast<size_t>(k)] = {index, k}; break;
      case ClearKind::Column: w[static_cast<size_t>(k)] = {k, index}; break;
      // For square row 1, square column 2 and k = 5 this gives row 3 + 1 = 4 and column 6 + 2 = 8:
      // the square is read row by row.
      case ClearKind::Block: w[static_cast<size_t>(k)] = {index * 3 + k / 3, blockColumn * 3 + k % 3}; break;
    }
  }
  return w;
}

// First collects the distinct rows, columns and squares under the placed cells, then marks those
// with a gap. A piece on (0,0) and (0,1) lists row 0, columns 0 and 1 and square (0,0); if only
// row 0 is full, columnDelNum stays 2 with both entries at -1.
ClearPlan Check(const Grid& g, const std::vector<Offset>& placed) {
  ClearPlan p;
  auto listed = [](const std::array<int, kMaxTouched>& a, int n, int v) {
    for (int i = 0; i < n; ++i)
      if (a[static_cast<size_t>(i)] == v) return true;
    return false;
  };
  for (const Offset& o : placed) {
    if (!Grid::Contains(o.row, o.column)) continue;
    if (!listed(p.rowToDel, p.rowDelNum, o.row) && p.rowDelNum < kMaxTouched)
      p.rowToDel[static_cast<size_t>(p.rowDelNum++)] = o.row;
    if (!listed(p.columnToDel, p.columnDelNum, o.column) && p.columnDelNum < kMaxTouched)
      p.columnToDel[static_cast<size_t>(p.columnDelNum++)] = o.column;
    const int br = o.row / 3, bc = o.column / 3;
    bool have = false;
    for (int i = 0; i < p.blockDelNum; ++i)
      have |= p.blockToDelR[static_cast<size_t>(i)] == br && p.blockToDelC[static_cast<size_t>(i)] == bc;
    if (!have && p.blockDelNum < kMaxTouched) {
      p.blockToDelR[static_cast<size_t>(p.blockDelNum)] = br;
      p.blockToDelC[static_cast<size_t>(p.blockDelNum)] = bc;
      ++p.blockDelNum;
    }
  }
  // Nothing is emptied while judging, so a cell where a full row and a full column cross counts
  // for both.
  auto full = [&g](const std::array<Offset, kSize>& walk) {
    return std::all_of(walk.begin(), walk.end(), [&g](Offset o) { return g.At(o.row, o.column); });
  };
  for (int i = 0; i < p.rowDelNum; ++i)
    if (!full(WalkOf(ClearKind::Row, p.rowToDel[static_cast<size_t>(i)]))) p.rowToDel[static_cast<size_t>(i)] = -1;
  for (int i = 0; i < p.columnDelNum; ++i)
    if (!full(WalkOf(ClearKind::Column, p.columnToDel[static_cast<size_t>(i)])))
      p.columnToDel[static_cast<size_t>(i)] = -1;
  for (int i = 0; i < p.blockDelNum; ++i) {
    const auto k = static_cast<size_t>(i);
    if (!full(WalkOf(ClearKind::Block, p.blockToDelR[k], p.blockToDelC[k]))) p.blockToDelR[k] = p.blockToDelC[k] = -1;
  }
  return p;
}

std::vector<std::array<Offset, kSize>> FullWalks(const ClearPlan& plan, ClearKind kind) {
  std::vector<std::array<Offset, kSize>> out;
  switch (kind) {
    case ClearKind::Row:
      for (int i = 0; i < plan.rowDelNum; ++i)
        if (int r = plan.rowToDel[static_cast<size_t>(i)]; r >= 0) out.push_back(WalkOf(kind, r));
      break;
    case ClearKind::Column:
      for (int i = 0; i < plan.columnDelNum; ++i)
        if (int c = plan.columnToDel[static_cast<size_t>(i)]; c >= 0) out.push_back(WalkOf(kind, c));
      break;
    case ClearKind::Block:
      for (int i = 0; i < plan.blockDelNum; ++i) {
        const auto k = static_cast<size_t>(i);
        if (plan.blockToDelR[k] >= 0) out.push_back(WalkOf(kind, plan.blockToDelR[k], plan.blockToDelC[k]));
      }
      break;
  }
  return out;
}

std::vector<Offset> ClearedPlaces(const ClearPlan& plan) {
  // Lines overlap, and a shared place may be listed only once: a full row and a full column give
  // 17 places, not 18, and a full row through a full square gives 15.
  std::array<bool, kSize * kSize> seen{};
  std::vector<Offset> out;
  for (ClearKind kind : {ClearKind::Row, ClearKind::Column, ClearKind::Block})
    for (const auto& walk : FullWalks(plan, kind))
      for (Offset o : walk) {
        auto& s = seen[static_cast<size_t>(o.row * kSize + o.column)];
        if (!s) out.push_back(o);
        s = true;
      }
  return out;
}

// ---------------------------------------------------------------- tray

void Produce3(Tray& tray, int templateCount, engine::RandomSource& random) {
  // With no templates each slot becomes empty (-1) instead of drawing from an empty range.
  for (Slot& s : tray) s = Slot{templateCount > 0 ? random.Range(0, templateCount) : -1, false};
}

int Produce1(Tray& tray, int templateCount, engine::RandomSource& random) {
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = tray[static_cast<size_t>(i)];
    // An already empty slot is passed over, so the refill has to happen while the placed piece
    // still holds its slot, before RemovePlacedPieces.
    if (!s.empty() && s.isDroped) {
      s = Slot{templateCount > 0 ? random.Range(0, templateCount) : -1, false};
      return i;
    }
  }
  return -1;
}

// Two empty slots mean the last piece was just dropped, because that piece still counts as holding
// its slot. Three empty slots also return true.
bool ChallengeNeedsSet(const Tray& tray) {
  const bool e1 = tray[0].empty(), e2 = tray[1].empty(), e3 = tray[2].empty();
  return (e1 && e2) || (e2 && e3) || (e1 && e3);
}

void RemovePlacedPieces(Tray& tray) {
  for (Slot& s : tray)
    if (!s.empty() && s.isDroped) s = Slot{};
}

}  // namespace blockpuzzle
