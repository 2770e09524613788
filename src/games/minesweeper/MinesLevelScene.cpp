#include "games/minesweeper/MinesLevelScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameData.h"
#include "core/GameSceneKit.h"
#include "core/HowToPlay.h"
#include "core/SceneNames.h"
#include "engine/BackKey.h"
#include "ui/ScreenFit.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Tween.h"
#include "core/DialogKit.h"
#include "ui/Kit.h"
#include "games/minesweeper/BtnMapControl.h"
#include "games/minesweeper/InitScene.h"
#include "games/minesweeper/MineBlockBtn.h"
#include "games/minesweeper/MineBoardScroll.h"
#include "games/minesweeper/MineKeys.h"
#include "games/minesweeper/MineRules.h"
#include "games/minesweeper/UIcontrol.h"

namespace {

using namespace scenekit::names;

// ---- layout (canvas units)
constexpr float kTopBarHeight = 200, kBottomBarHeight = 230, kSideMargin = 20;
// The frame around the cells, as a part of the board area: the skin's frame border grows
// with the frame (about 3.5% of its short side) and must not cover the outer cells.
constexpr float kBoardPaddingPart = 0.025f;  // a thin frame: the cells get the room
constexpr float kHardCellMax = 84;         // Hard at full size: larger than the screen, scrolled
constexpr float kBarButton = 130, kHowToButton = 100;
// The clock and the mine count upright, leaving the "?" its place beside the zoom button.
constexpr float kTimeX = -210, kMinesX = 95;
constexpr float kModeButtonW = 300, kModeButtonH = 150;
constexpr float kOfferY = 120;  // the hint offer's panel sits this far above the middle
const Color kInk = pal::kInk;
const Color kLight = pal::kTextLight;

using engine::Localization;
using scenekit::BannerStrip;

// A full-screen dialog: a dim backdrop that takes every touch and a cream panel.
Node* AddDialog(Node* canvas, const char* name, Vec2 panelSize, std::string ribbonTitle = {}) {
  Node* dialog = kit::Backdrop(canvas, name, canvas->size, true)->node();
  kit::DialogPanel(dialog, "Panel", {.size = panelSize},
                   {.ribbon = !ribbonTitle.empty(), .title = std::move(ribbonTitle), .touchable = true});
  dialog->SetActive(false);
  return dialog;
}

// A magnifying glass from plain shapes: no zoom icon in the skin.
void AddZoomIcon(Node* button) {
  kit::Image(button, "Lens", {.pos = {-8, 8}, .size = {64, 64}}, {.sprite = sprite::kBtnRound})->color = Color::White();
  kit::Image(button, "Glass", {.pos = {-8, 8}, .size = {44, 44}}, {.sprite = sprite::kBtnRound});
  Node* handle = kit::Image(button, "Handle", {.pos = {22, -22}, .size = {14, 38}}, {.sprite = sprite::kWhite})->node();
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

  Node* num = kit::Panel(cell, "Num", {.size = {b.cell, b.cell}});
  auto* label = num->AddComponent<engine::Label>("", std::round(b.cell * 0.62f), kInk);
  label->bold = true;
  num->SetActive(false);
  kit::Image(cell, "Block", {.size = {b.cell, b.cell}}, {.sprite = sprite::kMineCovered});
  const Vec2 icon{b.cell * 0.72f, b.cell * 0.72f};
  kit::Image(cell, "Bomb", {.size = icon}, {.sprite = sprite::kMine})->node()->SetActive(false);
  kit::Image(cell, "Tag", {.size = icon}, {.sprite = sprite::kFlag})->node()->SetActive(false);
  auto* ask = kit::Image(cell, "Ask", {.size = icon}, {.sprite = sprite::kQuestion});
  ask->color = Color::Hex(0x24467A);  // the white mark reads poorly on the light cover
  ask->node()->SetActive(false);

  auto* btn = cell->AddComponent<MineBlockBtn>();
  btn->row = r;
  btn->column = c;
  btn->clickedSprite = sprite::kMineCoveredPressed;
  btn->unClickedSprite = sprite::kMineCovered;
  btn->explodedSprite = sprite::kMineExploded;
  btn->numberColors = pal::kMineNumbers;
  cell->AddComponent<InitScene>();
}

// The board of the chosen size inside its panel; returns the grid (the board controller).
Node* AddBoard(Node* panel, UIcontrol* ui, Node* tipsObj, int mode) {
  const mines::BoardShape& s = *mines::ShapeOfMode(mode);
  const BoardLayout b = LayoutFor(s, mode, panel->size);
  const float pad = BoardPadding(panel->size);
  kit::Image(panel, "BoardFrame", {.size = b.window + Vec2{2 * pad, 2 * pad}}, {.sprite = sprite::kMineBoard});
  Node* window = kit::Panel(panel, "BoardView", {.size = b.window});
  Node* grid = kit::Panel(window, mode == 3 ? "advancedLevelContent" : "BoardGrid", {.size = b.grid});
  if (b.scrolls) {
    window->AddComponent<engine::RectMask>();
    // Invisible, but it takes the drags that scroll the board.
    window->AddComponent<engine::Image>(sprite::kWhite, Color::Clear());
    window->AddComponent<MineBoardScroll>()->content = grid;
    // Start with the top rows and the first column in view: a board centred in a narrower
    // window would cut both edge columns.
    grid->localPosition.x = std::max(0.f, (b.grid.x - b.window.x) / 2);
    grid->localPosition.y = -std::max(0.f, (b.grid.y - b.window.y) / 2);
  }
  auto* board = grid->AddComponent<BtnMapControl>();
  board->rowSize = s.rowSize;
  board->columnSize = s.columnSize;
  board->totalMineNum = s.totalMineNum;
  board->listener = ui;
  board->tipsObj = tipsObj;
  ui->gameControlScript = board;
  for (int r = 1; r <= s.rowSize; ++r)
    for (int c = 1; c <= s.columnSize; ++c) AddCell(grid, b, r, c);
  auto* keys = window->AddComponent<MineKeys>();
  keys->board = board;
  keys->screen = ui;
  keys->content = grid;
  keys->cursor = kit::Image(grid, "keyCursor", {.size = {b.cell + 8, b.cell + 8}}, {.sprite = sprite::kFocusRing})->node();
  keys->cursor->SetActive(false);
  return grid;
}

void AddTopBar(Node* canvas, UIcontrol* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = kit::Panel(KV_Utility::AddSafeArea(canvas), "TopBar", {.pos = {0, -kTopBarHeight / 2}, .size = {cv.x, kTopBarHeight}});
  bar->anchor = {0.5f, 1};  // follows the safe area's top edge
  const float edge = cv.x / 2 - kSideMargin - kBarButton / 2 - 10;

  ui->backBtn = kit::Button(bar, "backBtn", {.pos = {-edge, 0}, .size = {kBarButton, kBarButton}}, {.sprite = sprite::kBtnRound});
  kit::Image(ui->backBtn->node(), "Icon", {.size = {70, 70}}, {.sprite = sprite::kBack});
  engine::BackKey::On(bar, ui->backBtn, engine::BackKey::kScreen);

  Node* time = kit::Image(bar, "TimePanel", {.pos = {kTimeX, 0}, .size = {300, 110}}, {.sprite = sprite::kPanelDark})->node();
  kit::Image(time, "Icon", {.pos = {-100, 0}, .size = {70, 70}}, {.sprite = sprite::kClock});
  ui->timeText = kit::Label(time, "timeText", {.pos = {35, 0}, .size = {190, 90}}, "00:00", {.size = 60, .color = kLight, .bold = true});

  Node* mines = kit::Image(bar, "MinePanel", {.pos = {kMinesX, 0}, .size = {300, 110}}, {.sprite = sprite::kPanelDark})->node();
  kit::Image(mines, "Icon", {.pos = {-100, 0}, .size = {74, 74}}, {.sprite = sprite::kMine});
  ui->mineRemainNumText = kit::Label(mines, "mineRemainNumText", {.pos = {35, 0}, .size = {190, 90}}, "0", {.size = 60, .color = kLight, .bold = true});

  ui->scaleBtn = kit::Button(bar, "scaleBtn", {.pos = {edge, 0}, .size = {kBarButton, kBarButton}}, {.sprite = sprite::kBtnRound});
  AddZoomIcon(ui->scaleBtn->node());
}

void AddBottomBar(Node* canvas, UIcontrol* ui, Node*& tipsObj) {
  const Vec2 cv = canvas->size;
  const float y = -cv.y / 2 + BannerStrip(cv) + kBottomBarHeight / 2;
  Node* bar = kit::Panel(canvas, "BottomBar", {.pos = {0, y}, .size = {cv.x, kBottomBarHeight}});
  const float step = std::min(340.f, (cv.x - 2 * kSideMargin) / 3);

  ui->openBtn = kit::Button(bar, "openBtn", {.pos = {-step, 0}, .size = {kModeButtonW, kModeButtonH}}, {.sprite = ui->clickedSprite});
  kit::Image(ui->openBtn->node(), "Icon", {.pos = {-85, 4}, .size = {76, 76}}, {.sprite = sprite::kMineCovered});
  kit::Label(ui->openBtn->node(), "Text", {.pos = {45, 4}, .size = {170, 90}}, Localization::Text("Mines.Open"), {.size = 50, .color = kInk, .bold = true});

  ui->tagBtn = kit::Button(bar, "tagBtn", {.size = {kModeButtonW, kModeButtonH}}, {.sprite = ui->unClickedSprite});
  kit::Image(ui->tagBtn->node(), "Icon", {.pos = {-85, 4}, .size = {76, 76}}, {.sprite = sprite::kFlag});
  kit::Label(ui->tagBtn->node(), "Text", {.pos = {45, 4}, .size = {170, 90}}, Localization::Text("Mines.Flag"), {.size = 50, .color = kInk, .bold = true});

  ui->tipsBtn = kit::Button(bar, "tipsBtn", {.pos = {step, 0}, .size = {kModeButtonW, kModeButtonH}}, {.sprite = sprite::kBtnBlue});
  Node* tips = ui->tipsBtn->node();
  kit::Label(tips, "Text", {.pos = {45, 4}, .size = {170, 90}}, Localization::Text("Mines.Hint"), {.size = 50, .color = kLight, .bold = true});
  Node* badge = kit::Image(tips, "Badge", {.pos = {128, 56}, .size = {84, 72}}, {.sprite = sprite::kBtnRed})->node();
  ui->mineTipsNumText = kit::Label(badge, "mineTipsNumText", {.pos = {0, 3}, .size = {70, 60}}, "0", {.size = 44, .color = kLight, .bold = true});
  // The bulb flies to the hinted cell and comes back: it is the board's hint marker.
  tipsObj = kit::Image(tips, "tipsObj", {.pos = {-85, 4}, .size = {96, 96}}, {.sprite = sprite::kHint})->node();
}

// Landscape: the clock and the mine count stand in a column under the back button, the three
// mode buttons in a column under the zoom button.
void LayOutSideways(Node* canvas, UIcontrol* ui) {
  const Vec2 cv = canvas->size;
  const float inColumn = kSideMargin + kModeButtonW / 2 + 10;
  Node* bar = canvas->FindDeep("TopBar");
  // The top bar spans the safe area already; the mode buttons keep clear of the notch's strip.
  const float barX = bar->size.x / 2 - inColumn;
  bar->Find("TimePanel")->localPosition = {-barX, -kTopBarHeight - 20, 0};
  bar->Find("MinePanel")->localPosition = {-barX, -kTopBarHeight - 160, 0};
  const KV_Utility::SafeBox safe = KV_Utility::SafeRect(canvas->world());
  Node* bottom = canvas->Find("BottomBar");
  bottom->size = {kModeButtonW, 3 * kModeButtonH + 80};
  bottom->localPosition = {safe.max.x - inColumn, (BannerStrip(cv) - kTopBarHeight) / 2, 0};
  ui->openBtn->node()->localPosition = {0, kModeButtonH + 40, 0};
  ui->tagBtn->node()->localPosition = {0, 0, 0};
  ui->tipsBtn->node()->localPosition = {0, -kModeButtonH - 40, 0};
}

void AddDialogs(Node* canvas, UIcontrol* ui) {
  ui->ContinueUI = AddDialog(canvas, "ContinueUI", {860, 660}, Localization::Text("Mines.SavedGame"));
  Node* panel = ui->ContinueUI->Find("Panel");
  kit::Label(panel, "Body", {.pos = {0, 150}, .size = {760, 120}}, Localization::Text("Mines.ContinueAsk"), {.size = 46, .color = pal::kInkSoft});
  ui->continueBtn = kit::Button(panel, "continueBtn", {.pos = {0, -40}, .size = {540, 150}}, {.sprite = sprite::kBtnGreen});
  kit::Label(ui->continueBtn->node(), "Text", {.pos = {0, 4}, .size = {480, 110}}, Localization::Text("Game.Continue"), {.size = 58, .color = kLight, .bold = true});
  ui->newGameBtn = kit::Button(panel, "newGameBtn", {.pos = {0, -220}, .size = {540, 150}}, {.sprite = sprite::kBtnOrange});
  kit::Label(ui->newGameBtn->node(), "Text", {.pos = {0, 4}, .size = {480, 110}}, Localization::Text("Mines.NewGame"), {.size = 58, .color = kLight, .bold = true});

  ui->gameOverUI = AddDialog(canvas, "gameOverUI", {860, 640});
  panel = ui->gameOverUI->Find("Panel");
  kit::Image(panel, "Ribbon", {.pos = {0, 250}, .size = {760, 170}}, {.sprite = sprite::kTitleRibbon});
  ui->gameOverText = kit::Label(panel, "gameOverText", {.pos = {0, 262}, .size = {600, 110}}, "", {.size = 70, .color = kLight, .bold = true});
  ui->replayBtn = kit::Button(panel, "replayBtn", {.pos = {0, 20}, .size = {560, 160}}, {.sprite = sprite::kBtnGreen});
  ui->replayText = kit::Label(ui->replayBtn->node(), "replayText", {.pos = {0, 4}, .size = {480, 120}}, "", {.size = 62, .color = kLight, .bold = true});
  ui->menuBtn = kit::Button(panel, "menuBtn", {.pos = {0, -180}, .size = {560, 160}}, {.sprite = sprite::kBtnBlue});
  kit::Image(ui->menuBtn->node(), "Icon", {.pos = {0, 4}, .size = {90, 90}}, {.sprite = sprite::kHome});

  // The offer sits high: the not-ready notice shows below it and must not cover its button.
  ui->videoAddTipsUI = AddDialog(canvas, "videoAddTipsUI", {860, 640});
  panel = ui->videoAddTipsUI->Find("Panel");
  panel->localPosition = {0, kOfferY, 0};
  kit::Label(panel, "Title", {.pos = {0, 230}, .size = {700, 110}}, Localization::Text("Mines.NoHintsTitle"), {.size = 68, .color = kInk, .bold = true});
  kit::Image(panel, "Icon", {.pos = {-60, 100}, .size = {150, 150}}, {.sprite = sprite::kHint});
  kit::Label(panel, "Amount", {.pos = {90, 100}, .size = {170, 120}}, std::string("+").append(std::to_string(UIcontrol::kVideoTips)), {.size = 80, .color = kInk, .bold = true});
  kit::Label(panel, "Body", {.pos = {0, -30}, .size = {740, 90}}, Localization::Text("Mines.NoHintsText"), {.size = 44, .color = pal::kInkSoft});
  ui->videoAddTipsBtn = kit::Button(panel, "videoAddTipsBtn", {.pos = {0, -170}, .size = {540, 150}}, {.sprite = sprite::kBtnGreen});
  kit::Image(ui->videoAddTipsBtn->node(), "Icon", {.pos = {-170, 4}, .size = {90, 90}}, {.sprite = sprite::kVideo});
  kit::Label(ui->videoAddTipsBtn->node(), "Text", {.pos = {50, 4}, .size = {330, 110}}, Localization::Text("Mines.WatchVideo"), {.size = 56, .color = kLight, .bold = true});
  ui->closeVideoTipsUIBtn = kit::Button(panel, "closeVideoTipsUIBtn", {.pos = {390, 280}, .size = {110, 110}}, {.sprite = sprite::kClose});

  // The back key closes the open dialog: the saved-game question leaves it for later (to the
  // hub, the game kept), the result goes to the menu, the offer closes.
  engine::BackKey::On(ui->ContinueUI, ui->backBtn, engine::BackKey::kDialog);
  engine::BackKey::On(ui->gameOverUI, ui->menuBtn, engine::BackKey::kDialog);
  engine::BackKey::On(ui->videoAddTipsUI, ui->closeVideoTipsUIBtn, engine::BackKey::kDialog);

  ui->successTipsUI = kit::Image(canvas, "successTipsUI", {.size = {720, 150}}, {.sprite = sprite::kToast})->node();
  kit::Image(ui->successTipsUI, "Icon", {.pos = {-250, 0}, .size = {96, 96}}, {.sprite = sprite::kHint});
  kit::Label(ui->successTipsUI, "Text", {.pos = {50, 0}, .size = {480, 110}}, Localization::Text("Mines.HintsAdded"), {.size = 56, .color = kLight, .bold = true});
  ui->successTipsUI->SetActive(false);
}

// Each dialog's panel inside the room between the notch and the banner: one that would reach
// past it (held sideways) is scaled down and centred there.
void FitDialogs(engine::World& world, Node* canvas, UIcontrol* ui) {
  constexpr float kRibbonRise = 70, kMargin = 20;
  const Vec2 cv = canvas->size;
  const float top = cv.y / 2 - KV_Utility::TopInset(world) - kMargin, bottom = -cv.y / 2 + BannerStrip(cv) + kMargin;
  for (Node* dialog : {ui->ContinueUI, ui->gameOverUI, ui->videoAddTipsUI}) {
    dialog->size = cv;
    Node* panel = dialog->Find("Panel");
    engine::Tweens::Kill(panel, true);
    panel->localScale = {1, 1, 1};
    panel->localPosition.y = dialog == ui->videoAddTipsUI ? kOfferY : 0;
    const bool ribbon = panel->Find("Title") || panel->Find("Ribbon");
    const float rise = ribbon ? kRibbonRise : 0, half = panel->size.y / 2, y = panel->localPosition.y;
    if (y - half >= bottom && y + half + rise <= top) continue;
    const float s = std::min(1.f, (top - bottom) / (panel->size.y + rise));
    panel->localScale = {s, s, 1};
    panel->localPosition.y = (top + bottom) / 2 - rise * s / 2;
  }
}

// The board's room: between the bars upright, between the side columns held sideways.
struct BoardRoom {
  Vec2 size;
  Vec3 centre;
};
BoardRoom RoomFor(const engine::World& world, Vec2 cv) {
  // The board takes nearly the whole width: on a phone every pixel of a cell is a finger's aim.
  constexpr float kBoardMargin = 8;
  const float banner = BannerStrip(cv), inset = KV_Utility::TopInset(world);  // the bar sits below the notch
  if (cv.x > cv.y) {
    // Held sideways the bars become columns beside the board, which takes the full height.
    const float side = kModeButtonW + 2 * kSideMargin + 20;
    return {{cv.x - 2 * side, cv.y - banner - inset - 2 * kSideMargin}, {0, (banner - inset) / 2, 0}};
  }
  const float below = banner + kBottomBarHeight, top = kTopBarHeight + inset;
  return {{cv.x - 2 * kBoardMargin, cv.y - top - below - kSideMargin}, {0, (below - top) / 2, 0}};
}

// Upright: the clock and the mine count in the top bar, the mode buttons in a row above the banner.
void LayOutUpright(Node* canvas, UIcontrol* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = canvas->FindDeep("TopBar");
  // The bar spans the safe area, which a notch held sideways narrows.
  bar->size.x = bar->parent() ? bar->parent()->size.x : cv.x;
  const float edge = bar->size.x / 2 - kSideMargin - kBarButton / 2 - 10;
  ui->backBtn->node()->localPosition = {-edge, 0, 0};
  ui->scaleBtn->node()->localPosition = {edge, 0, 0};
  bar->Find("TimePanel")->localPosition = {kTimeX, 0, 0};
  bar->Find("MinePanel")->localPosition = {kMinesX, 0, 0};
  bar->Find("howToPlayBtn")->localPosition = {edge - kBarButton / 2 - 68, 0, 0};
  Node* bottom = canvas->Find("BottomBar");
  bottom->size = {cv.x, kBottomBarHeight};
  bottom->localPosition = {0, -cv.y / 2 + BannerStrip(cv) + kBottomBarHeight / 2, 0};
  const float step = std::min(340.f, (cv.x - 2 * kSideMargin) / 3);
  ui->openBtn->node()->localPosition = {-step, 0, 0};
  ui->tagBtn->node()->localPosition = {0, 0, 0};
  ui->tipsBtn->node()->localPosition = {step, 0, 0};
}

// Keeps the screen laid out for the canvas's shape: after a rotation the bars move, the board
// is drawn at the scale that fits its new room (its cells keep their count and their order).
class MinesLayout : public engine::Component {
 public:
  Vec2 laid{};
  Vec2 frame{};       // the board's frame as built
  float builtFit = 1;  // how far that frame could have grown in the room it was built for
  engine::World::SafeArea laidInsets{};  // a notch moving to the other side lays out again

 protected:
  void Update() override {
    const auto insets = world().safeArea();
    const bool turned = insets.left != laidInsets.left || insets.right != laidInsets.right || insets.top != laidInsets.top;
    if (world().canvasSize() == laid && !turned) return;
    laid = world().canvasSize();
    laidInsets = insets;
    Node* canvas = node();
    auto* ui = canvas->GetComponent<UIcontrol>();
    if (!ui) return;
    const Vec2 cv = laid;
    canvas->size = cv;
    if (Node* bg = canvas->Find("Background")) bg->size = cv;
    if (Node* safe = canvas->Find("SafeArea")) KV_Utility::RefitNotchPanels(*safe);
    const BoardRoom room = RoomFor(world(), cv);
    const float k = frame.x > 0 && frame.y > 0 ? std::min(room.size.x / frame.x, room.size.y / frame.y) / builtFit : 1;
    for (Node* panel : {ui->easyModeUI, ui->mediumModeUI, ui->hardModeUI}) {
      panel->localPosition = room.centre;
      panel->size = room.size;
      for (const char* part : {"BoardFrame", "BoardView"})
        if (Node* n = panel->Find(part)) n->localScale = {k, k, 1};
    }
    LayOutUpright(canvas, ui);
    if (cv.x > cv.y) LayOutSideways(canvas, ui);
    FitDialogs(world(), canvas, ui);
    if (auto* howTo = canvas->GetComponentInChildren<HowToPlay>(true)) howTo->Fit(cv);
    world().MarkDirty();
  }
};

}  // namespace

void BuildMinesLevel(engine::World& world) {
  const int mode = GameData::minesweeperGameMode;
  Node* canvas = scenekit::AddCanvas(world, "MinesCanvas", sprite::kHubBackground);
  const Vec2 cv = canvas->size;

  auto* ui = canvas->AddComponent<UIcontrol>();
  const Color* n = pal::kMineNumbers;
  ui->color1 = n[1], ui->color2 = n[2], ui->color3 = n[3], ui->color4 = n[4];
  ui->color5 = n[5], ui->color6 = n[6], ui->color7 = n[7], ui->color8 = n[8];
  ui->clickedSprite = sprite::kBtnGold;
  ui->unClickedSprite = sprite::kBtnGrey;
  ui->clickedColor = Color::Hex(0xFFF1D6);

  AddTopBar(canvas, ui);

  // The board area between the bars.
  const BoardRoom room = RoomFor(world, cv);
  const Vec2 area = room.size;
  const Vec3 centre = room.centre;
  ui->easyModeUI = kit::Panel(canvas, "easyModeUI", {.pos = {centre.x, centre.y}, .size = area});
  ui->mediumModeUI = kit::Panel(canvas, "mediumModeUI", {.pos = {centre.x, centre.y}, .size = area});
  ui->hardModeUI = kit::Panel(canvas, "hardModeUI", {.pos = {centre.x, centre.y}, .size = area});

  Node* tipsObj = nullptr;
  AddBottomBar(canvas, ui, tipsObj);
  if (cv.x > cv.y) LayOutSideways(canvas, ui);

  // Only the board of the chosen size gets its cells: the others are never shown here.
  Node* panels[] = {ui->easyModeUI, ui->mediumModeUI, ui->hardModeUI};
  if (mines::ShapeOfMode(mode)) {
    Node* grid = AddBoard(panels[mode - 1], ui, tipsObj, mode);
    if (mode == 3) ui->advancedLevelContent = grid;
  }
  // The bars draw above the board (the hint marker flies over it); the dialogs above all.
  canvas->Find("SafeArea")->SetAsLastSibling();
  canvas->Find("BottomBar")->SetAsLastSibling();
  AddDialogs(canvas, ui);
  // Last, so that its panel draws above the screen and its dialogs.
  HowToPlay::Add(canvas, canvas->FindDeep("TopBar"), {}, HowToPlay::Game::Minesweeper, kHowToButton);
  FitDialogs(world, canvas, ui);
  // Laid out again in its first frame too, once the safe area has its shape.
  auto* layout = canvas->AddComponent<MinesLayout>();
  if (mines::ShapeOfMode(mode)) {
    layout->frame = panels[mode - 1]->Find("BoardFrame")->size;
    layout->builtFit = std::min(area.x / layout->frame.x, area.y / layout->frame.y);
  }
}

void RegisterMinesLevelScene() { engine::Scenes::Register(scenes::kMinesLevel, BuildMinesLevel); }
