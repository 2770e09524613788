#include "core/AccessTree.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "engine/Draw.h"
#include "engine/JsonText.h"
#include "engine/KeyFocus.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace screenreader {

namespace {

using engine::Node;
using engine::Vec2;

std::string Text(std::string_view key) { return engine::Localization::Text(key); }

// "{0}" in the table's text takes the value, where each language places it.
std::string Filled(std::string_view key, const std::string& value) {
  std::string t = Text(key);
  const size_t at = t.find("{0}");
  return at == std::string::npos ? t + " " + value : t.replace(at, 3, value);
}

Box BoxOf(const engine::World& w, const Node& n) {
  const Vec2 lo = n.RectMin(), hi = n.RectMax();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
    const Vec2 p = w.WorldToScreen(n.LocalToWorldPoint(c));
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, w.screenSize().y - y1, x1 - x0, y1 - y0};
}

const engine::Label* FirstLabel(const Node& n) {
  if (!n.activeSelf()) return nullptr;
  if (auto* l = n.GetComponent<engine::Label>(); l && l->enabled() && !l->text.empty()) return l;
  for (const auto& c : n.children())
    if (const engine::Label* l = FirstLabel(*c)) return l;
  return nullptr;
}

std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

// Icons and buttons that show no words, by what they show.
const std::map<std::string_view, std::string_view>& IconKeys() {
  namespace s = art::sprite;
  static const std::map<std::string_view, std::string_view> keys{
      {s::kSettings, "Home.Settings"}, {s::kShare, "A11y.Share"},         {s::kRate, "A11y.Rate"},
      {s::kBack, "A11y.Back"},         {s::kClose, "A11y.Close"},         {s::kSoundOn, "Home.Sound"},
      {s::kSoundOff, "Home.Sound"},    {s::kVibrationOn, "Home.Vibration"}, {s::kVibrationOff, "Home.Vibration"},
      {s::kPlus, "A11y.AddDiamonds"},  {s::kHint, "Mines.Hint"},           {s::kRestart, "A11y.Restart"},
      {s::kHome, "A11y.Home"},         {s::kUndo, "A11y.Undo"},           {s::kRemove, "A11y.Remove"},
      {s::kExchange, "A11y.Exchange"}, {s::kQuestion, "HowTo.Title"},  {s::kVideo, "A11y.Video"},
  };
  return keys;
}
const std::map<std::string_view, std::string_view>& NodeKeys() {
  static const std::map<std::string_view, std::string_view> keys{
      {"scaleBtn", "A11y.Zoom"}, {"backBtn", "A11y.Back"}, {"backHomeBtn", "A11y.Back"},
      {"numberRiddleBackHomeBtn", "A11y.Back"}, {"shakeBtn", "Home.Vibration"}, {"soundBtn", "Home.Sound"},
  };
  return keys;
}

std::string IconName(const Node& n) {
  std::function<std::string(const Node&)> find = [&](const Node& at) -> std::string {
    if (!at.activeSelf()) return "";
    if (auto* img = at.GetComponent<engine::Image>())
      if (auto it = IconKeys().find(img->sprite); it != IconKeys().end()) return Text(it->second);
    for (const auto& c : at.children())
      if (std::string s = find(*c); !s.empty()) return s;
    return "";
  };
  return find(n);
}

// A switch shows "off" by a part named ...OffObj.
const Node* FindPart(const Node& n, std::string_view suffix) {
  for (const auto& c : n.children()) {
    if (c->name.ends_with(suffix)) return c.get();
    if (const Node* d = FindPart(*c, suffix)) return d;
  }
  return nullptr;
}

// The word for what a cell shows, from the picture or the text drawn on top of it.
std::string CellWord(const engine::DrawItem& item) {
  namespace s = art::sprite;
  if (item.kind == engine::DrawItem::Kind::Text) return OneLine(item.label->text);
  const std::string_view sprite = item.image->sprite;
  const size_t slash = sprite.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
  if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::string(last);  // a numbered tile
  if (sprite.starts_with(s::kMineCovered)) return Text("A11y.Covered");
  if (sprite == s::kFlag) return Text("A11y.Flag");
  if (sprite == s::kQuestion) return Text("A11y.Question");
  if (sprite == s::kMine || sprite == s::kMineExploded) return Text("A11y.Mine");
  if (sprite.starts_with("block/piece")) return Text("A11y.Filled");
  return Text("A11y.Empty");
}

// The keyboard's marks: the focus ring round a button, the cursor over a cell.
bool IsKeyMark(const Node* n) { return n && (n->name == "ring" || n->name == kKeyCursor); }

// What is drawn that a word could be read from, bottom first, each with the way back to its
// own rectangle: one pass over the draw list answers every cell of a board.
struct Shown {
  const engine::DrawItem* item;
  engine::Affine toLocal;
  engine::ClipRect box;  // its bounds in the world, a little wider: a point outside is not on it
};
std::vector<Shown> Visible(const engine::DrawList& list) {
  std::vector<Shown> shown;
  shown.reserve(list.items.size());
  for (const auto& item : list.items) {
    if (item.color.a < 0.05f || (item.kind == engine::DrawItem::Kind::Text && item.label->text.empty())) continue;
    if (IsKeyMark(item.node)) continue;
    shown.push_back({&item, item.toWorld.Inverse(), engine::BoundsOf(item.toWorld, item.rectMin, item.rectMax, 1e-3f)});
  }
  return shown;
}

// What is drawn topmost at a point, as a word.
std::string WordAt(const std::vector<Shown>& shown, Vec2 c) {
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (c.x < it->box.min.x || c.x > it->box.max.x || c.y < it->box.min.y || c.y > it->box.max.y) continue;
    const Vec2 l = it->toLocal.Apply(c);
    const engine::DrawItem& item = *it->item;
    if (l.x >= item.rectMin.x && l.x <= item.rectMax.x && l.y >= item.rectMin.y && l.y <= item.rectMax.y) return CellWord(item);
  }
  return Text("A11y.Empty");
}

// What is drawn topmost at each centre, as words.
void Fill(const engine::World& w, Grid& g, const std::vector<Vec2>& centres) {
  const engine::DrawList list = w.CollectDrawList();
  const std::vector<Shown> shown = Visible(list);
  for (Vec2 c : centres) g.cells.push_back(WordAt(shown, c));
}

const Node* FindActive(const Node& n, const std::function<bool(const Node&)>& is) {
  if (!n.activeSelf()) return nullptr;
  if (is(n)) return &n;
  for (const auto& c : n.children())
    if (const Node* f = FindActive(*c, is)) return f;
  return nullptr;
}

// "R_C" as two whole numbers, nothing after them.
bool RowColumn(std::string_view s, int& r, int& c) {
  const char* end = s.data() + s.size();
  auto a = std::from_chars(s.data(), end, r);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != '_') return false;
  auto b = std::from_chars(a.ptr + 1, end, c);
  return b.ec == std::errc() && b.ptr == end;
}

using CellsAt = std::map<std::pair<int, int>, std::pair<Vec2, engine::NodeId>>;
void CollectCells(const Node& n, std::string_view prefix, int base, CellsAt& at) {
  if (!n.activeSelf()) return;
  int r = 0, c = 0;
  if (n.name.size() > prefix.size() && n.name.compare(0, prefix.size(), prefix) == 0 &&
      RowColumn(std::string_view(n.name).substr(prefix.size()), r, c) && r >= base && c >= base) {
    auto* b = n.GetComponent<engine::Button>();
    at[{r - base, c - base}] = {n.LocalToWorldPoint((n.RectMin() + n.RectMax()) * 0.5f), b && b->IsInteractable() ? n.id() : 0};
  }
  for (const auto& ch : n.children()) CollectCells(*ch, prefix, base, at);
}

// Cells that are nodes named PREFIX_R_C.
bool NamedCells(const engine::World& w, const char* prefix, int base, Grid& g) {
  CellsAt at;
  const std::string p = std::string(prefix) + "_";
  CollectCells(w.root(), p, base, at);
  if (at.empty()) return false;
  for (const auto& [rc, _] : at) g.rows = std::max(g.rows, rc.first + 1), g.cols = std::max(g.cols, rc.second + 1);
  std::vector<Vec2> centres;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      auto it = at.find({r, c});
      centres.push_back(it == at.end() ? Vec2{-1e6f, -1e6f} : it->second.first);
      g.cellIds.push_back(it == at.end() ? 0 : it->second.second);
    }
  Fill(w, g, centres);
  return true;
}

// An even grid over a node's rectangle.
void EvenCells(const engine::World& w, const Node& board, int rows, int cols, Grid& g) {
  g.rows = rows, g.cols = cols;
  const Vec2 lo = board.RectMin(), hi = board.RectMax();
  std::vector<Vec2> centres;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      centres.push_back(board.LocalToWorldPoint({lo.x + (hi.x - lo.x) * (static_cast<float>(c) + 0.5f) / static_cast<float>(cols),
                                                 hi.y - (hi.y - lo.y) * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows)}));
  Fill(w, g, centres);
}

Grid ReadGrid(const engine::World& w) {
  Grid g;
  const std::string& scene = w.sceneName();
  const Node* board = nullptr;
  if (scene == "MinesLevel" && NamedCells(w, "MineBlockBtn", 1, g)) {
    g.name = Text("Home.Minesweeper");
    // The window over the cells: a press on its middle reaches a cell, one on the frame's does not.
    board = FindActive(w.root(), [](const Node& n) { return n.name == "BoardView"; });
  } else if (scene == "BlockPuzzle" && NamedCells(w, "BlockBG", 0, g)) {
    g.name = Text("Home.BlockPuzzle");
    board = FindActive(w.root(), [](const Node& n) { return n.name == "BlockBG_0_0"; });
    board = board ? board->parent() : nullptr;
  } else if (scene == "Wood2048") {
    board = FindActive(w.root(), [](const Node& n) { return n.name == "Tiles" && n.parent() && n.parent()->name == "Game4_4"; });
    if (board) EvenCells(w, *board, 4, 4, g), g.name = Text("Home.Wood2048");
  } else if (scene == "ShootMerge") {
    // Cells stand 100 units apart in the board's tile layer, from its top-left corner.
    if (const Node* tiles = FindActive(w.root(), [](const Node& n) { return n.name == "Tiles" && n.parent() && n.parent()->name == "MapUI"; })) {
      g.rows = 7, g.cols = 6, g.name = Text("Home.ShootMerge");
      std::vector<Vec2> centres;
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 6; ++c) centres.push_back(tiles->LocalToWorldPoint({c * 100.f + 55, -(r * 100.f) - 55}));
      Fill(w, g, centres);
      board = FindActive(w.root(), [](const Node& n) { return n.name == "BoardBG"; });
    }
  } else {
    for (int n = 3; n <= 8 && !board; ++n) {
      const std::string name = std::to_string(n) + "_" + std::to_string(n);
      board = FindActive(w.root(), [&](const Node& x) { return x.name == name; });
      if (board) EvenCells(w, *board, n, n, g), g.name = Text("Home.NumberRiddle");
    }
  }
  if (board && g.rows > 0 && engine::KeyFocus::Reachable(w, *board)) {
    g.box = BoxOf(w, *board);
  } else {
    g = Grid{};
  }
  return g;
}

void BoxJson(std::string& out, const Box& b) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f", b.x, b.y, b.w, b.h);
  out += buf;
}

}  // namespace

std::string ButtonName(const Node& button) {
  std::string name;
  if (const engine::Label* l = FirstLabel(button)) name = OneLine(l->text);
  if (name.empty()) name = IconName(button);
  if (name.empty())
    if (auto it = NodeKeys().find(button.name); it != NodeKeys().end()) name = Text(it->second);
  // A switch in a settings row takes the row's words.
  if (name.empty() && button.parent())
    if (const Node* t = button.parent()->Find("Text"))
      if (const engine::Label* l = FirstLabel(*t)) name = OneLine(l->text);
  if (name.empty()) name = button.name;
  if (const Node* off = FindPart(button, "OffObj"))
    name += ": " + Text(off->activeInHierarchy() ? "A11y.Off" : "A11y.On");
  return name;
}

Snapshot Reader::Read(const engine::World& w) {
  Snapshot s;
  s.grid = ReadGrid(w);
  if (const engine::Button* f = w.keyFocus().Focused(w)) s.focus = f->node()->id();
  // A cell that is a button is read once, in the grid.
  const std::set<engine::NodeId> cells(s.grid.cellIds.begin(), s.grid.cellIds.end());
  for (engine::Button* b : engine::KeyFocus::Reachable(w, w.keyFocus().rightToLeft))
    if (!cells.count(b->node()->id())) s.buttons.push_back({b->node()->id(), ButtonName(*b->node()), BoxOf(w, *b->node())});
  if (const engine::BackKey* k = engine::BackKey::Topmost(w); k && k->layer >= engine::BackKey::kPanel) {
    const Node& d = *k->node();
    s.dialog = true;
    if (const Node* title = d.FindDeep("Title"))
      if (const engine::Label* l = FirstLabel(*title)) s.dialogTitle = OneLine(l->text);
    if (s.dialogTitle.empty())
      if (const engine::Label* l = FirstLabel(d)) s.dialogTitle = OneLine(l->text);
    const Node* panel = FindActive(d, [&](const Node& n) { return &n != &d && n.name.ends_with("Panel"); });
    s.dialogBox = BoxOf(w, panel ? *panel : d);
  }

  // What changed since the last read, as a player would need to hear it.
  std::vector<std::string> said;
  const std::string dialog = s.dialog ? s.dialogTitle : "";
  if (dialog != lastDialog_ && !dialog.empty()) said.push_back(dialog);
  lastDialog_ = dialog;
  auto watch = [&](const char* node, std::string& last, const char* key) {
    const Node* n = FindActive(w.root(), [&](const Node& x) { return x.name == node; });
    const engine::Label* l = n ? n->GetComponent<engine::Label>() : nullptr;
    const std::string now = l ? l->text : "";
    // A value that changes is said; one that comes into view with its screen is not.
    if (!first_ && !now.empty() && !last.empty() && now != last) said.push_back(Filled(key, now));
    last = now;
  };
  watch("scoreText", lastScore_, "A11y.Score");
  watch("moneyCountText", lastMoney_, "A11y.Diamonds");
  // The cell under the keyboard's cursor, each time it moves or what it shows changes.
  const Node* mark = FindActive(w.root(), [](const Node& x) { return x.name == kKeyCursor; });
  std::string cursor;
  if (mark && mark->activeInHierarchy()) {
    const Vec2 at = mark->LocalToWorldPoint((mark->RectMin() + mark->RectMax()) * 0.5f);
    const engine::DrawList list = w.CollectDrawList();
    const std::string word = WordAt(Visible(list), at);
    cursor = word + "@" + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
    if (cursor != lastCursor_) said.push_back(word);
  }
  lastCursor_ = cursor;
  first_ = false;
  for (size_t i = 0; i < said.size(); ++i) s.announce += (i ? ". " : "") + said[i];
  return s;
}

std::string Snapshot::Json() const {
  std::string out = "{\"dialog\":";
  if (dialog) {
    out += "{\"title\":";
    engine::AppendJsonString(out, dialogTitle);
    out += ',';
    BoxJson(out, dialogBox);
    out += '}';
  } else {
    out += "null";
  }
  out += ",\"buttons\":[";
  for (size_t i = 0; i < buttons.size(); ++i) {
    out += i ? ",{\"id\":" : "{\"id\":";
    out += std::to_string(buttons[i].id) + ",\"name\":";
    engine::AppendJsonString(out, buttons[i].name);
    out += ',';
    BoxJson(out, buttons[i].box);
    out += '}';
  }
  out += "],\"grid\":";
  if (grid.rows > 0) {
    out += "{\"name\":";
    engine::AppendJsonString(out, grid.name);
    out.append(",\"rows\":").append(std::to_string(grid.rows)).append(",\"cols\":").append(std::to_string(grid.cols)) += ',';
    BoxJson(out, grid.box);
    out += ",\"cells\":[";
    for (size_t i = 0; i < grid.cells.size(); ++i) {
      if (i) out += ',';
      engine::AppendJsonString(out, grid.cells[i]);
    }
    out += "],\"ids\":[";
    for (size_t i = 0; i < grid.cellIds.size(); ++i) out.append(i ? "," : "").append(std::to_string(grid.cellIds[i]));
    out += "]}";
  } else {
    out += "null";
  }
  out += ",\"announce\":";
  engine::AppendJsonString(out, announce);
  out.append(",\"focus\":").append(std::to_string(focus));
  out += '}';
  return out;
}

}  // namespace screenreader
