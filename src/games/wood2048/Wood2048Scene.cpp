#include "games/wood2048/Wood2048Scene.h"

#include <algorithm>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/DialogKit.h"
#include "core/SceneNames.h"
#include "core/UICurrencyCollect.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "games/wood2048/Btn2048.h"
#include "games/wood2048/Game4_4.h"
#include "games/wood2048/SwipeReader.h"
#include "games/wood2048/Wood2048.h"
#include "core/GameSceneKit.h"
#include "core/HowToPlay.h"
#include "ui/Kit.h"
#include "ui/ScreenFit.h"

namespace {

using namespace scenekit::names;

// ---- layout (canvas units unless said otherwise)
constexpr float kTopBarHeight = 200, kPlateRowHeight = 200, kInfoRowHeight = 110, kSideMargin = 40;
constexpr float kBarButton = 130;
// The board in its own units: the tiles' grid is 4 cells of the board's pitch plus 5 on each side.
constexpr float kGridSide = 4 * Game4_4::oneBtnSize + 10;
constexpr float kFrameSide = kGridSide + 50;
constexpr float kTileSide = 140;
constexpr float kShadowDrop = 12;
constexpr float kMaxBoardWidth = 1000;
constexpr float kFloatTextStartScale = 0.5f;
const Color kInk = pal::kInk;
const Color kLight = pal::kTextLight;

using scenekit::AddButton;
using scenekit::AddImage;
using scenekit::AddNode;
using scenekit::BannerStrip;

std::string Text(std::string_view key) { return engine::Localization::Text(key); }

// This screen's labels never wrap.
engine::Label* AddLabel(Node* parent, const char* name, const std::string& text, Vec2 size, Vec3 pos, float fontSize,
                        Color color) {
  return kit::Label(parent, name, {.pos = pos.xy(), .size = size, .z = pos.z}, text,
                    {.size = fontSize, .color = color, .bold = true, .wrap = false});
}

// A full-screen dialog of the game's dialog family: a dim backdrop that takes every touch and
// a cream panel "Panel" with the ribbon title, whose label is named `titleName` for the field
// that refers to it.
Node* AddDialog(Node* canvas, const char* name, Vec2 panelSize, const char* titleName, engine::Label** title) {
  Node* dialog = kit::Backdrop(canvas, name, canvas->size, true)->node();
  kit::DialogPanel(dialog, "Panel", {.size = panelSize}, {.ribbon = true}, title);
  (*title)->node()->name = titleName;
  dialog->SetActive(false);
  return dialog;
}

// ---- the tiles

void BuildTile(Node& n, int number, const std::string& faceSprite) {
  n.size = {kTileSide, kTileSide};
  n.anchor = {0, 1};  // tile positions count from the grid's top-left corner
  // Only the strip below the face shows: the shadow is no larger than that.
  Node* shadow = AddImage(&n, "Shadow", sprite::kWood2048Shadow, {kTileSide + 8, 2 * kShadowDrop + 8},
                          {0, -kTileSide / 2 - kShadowDrop / 2 + 4, 0})
                     ->node();
  Node* face = AddImage(&n, "Face", faceSprite, {kTileSide, kTileSide})->node();
  // Numbers beyond the painted pictures are written on the plain dark tile.
  AddLabel(face, "Num", "", {kTileSide * 0.86f, kTileSide * 0.6f}, {0, 4, 0}, 46, pal::kGoldLight)->node()->SetActive(false);
  auto* tile = n.AddComponent<Btn2048>();
  tile->myNum = number;
  tile->shadow = shadow;
}

void AddBoard(Node* canvas, Wood2048* ui, Vec3 centre, float scale) {
  Node* boardNode = AddNode(canvas, "Game4_4", {kFrameSide, kFrameSide}, centre);
  boardNode->localScale = {scale, scale, 1};
  static_assert(kFrameSide * sprite::kWood2048GridPitch == Game4_4::oneBtnSize, "the picture's cells under the tiles");
  AddImage(boardNode, "BoardFrame", sprite::kWood2048Grid, {kFrameSide, kFrameSide});
  Node* tiles = AddNode(boardNode, "Tiles", {kGridSide, kGridSide});

  auto* board = boardNode->AddComponent<Game4_4>();
  board->tileLayer = tiles;
  board->gameControlScript = ui;
  boardNode->AddComponent<SwipeReader>()->board = board;
  for (int i = 0; i < 12; ++i) board->numSprite[static_cast<size_t>(i)] = sprite::Tile2048(2 << i);
  board->bigNumSprite = [](int) { return std::string(sprite::Tile2048(0)); };
  board->btnPerfab[0] = {"Btn2048", [](Node& n) { BuildTile(n, 2, sprite::Tile2048(2)); }};
  board->btnPerfab[1] = {"Btn2048", [](Node& n) { BuildTile(n, 4, sprite::Tile2048(4)); }};
  ui->game4_4Scripts = board;
}

// ---- the bars

Node* AddRoundButton(Node* parent, const char* name, Vec3 pos, engine::Button** out) {
  *out = AddButton(parent, name, sprite::kBtnRound, {kBarButton, kBarButton}, pos);
  return (*out)->node();
}

// The bars sit in the notch-aware safe area, measured from its top edge.
void AddTopBar(Node* canvas, Node* safe, Wood2048* ui) {
  const Vec2 cv = canvas->size;
  Node* bar = AddNode(safe, "TopBar", {cv.x, kTopBarHeight}, {0, -kTopBarHeight / 2, 0});
  bar->anchor = {0.5f, 1};
  const float edge = cv.x / 2 - kSideMargin - kBarButton / 2;

  AddImage(AddRoundButton(bar, "backHomeBtn", {-edge, 0, 0}, &ui->backHomeBtn), "Icon", sprite::kBack, {70, 70});
  engine::BackKey::On(bar, ui->backHomeBtn, engine::BackKey::kScreen);

  Node* money = AddImage(bar, "MoneyPanel", sprite::kPanelDark, {330, 110}, {-edge + 300, 0, 0})->node();
  Node* diamond = AddImage(money, "Icon", sprite::kDiamond, {80, 80}, {-125, 0, 0})->node();
  ui->moneyCountText = AddLabel(money, "moneyCountText", "0", {170, 84}, {0, 0, 0}, 56, kLight);
  ui->addMoneyBtn = AddButton(money, "addMoneyBtn", sprite::kBtnGreen, {86, 86}, {128, 0, 0});
  AddImage(ui->addMoneyBtn->node(), "Icon", sprite::kPlus, {50, 50});
  kit::WidenTouchArea(ui->addMoneyBtn, {132, 132});  // 48 dp on a 411 dp wide phone

  Node* sound = AddRoundButton(bar, "soundBtn", {edge - kBarButton - 30, 0, 0}, &ui->soundBtn);
  ui->soundOnObj = AddImage(sound, "soundOnObj", sprite::kSoundOn, {76, 76})->node();
  ui->soundOffObj = AddImage(sound, "soundOffObj", sprite::kSoundOff, {76, 76})->node();
  Node* shake = AddRoundButton(bar, "shakeBtn", {edge, 0, 0}, &ui->shakeBtn);
  AddImage(shake, "Icon", sprite::kVibrationOn, {76, 76});
  // Covers the "on" icon while vibration is off.
  ui->shakeOffObj = AddImage(shake, "shakeOffObj", sprite::kBtnRound, {kBarButton, kBarButton})->node();
  AddImage(ui->shakeOffObj, "Icon", sprite::kVibrationOff, {76, 76});

  // The coins of a claim fly to the money counter's diamond.
  Node* coins = AddNode(canvas, "uICurrencyCollect", cv);
  ui->uICurrencyCollect = coins->AddComponent<UICurrencyCollect>();
  ui->uICurrencyCollect->endPos = diamond;
}

void AddScoreRows(Node* canvas, Node* safe, Wood2048* ui) {
  const Vec2 cv = canvas->size;
  const float plateY = -kTopBarHeight - kPlateRowHeight / 2;
  Node* row = AddNode(safe, "ScoreRow", {cv.x, kPlateRowHeight}, {0, plateY, 0});
  row->anchor = {0.5f, 1};
  const Vec2 plate{440, 160};
  Node* score = AddImage(row, "ScorePlate", sprite::kWood2048Plate, plate, {-240, 0, 0})->node();
  AddImage(score, "Icon", sprite::kStar, {84, 84}, {-150, 0, 0});
  ui->scoreText = AddLabel(score, "scoreText", "0", {290, 110}, {45, 2, 0}, 80, kLight);
  Node* best = AddImage(row, "BestPlate", sprite::kWood2048Plate, plate, {240, 0, 0})->node();
  AddImage(best, "Icon", sprite::kTrophy, {84, 84}, {-150, 0, 0});
  ui->bestScoreText = AddLabel(best, "bestScoreText", "0", {290, 110}, {45, 2, 0}, 80, pal::kGoldLight);

  const float infoY = plateY - kPlateRowHeight / 2 - kInfoRowHeight / 2;
  Node* info = AddNode(safe, "InfoRow", {cv.x, kInfoRowHeight}, {0, infoY, 0});
  info->anchor = {0.5f, 1};
  Node* time = AddImage(info, "TimePanel", sprite::kPanelDark, {300, 96}, {-240, 0, 0})->node();
  AddImage(time, "Icon", sprite::kClock, {64, 64}, {-100, 0, 0});
  ui->timeCounterText = AddLabel(time, "timeCounterText", "00:00", {190, 80}, {35, 0, 0}, 54, kLight);
  Node* steps = AddImage(info, "StepPanel", sprite::kPanelDark, {300, 96}, {240, 0, 0})->node();
  ui->stepText = AddLabel(steps, "stepText", "", {270, 80}, {0, 0, 0}, 50, kLight);
}

// ---- the dialogs

void AddScorePair(Node* panel, Wood2048* ui, float y) {
  Node* s = AddImage(panel, "ScorePlate", sprite::kWood2048Plate, {360, 130}, {-195, y, 0})->node();
  AddImage(s, "Icon", sprite::kStar, {70, 70}, {-120, 0, 0});
  ui->gameOverUIScoreText = AddLabel(s, "gameOverUIScoreText", "0", {230, 90}, {40, 0, 0}, 66, kLight);
  Node* b = AddImage(panel, "BestPlate", sprite::kWood2048Plate, {360, 130}, {195, y, 0})->node();
  AddImage(b, "Icon", sprite::kTrophy, {70, 70}, {-120, 0, 0});
  ui->gameOverUIBestScoreText = AddLabel(b, "gameOverUIBestScoreText", "0", {230, 90}, {40, 0, 0}, 66, pal::kGoldLight);
}

// The ribbon's title shows the offer's question in the offer view and the end in the final one.
void AddEndDialog(Node* canvas, Wood2048* ui) {
  ui->wood2048GameOverUI = AddDialog(canvas, "wood2048GameOverUI", {880, 980}, "TipsTileText", &ui->TipsTileText);
  Node* panel = ui->wood2048GameOverUI->Find("Panel");
  AddScorePair(panel, ui, 230);

  ui->continueUI = AddNode(panel, "continueUI", panel->size);
  Node* count = AddImage(ui->continueUI, "CountDown", sprite::kBtnRoundDark, {190, 190}, {0, 20, 0})->node();
  ui->continueTimeCounterText = AddLabel(count, "continueTimeCounterText", "", {150, 130}, {0, 4, 0}, 96, kLight);
  ui->continueBtn = AddButton(ui->continueUI, "continueBtn", sprite::kBtnGreen, {560, 160}, {0, -260, 0});
  AddImage(ui->continueBtn->node(), "Icon", sprite::kVideo, {96, 96}, {-170, 4, 0});
  AddLabel(ui->continueBtn->node(), "Text", Text("Wood2048.Watch"), {330, 110}, {50, 4, 0}, 60, kLight);

  ui->notContinueUI = AddNode(panel, "notContinueUI", panel->size);
  ui->replayBtn = AddButton(ui->notContinueUI, "replayBtn", sprite::kBtnGreen, {560, 160}, {0, -40, 0});
  AddImage(ui->replayBtn->node(), "Icon", sprite::kRestart, {84, 84}, {-170, 4, 0});
  AddLabel(ui->replayBtn->node(), "Text", Text("Game.Replay"), {330, 110}, {50, 4, 0}, 60, kLight);
  ui->menuBtn = AddButton(ui->notContinueUI, "menuBtn", sprite::kBtnBlue, {560, 160}, {0, -250, 0});
  AddImage(ui->menuBtn->node(), "Icon", sprite::kHome, {90, 90}, {0, 4, 0});
  ui->notContinueUI->SetActive(false);
  // The back key: taken and ignored while an offer counts down, the menu in the final view.
  engine::BackKey::On(ui->continueUI, nullptr, engine::BackKey::kDialog);
  engine::BackKey::On(ui->notContinueUI, ui->menuBtn, engine::BackKey::kDialog);
}

void AddUnlockDialog(Node* canvas, Wood2048* ui) {
  ui->unlockNewNumUI = AddDialog(canvas, "unlockNewNumUI", {880, 980}, "unlockNumTipsText", &ui->unlockNumTipsText);
  Node* panel = ui->unlockNewNumUI->Find("Panel");
  Node* tile = AddImage(panel, "UnlockTile", sprite::Tile2048(0), {300, 300}, {0, 140, 0})->node();
  ui->unlockNumText = AddLabel(tile, "unlockNumText", "", {250, 150}, {0, 8, 0}, 110, pal::kGoldLight);
  Node* reward = AddNode(panel, "Reward", {400, 120}, {0, -90, 0});
  AddImage(reward, "Icon", sprite::kDiamond, {100, 100}, {-80, 0, 0});
  ui->getMoneyCountText = AddLabel(reward, "getMoneyCountText", "", {180, 110}, {60, 0, 0}, 84, kInk);
  ui->claimMoneyBtn = AddButton(panel, "claimMoneyBtn", sprite::kBtnOrange, {370, 160}, {-200, -310, 0});
  AddLabel(ui->claimMoneyBtn->node(), "Text", Text("Claim.Button"), {320, 110}, {0, 4, 0}, 60, kLight);
  ui->videoClaimMoneyBtn = AddButton(panel, "videoClaimMoneyBtn", sprite::kBtnGreen, {370, 160}, {200, -310, 0});
  AddImage(ui->videoClaimMoneyBtn->node(), "Icon", sprite::kVideo, {90, 90}, {-80, 4, 0});
  AddLabel(ui->videoClaimMoneyBtn->node(), "Text", "x3", {150, 110}, {60, 4, 0}, 70, kLight);
  // The panel shrinks held sideways: taller touch areas keep a finger's height.
  for (engine::Button* b : {ui->claimMoneyBtn, ui->videoClaimMoneyBtn}) kit::WidenTouchArea(b, {370, 172});
  engine::BackKey::On(ui->unlockNewNumUI, ui->claimMoneyBtn, engine::BackKey::kDialog);
}

// The question the other games ask of a game left unfinished, in their words.
void AddSavedGameDialog(Node* canvas, Wood2048* ui) {
  engine::Label* title = nullptr;
  ui->continueLastTimeUI = AddDialog(canvas, "continueLastTimeUI", {860, 660}, "Title", &title);
  title->text = Text("ShootMerge.SavedGame");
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

// ---- layout for the screen's shape

using KV_Utility::SafeBox;

constexpr float kColumnW = 460;  // a side column in landscape

void FillCanvas(Node* canvas) {
  const Vec2 cv = canvas->world().canvasSize();
  canvas->size = cv;
  for (const char* name :
       {"Background", "uICurrencyCollect", "aniTextLayer", "wood2048GameOverUI", "unlockNewNumUI", "continueLastTimeUI"})
    if (Node* n = canvas->Find(name)) n->size = cv;
  if (auto* howTo = canvas->GetComponentInChildren<HowToPlay>(true)) howTo->Fit(cv);
}

// A dialog's panel: upright in the middle at full size; sideways fitted above the banner.
void FitPanel(Node* dialog, const SafeBox* clear) {
  Node* panel = dialog ? dialog->Find("Panel") : nullptr;
  if (!panel) return;
  if (clear) return KV_Utility::FitPanelInto(*panel, *clear, 30);
  panel->localScale = {1, 1, 1};
  panel->localPosition = {0, 0, panel->localPosition.z};
}

void LayOutTall(Node& canvas) {
  FillCanvas(&canvas);
  const Vec2 cv = canvas.size;
  const float edge = cv.x / 2 - kSideMargin - kBarButton / 2;
  Node* bar = canvas.FindDeep("TopBar");
  bar->size = {cv.x, kTopBarHeight};
  bar->localPosition = {0, -kTopBarHeight / 2, 0};
  bar->Find("backHomeBtn")->localPosition = {-edge, 0, 0};
  bar->Find("MoneyPanel")->localPosition = {-edge + 300, 0, 0};
  bar->Find("soundBtn")->localPosition = {edge - kBarButton - 30, 0, 0};
  bar->Find("shakeBtn")->localPosition = {edge, 0, 0};
  bar->Find("howToPlayBtn")->localPosition = {edge - 300, 0, 0};

  const float plateY = -kTopBarHeight - kPlateRowHeight / 2;
  Node* row = canvas.FindDeep("ScoreRow");
  row->size = {cv.x, kPlateRowHeight};
  row->localPosition = {0, plateY, 0};
  row->Find("ScorePlate")->localPosition = {-240, 0, 0};
  row->Find("BestPlate")->localPosition = {240, 0, 0};
  Node* info = canvas.FindDeep("InfoRow");
  info->size = {cv.x, kInfoRowHeight};
  info->localPosition = {0, plateY - kPlateRowHeight / 2 - kInfoRowHeight / 2, 0};
  info->Find("TimePanel")->localPosition = {-240, 0, 0};
  info->Find("StepPanel")->localPosition = {240, 0, 0};

  // The board fills the room between the info row and the banner, as wide as it may be.
  const float top = cv.y / 2 - kTopBarHeight - kPlateRowHeight - kInfoRowHeight - KV_Utility::TopInset(canvas.world());
  const float bottom = -cv.y / 2 + BannerStrip(cv);
  const float room = std::min({cv.x - 2 * kSideMargin, kMaxBoardWidth, top - bottom - 2 * kSideMargin});
  Node* board = canvas.Find("Game4_4");
  board->localPosition = {0, (top + bottom) / 2, 0};
  const float s = room / kFrameSide;
  board->localScale = {s, s, 1};
  FitPanel(canvas.Find("wood2048GameOverUI"), nullptr);
  FitPanel(canvas.Find("unlockNewNumUI"), nullptr);
  FitPanel(canvas.Find("continueLastTimeUI"), nullptr);
}

// Landscape: the board in the middle at the full height above the banner; back, money and
// the two score plates in a column on the left, the switches, the clock and the steps on the
// right.
void LayOutWide(Node& canvas) {
  FillCanvas(&canvas);
  const Vec2 cv = canvas.size;
  const SafeBox safe = KV_Utility::SafeRect(canvas.world());
  const SafeBox clear = KV_Utility::SafeRectAbove(canvas.world(), BannerStrip(cv));
  const float leftX = safe.min.x + kSideMargin + kColumnW / 2, rightX = safe.max.x - kSideMargin - kColumnW / 2;
  const float top = clear.max.y - kSideMargin, bottom = clear.min.y + kSideMargin;

  // The three bars become layers over the whole safe area; their parts take canvas places.
  const Vec2 o = safe.centre();
  for (const char* name : {"TopBar", "ScoreRow", "InfoRow"}) {
    Node* layer = canvas.FindDeep(name);
    layer->size = safe.size();
    layer->localPosition = {0, -safe.size().y / 2, 0};
  }
  auto place = [&](const char* path, float x, float y) { canvas.FindDeep(path)->localPosition = {x - o.x, y - o.y, 0}; };
  const float barY = top - kBarButton / 2;
  place("backHomeBtn", leftX - kColumnW / 2 + kBarButton / 2, barY);
  place("MoneyPanel", leftX, barY - kBarButton / 2 - 40 - 55);
  place("ScorePlate", leftX, barY - kBarButton / 2 - 40 - 110 - 40 - 80);
  place("BestPlate", leftX, barY - kBarButton / 2 - 40 - 110 - 40 - 160 - 30 - 80);
  place("soundBtn", rightX + kColumnW / 2 - kBarButton * 1.5f - 30, barY);
  place("shakeBtn", rightX + kColumnW / 2 - kBarButton / 2, barY);
  place("howToPlayBtn", rightX + kColumnW / 2 - kBarButton * 2 - 30 - 76, barY);
  place("TimePanel", rightX, barY - kBarButton / 2 - 40 - 48);
  place("StepPanel", rightX, barY - kBarButton / 2 - 40 - 96 - 30 - 48);

  const float midL = leftX + kColumnW / 2 + kSideMargin, midR = rightX - kColumnW / 2 - kSideMargin;
  const float room = std::min({midR - midL, top - bottom, kMaxBoardWidth});
  Node* board = canvas.Find("Game4_4");
  board->localPosition = {(midL + midR) / 2, (top + bottom) / 2, 0};
  const float s = room / kFrameSide;
  board->localScale = {s, s, 1};
  FitPanel(canvas.Find("wood2048GameOverUI"), &clear);
  FitPanel(canvas.Find("unlockNewNumUI"), &clear);
  FitPanel(canvas.Find("continueLastTimeUI"), &clear);
}

}  // namespace

void BuildWood2048(engine::World& world) {
  Node* canvas = scenekit::AddCanvas(world, "Wood2048Canvas", sprite::kWoodBackground);
  const Vec2 cv = canvas->size;
  auto* ui = canvas->AddComponent<Wood2048>();

  Node* safe = KV_Utility::AddSafeArea(canvas);
  AddTopBar(canvas, safe, ui);
  AddScoreRows(canvas, safe, ui);
  AddBoard(canvas, ui, {}, 1);

  Node* flying = AddNode(canvas, "aniTextLayer", cv);
  ui->aniTextLayer = flying;
  ui->aniTextPerfab = {"aniText", [](Node& n) {
                         n.size = {320, 110};
                         n.localScale = {kFloatTextStartScale, kFloatTextStartScale, 1};
                         // a dark copy under the text keeps it readable over light tiles
                         AddLabel(&n, "Shadow", "", {320, 110}, {0, -5, 0}, 84, pal::kShadow);
                         AddLabel(&n, "Text", "", {320, 110}, {}, 84, pal::kGoldLight);
                       }};
  // The coins fly above everything; the top bar's counter shows through the dim backdrops.
  AddEndDialog(canvas, ui);
  AddUnlockDialog(canvas, ui);
  AddSavedGameDialog(canvas, ui);
  canvas->Find("uICurrencyCollect")->SetAsLastSibling();
  // Last, so that its panel draws above the screen, its dialogs and the coins.
  HowToPlay::Add(canvas, canvas->FindDeep("TopBar"), {}, HowToPlay::Game::Wood2048, 100);

  auto* layout = canvas->AddComponent<KV_Utility::ShapeLayout>();
  layout->obj_H = LayOutWide;
  layout->obj_S = LayOutTall;
  layout->Fit();
}

void RegisterWood2048Scene() { engine::Scenes::Register(scenes::kWood2048, BuildWood2048); }
