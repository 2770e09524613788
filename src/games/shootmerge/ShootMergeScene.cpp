#include "games/shootmerge/ShootMergeScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/UICurrencyCollect.h"
#include "core/DialogKit.h"
#include "core/SceneNames.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Tween.h"
#include "core/GameSceneKit.h"
#include "core/HowToPlay.h"
#include "ui/Kit.h"
#include "ui/ScreenFit.h"
#include "games/shootmerge/BoardKeys.h"
#include "games/shootmerge/BoardPlay.h"
#include "games/shootmerge/BtnSM.h"
#include "games/shootmerge/Game6_7.h"
#include "games/shootmerge/ShootMerge.h"

namespace {

using namespace scenekit::names;

// ---- layout (canvas units; the board in its own units, 100 a cell)
// The bars are kept low so that the board's columns get the height: a finger's width each on
// a phone held upright.
constexpr float kTopBarHeight = 150, kScoreRowHeight = 170, kToolBarHeight = 200, kSideMargin = 24;
constexpr float kBoardW = 610, kBoardH = 710;  // 6 x 7 cells and a 5-unit rim
constexpr float kBoardFrame = 15;             // the frame drawn around them
constexpr float kLauncherH = 150;             // below the board, in board units
constexpr float kBarButton = 120, kHowToButton = 100;
constexpr float kTileSize = 92;
constexpr Vec2 kToolButton{230, 170};
constexpr Vec2 kStatPanel{250, 130};
constexpr float kMoneyPanelW = 290, kVideoBtnW = 150;
const Color kLight = pal::kTextLight;
const Color kInk = pal::kInk;

using scenekit::AddButton;
using scenekit::AddImage;
using scenekit::AddLabel;
using scenekit::AddNode;
using scenekit::BannerStrip;

std::string Text(std::string_view key) { return engine::Localization::Text(key); }

// A dialog of the game's dialog family: a dim backdrop that takes every touch and a panel
// "Panel", with a ribbon title when asked (its label is returned through title).
Node* AddDialog(Node* canvas, const char* name, Vec2 panelSize, engine::Label** title = nullptr) {
  Node* dialog = kit::Backdrop(canvas, name, canvas->size, true)->node();
  kit::DialogPanel(dialog, "Panel", {.size = panelSize}, {.ribbon = title != nullptr, .touchable = true}, title);
  dialog->SetActive(false);
  return dialog;
}

// A tile: its drop shadow under its rounded numbered picture, and the tap button of the tools.
BtnSM* MakeTile(Node* parent) {
  Node* n = parent->CreateChild("BtnSM");
  n->size = {kTileSize, kTileSize};
  Node* shadow = AddImage(n, "Shadow", sprite::kShootTileShadow, {kTileSize, kTileSize}, {3, -8, 0})->node();
  auto* picture = AddImage(n, "Picture", sprite::ShootTile(2), {kTileSize, kTileSize});
  picture->raycastTarget = true;  // what the tools' taps hit
  auto* tile = n->AddComponent<BtnSM>();
  tile->picture = picture;
  tile->shadow = shadow;
  tile->tapButton = n->AddComponent<engine::Button>();
  tile->tapButton->interactable = false;  // only while a tool waits for a choice
  return tile;
}

void AddTopBar(Node* canvas, ShootMerge* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = AddNode(KV_Utility::AddSafeArea(canvas), "TopBar", {cv.x, kTopBarHeight}, {0, -kTopBarHeight / 2 - 10, 0});
  bar->anchor = {0.5f, 1};  // follows the safe area's top edge

  ui->backHomeBtn = AddButton(bar, "backHomeBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {});
  engine::BackKey::On(bar, ui->backHomeBtn, engine::BackKey::kScreen);
  AddImage(ui->backHomeBtn->node(), "Icon", sprite::kBack, {66, 66});

  Node* money = AddImage(bar, "MoneyPanel", sprite::kPanelDark, {kMoneyPanelW, 100}, {})->node();
  AddImage(money, "Icon", sprite::kDiamond, {70, 70}, {-100, 0, 0});
  // Between the diamond and the "+": seven digits show whole.
  ui->moneyCountText = AddLabel(money, "moneyCountText", "0", {136, 80}, {6, 0, 0}, 54, kLight);
  ui->addMoneyBtn = AddButton(money, "addMoneyBtn", sprite::kBtnGreen, {76, 76}, {115, 0, 0});
  AddImage(ui->addMoneyBtn->node(), "Icon", sprite::kPlus, {44, 44});

  ui->videoAdd100MoneyBtn = AddButton(bar, "videoAdd100MoneyBtn", sprite::kBtnOrange, {kVideoBtnW, 100}, {});
  AddImage(ui->videoAdd100MoneyBtn->node(), "Icon", sprite::kVideo, {54, 54}, {-38, 2, 0});
  AddLabel(ui->videoAdd100MoneyBtn->node(), "Text", "+100", {80, 60}, {28, 2, 0}, 34, kLight);

  ui->shakeBtn = AddButton(bar, "shakeBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {});
  AddImage(ui->shakeBtn->node(), "Icon", sprite::kVibrationOn, {70, 70});
  ui->shakeOffObj = AddImage(ui->shakeBtn->node(), "shakeOffObj", sprite::kVibrationOff, {70, 70})->node();

  ui->soundBtn = AddButton(bar, "soundBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {});
  ui->soundOnObj = AddImage(ui->soundBtn->node(), "soundOnObj", sprite::kSoundOn, {70, 70})->node();
  ui->soundOffObj = AddImage(ui->soundBtn->node(), "soundOffObj", sprite::kSoundOff, {70, 70})->node();
}

void AddScoreRow(Node* canvas, ShootMerge* ui) {
  Node* row = AddNode(canvas, "ScoreRow", {canvas->size.x, kScoreRowHeight});

  Node* best = AddImage(row, "BestPanel", sprite::kPanelDark, kStatPanel)->node();
  AddImage(best, "Icon", sprite::kTrophy, {56, 56}, {-80, 24, 0});
  AddLabel(best, "Title", Text("ShootMerge.Best"), {140, 50}, {20, 28, 0}, 34, pal::kGoldLight);
  ui->bestScoreText = AddLabel(best, "bestScoreText", "0", {220, 64}, {0, -26, 0}, 50, kLight);
  ui->bestScoreTextAni = ui->bestScoreText->node();

  ui->scoreText = AddLabel(row, "scoreText", "0", {380, 120}, {}, 104, kLight);
  ui->scoreTextAni = ui->scoreText->node();
  ui->stepText = AddLabel(row, "stepText", "", {300, 46}, {}, 38, kLight);

  Node* time = AddImage(row, "TimePanel", sprite::kPanelDark, kStatPanel)->node();
  AddImage(time, "Icon", sprite::kClock, {56, 56}, {0, 28, 0});
  ui->timeCounterText = AddLabel(time, "timeCounterText", "00:00", {220, 64}, {0, -26, 0}, 50, kLight);
}

// The board "MapUI" at `scale` (its own units: 100 a cell), with its column lanes, the six
// aiming lines, the tiles' container and the launcher below.
Game6_7* AddBoard(Node* canvas, ShootMerge* ui) {
  Node* map = AddNode(canvas, "MapUI", {kBoardW, kBoardH + kLauncherH});
  const float boardTop = (kBoardH + kLauncherH) / 2;
  const float boardMid = boardTop - kBoardH / 2;
  // Touchable so that the keys reach the board over the open tool's mask (the board reads
  // fingers from the screen's input, not from what they hit).
  AddImage(map, "BoardBG", sprite::kShootField, {kBoardW + 2 * kBoardFrame, kBoardH + 2 * kBoardFrame}, {0, boardMid, 0},
           true);
  auto* board = map->AddComponent<Game6_7>();
  board->canvas = map;
  // The screen drives the board and hears it; the board knows the screen only as its listener.
  ui->gameControlScript = board;
  board->listener = ui;
  for (int c = 0; c < shootmerge::kColumns; ++c) {
    const std::string name = "Line" + std::to_string(c);
    Node* line = AddImage(map, name.c_str(), sprite::kShootAimLine, {100, kBoardH + kLauncherH - 40},
                          {-250.f + 100.f * static_cast<float>(c), -20, 0})
                     ->node();
    board->Lines[static_cast<size_t>(c)] = line;
  }
  AddImage(map, "LauncherPad", sprite::kShootLauncher, {200, 130}, {0, -boardTop + kLauncherH / 2 - 6, 0});
  // Cells measure from the board's top-left corner: x = c*100+55, y = -(r*100)-55.
  Node* tiles = AddNode(map, "Tiles", {0, 0}, {-kBoardW / 2, boardTop, 0});
  board->tilesRoot = tiles;
  board->btnBornPos = AddNode(tiles, "btnBornPos", {0, 0}, {kBoardW / 2, -kBoardH - kLauncherH / 2 + 4, 0});
  board->btnPerfab = [](Node* parent) { return MakeTile(parent); };
  auto* keys = map->AddComponent<shootmerge::BoardKeys>();
  keys->board = board;
  keys->cursor = AddImage(tiles, "keyCursor", sprite::kFocusRing, {kTileSize + 16, kTileSize + 16})->node();
  keys->cursor->SetActive(false);
  return board;
}

void AddToolBar(Node* canvas, ShootMerge* ui, Game6_7* board) {
  struct Tool {
    const char* name;
    const char* icon;
    const char* sprite;
    int32_t price;
    engine::Button* ShootMerge::*field;
  };
  const Tool tools[] = {
      {"undoBtn", sprite::kUndo, sprite::kBtnBlue, shootmerge::kUndoPrice, &ShootMerge::undoBtn},
      {"removeBtn", sprite::kRemove, sprite::kBtnRed, shootmerge::kRemovePrice, &ShootMerge::removeBtn},
      {"exchangeBtn", sprite::kExchange, sprite::kBtnGreen, shootmerge::kExchangePrice, &ShootMerge::exchangeBtn},
  };
  for (int i = 0; i < 3; ++i) {
    const Tool& t = tools[i];
    // Direct children of the canvas, so an open tool can stand in front of the mask.
    engine::Button* b = AddButton(canvas, t.name, t.sprite, kToolButton, {});
    AddImage(b->node(), "Icon", t.icon, {84, 84}, {0, 22, 0});
    Node* price = AddImage(b->node(), "Price", sprite::kPanelDark, {150, 56}, {0, -50, 0})->node();
    AddImage(price, "Icon", sprite::kDiamond, {40, 40}, {-46, 0, 0});
    AddLabel(price, "Text", std::to_string(t.price), {90, 48}, {16, 0, 0}, 36, kLight);
    ui->*t.field = b;
  }
  ui->removeAni = AddImage(ui->removeBtn->node(), "removeAni", sprite::kShootToolGlow, {260, 200})->node();
  ui->removeAni->SetActive(false);
  ui->exchangeAni = AddImage(ui->exchangeBtn->node(), "exchangeAni", sprite::kShootToolGlow, {260, 200})->node();
  ui->exchangeAni->SetActive(false);
  // The glow draws first: behind the button's icon and price.
  ui->removeAni->SetAsFirstSibling();
  ui->exchangeAni->SetAsFirstSibling();
  board->removeTarget = ui->removeBtn->node();
}

void AddDialogs(Node* canvas, ShootMerge* ui) {
  ui->continueLastTimeUI = AddDialog(canvas, "continueLastTimeUI", {860, 660});
  Node* panel = ui->continueLastTimeUI->Find("Panel");
  AddLabel(panel, "Title", Text("ShootMerge.SavedGame"), {760, 110}, {0, 230, 0}, 68, kInk);
  AddLabel(panel, "Body", Text("ShootMerge.ContinueAsk"), {760, 100}, {0, 110, 0}, 46, pal::kInkSoft, false);
  ui->continueLastTimeBtn = AddButton(panel, "continueLastTimeBtn", sprite::kBtnGreen, {540, 150}, {0, -40, 0});
  AddLabel(ui->continueLastTimeBtn->node(), "Text", Text("Game.Continue"), {480, 110}, {0, 4, 0}, 58, kLight);
  ui->newGameBtn = AddButton(panel, "newGameBtn", sprite::kBtnOrange, {540, 150}, {0, -220, 0});
  AddLabel(ui->newGameBtn->node(), "Text", Text("ShootMerge.NewGame"), {480, 110}, {0, 4, 0}, 58, kLight);

  ui->shootMergeGameOverUI = AddDialog(canvas, "shootMergeGameOverUI", {880, 860}, &ui->TipsTileText);
  panel = ui->shootMergeGameOverUI->Find("Panel");
  ui->TipsTileText->node()->name = "TipsTileText";
  AddLabel(panel, "ScoreTitle", Text("ShootMerge.Score"), {360, 60}, {-190, 230, 0}, 40, pal::kInkSoft);
  ui->gameOverUIScoreText = AddLabel(panel, "gameOverUIScoreText", "0", {360, 100}, {-190, 160, 0}, 80, kInk);
  AddLabel(panel, "BestTitle", Text("ShootMerge.Best"), {360, 60}, {190, 230, 0}, 40, pal::kInkSoft);
  ui->gameOverUIBestScoreText = AddLabel(panel, "gameOverUIBestScoreText", "0", {360, 100}, {190, 160, 0}, 80, kInk);

  ui->continueUI = AddNode(panel, "continueUI", {860, 460}, {0, -150, 0});
  AddLabel(ui->continueUI, "Body", Text("ShootMerge.ClearOffer"), {780, 90}, {0, 150, 0}, 42, pal::kInkSoft, false);
  ui->continueBtn = AddButton(ui->continueUI, "continueBtn", sprite::kBtnGreen, {560, 160}, {0, 10, 0});
  AddImage(ui->continueBtn->node(), "Icon", sprite::kVideo, {84, 84}, {-180, 4, 0});
  AddLabel(ui->continueBtn->node(), "Text", Text("Game.Continue"), {360, 110}, {50, 4, 0}, 58, kLight);
  Node* ring = AddImage(ui->continueUI, "Countdown", sprite::kBtnRound, {130, 130}, {0, -160, 0})->node();
  ui->continueTimeCounterText = AddLabel(ring, "continueTimeCounterText", "6", {110, 100}, {0, 2, 0}, 70, kLight);

  ui->notContinueUI = AddNode(panel, "notContinueUI", {860, 460}, {0, -150, 0});
  ui->replayBtn = AddButton(ui->notContinueUI, "replayBtn", sprite::kBtnGreen, {560, 160}, {0, 60, 0});
  AddImage(ui->replayBtn->node(), "Icon", sprite::kRestart, {80, 80}, {-180, 4, 0});
  AddLabel(ui->replayBtn->node(), "Text", Text("Game.Replay"), {360, 110}, {50, 4, 0}, 58, kLight);
  ui->menuBtn = AddButton(ui->notContinueUI, "menuBtn", sprite::kBtnBlue, {560, 160}, {0, -140, 0});
  AddImage(ui->menuBtn->node(), "Icon", sprite::kHome, {90, 90}, {0, 4, 0});

  ui->unlockNewNumUI = AddDialog(canvas, "unlockNewNumUI", {860, 820}, &ui->unlockNumTipsText);
  panel = ui->unlockNewNumUI->Find("Panel");
  ui->unlockNumTipsText->node()->name = "unlockNumTipsText";
  Node* tile = AddImage(panel, "NumberTile", sprite::ShootTile(0), {210, 210}, {0, 150, 0})->node();
  ui->unlockNumText = AddLabel(tile, "unlockNumText", "", {200, 150}, {0, 8, 0}, 100, kLight);
  Node* gift = AddImage(panel, "Gift", sprite::kPanelInner, {420, 110}, {0, -15, 0})->node();
  AddImage(gift, "Icon", sprite::kDiamond, {80, 80}, {-100, 0, 0});
  ui->getMoneyCountText = AddLabel(gift, "getMoneyCountText", "0", {200, 90}, {40, 0, 0}, 70, kInk);
  ui->videoClaimMoneyBtn = AddButton(panel, "videoClaimMoneyBtn", sprite::kBtnGreen, {540, 150}, {0, -165, 0});
  AddImage(ui->videoClaimMoneyBtn->node(), "Icon", sprite::kVideo, {84, 84}, {-170, 4, 0});
  AddLabel(ui->videoClaimMoneyBtn->node(), "Text", "x3", {300, 110}, {40, 4, 0}, 66, kLight);
  ui->claimMoneyBtn = AddButton(panel, "claimMoneyBtn", sprite::kBtnOrange, {420, 120}, {0, -325, 0});
  AddLabel(ui->claimMoneyBtn->node(), "Text", Text("Claim.Button"), {360, 100}, {0, 4, 0}, 52, kLight);
  // The panel shrinks held sideways: a taller touch area, clear of the video button, keeps a finger's height.
  kit::WidenTouchArea(ui->claimMoneyBtn, {420, 146});
}

// ---- the layout for the canvas's present shape, again after every rotation

// The canvas as the layout sees it: the notch's edge, the banner at the bottom.
struct Frame {
  Vec2 cv;
  float top, left, right;  // kept clear of the notch (canvas units)
  float banner;
  bool wide;
};

Frame FrameOf(const engine::World& world, Vec2 cv) {
  const KV_Utility::NotchParts parts = KV_Utility::NotchPartsNow(world);
  return {cv, parts.top * cv.y, parts.left * cv.x, parts.right * cv.x, BannerStrip(cv), cv.x > cv.y};
}

// Each dialog's panel, scaled down when the room above the banner is short of it.
void FitDialogs(const Frame& f, ShootMerge* ui) {
  // The ribbon title stands this far above a panel's top edge.
  constexpr float kRibbonRise = 70, kMargin = 30;
  const float room = f.cv.y - f.banner - f.top - 2 * kMargin;
  const float middle = (f.banner - f.top) / 2;
  for (Node* dialog : {ui->continueLastTimeUI, ui->shootMergeGameOverUI, ui->unlockNewNumUI}) {
    dialog->size = f.cv;
    Node* panel = dialog->Find("Panel");
    const bool ribbon = panel->Find("Title") != nullptr && panel->Find("Title")->GetComponent<engine::Image>();
    const float tall = panel->size.y + (ribbon ? kRibbonRise : 0);
    const float s = std::min(1.f, room / tall);
    engine::Tweens::Kill(panel, true);  // a dialog opening now ends its growth at the old scale first
    panel->localScale = {s, s, 1};
    // Portrait dialogs sit in the middle of the screen; sideways in the room above the banner.
    const float y = f.wide ? middle - (ribbon ? kRibbonRise * s / 2 : 0) : 0;
    panel->localPosition = {0, y, 0};
  }
}

void LayOutUpright(const Frame& f, Node* canvas, ShootMerge* ui) {
  const Vec2 cv = f.cv;
  Node* bar = canvas->FindDeep("TopBar");
  bar->size = {cv.x, kTopBarHeight};
  bar->localPosition = {0, -kTopBarHeight / 2 - 10, 0};
  const float edge = cv.x / 2 - kSideMargin - kBarButton / 2;
  ui->backHomeBtn->node()->localPosition = {-edge, 0, 0};
  bar->Find("MoneyPanel")->localPosition = {-edge + 250, 0, 0};
  ui->videoAdd100MoneyBtn->node()->localPosition = {40, 0, 0};
  ui->shakeBtn->node()->localPosition = {edge - 140, 0, 0};
  ui->soundBtn->node()->localPosition = {edge, 0, 0};
  bar->Find("howToPlayBtn")->localPosition = {edge - 270, 0, 0};

  // The score row and the board keep below the bar, which keeps below the notch.
  const float scoreY = cv.y / 2 - f.top - kTopBarHeight - kScoreRowHeight / 2 - 10;
  Node* row = canvas->Find("ScoreRow");
  row->size = {cv.x, kScoreRowHeight};
  row->localPosition = {0, scoreY, 0};
  row->localScale = {1, 1, 1};
  const float side = std::min(340.f, cv.x / 2 - kSideMargin - 110);
  row->Find("BestPanel")->localPosition = {-side, 0, 0};
  ui->scoreText->node()->localPosition = {0, 20, 0};
  ui->stepText->node()->localPosition = {0, -62, 0};
  row->Find("TimePanel")->localPosition = {side, 0, 0};

  // The board fills what is left between the score row and the tools above the banner, and
  // sits in the middle of it when the screen is taller than the board needs.
  const float bottom = -cv.y / 2 + f.banner + kToolBarHeight;
  const float top = scoreY - kScoreRowHeight / 2;
  const float unitsTall = kBoardH + kBoardFrame + kLauncherH;
  const float scale = std::min((cv.x - 2 * kSideMargin) / (kBoardW + 2 * kBoardFrame), (top - bottom - 10) / unitsTall);
  const float spare = (top - bottom) - unitsTall * scale;
  const float boardTop = top - spare / 2 - kBoardFrame * scale;
  Node* map = canvas->Find("MapUI");
  map->localScale = {scale, scale, 1};
  map->localPosition = {0, boardTop - (kBoardH + kLauncherH) * scale / 2, 0};

  const float toolY = -cv.y / 2 + f.banner + kToolBarHeight / 2;
  const float step = std::min(300.f, (cv.x - 2 * kSideMargin) / 3);
  int i = 0;
  for (engine::Button* b : {ui->undoBtn, ui->removeBtn, ui->exchangeBtn})
    b->node()->localPosition = {step * static_cast<float>(i++ - 1), toolY, 0};
}

// Held sideways: the board takes the full height above the banner in the middle, the launcher
// below it; the back button, the balance, the score and the clock stand in a column on its
// left, the switches and the tools in a column on its right.
void LayOutSideways(const Frame& f, Node* canvas, ShootMerge* ui) {
  const Vec2 cv = f.cv;
  const float top = cv.y / 2 - 20, bottom = -cv.y / 2 + f.banner + 10;
  const float unitsTall = kBoardH + kBoardFrame + kLauncherH;
  const float usableW = cv.x - f.left - f.right;
  // Each side column keeps room for the balance row; the board takes what the height allows.
  constexpr float kColumnMin = 2 * kSideMargin + kBarButton + 20 + kMoneyPanelW;
  const float scale = std::min((top - bottom) / unitsTall, (usableW - 2 * kColumnMin) / (kBoardW + 2 * kBoardFrame));
  const float centreX = (f.left - f.right) / 2;
  const float halfBoard = (kBoardW / 2 + kBoardFrame) * scale;
  Node* map = canvas->Find("MapUI");
  map->localScale = {scale, scale, 1};
  const float spare = (top - bottom) - unitsTall * scale;
  const float boardTop = top - spare / 2 - kBoardFrame * scale;
  map->localPosition = {centreX, boardTop - (kBoardH + kLauncherH) * scale / 2, 0};

  // The columns, in canvas units; the top bar's children count from the safe area's middle.
  const float leftL = -cv.x / 2 + f.left + kSideMargin, leftR = centreX - halfBoard - kSideMargin;
  const float rightL = centreX + halfBoard + kSideMargin, rightR = cv.x / 2 - f.right - kSideMargin;
  const float leftMid = (leftL + leftR) / 2, rightMid = (rightL + rightR) / 2;
  const float safeMid = (f.left - f.right) / 2;
  Node* bar = canvas->FindDeep("TopBar");
  bar->size = {cv.x - f.left - f.right, kTopBarHeight};
  bar->localPosition = {0, -kTopBarHeight / 2 - 10, 0};
  ui->backHomeBtn->node()->localPosition = {leftL + kBarButton / 2 - safeMid, 0, 0};
  bar->Find("MoneyPanel")->localPosition = {leftL + kBarButton + 20 + kMoneyPanelW / 2 - safeMid, 0, 0};
  ui->soundBtn->node()->localPosition = {rightR - kBarButton / 2 - safeMid, 0, 0};
  ui->shakeBtn->node()->localPosition = {rightR - kBarButton * 1.5f - 30 - safeMid, 0, 0};
  bar->Find("howToPlayBtn")->localPosition = {rightR - kBarButton * 2 - 110 - safeMid, 0, 0};
  // The video sits under the balance it adds to.
  ui->videoAdd100MoneyBtn->node()->localPosition = {leftL + kBarButton + 20 + kMoneyPanelW / 2 - safeMid, -130, 0};

  // The score block, the score and the steps over the best and the clock, in the middle of
  // what the video leaves of the column.
  const float videoBottom = cv.y / 2 - 10 - kTopBarHeight / 2 - 130 - 50;
  const float rowW = 2 * kStatPanel.x + 30;
  const float rowScale = std::min({1.f, (leftR - leftL) / rowW, (videoBottom - bottom) / 330});
  Node* row = canvas->Find("ScoreRow");
  row->size = {rowW, 330};
  row->localScale = {rowScale, rowScale, 1};
  row->localPosition = {leftMid, (videoBottom + bottom) / 2, 0};
  ui->scoreText->node()->localPosition = {0, 105, 0};
  ui->stepText->node()->localPosition = {0, 25, 0};
  row->Find("BestPanel")->localPosition = {-(kStatPanel.x + 30) / 2, -95, 0};
  row->Find("TimePanel")->localPosition = {(kStatPanel.x + 30) / 2, -95, 0};

  // The tools, one above the other under the switches.
  const float toolsTop = cv.y / 2 - 10 - kTopBarHeight - 10, toolsBottom = bottom;
  const float pitch = std::min(kToolButton.y + 30, (toolsTop - toolsBottom) / 3);
  const float toolScale = std::min(1.f, std::min((rightR - rightL) / kToolButton.x, (pitch - 10) / kToolButton.y));
  const float toolsMid = (toolsTop + toolsBottom) / 2;
  int i = 0;
  for (engine::Button* b : {ui->undoBtn, ui->removeBtn, ui->exchangeBtn}) {
    b->node()->localPosition = {rightMid, toolsMid + pitch * static_cast<float>(1 - i++), 0};
    b->node()->localScale = {toolScale, toolScale, 1};
  }
}

// Lays the screen out for the canvas's present shape.
void LayOutShootMerge(Node& canvas) {
  engine::World& world = canvas.world();
  auto* ui = canvas.GetComponent<ShootMerge>();
  if (!ui) return;
  const Frame f = FrameOf(world, world.canvasSize());
  canvas.size = f.cv;
  // The safe area follows its parent now, not a frame later: the bars in it are placed below.
  if (Node* safe = canvas.Find("SafeArea")) KV_Utility::RefitNotchPanels(*safe);
  for (const char* full : {"Background", "maskBG", "aniTextLayer", "uICurrencyCollect"})
    if (Node* n = canvas.Find(full)) n->size = f.cv;
  for (engine::Button* b : {ui->undoBtn, ui->removeBtn, ui->exchangeBtn}) b->node()->localScale = {1, 1, 1};
  if (f.wide) LayOutSideways(f, &canvas, ui);
  else LayOutUpright(f, &canvas, ui);
  FitDialogs(f, ui);
  if (auto* howTo = canvas.GetComponentInChildren<HowToPlay>(true)) howTo->Fit(f.cv);
  world.MarkDirty();
}

// Keeps the screen laid out for the canvas's shape: a rotation lays it out again within the frame.
class ShootMergeLayout : public engine::Component {
 public:
  Vec2 laid{};
  engine::World::SafeArea insets{};

 protected:
  void Update() override {
    const auto now = world().safeArea();
    if (world().canvasSize() == laid && now.top == insets.top && now.left == insets.left && now.right == insets.right)
      return;
    laid = world().canvasSize();
    insets = now;
    LayOutShootMerge(*node());
  }
};

}  // namespace

void BuildShootMerge(engine::World& world) {
  Node* canvas = scenekit::AddCanvas(world, "ShootMergeCanvas", sprite::kShootBackground);
  const Vec2 cv = canvas->size;
  auto* ui = canvas->AddComponent<ShootMerge>();

  AddTopBar(canvas, ui);
  AddScoreRow(canvas, ui);
  ui->maskBG = kit::Backdrop(canvas, "maskBG", cv, true)->node();
  ui->maskBG->SetActive(false);
  Game6_7* board = AddBoard(canvas, ui);
  AddToolBar(canvas, ui, board);
  // Order: the tools behind the mask, the board (and an open tool) in front of it.
  for (engine::Button* b : {ui->undoBtn, ui->removeBtn, ui->exchangeBtn}) b->node()->SetSiblingIndex(ui->maskBG->GetSiblingIndex());
  canvas->Find("MapUI")->SetAsLastSibling();

  ui->aniTextLayer = AddNode(canvas, "aniTextLayer", cv);
  Node* coins = AddNode(canvas, "uICurrencyCollect", cv);
  ui->uICurrencyCollect = coins->AddComponent<UICurrencyCollect>();
  ui->uICurrencyCollect->endPos = ui->moneyCountText->node();
  AddDialogs(canvas, ui);
  // The device's back key: the topmost dialog first (the saved-game offer leaves the screen as
  // the back button does, keeping the game), an open tool closes, else the screen is left.
  engine::BackKey::On(ui->continueLastTimeUI, ui->backHomeBtn, engine::BackKey::kDialog);
  engine::BackKey::On(ui->shootMergeGameOverUI, ui->menuBtn, engine::BackKey::kDialog);
  engine::BackKey::On(ui->unlockNewNumUI, ui->claimMoneyBtn, engine::BackKey::kDialog);
  engine::BackKey* tool = engine::BackKey::On(ui->maskBG, nullptr, engine::BackKey::kPanel);
  tool->action = [ui] { ui->CloseOpenTool(); };
  // Last, so that its panel draws above the screen and its dialogs.
  HowToPlay::Add(canvas, canvas->FindDeep("TopBar"), {}, HowToPlay::Game::ShootMerge, kHowToButton);

  auto* layout = canvas->AddComponent<ShootMergeLayout>();
  layout->laid = world.canvasSize();
  layout->insets = world.safeArea();
  LayOutShootMerge(*canvas);
}

void RegisterShootMergeScene() { engine::Scenes::Register(scenes::kShootMerge, BuildShootMerge); }