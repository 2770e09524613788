#include "games/minesweeper/MinesLevelScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameData.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/InitScene.h"
#include "games/minesweeper/MineBlockBtn.h"
#include "games/minesweeper/MineBoardScroll.h"
#include "games/minesweeper/MineRules.h"
#include "games/minesweeper/UIcontrol.h"

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace sprite = art::sprite;
namespace pal = art::palette;

// ---- layout (canvas units)
constexpr float kTopBarHeight = 200, kBottomBarHeight = 230, kSideMargin = 20;
// The frame around the cells, as a part of the board area: the skin's frame border grows
// with the frame (about 3.5% of its short side) and must not cover the outer cells.
constexpr float kBoardPaddingPart = 0.045f;
constexpr float kHardCellMax = 84;         // Hard at full size: larger than the screen, scrolled
constexpr float kBarButton = 130;
constexpr float kModeButtonW = 300, kModeButtonH = 150;
const Color kInk = pal::kInk;
const Color kLight = pal::kTextLight;

// The hub's banner stays up over this screen at the bottom: a quarter of the width high in
// portrait, a fifth of the height in landscape. Nothing to tap goes under it.
float BannerStrip(Vec2 canvas) { return canvas.x > canvas.y ? canvas.y / 5 : canvas.x / 4; }

std::string Text(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

Node* AddNode(Node* parent, const char* name, Vec2 size, Vec3 pos = {}) {
  Node* n = parent->CreateChild(name);
  n->size = size;
  n->localPosition = pos;
  return n;
}

engine::Image* AddImage(Node* parent, const char* name, const std::string& sprite, Vec2 size, Vec3 pos = {},
                        bool raycast = false) {
  auto* img = AddNode(parent, name, size, pos)->AddComponent<engine::Image>(sprite);
  img->raycastTarget = raycast;
  return img;
}

engine::Label* AddLabel(Node* parent, const char* name, const std::string& text, Vec2 size, Vec3 pos, float fontSize,
                        Color color, bool bold = false) {
  auto* label = AddNode(parent, name, size, pos)->AddComponent<engine::Label>(text, fontSize, color);
  label->bold = bold;
  label->shrinkToFit = true;
  return label;
}

engine::Button* AddButton(Node* parent, const char* name, const std::string& sprite, Vec2 size, Vec3 pos) {
  Node* n = AddNode(parent, name, size, pos);
  n->AddComponent<engine::Image>(sprite);
  return n->AddComponent<engine::Button>();
}

// A full-screen dialog: a dim backdrop that takes every touch and a cream panel.
Node* AddDialog(Node* canvas, const char* name, Vec2 panelSize) {
  Node* dialog = AddNode(canvas, name, canvas->size);
  dialog->AddComponent<engine::Image>(sprite::kDimMask);
  AddNode(dialog, "Panel", panelSize)->AddComponent<engine::Image>(sprite::kPanel);
  dialog->SetActive(false);
  return dialog;
}

// A magnifying glass from plain shapes: no zoom icon in the skin.
void AddZoomIcon(Node* button) {
  AddImage(button, "Lens", sprite::kBtnRound, {64, 64}, {-8, 8, 0})->color = Color::White();
  AddImage(button, "Glass", sprite::kBtnRound, {44, 44}, {-8, 8, 0});
  Node* handle = AddImage(button, "Handle", sprite::kWhite, {14, 38}, {22, -22, 0})->node();
  handle->rotation = 45;
}

struct BoardLayout {
  float cell;
  Vec2 grid;    // cells only
  Vec2 window;  // what the screen shows of it
  bool scrolls;
};

float BoardPadding(Vec2 area) { return std::ceil(std::min(area.x, area.y) * kBoardPaddingPart); }

BoardLayout LayoutFor(const mines::BoardShape& s, int mode, Vec2 area) {
  BoardLayout b{};
  const float pad = BoardPadding(area);
  const Vec2 inner = area - Vec2{2 * pad, 2 * pad};
  if (mode == 3) {
    // Full size overflows the screen; zoomed out it fits whole.
    const float fit = std::min(inner.x / s.columnSize, inner.y / s.rowSize) / UIcontrol::kZoomedOutScale;
    b.cell = std::floor(std::min(kHardCellMax, fit));
    b.window = inner;
    b.scrolls = true;
  } else {
    b.cell = std::floor(std::min(inner.x / s.columnSize, inner.y / s.rowSize));
    b.scrolls = false;
  }
  b.grid = {b.cell * s.columnSize, b.cell * s.rowSize};
  if (!b.scrolls) b.window = b.grid;
  return b;
}

void AddCell(Node* grid, const BoardLayout& b, int r, int c) {
  const std::string name = "MineBlockBtn_" + std::to_string(r) + "_" + std::to_string(c);
  Node* cell = grid->CreateChild(name);
  cell->size = {b.cell, b.cell};
  cell->localPosition = {(c - 0.5f) * b.cell - b.grid.x / 2, b.grid.y / 2 - (r - 0.5f) * b.cell, 0};
  cell->AddComponent<engine::Image>(sprite::kMineOpened);  // the opened face, and the touch target
  cell->AddComponent<engine::Button>();

  Node* num = AddNode(cell, "Num", {b.cell, b.cell});
  auto* label = num->AddComponent<engine::Label>("", std::round(b.cell * 0.62f), kInk);
  label->bold = true;
  num->SetActive(false);
  AddImage(cell, "Block", sprite::kMineCovered, {b.cell, b.cell});
  const Vec2 icon{b.cell * 0.72f, b.cell * 0.72f};
  AddImage(cell, "Bomb", sprite::kMine, icon)->node()->SetActive(false);
  AddImage(cell, "Tag", sprite::kFlag, icon)->node()->SetActive(false);
  auto* ask = AddImage(cell, "Ask", sprite::kQuestion, icon);
  ask->color = Color::Hex(0x24467A);  // the white mark reads poorly on the light cover
  ask->node()->SetActive(false);

  auto* btn = cell->AddComponent<MineBlockBtn>();
  btn->row = r;
  btn->column = c;
  btn->clickedSprite = sprite::kMineCoveredPressed;
  btn->unClickedSprite = sprite::kMineCovered;
  btn->explodedSprite = sprite::kMineExploded;
  cell->AddComponent<InitScene>();
}

// The board of the chosen size inside its panel; returns the grid (the board controller).
Node* AddBoard(Node* panel, UIcontrol* ui, Node* tipsObj, int mode) {
  const mines::BoardShape& s = *mines::ShapeOfMode(mode);
  const BoardLayout b = LayoutFor(s, mode, panel->size);
  const float pad = BoardPadding(panel->size);
  AddImage(panel, "BoardFrame", sprite::kMineBoard, b.window + Vec2{2 * pad, 2 * pad});
  Node* window = AddNode(panel, "BoardView", b.window);
  Node* grid = AddNode(window, mode == 3 ? "advancedLevelContent" : "BoardGrid", b.grid);
  if (b.scrolls) {
    window->AddComponent<engine::RectMask>();
    // Invisible, but it takes the drags that scroll the board.
    window->AddComponent<engine::Image>(sprite::kWhite, Color::Clear());
    window->AddComponent<MineBoardScroll>()->content = grid;
    // Start with the top rows in view.
    grid->localPosition.y = -std::max(0.f, (b.grid.y - b.window.y) / 2);
  }
  auto* board = grid->AddComponent<BtnMapControl>();
  board->rowSize = s.rowSize;
  board->columnSize = s.columnSize;
  board->totalMineNum = s.totalMineNum;
  board->uiControlScript = ui;
  board->tipsObj = tipsObj;
  for (int r = 1; r <= s.rowSize; ++r)
    for (int c = 1; c <= s.columnSize; ++c) AddCell(grid, b, r, c);
  return grid;
}

void AddTopBar(Node* canvas, UIcontrol* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = AddNode(canvas, "TopBar", {cv.x, kTopBarHeight}, {0, cv.y / 2 - kTopBarHeight / 2, 0});
  const float edge = cv.x / 2 - kSideMargin - kBarButton / 2 - 10;

  ui->backBtn = AddButton(bar, "backBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {-edge, 0, 0});
  AddImage(ui->backBtn->node(), "Icon", sprite::kBack, {70, 70});

  Node* time = AddImage(bar, "TimePanel", sprite::kPanelDark, {300, 110}, {-150, 0, 0})->node();
  AddImage(time, "Icon", sprite::kClock, {70, 70}, {-100, 0, 0});
  ui->timeText = AddLabel(time, "timeText", "00:00", {190, 90}, {35, 0, 0}, 60, kLight, true);

  Node* mines = AddImage(bar, "MinePanel", sprite::kPanelDark, {300, 110}, {170, 0, 0})->node();
  AddImage(mines, "Icon", sprite::kMine, {74, 74}, {-100, 0, 0});
  ui->mineRemainNumText = AddLabel(mines, "mineRemainNumText", "0", {190, 90}, {35, 0, 0}, 60, kLight, true);

  ui->scaleBtn = AddButton(bar, "scaleBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {edge, 0, 0});
  AddZoomIcon(ui->scaleBtn->node());
}

void AddBottomBar(Node* canvas, UIcontrol* ui, Node*& tipsObj) {
  const Vec2 cv = canvas->size;
  const float y = -cv.y / 2 + BannerStrip(cv) + kBottomBarHeight / 2;
  Node* bar = AddNode(canvas, "BottomBar", {cv.x, kBottomBarHeight}, {0, y, 0});
  const float step = std::min(340.f, (cv.x - 2 * kSideMargin) / 3);

  ui->openBtn = AddButton(bar, "openBtn", ui->clickedSprite, {kModeButtonW, kModeButtonH}, {-step, 0, 0});
  AddImage(ui->openBtn->node(), "Icon", sprite::kMineCovered, {76, 76}, {-85, 4, 0});
  AddLabel(ui->openBtn->node(), "Text", Text("Mines.Open"), {170, 90}, {45, 4, 0}, 50, kInk, true);

  ui->tagBtn = AddButton(bar, "tagBtn", ui->unClickedSprite, {kModeButtonW, kModeButtonH}, {0, 0, 0});
  AddImage(ui->tagBtn->node(), "Icon", sprite::kFlag, {76, 76}, {-85, 4, 0});
  AddLabel(ui->tagBtn->node(), "Text", Text("Mines.Flag"), {170, 90}, {45, 4, 0}, 50, kInk, true);

  ui->tipsBtn = AddButton(bar, "tipsBtn", sprite::kBtnBlue, {kModeButtonW, kModeButtonH}, {step, 0, 0});
  Node* tips = ui->tipsBtn->node();
  AddLabel(tips, "Text", Text("Mines.Hint"), {170, 90}, {45, 4, 0}, 50, kLight, true);
  Node* badge = AddImage(tips, "Badge", sprite::kBtnRed, {84, 72}, {128, 56, 0})->node();
  ui->mineTipsNumText = AddLabel(badge, "mineTipsNumText", "0", {70, 60}, {0, 3, 0}, 44, kLight, true);
  // The bulb flies to the hinted cell and comes back: it is the board's hint marker.
  tipsObj = AddImage(tips, "tipsObj", sprite::kHint, {96, 96}, {-85, 4, 0})->node();
}

void AddDialogs(Node* canvas, UIcontrol* ui) {
  ui->ContinueUI = AddDialog(canvas, "ContinueUI", {860, 660});
  Node* panel = ui->ContinueUI->Find("Panel");
  AddLabel(panel, "Title", Text("Mines.SavedGame"), {760, 110}, {0, 230, 0}, 68, kInk, true);
  AddLabel(panel, "Body", Text("Mines.ContinueAsk"), {760, 100}, {0, 110, 0}, 46, pal::kInkSoft);
  ui->continueBtn = AddButton(panel, "continueBtn", sprite::kBtnGreen, {540, 150}, {0, -40, 0});
  AddLabel(ui->continueBtn->node(), "Text", Text("Game.Continue"), {480, 110}, {0, 4, 0}, 58, kLight, true);
  ui->newGameBtn = AddButton(panel, "newGameBtn", sprite::kBtnOrange, {540, 150}, {0, -220, 0});
  AddLabel(ui->newGameBtn->node(), "Text", Text("Mines.NewGame"), {480, 110}, {0, 4, 0}, 58, kLight, true);

  ui->gameOverUI = AddDialog(canvas, "gameOverUI", {860, 640});
  panel = ui->gameOverUI->Find("Panel");
  AddImage(panel, "Ribbon", sprite::kTitleRibbon, {760, 170}, {0, 250, 0});
  ui->gameOverText = AddLabel(panel, "gameOverText", "", {600, 110}, {0, 262, 0}, 70, kLight, true);
  ui->replayBtn = AddButton(panel, "replayBtn", sprite::kBtnGreen, {560, 160}, {0, 20, 0});
  ui->replayText = AddLabel(ui->replayBtn->node(), "replayText", "", {480, 120}, {0, 4, 0}, 62, kLight, true);
  ui->menuBtn = AddButton(panel, "menuBtn", sprite::kBtnBlue, {560, 160}, {0, -180, 0});
  AddImage(ui->menuBtn->node(), "Icon", sprite::kHome, {90, 90}, {0, 4, 0});

  // The offer sits high: the not-ready notice shows below it and must not cover its button.
  ui->videoAddTipsUI = AddDialog(canvas, "videoAddTipsUI", {860, 640});
  panel = ui->videoAddTipsUI->Find("Panel");
  panel->localPosition = {0, 120, 0};
  AddLabel(panel, "Title", Text("Mines.NoHintsTitle"), {700, 110}, {0, 230, 0}, 68, kInk, true);
  AddImage(panel, "Icon", sprite::kHint, {150, 150}, {-60, 100, 0});
  AddLabel(panel, "Amount", std::string("+").append(std::to_string(UIcontrol::kVideoTips)), {170, 120}, {90, 100, 0}, 80, kInk, true);
  AddLabel(panel, "Body", Text("Mines.NoHintsText"), {740, 90}, {0, -30, 0}, 44, pal::kInkSoft);
  ui->videoAddTipsBtn = AddButton(panel, "videoAddTipsBtn", sprite::kBtnGreen, {540, 150}, {0, -170, 0});
  AddImage(ui->videoAddTipsBtn->node(), "Icon", sprite::kVideo, {90, 90}, {-170, 4, 0});
  AddLabel(ui->videoAddTipsBtn->node(), "Text", Text("Mines.WatchVideo"), {330, 110}, {50, 4, 0}, 56, kLight, true);
  ui->closeVideoTipsUIBtn = AddButton(panel, "closeVideoTipsUIBtn", sprite::kClose, {110, 110}, {390, 280, 0});

  ui->successTipsUI = AddImage(canvas, "successTipsUI", sprite::kToast, {720, 150}, {0, 0, 0})->node();
  AddImage(ui->successTipsUI, "Icon", sprite::kHint, {96, 96}, {-250, 0, 0});
  AddLabel(ui->successTipsUI, "Text", Text("Mines.HintsAdded"), {480, 110}, {50, 0, 0}, 56, kLight, true);
  ui->successTipsUI->SetActive(false);
}

}  // namespace

void BuildMinesLevel(engine::World& world) {
  const int mode = GameData::minesweeperGameMode;
  Node* canvas = world.CreateNode("MinesCanvas");
  canvas->size = world.canvasSize();
  const Vec2 cv = canvas->size;
  AddImage(canvas, "Background", sprite::kHubBackground, cv);

  auto* ui = canvas->AddComponent<UIcontrol>();
  const Color* n = pal::kMineNumbers;
  ui->color1 = n[1], ui->color2 = n[2], ui->color3 = n[3], ui->color4 = n[4];
  ui->color5 = n[5], ui->color6 = n[6], ui->color7 = n[7], ui->color8 = n[8];
  ui->clickedSprite = sprite::kBtnOrange;
  ui->unClickedSprite = sprite::kBtnGrey;
  ui->clickedColor = Color::Hex(0xFFF1D6);

  AddTopBar(canvas, ui);

  // The board area between the bars.
  const float below = BannerStrip(cv) + kBottomBarHeight;
  const Vec2 area{cv.x - 2 * kSideMargin, cv.y - kTopBarHeight - below - kSideMargin};
  const Vec3 centre{0, (below - kTopBarHeight) / 2, 0};
  ui->easyModeUI = AddNode(canvas, "easyModeUI", area, centre);
  ui->mediumModeUI = AddNode(canvas, "mediumModeUI", area, centre);
  ui->hardModeUI = AddNode(canvas, "hardModeUI", area, centre);

  Node* tipsObj = nullptr;
  AddBottomBar(canvas, ui, tipsObj);

  // Only the board of the chosen size gets its cells: the others are never shown here.
  Node* panels[] = {ui->easyModeUI, ui->mediumModeUI, ui->hardModeUI};
  if (mines::ShapeOfMode(mode)) {
    Node* grid = AddBoard(panels[mode - 1], ui, tipsObj, mode);
    if (mode == 3) ui->advancedLevelContent = grid;
  }
  // The bars draw above the board (the hint marker flies over it); the dialogs above all.
  canvas->Find("TopBar")->SetAsLastSibling();
  canvas->Find("BottomBar")->SetAsLastSibling();
  AddDialogs(canvas, ui);
}

void RegisterMinesLevelScene() { engine::Scenes::Register("MinesLevel", BuildMinesLevel); }
