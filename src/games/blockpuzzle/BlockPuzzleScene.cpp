#include "games/blockpuzzle/BlockPuzzleScene.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/DialogKit.h"
#include "core/SceneNames.h"
#include "core/UICurrencyCollect.h"
#include "engine/Assets.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Presentation.h"
#include "games/blockpuzzle/BlockPieces.h"
#include "games/blockpuzzle/BlockPuzzle.h"
#include "games/blockpuzzle/BlockRules.h"
#include "games/blockpuzzle/Game9_9.h"
#include "games/blockpuzzle/PieceKeys.h"
#include "core/GameSceneKit.h"
#include "core/HowToPlay.h"
#include "ui/Kit.h"
#include "ui/ScreenFit.h"

namespace {

using namespace scenekit::names;

// ---- layout (canvas units; the board's own units are scaled by kBoard.scale)
constexpr float kTopBarHeight = 170, kScoreRowHeight = 170, kBottomBarHeight = 160, kMargin = 20;
constexpr float kCell = 55;                     // a board cell in board units
// The frame around the cells, board units: what the grid picture leaves around its cells.
constexpr float kBoardPad = kCell * 9 * art::sprite::kBlockGridPad / (1 - 2 * art::sprite::kBlockGridPad);
constexpr float kTrayHeight = 170;              // the tray row, board units
constexpr float kMaxBoardWidth = 1040;
constexpr float kBarButton = 120;
constexpr Vec2 kFinger{132, 132};  // 48 dp on a 411 dp wide phone
const Color kLight = pal::kTextLight;
const Color kDisabled{0.85f, 0.85f, 0.85f, 1};

using scenekit::AddButton;
using scenekit::AddImage;
using scenekit::AddLabel;
using scenekit::AddNode;
using scenekit::BannerStrip;

std::string Text(std::string_view key) { return engine::Localization::Table("Localization").Get(key); }

// The dialog starts hidden, and BlockPuzzle shows it through the field the caller stores it in.
// The child must keep the name "Panel": the callers, both layouts and BlockPuzzle::GameOver look
// it up.
Node* AddDialog(Node* canvas, const char* name, Vec2 size, Vec3 pos, Vec2 panelSize, const std::string& title) {
  Node* dialog = kit::Backdrop(canvas, name, size, true)->node();  // takes every touch behind it
  dialog->localPosition = pos;
  kit::DialogPanel(dialog, "Panel", {.size = panelSize}, {.ribbon = true, .title = title, .touchable = true});
  dialog->SetActive(false);
  return dialog;
}

// Reads the piece templates and falls back to the built-in table in two cases: the file cannot be
// read, or parsing leaves no shape. Problems with single entries are only logged, and the shapes
// that did parse stay in use.
std::vector<blockpuzzle::PieceShape> LoadTemplates() {
  auto text = engine::Assets::ReadText(kBlockPuzzlePiecesFile);
  if (!text) {
    engine::Log::Error(std::string("Block puzzle: ") + kBlockPuzzlePiecesFile + " is missing; one-cell pieces only");
    return blockpuzzle::PieceTable::Fallback().shapes;
  }
  blockpuzzle::PieceTable table = blockpuzzle::PieceTable::Parse(*text);
  for (const std::string& p : table.problems) engine::Log::Warning(std::string("Block puzzle pieces, ") + p);
  if (table.shapes.empty()) {
    engine::Log::Error("Block puzzle: no usable piece template; one-cell pieces only");
    return blockpuzzle::PieceTable::Fallback().shapes;
  }
  // A member of a local is not moved implicitly on return, so without std::move the whole vector
  // would be copied.
  return std::move(table.shapes);
}

// ---- parts

void AddTopBar(Node* canvas, BlockPuzzle* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = AddNode(KV_Utility::AddSafeArea(canvas), "TopBar", {cv.x, kTopBarHeight}, {0, -kTopBarHeight / 2, 0});
  bar->anchor = {0.5f, 1};  // follows the safe area's top edge
  const float edge = cv.x / 2 - kMargin - kBarButton / 2;

  ui->backHomeBtn = AddButton(bar, "backHomeBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {-edge, 0, 0});
  engine::BackKey::On(bar, ui->backHomeBtn, engine::BackKey::kScreen);
  AddImage(ui->backHomeBtn->node(), "Icon", sprite::kBack, {66, 66});

  Node* time = AddImage(bar, "TimePanel", sprite::kPanelDark, {250, 100}, {-edge + 220, 0, 0})->node();
  AddImage(time, "Icon", sprite::kClock, {62, 62}, {-85, 0, 0});
  ui->timeCounterText = AddLabel(time, "timeCounterText", "00:00", {160, 80}, {30, 0, 0}, 54, kLight);

  // Seven digits fit between the diamond and the "+".
  Node* money = AddImage(bar, "MoneyPanel", sprite::kPanelDark, {320, 100}, {75, 0, 0})->node();
  AddImage(money, "Icon", sprite::kDiamond, {70, 70}, {-118, 0, 0});
  ui->moneyCountText = AddLabel(money, "moneyCountText", "0", {160, 80}, {2, 0, 0}, 54, kLight);
  ui->addMoneyBtn = AddButton(money, "addMoneyBtn", sprite::kBtnGreen, {76, 76}, {124, 0, 0});
  AddImage(ui->addMoneyBtn->node(), "Icon", sprite::kPlus, {44, 44})->color = Color::White();

  ui->soundBtn = AddButton(bar, "soundBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {edge - 140, 0, 0});
  ui->soundOnObj = AddImage(ui->soundBtn->node(), "soundOnObj", sprite::kSoundOn, {70, 70})->node();
  ui->soundOffObj = AddImage(ui->soundBtn->node(), "soundOffObj", sprite::kSoundOff, {70, 70})->node();
  ui->shakeBtn = AddButton(bar, "shakeBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {edge, 0, 0});
  AddImage(ui->shakeBtn->node(), "Icon", sprite::kVibrationOn, {70, 70});
  ui->shakeOffObj = AddImage(ui->shakeBtn->node(), "shakeOffObj", sprite::kVibrationOff, {70, 70})->node();
  for (engine::Button* b : {ui->backHomeBtn, ui->addMoneyBtn, ui->soundBtn, ui->shakeBtn}) kit::WidenTouchArea(b, kFinger);
}

void AddScoreRow(Node* canvas, BlockPuzzle* ui, float y) {
  const Vec2 cv = canvas->size;
  Node* row = AddNode(canvas, "ScoreRow", {cv.x, kScoreRowHeight}, {0, y, 0});
  Node* best = AddImage(row, "BestPanel", sprite::kPanelDark, {280, 120}, {-cv.x / 2 + kMargin + 140, 0, 0})->node();
  AddImage(best, "Icon", sprite::kTrophy, {66, 66}, {-95, 0, 0});
  AddLabel(best, "Title", Text("Block.Best"), {170, 40}, {30, 30, 0}, 30, pal::kTextLight);
  ui->bestScoreText = AddLabel(best, "bestScoreText", "0", {180, 62}, {30, -16, 0}, 50, kLight);

  AddLabel(row, "ScoreTitle", Text("Block.Score"), {360, 44}, {0, 56, 0}, 36, kLight);
  ui->scoreText = AddLabel(row, "scoreText", "0", {380, 110}, {0, -24, 0}, 96, kLight);

  Node* steps = AddImage(row, "StepPanel", sprite::kPanelDark, {280, 120}, {cv.x / 2 - kMargin - 140, 0, 0})->node();
  ui->stepText = AddLabel(steps, "stepText", engine::Localization::TextWith("Game.StepCount", 0), {250, 80}, {0, 0, 0}, 46, kLight);
}

// The board canvas "MapUI" with its cells, the layer of placed cells and the tray below it.
Game9_9* AddBoard(Node* canvas, BlockPuzzle* ui, float scale, float y) {
  using blockpuzzle::kSize;
  const float grid = kCell * kSize, frame = grid + 2 * kBoardPad;
  Node* map = AddNode(canvas, "MapUI", {frame, frame + kTrayHeight}, {0, y, 0});
  map->localScale = {scale, scale, 1};
  const float boardY = kTrayHeight / 2;  // the board sits above the tray inside MapUI
  AddImage(map, "BoardFrame", sprite::kBlockGrid, {frame, frame}, {0, boardY, 0});

  auto* board = map->AddComponent<Game9_9>();
  board->UiControlScript = ui;
  if (ui->scoreText) board->scoreText = ui->scoreText->node();
  board->cellSize = kCell;
  board->disableColor = kDisabled;
  for (int k = 0; k < sprite::kBlockPieceColorCount; ++k) board->pieceSprites.push_back(sprite::BlockPiece(k));
  board->disabledSprite = sprite::kBlockPieceGrey;
  board->liftShadowSprite = sprite::kBlockLiftShadow;
  board->blockBtnPerfabs = LoadTemplates();
  ui->gameControlScript = board;

  Node* cells = AddNode(map, "BlockBGs", {grid, grid}, {0, boardY, 0});
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const std::string name = "BlockBG_" + std::to_string(r) + "_" + std::to_string(c);
      Node* cell = cells->CreateChild(name);
      cell->tag = BlockBG::kTag;
      cell->size = {kCell, kCell};
      cell->localPosition = {(c + 0.5f) * kCell - grid / 2, grid / 2 - (r + 0.5f) * kCell, 0};
      // The drop test's target; the board picture draws the empty cell.
      cell->AddComponent<engine::Image>(sprite::kBlockSlot, Color::Clear());
      auto* bg = cell->AddComponent<BlockBG>();
      bg->row = r;
      bg->column = c;
      bg->shadow = AddImage(cell, "Shadow", sprite::kBlockCellShadow, {kCell, kCell});
      bg->shadow->node()->SetActive(false);
      board->blockBG[static_cast<size_t>(r)][static_cast<size_t>(c)] = bg;
    }
  Node* merge = AddNode(map, "blockMerge99", {grid, grid}, {0, boardY, 0});
  board->blockMerge99 = merge;
  ui->blockMerge99 = merge;
  // Pieces draw above the placed cells while they are dragged over them.
  board->blockBtnParentBorn = AddNode(map, "blockBtnParentBorn", {frame, kTrayHeight}, {0, -frame / 2, 0});
  blockpuzzle::PieceKeys::Install(map, board);
  return board;
}

void AddBottomBar(Node* canvas, BlockPuzzle* ui, float y) {
  const Vec2 cv = canvas->size;
  Node* bar = AddNode(canvas, "BottomBar", {cv.x, kBottomBarHeight}, {0, y, 0});
  // The two buttons sit at -x and x. On narrow canvases x shrinks to keep them inside: a width of
  // 900 gives 230, so a 380 wide button ends at 420, 30 short of the side.
  const float x = std::min(260.f, cv.x / 2 - kMargin - 200);
  ui->resetBlockBtn = AddButton(bar, "resetBlockBtn", sprite::kBtnBlue, {380, 130}, {-x, 0, 0});
  AddImage(ui->resetBlockBtn->node(), "Icon", sprite::kRestart, {70, 70}, {-120, 4, 0})->color = Color::White();
  AddImage(ui->resetBlockBtn->node(), "Diamond", sprite::kDiamond, {60, 60}, {10, 4, 0});
  // The label is made from the constant that OnClickResetBlockBtn charges, so the price shown and
  // the price taken cannot drift apart.
  AddLabel(ui->resetBlockBtn->node(), "Price", std::to_string(BlockPuzzle::kResetPrice), {140, 80}, {105, 4, 0}, 52,
           kLight);
  ui->videoAdd100MoneyBtn = AddButton(bar, "videoAdd100MoneyBtn", sprite::kBtnOrange, {380, 130}, {x, 0, 0});
  AddImage(ui->videoAdd100MoneyBtn->node(), "Icon", sprite::kVideo, {74, 74}, {-120, 4, 0})->color = Color::White();
  AddImage(ui->videoAdd100MoneyBtn->node(), "Diamond", sprite::kDiamond, {60, 60}, {10, 4, 0});
  // Appended rather than "+" + text: g++ 12 warns wrongly about that concatenation at -O2.
  std::string amount = std::to_string(BlockPuzzle::kVideoCoins);
  amount.insert(amount.begin(), '+');
  AddLabel(ui->videoAdd100MoneyBtn->node(), "Amount", amount, {150, 80}, {110, 4, 0}, 52, kLight);
}

void AddModePanel(Node* canvas, BlockPuzzle* ui) {
  const Vec2 cv = canvas->size;
  ui->modeSelectUI = AddDialog(canvas, "modeSelectUI", cv, {}, {820, 640}, Text("Home.BlockPuzzle"));
  Node* panel = ui->modeSelectUI->Find("Panel");
  // The dimming covers the whole screen; back stays in reach above it, where the bar's is.
  Node* mirror = AddNode(KV_Utility::AddSafeArea(ui->modeSelectUI), "modeBar", {cv.x, kTopBarHeight});
  ui->modeBackBtn = AddButton(mirror, "modeBackBtn", sprite::kBtnRound, {kBarButton, kBarButton}, {});
  AddImage(ui->modeBackBtn->node(), "Icon", sprite::kBack, {66, 66});
  kit::WidenTouchArea(ui->modeBackBtn, kFinger);
  AddLabel(panel, "Body", Text("Block.ChooseMode"), {700, 80}, {0, 120, 0}, 46, pal::kInkSoft);
  ui->classicModeBtn = AddButton(panel, "classicModeBtn", sprite::kBtnGreen, {540, 150}, {0, -20, 0});
  AddLabel(ui->classicModeBtn->node(), "Text", Text("Game.Classic"), {480, 110}, {0, 4, 0}, 58, kLight);
  ui->challengeModeBtn = AddButton(panel, "challengeModeBtn", sprite::kBtnOrange, {540, 150}, {0, -200, 0});
  AddLabel(ui->challengeModeBtn->node(), "Text", Text("Game.Challenge"), {480, 110}, {0, 4, 0}, 58, kLight);
}

void AddGameOverDialog(Node* canvas, BlockPuzzle* ui) {
  const Vec2 cv = canvas->size;
  ui->blockPuzzleGameOverUI = AddDialog(canvas, "blockPuzzleGameOverUI", cv, {}, {860, 820}, Text("Game.GameOver"));
  Node* panel = ui->blockPuzzleGameOverUI->Find("Panel");
  ui->modeText = AddLabel(panel, "modeText", "", {600, 70}, {0, 245, 0}, 48, pal::kInkSoft);
  Node* inner = AddImage(panel, "Scores", sprite::kPanelInner, {720, 220}, {0, 95, 0})->node();
  AddLabel(inner, "ScoreTitle", Text("Block.Score"), {320, 60}, {-170, 55, 0}, 40, pal::kInkSoft);
  ui->getScoresCountText = AddLabel(inner, "getScoresCountText", "0", {320, 100}, {-170, -30, 0}, 76, pal::kInk);
  AddLabel(inner, "BestTitle", Text("Block.Best"), {320, 60}, {170, 55, 0}, 40, pal::kInkSoft);
  ui->gameoverBestScoreText = AddLabel(inner, "gameoverBestScoreText", "0", {320, 100}, {170, -30, 0}, 76, pal::kInk);

  ui->getMoneyRootObj = AddNode(panel, "getMoneyRootObj", {820, 400}, {0, -200, 0});
  Node* money = ui->getMoneyRootObj;
  AddImage(money, "Diamond", sprite::kDiamond, {90, 90}, {-60, 110, 0});
  ui->getMoneyCountText = AddLabel(money, "getMoneyCountText", "0", {200, 100}, {60, 110, 0}, 72, pal::kInk);
  ui->claimMoneyBtn = AddButton(money, "claimMoneyBtn", sprite::kBtnGreen, {340, 140}, {-190, -50, 0});
  AddLabel(ui->claimMoneyBtn->node(), "Text", Text("Claim.Button"), {290, 100}, {0, 4, 0}, 54, kLight);
  ui->videoClaimMoneyBtn = AddButton(money, "videoClaimMoneyBtn", sprite::kBtnOrange, {340, 140}, {190, -50, 0});
  AddImage(ui->videoClaimMoneyBtn->node(), "Icon", sprite::kVideo, {80, 80}, {-80, 4, 0})->color = Color::White();
  AddLabel(ui->videoClaimMoneyBtn->node(), "Text", "x3", {150, 100}, {50, 4, 0}, 62, kLight);

  ui->btnsRootObj = AddNode(panel, "btnsRootObj", {820, 400}, {0, -200, 0});
  ui->replayBtn = AddButton(ui->btnsRootObj, "replayBtn", sprite::kBtnGreen, {560, 150}, {0, 80, 0});
  AddLabel(ui->replayBtn->node(), "Text", Text("Game.Replay"), {480, 110}, {0, 4, 0}, 60, kLight);
  ui->menuBtn = AddButton(ui->btnsRootObj, "menuBtn", sprite::kBtnBlue, {560, 150}, {0, -90, 0});
  AddImage(ui->menuBtn->node(), "Icon", sprite::kHome, {86, 86}, {0, 4, 0});
  ui->btnsRootObj->SetActive(false);
  // Over the row that replaces them, the claim buttons' places take a second tap for a moment
  // after a claim: a double tap on Claim must not land on Menu or Replay.
  ui->claimTapGuard = AddNode(panel, "claimTapGuard", money->size, money->localPosition);
  for (engine::Button* b : {ui->claimMoneyBtn, ui->videoClaimMoneyBtn}) {
    Node* spot = AddNode(ui->claimTapGuard, "Spot", b->node()->size, b->node()->localPosition);
    spot->AddComponent<engine::Image>("", Color::Clear());
  }
  ui->claimTapGuard->SetActive(false);
  // The device's back key takes the claim while it is offered, then the way to the hub.
  engine::BackKey::On(ui->getMoneyRootObj, ui->claimMoneyBtn, engine::BackKey::kDialog);
  engine::BackKey::On(ui->btnsRootObj, ui->menuBtn, engine::BackKey::kDialog);
}

// ---- layout for the screen's shape

using KV_Utility::SafeBox;

// Measures of MapUI in board units, before scaling. The board and tray positions are centres
// relative to the middle of MapUI, while the slots are relative to the middle of the tray.
struct MapShape {
  Vec2 size;
  Vec3 board, tray;
  Vec2 traySize;
  std::array<Vec3, blockpuzzle::kSlots> slots;
};
// Must stay equal to the frame that AddBoard computes, since the layouts place and scale the nodes
// built with that size.
constexpr float kFrame = kCell * blockpuzzle::kSize + 2 * kBoardPad;
constexpr float kSideTrayW = 150, kSideTrayGap = 10;  // the tray as a column, board units
constexpr float kColumnW = 400;                       // a side column, canvas units

// The board above a row of three, or the three in a column to its right.
MapShape MapFor(bool sideTray) {
  // Tray below: the board is raised by half the tray's height, and the tray's centre at -kFrame /
  // 2 makes its upper edge touch the board's lower edge.
  if (!sideTray)
    return {{kFrame, kFrame + kTrayHeight}, {0, kTrayHeight / 2, 0}, {0, -kFrame / 2, 0}, {kFrame, kTrayHeight},
            {{{Game9_9::kSlotX[0], 0, 0}, {Game9_9::kSlotX[1], 0, 0}, {Game9_9::kSlotX[2], 0, 0}}}};
  // Tray beside: the board is pushed to the left end of the total width and the tray to the right
  // end, which leaves exactly kSideTrayGap between them. The slots are a third of the frame apart,
  // so each piece gets an equal share of the height.
  const float w = kFrame + kSideTrayGap + kSideTrayW;
  return {{w, kFrame}, {-w / 2 + kFrame / 2, 0, 0}, {w / 2 - kSideTrayW / 2, 0, 0}, {kSideTrayW, kFrame},
          {{{0, kFrame / 3, 0}, {0, 0, 0}, {0, -kFrame / 3, 0}}}};
}

void PlaceMap(Node* canvas, bool sideTray, float scale, Vec2 centre) {
  const MapShape m = MapFor(sideTray);
  Node* map = canvas->Find("MapUI");
  map->size = m.size;
  map->localScale = {scale, scale, 1};
  map->localPosition = {centre.x, centre.y, 0};
  // The picture, the cells and the placed blocks must move together; if one were left behind,
  // placed blocks would no longer cover their cells.
  for (const char* part : {"BoardFrame", "BlockBGs", "blockMerge99"}) map->Find(part)->localPosition = m.board;
  Node* tray = map->Find("blockBtnParentBorn");
  tray->size = m.traySize;
  tray->localPosition = m.tray;
  // The board script has to learn the new slots as well, because moving the tray node alone does
  // not turn a row of slots into a column.
  if (auto* board = map->GetComponent<Game9_9>()) board->PlaceSlots(m.slots);
}

// The question the other games ask of a game left unfinished, in their words.
void AddSavedGameDialog(Node* canvas, BlockPuzzle* ui) {
  ui->continueLastTimeUI = AddDialog(canvas, "continueLastTimeUI", canvas->size, {}, {860, 660}, Text("ShootMerge.SavedGame"));
  Node* panel = ui->continueLastTimeUI->Find("Panel");
  kit::Label(panel, "Body", {.pos = {0, 110}, .size = {760, 100}}, Text("ShootMerge.ContinueAsk"),
             {.size = 46, .color = pal::kInkSoft, .bold = true, .wrap = true});
  ui->continueLastTimeBtn = AddButton(panel, "continueLastTimeBtn", sprite::kBtnGreen, {540, 150}, {0, -40, 0});
  AddLabel(ui->continueLastTimeBtn->node(), "Text", Text("Game.Continue"), {480, 110}, {0, 4, 0}, 58, kLight);
  ui->newGameBtn = AddButton(panel, "newGameBtn", sprite::kBtnOrange, {540, 150}, {0, -220, 0});
  AddLabel(ui->newGameBtn->node(), "Text", Text("ShootMerge.NewGame"), {480, 110}, {0, 4, 0}, 58, kLight);
  // The back key leaves for the hub; the game stays kept.
  engine::BackKey::On(ui->continueLastTimeUI, ui->backHomeBtn, engine::BackKey::kDialog);
}

// The mode panel's back button sits where the bar's is, drawn over the dimming: its own bar
// in its own safe area mirrors the top bar.
void PlaceModeBack(Node& canvas) {
  const Node* bar = canvas.FindDeep("TopBar");
  Node* mirror = canvas.Find("modeSelectUI")->FindDeep("modeBar");
  mirror->size = bar->size;
  mirror->anchor = bar->anchor;
  mirror->localPosition = bar->localPosition;
  mirror->Find("modeBackBtn")->localPosition = bar->Find("backHomeBtn")->localPosition;
}

void FillCanvas(Node* canvas) {
  const Vec2 cv = canvas->world().canvasSize();
  canvas->size = cv;
  for (const char* name : {"Background", "uICurrencyCollect", "blockPuzzleGameOverUI", "continueLastTimeUI"})
    canvas->Find(name)->size = cv;
  if (auto* howTo = canvas->GetComponentInChildren<HowToPlay>(true)) howTo->Fit(cv);
}

void LayOutTall(Node& root) {
  Node* canvas = &root;
  engine::World& world = canvas->world();
  FillCanvas(canvas);
  const Vec2 cv = canvas->size;
  // The board and the tray take what the bars leave, up to the width of the screen.
  const float banner = BannerStrip(cv);
  const float inset = KV_Utility::TopInset(world);  // the bar sits below the notch
  const float fixed = inset + kTopBarHeight + kScoreRowHeight + kBottomBarHeight + banner + 4 * kMargin;
  const float mapW = kFrame, mapH = mapW + kTrayHeight;
  const float scale = std::max(0.5f, std::min((cv.y - fixed) / mapH, std::min(kMaxBoardWidth, cv.x - 2 * kMargin) / mapW));
  const float spare = std::max(0.f, cv.y - fixed - mapH * scale);
  float top = cv.y / 2 - inset - kTopBarHeight - kMargin - spare / 4;
  const float scoreY = top - kScoreRowHeight / 2;
  top -= kScoreRowHeight + kMargin + spare / 4;
  const float mapY = top - mapH * scale / 2;
  top -= mapH * scale + kMargin + spare / 4;
  const float bottomY = top - kBottomBarHeight / 2;

  Node* bar = canvas->FindDeep("TopBar");
  bar->size = {cv.x, kTopBarHeight};
  bar->localPosition = {0, -kTopBarHeight / 2, 0};
  const float edge = cv.x / 2 - kMargin - kBarButton / 2;
  bar->Find("backHomeBtn")->localPosition = {-edge, 0, 0};
  bar->Find("TimePanel")->localPosition = {-edge + 220, 0, 0};
  bar->Find("MoneyPanel")->localPosition = {75, 0, 0};
  bar->Find("soundBtn")->localPosition = {edge - 140, 0, 0};
  bar->Find("shakeBtn")->localPosition = {edge, 0, 0};

  Node* row = canvas->Find("ScoreRow");
  row->size = {cv.x, kScoreRowHeight};
  row->localPosition = {0, scoreY, 0};
  row->Find("BestPanel")->localPosition = {-cv.x / 2 + kMargin + 140, 0, 0};
  row->Find("ScoreTitle")->localPosition = {0, 56, 0};
  row->Find("scoreText")->localPosition = {0, -24, 0};
  row->Find("StepPanel")->localPosition = {cv.x / 2 - kMargin - 140, 0, 0};

  Node* bottom = canvas->Find("BottomBar");
  bottom->size = {cv.x, kBottomBarHeight};
  bottom->localPosition = {0, bottomY, 0};
  const float x = std::min(260.f, cv.x / 2 - kMargin - 200);
  bottom->Find("resetBlockBtn")->localPosition = {-x, 0, 0};
  bottom->Find("videoAdd100MoneyBtn")->localPosition = {x, 0, 0};
  // The top bar has no room left upright: the "?" stands between the two bottom buttons.
  bottom->Find("howToPlayBtn")->localPosition = {0, 0, 0};

  PlaceMap(canvas, false, scale, {0, mapY});

  Node* modes = canvas->Find("modeSelectUI");
  modes->size = cv;
  modes->localPosition = {};
  Node* panel = modes->Find("Panel");
  panel->localScale = {1, 1, 1};
  panel->localPosition = {};
  PlaceModeBack(*canvas);
  for (const char* dialog : {"blockPuzzleGameOverUI", "continueLastTimeUI"}) {
    Node* over = canvas->Find(dialog);
    over->Find("Panel")->localScale = {1, 1, 1};
    over->Find("Panel")->localPosition = {0, 0, 0};
  }
}

// Places nodes one under another from `top`, centred on x, `gap` apart.
// Places nodes one under another from `top` (canvas units), centred on x, `gap` apart;
// `origin` is where their parent's centre is on the canvas.
void Stack(std::initializer_list<Node*> nodes, float x, float top, float gap, Vec2 origin = {}) {
  // Heights count with the node's scale, and `top` moves down past each node. Two nodes 120 high
  // with a gap of 30 and a top of 200 get their centres at 140 and -10.
  for (Node* n : nodes) {
    const float h = n->size.y * n->localScale.y;
    n->localPosition = {x - origin.x, top - h / 2 - origin.y, 0};
    top -= h + gap;
  }
}

// Landscape: the board and the tray fill the middle at full height above the banner; the
// scores, the clock and back in a column on the left, the switches, money and the two paid
// buttons in a column on the right.
void LayOutWide(Node& root) {
  Node* canvas = &root;
  engine::World& world = canvas->world();
  FillCanvas(canvas);
  const Vec2 cv = canvas->size;
  const SafeBox safe = KV_Utility::SafeRect(world);
  const SafeBox clear = KV_Utility::SafeRectAbove(world, BannerStrip(cv));
  const float leftX = safe.min.x + kMargin + kColumnW / 2, rightX = safe.max.x - kMargin - kColumnW / 2;
  const float top = clear.max.y - kMargin, bottomY = clear.min.y + kMargin;

  // The middle: what the columns leave. The tray goes beside the board or below it, whichever
  // leaves the larger board (below on a squarer screen).
  const float midL = leftX + kColumnW / 2 + kMargin, midR = rightX - kColumnW / 2 - kMargin;
  auto scaleFor = [&](bool side) {
    const Vec2 size = MapFor(side).size;
    return std::min((top - bottomY) / size.y, (midR - midL) / size.x);
  };
  const bool side = scaleFor(true) >= scaleFor(false);
  PlaceMap(canvas, side, std::max(0.3f, scaleFor(side)), {(midL + midR) / 2, (top + bottomY) / 2});

  // The top bar becomes a layer over the whole safe area: its buttons take canvas places.
  Node* bar = canvas->FindDeep("TopBar");
  bar->size = safe.size();
  bar->localPosition = {0, -safe.size().y / 2, 0};
  const Vec2 barAt = safe.centre();
  Node* row = canvas->Find("ScoreRow");
  row->size = cv;
  row->localPosition = {};
  Node* bottom = canvas->Find("BottomBar");
  bottom->size = cv;
  bottom->localPosition = {};

  Node* back = bar->Find("backHomeBtn");
  back->localPosition = {leftX - kColumnW / 2 + kBarButton / 2 - barAt.x, top - kBarButton / 2 - barAt.y, 0};
  const float belowBack = top - kBarButton - 30;
  Stack({row->Find("ScoreTitle")}, leftX, belowBack, 0);
  Stack({row->Find("scoreText")}, leftX, belowBack - 50, 0);
  Stack({row->Find("BestPanel"), row->Find("StepPanel")}, leftX, belowBack - 190, 30);
  Stack({bar->Find("TimePanel")}, leftX, belowBack - 190 - 2 * 150, 0, barAt);
  bottom->Find("howToPlayBtn")->localPosition = {leftX - kColumnW / 2 + kBarButton / 2 + 140, top - kBarButton / 2, 0};

  bar->Find("soundBtn")->localPosition = {rightX + kColumnW / 2 - kBarButton * 1.5f - 20 - barAt.x, top - kBarButton / 2 - barAt.y, 0};
  bar->Find("shakeBtn")->localPosition = {rightX + kColumnW / 2 - kBarButton / 2 - barAt.x, top - kBarButton / 2 - barAt.y, 0};
  Stack({bar->Find("MoneyPanel")}, rightX, top - kBarButton - 40, 0, barAt);
  Stack({bottom->Find("resetBlockBtn"), bottom->Find("videoAdd100MoneyBtn")}, rightX,
        bottomY + 2 * 130 + 40, 40);

  // The mode panel's dimming covers the whole screen; its panel stands over the board's
  // middle, clear of the left column.
  Node* modes = canvas->Find("modeSelectUI");
  modes->size = cv;
  modes->localPosition = {};
  const float coverL = leftX + kColumnW / 2;
  const float boardX = (midL + midR) / 2;
  SafeBox modeClear = clear;
  modeClear.min.x = coverL;
  modeClear.max.x = std::min(clear.max.x, 2 * boardX - coverL);
  KV_Utility::FitPanelInto(*modes->Find("Panel"), modeClear, kMargin);
  PlaceModeBack(*canvas);
  KV_Utility::FitPanelInto(*canvas->Find("blockPuzzleGameOverUI/Panel"), clear, kMargin);
  KV_Utility::FitPanelInto(*canvas->Find("continueLastTimeUI/Panel"), clear, kMargin);
}

}  // namespace

void BuildBlockPuzzle(engine::World& world) {
  Node* canvas = scenekit::AddCanvas(world, "BlockPuzzleCanvas", sprite::kHubBackground);
  const Vec2 cv = canvas->size;
  auto* ui = canvas->AddComponent<BlockPuzzle>();

  AddTopBar(canvas, ui);
  AddScoreRow(canvas, ui, 0);
  AddBottomBar(canvas, ui, 0);
  // After the bars: cells flying to the score pass over them.
  AddBoard(canvas, ui, 1, 0);

  Node* coins = AddNode(canvas, "uICurrencyCollect", cv);
  ui->uICurrencyCollect = coins->AddComponent<UICurrencyCollect>();
  ui->uICurrencyCollect->endPos = canvas->FindDeep("moneyCountText");

  AddModePanel(canvas, ui);
  AddGameOverDialog(canvas, ui);
  AddSavedGameDialog(canvas, ui);
  // Last, so that its panel draws above the screen and its dialogs.
  HowToPlay::Add(canvas, canvas->Find("BottomBar"), {}, HowToPlay::Game::BlockPuzzle, 100);

  auto* layout = canvas->AddComponent<KV_Utility::ShapeLayout>();
  layout->obj_H = LayOutWide;
  layout->obj_S = LayOutTall;
  layout->Fit();
}

void RegisterBlockPuzzleScene() { engine::Scenes::Register(scenes::kBlockPuzzle, BuildBlockPuzzle); }
