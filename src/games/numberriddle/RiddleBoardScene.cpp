// The layout of one riddle board: the frame with its wells, the tiles placed by the geometry
// table (from the frame's top-left corner), and the board's level and step labels.
#include "games/numberriddle/RiddleBoardScene.h"

#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "games/numberriddle/ButtonsMother.h"
#include "games/numberriddle/RiddleKeys.h"
#include "games/numberriddle/NumberBtn.h"
#include "games/numberriddle/NumberRiddle.h"
#include "games/numberriddle/RiddleRules.h"
#include "ui/Kit.h"

namespace riddle_ui {
namespace {

namespace sprite = art::sprite;
using engine::Node;

constexpr float kLabelFont = 56;

engine::Image* Picture(Node* parent, const char* name, const std::string& sprite, engine::Vec2 pos, engine::Vec2 size) {
  return kit::Image(parent, name, {.pos = pos, .size = size}, {.sprite = sprite});
}

engine::Label* BoardLabel(Node* parent, const char* name, engine::Vec2 pos) {
  // The text may shrink to 28, half the font size, to fit its 440 units.
  return kit::Label(parent, name, {.pos = pos, .size = {440, 80}}, "",
                    {.size = kLabelFont, .color = art::palette::kTextLight, .bold = true, .minSize = kLabelFont * 0.5f});
}

void BuildTile(Node* board, ButtonsMother* mother, int t, const riddle::Geometry& g) {
  const auto pitch = static_cast<float>(g.oneBtnSize);
  const float side = pitch * 0.96f;
  Node* tile = kit::Panel(board, std::to_string(t).c_str(), {.size = {side, side}});
  tile->anchor = {0, 1};  // positions count from the frame's top-left corner
  // The shadow stays inside the tile's cell: tiles never overlap, whatever order they draw in.
  Picture(tile, "Shadow", sprite::kRiddleTileShadow, {0, -pitch * 0.02f}, {side, side});
  Picture(tile, "Face", sprite::RiddleTile(t), {0, 0}, {side, side})->raycastTarget = true;
  mother->AttachTile(t, tile->AddComponent<NumberBtn>());
  tile->SetActive(false);  // the board shows its tiles when it opens
}

}  // namespace

engine::Node* BuildBoard(engine::Node* parent, int n, NumberRiddle* host) {
  const auto g = riddle::GeometryFor(n);
  if (!g) return nullptr;
  const std::string side = std::to_string(n);
  Node* map = kit::Panel(parent, ("map" + side + "x" + side + "Obj").c_str(), {.size = {1080, 1400}});
  const float labelY = kBoardY + kBoardFrame * kBoardScale * 0.5f + 50;
  engine::Label* level = BoardLabel(map, "nowLevelText", {-250, labelY});
  engine::Label* steps = BoardLabel(map, "nowStepText", {250, labelY});

  Node* board = kit::Panel(map, (side + "_" + side).c_str(), {.pos = {0, kBoardY}, .size = {kBoardFrame, kBoardFrame}});
  board->localScale = {kBoardScale, kBoardScale, 1};
  board->AddComponent<engine::Image>(sprite::RiddleBoard(n))->raycastTarget = false;
  auto* mother = board->AddComponent<ButtonsMother>();
  board->AddComponent<RiddleKeys>()->board = mother;
  mother->nowLevelText = level;
  mother->nowStepText = steps;
  const auto pitch = static_cast<float>(g->oneBtnSize);
  Node* empty = kit::Panel(board, "emptyButton", {.size = {pitch, pitch}});
  empty->anchor = {0, 1};
  // The gap takes a press as the tiles do (none acts on it), so the board's middle is always
  // the board's and the keys reach it wherever the gap stands.
  empty->AddComponent<engine::Image>("", engine::Color::Clear());
  mother->emptyButton = empty;
  for (int t = 1; t < n * n; ++t) BuildTile(board, mother, t, *g);
  map->SetActive(false);
  if (host) {
    host->mapObj[static_cast<size_t>(n - riddle::kMinSize)] = map;
    host->boards[static_cast<size_t>(n - riddle::kMinSize)] = mother;
  }
  return map;
}

// Finds the parts among the map's direct children, the labels by name and the frame by its
// ButtonsMother, so both must stay as BuildBoard made them. Position and scale are overwritten,
// not added to, so repeated calls do not accumulate. A null map is ignored.
void PlaceBoard(engine::Node* map, engine::Vec2 centre, float scale, engine::Vec2 levelAt, engine::Vec2 stepsAt,
                float labelWidth) {
  if (!map) return;
  for (const auto& child : map->children()) {
    Node* n = child.get();
    if (n->name == "nowLevelText" || n->name == "nowStepText") {
      const engine::Vec2 at = n->name == "nowLevelText" ? levelAt : stepsAt;
      n->localPosition = {at.x, at.y, 0};
      // Only the width changes; the label keeps its height of 80.
      n->size.x = labelWidth;
    } else if (n->GetComponent<ButtonsMother>()) {
      n->localPosition = {centre.x, centre.y, 0};
      n->localScale = {scale, scale, 1};
    }
  }
  map->world().MarkDirty();
}

}  // namespace riddle_ui
