// The Number Riddle's screens, laid out inside the hub's content: the level chooser, the board screen around its
// six boards (laid out by the game, RiddleBoardScene), the hard-mode countdown and the result
// panel.
#include "games/numberriddle/NumberRiddleScreens.h"

#include <algorithm>
#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameSceneKit.h"
#include "core/HowToPlay.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Tween.h"
#include "ui/Kit.h"
#include "ui/ScreenFit.h"
#include "games/numberriddle/NumberRiddle.h"
#include "games/numberriddle/RiddleBoardScene.h"
#include "games/numberriddle/RiddleResultFx.h"
#include "games/numberriddle/RiddleRules.h"
#include "core/HubStyle.h"

namespace riddle_ui {
namespace {

using namespace scenekit::names;
using Mode = NumberRiddle::NumberRiddleMapMode;

// The kit's calls in the shape this layout reads best in: name, sprite or text, place.
Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size) { return kit::Panel(parent, name, {.pos = pos, .size = size}); }

engine::Image* Picture(Node* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size,
                       Color tint = Color::White()) {
  return kit::Image(parent, name, {.pos = pos, .size = size}, {.sprite = sprite, .tint = tint});
}

engine::Label* Text(Node* parent, const char* name, Vec2 pos, Vec2 size, float fontSize, Color color,
                    std::string_view key = {}, std::string_view literal = {}) {
  engine::Label* label =
      kit::Label(parent, name, {.pos = pos, .size = size}, std::string(literal), hub_style::Text(fontSize, color));
  if (!key.empty()) hub_style::Keyed(label, key);
  return label;
}

engine::Button* SpriteButton(Node* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size,
                             std::string_view key = {}, float fontSize = 52) {
  if (!key.empty()) return hub_style::KeyedButton(parent, name, {.pos = pos, .size = size}, sprite, key, fontSize);
  return kit::Button(parent, name, {.pos = pos, .size = size}, hub_style::Button(sprite, size, fontSize));
}

engine::Button* IconButton(Node* parent, const char* name, const char* backdrop, const char* icon, Vec2 pos,
                           float diameter, float iconPart = 0.62f) {
  return kit::IconButton(parent, name, pos, diameter, backdrop, icon, iconPart);
}


std::string Pair(int n) { return std::to_string(n) + std::to_string(n); }

// A dark rounded box with a small caption above its value.
engine::Label* StatBox(Node* parent, const char* name, const char* icon, const char* captionKey, Vec2 pos) {
  Node* box = Picture(parent, name, sprite::kPanelDark, pos, {300, 150})->node();
  Picture(box, "Icon", icon, {-105, 22}, {54, 54});
  Text(box, "Caption", {22, 26}, {190, 50}, 36, pal::H(0xF6DDB4), captionKey)->bold = true;
  auto* value = Text(box, "Value", {0, -32}, {270, 70}, 60, pal::kTextLight, {}, "-");
  value->bold = true;
  return value;
}

void BuildChooserColumn(Node* panel, NumberRiddle* game, Mode m, float x) {
  const bool hard = m == Mode::HardMode;
  const std::string prefix = hard ? "Hard" : "Easy";
  Node* header = Picture(panel, (prefix + "Header").c_str(), hard ? sprite::kBtnRed : sprite::kBtnGreen, {x, 440},
                         {400, 100})->node();
  Text(header, "Text", {0, 4}, {360, 76}, 52, pal::kTextLight, hard ? "Home.Hard" : "Home.Easy")->bold = true;
  NumberRiddle::RiddleLadder& ladder = game->Ladder(m);
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
    const size_t i = static_cast<size_t>(n - riddle::kMinSize);
    const float y = 300 - static_cast<float>(i) * 140;
    engine::Button* b = SpriteButton(panel, (prefix + Pair(n) + "Btn").c_str(), sprite::kRiddleLevelOpen, {x, y}, {400, 124});
    ladder.btn[i] = b;
    Node* bn = b->node();
    auto* size = Text(bn, "Size", {-95, 4}, {170, 84}, 58, pal::kTextLight, {}, std::to_string(n) + "x" + std::to_string(n));
    size->bold = true;
    auto* level = Text(bn, (prefix + Pair(n) + "LevelText").c_str(), {100, 2}, {160, 104}, 38, pal::kTextLight, {},
                       engine::Localization::TextWith("Riddle.LevelBadge", 1));
    level->bold = true;
    ladder.levelText[i] = level;
    if (n == riddle::kMinSize) continue;
    // Locked as laid out: the lock and its price, no level.
    Node* lock = Box(bn, (prefix + Pair(n) + "LockObj").c_str(), {100, 2}, {170, 104});
    Picture(lock, "Back", sprite::kRiddleLock, {0, 0}, {170, 104});
    Picture(lock, "Icon", sprite::kLock, {-48, 0}, {62, 62});
    Picture(lock, "Diamond", sprite::kDiamond, {8, 0}, {40, 40});
    Text(lock, "Price", {52, 0}, {64, 60}, 36, pal::kTextLight, {}, std::to_string(NumberRiddle::kRiddlePrice))->bold = true;
    ladder.lockObj[i] = lock;
    level->node()->SetActive(false);
  }
}

void BuildChooser(Node* content, NumberRiddle* game, Vec2 cover) {
  Node* ui = hub_style::Modal(content, "numberRiddleMapChooseUI", cover);
  game->numberRiddleMapChooseUI = ui;
  Node* panel = hub_style::Dialog(ui, "NumberRiddlePanel", {.pos = {0, 20}, .size = {1000, 1300}}, "Home.NumberRiddle");
  game->numRidBackBtn = SpriteButton(panel, "numRidBackBtn", sprite::kClose, {440, 590}, {110, 110});
  kit::WidenTouchArea(game->numRidBackBtn, {150, 150});
  BuildChooserColumn(panel, game, Mode::EasyMode, -235);
  BuildChooserColumn(panel, game, Mode::HardMode, 235);
  game->resetLevelsBtn =
      SpriteButton(panel, "resetLevelsBtn", sprite::kBtnBlue, {0, -545}, {520, 120}, "Riddle.Reset", 48);
  engine::BackKey::On(ui, game->numRidBackBtn);
  ui->SetActive(false);
}

void BuildHardOverlay(Node* screen, NumberRiddle* game) {
  Node* overlay = Box(screen, "numberRiddleHardModObj", {0, kBoardY}, {640, 640});
  Picture(overlay, "Back", sprite::kRiddleCountdown, {0, 0}, {640, 640});
  Text(overlay, "Title", {0, 170}, {480, 90}, 62, pal::kTextLight, "Riddle.HardMode")->bold = true;
  auto* count = Text(overlay, "numberRiddleHardTimeCounterText", {0, -40}, {400, 300}, 280, pal::kTextLight, {}, "3");
  count->bold = true;
  game->numberRiddleHardTimeCounterText = count;
  game->numberRiddleHardModObj = overlay;
  overlay->SetActive(false);
}

// The top bar and the stats under it keep clear of a notch, like the hub's own top bar.
void BuildTopBar(Node* safe, NumberRiddle* game) {
  Node* bar = Box(safe, "RiddleTopBar", {0, -110}, {1080, 160});
  bar->anchor = {0.5f, 1};
  game->numberRiddleBackHomeBtn =
      IconButton(bar, "numberRiddleBackHomeBtn", sprite::kBtnRound, sprite::kHome, {-450, 0}, 120);
  Node* money = Picture(bar, "MoneyBar", sprite::kPanelDark, {-130, 0}, {400, 110})->node();
  Picture(money, "Diamond", sprite::kDiamond, {-145, 2}, {96, 96});
  auto* count = Text(money, "levelHasMoneyCountText", {5, 2}, {190, 80}, 58, pal::kTextLight, {}, "0");
  count->bold = true;
  game->levelHasMoneyCountText = count;
  game->levelAddMoneyBtn = IconButton(money, "levelAddMoneyBtn", sprite::kBtnGreen, sprite::kPlus, {150, 2}, 86, 0.56f);

  game->riddleSoundBtn = IconButton(bar, "riddleSoundBtn", sprite::kBtnRound, sprite::kSoundOn, {310, 0}, 120);
  game->riddleSoundOffObj = Picture(game->riddleSoundBtn->node(), "riddleSoundOffObj", sprite::kSoundOff, {0, 4}, {74, 74})->node();
  game->riddleShakeBtn = IconButton(bar, "riddleShakeBtn", sprite::kBtnRound, sprite::kVibrationOn, {450, 0}, 120);
  game->riddleShakeOffObj =
      Picture(game->riddleShakeBtn->node(), "riddleShakeOffObj", sprite::kVibrationOff, {0, 4}, {74, 74})->node();
}

void BuildBoardScreen(Node* content, NumberRiddle* game, Vec2 cover) {
  Node* screen = Box(content, "numberRiddleMapUI", {0, 0}, cover);
  kit::Image(screen, "Background", {.size = cover}, {.sprite = sprite::kRiddleBackground, .touchable = true});
  game->numberRiddleMapUI = screen;
  Node* safe = KV_Utility::AddSafeArea(screen);
  BuildTopBar(safe, game);

  Node* stats = Box(safe, "RiddleStats", {0, -265}, {1000, 160});
  stats->anchor = {0.5f, 1};
  game->timeCounterText = StatBox(stats, "TimeBox", sprite::kClock, "Riddle.Time", {-335, 0});
  game->timeCounterText->node()->name = "timeCounterText";
  game->timeCounterText->text = "00:00";
  game->bestStepText = StatBox(stats, "TargetBox", sprite::kTrophy, "Riddle.Target", {0, 0});
  game->bestStepText->node()->name = "bestStepText";
  game->setpsTakenText = StatBox(stats, "StepsBox", sprite::kCheck, "Game.Step", {335, 0});
  game->setpsTakenText->node()->name = "setpsTakenText";

  Node* root = Box(screen, "numberRiddleLevelRoot", {0, 0}, {1080, 1400});
  game->numberRiddleLevelRoot = root;
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) BuildBoard(root, n, game);
  BuildHardOverlay(screen, game);

  // Above the banner strip at the bottom of the screen.
  Node* skips = Box(screen, "RiddleSkips", {0, -575}, {1000, 170});
  // Wide enough that the long skip words (de, ru, uk) keep most of their size.
  game->diamondNextBtn = SpriteButton(skips, "diamondNextBtn", sprite::kBtnOrange, {-255, 0}, {480, 150});
  Node* d = game->diamondNextBtn->node();
  Picture(d, "Diamond", sprite::kDiamond, {-172, 6}, {76, 76});
  Text(d, "Price", {-96, 6}, {80, 70}, 44, pal::kTextLight, {}, std::to_string(NumberRiddle::kRiddlePrice))->bold = true;
  Text(d, "Text", {95, 6}, {256, 80}, 50, pal::kTextLight, "Riddle.Skip")->bold = true;
  game->videoNextBtn = SpriteButton(skips, "videoNextBtn", sprite::kBtnGreen, {255, 0}, {480, 150});
  Node* v = game->videoNextBtn->node();
  Picture(v, "Video", sprite::kVideo, {-150, 6}, {84, 84});
  Text(v, "Text", {60, 6}, {300, 80}, 50, pal::kTextLight, "Riddle.Skip")->bold = true;
  // The board screen covers the hub menu: the back key leaves it for the menu.
  engine::BackKey::On(screen, game->numberRiddleBackHomeBtn);
  HowToPlay::Add(screen, screen->FindDeep("RiddleTopBar"), {}, HowToPlay::Game::NumberRiddle, 100);
  screen->SetActive(false);
}

void BuildResultPanel(Node* content, NumberRiddle* game, Vec2 cover) {
  Node* fx = Box(content, "numberRiddlePassLevelFX", {0, 120}, {1400, 1400});
  Picture(fx, "Rays", sprite::kRiddleRays, {0, 0}, {1400, 1400});
  fx->AddComponent<RiddleRaysSpin>();
  fx->SetActive(false);
  game->numberRiddlePassLevelFX = fx;

  Node* ui = Box(content, "numberRiddlePassLevelUI", {0, 0}, cover);
  kit::Backdrop(ui, "Mask", cover, true);
  Node* panel = hub_style::Dialog(ui, "PassPanel", {.pos = {0, 40}, .size = {900, 1000}}, "Game.Win");
  auto* fxPanel = panel->AddComponent<RiddleResultFx>();
  for (int i = 0; i < 3; ++i) {
    const float x = static_cast<float>(i - 1) * 210;
    const float y = i == 1 ? 300.f : 260.f;
    const float s = i == 1 ? 190.f : 150.f;
    fxPanel->stars[static_cast<size_t>(i)] = Picture(panel, ("Star" + std::to_string(i + 1)).c_str(), sprite::kStar, {x, y}, {s, s})->node();
  }
  Node* rows = Picture(panel, "Rows", sprite::kPanelInner, {0, -10}, {780, 320})->node();
  Node* used = Box(rows, "UsedRow", {0, 75}, {740, 120});
  Picture(used, "Icon", sprite::kClock, {-310, 0}, {80, 80}, pal::kInkSoft);
  Text(used, "Caption", {-110, 0}, {300, 80}, 50, pal::kInk, "Riddle.Time")->align = engine::TextAlign::Left;
  game->numberRidleUsedTimeText = Text(used, "numberRidleUsedTimeText", {230, 0}, {260, 100}, 72, pal::kInk, {}, "00:00");
  game->numberRidleUsedTimeText->bold = true;
  Node* best = Box(rows, "BestRow", {0, -75}, {740, 120});
  Picture(best, "Icon", sprite::kTrophy, {-310, 0}, {80, 80});
  Text(best, "Caption", {-110, 0}, {300, 80}, 50, pal::kInk, "Riddle.Best")->align = engine::TextAlign::Left;
  game->numberRiddleBestTimeText = Text(best, "numberRiddleBestTimeText", {230, 0}, {260, 100}, 72, pal::kGoldDark, {}, "00:00");
  game->numberRiddleBestTimeText->bold = true;
  Node* badge = Picture(panel, "NewBest", sprite::kBtnRed, {250, 165}, {300, 80})->node();
  badge->rotation = -8;
  Text(badge, "Text", {0, 4}, {270, 64}, 40, pal::kTextLight, "Riddle.NewBest")->bold = true;
  fxPanel->newBest = badge;
  fxPanel->usedTime = game->numberRidleUsedTimeText;
  fxPanel->bestTime = game->numberRiddleBestTimeText;

  game->numberRiddleMenuBtn = IconButton(panel, "numberRiddleMenuBtn", sprite::kBtnRound, sprite::kHome, {-300, -330}, 150);
  game->numberRiddleReplayBtn =
      IconButton(panel, "numberRiddleReplayBtn", sprite::kBtnRound, sprite::kRestart, {-120, -330}, 150);
  game->numberRiddleNextBtn =
      SpriteButton(panel, "numberRiddleNextBtn", sprite::kBtnGreen, {175, -330}, {340, 150}, "Game.Next", 60);
  engine::BackKey::On(ui, game->numberRiddleMenuBtn, engine::BackKey::kDialog);
  ui->SetActive(false);
  game->numberRiddlePassLevelUI = ui;
}

// ---------------------------------------------------------------- layout for the shape

constexpr float kRibbonRise = 70;  // a ribbon title stands this far above its panel
constexpr Vec2 kChooserTall{1000, 1300}, kChooserWide{1800, 760};
constexpr Vec2 kPassTall{900, 1000}, kPassWide{1360, 760};

// The content's room as the layout sees it: the notch's edge and the banner, content units.
struct Room {
  Vec2 cover;
  float top, left, right, banner;
  bool wide;
  float Top() const { return cover.y / 2 - top; }
  float Bottom() const { return -cover.y / 2 + banner; }
};

void Place(Node* n, Vec2 at) {
  if (n) n->localPosition = {at.x, at.y, 0};
}

void SetPanelSize(Node* panel, Vec2 size) {
  panel->size = size;
  if (Node* title = panel->Find("Title")) title->localPosition.y = size.y * 0.5f - 10;
}

// Scales the dialog panel into the room above the banner (at most 1) and centres it there;
// upright, a panel that fits keeps its own place.
void FitPanel(Node* panel, const Room& r, float uprightY) {
  constexpr float kMargin = 30;
  const float top = r.Top() - kMargin, bottom = r.Bottom() + kMargin;
  const float tall = panel->size.y + kRibbonRise;
  const float s = std::min(1.f, (top - bottom) / tall);
  float y = uprightY;
  if (r.wide || y - panel->size.y / 2 < bottom || y + panel->size.y / 2 + kRibbonRise > top)
    y = (top + bottom) / 2 - kRibbonRise * s / 2;
  panel->localScale = {s, s, 1};
  panel->localPosition = {0, y, 0};
}

void LayOutChooser(Node* content, const Room& r) {
  Node* panel = content->FindDeep("NumberRiddlePanel");
  if (!panel) return;
  const Vec2 size = r.wide ? kChooserWide : kChooserTall;
  SetPanelSize(panel, size);
  Place(panel->Find("numRidBackBtn"), {size.x / 2 - 60, size.y / 2 - 60});
  // Upright: a column per ladder. Sideways: each ladder's six sizes in two columns of three.
  for (int hard = 0; hard < 2; ++hard) {
    const std::string prefix = hard ? "Hard" : "Easy";
    const float side = hard ? 1.f : -1.f;
    Place(panel->Find(prefix + "Header"), r.wide ? Vec2{side * 450, 265} : Vec2{side * 235, 440});
    for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
      const int i = n - riddle::kMinSize;
      const Vec2 at = r.wide ? Vec2{side * 450 + (i % 2 == 0 ? -210.f : 210.f), 125 - static_cast<float>(i / 2) * 140}
                             : Vec2{side * 235, 300 - static_cast<float>(i) * 140};
      Node* b = panel->Find(prefix + Pair(n) + "Btn");
      Place(b, at);
      // Sideways the panel is drawn smaller: a little taller buttons keep a finger's height.
      if (b) b->size.y = r.wide ? 136 : 124;
    }
  }
  Place(panel->Find("resetLevelsBtn"), r.wide ? Vec2{0, -300} : Vec2{0, -545});
  if (Node* reset = panel->Find("resetLevelsBtn")) reset->size.y = r.wide ? 140 : 120;
  FitPanel(panel, r, 20);
}

void LayOutBoardScreen(Node* content, const Room& r) {
  Node* screen = content->Find("numberRiddleMapUI");
  if (!screen) return;
  const Vec2 cv = r.cover;
  Node* bar = screen->FindDeep("RiddleTopBar");
  Node* stats = screen->FindDeep("RiddleStats");
  Node* skips = screen->Find("RiddleSkips");
  Node* root = screen->Find("numberRiddleLevelRoot");
  if (!bar || !stats || !skips || !root) return;
  constexpr float kFrame = kBoardFrame;
  constexpr Vec2 kStat{300, 150};
  Vec2 boardAt, levelAt, stepsAt;
  float scale = 0, labelW = 440;
  if (!r.wide) {
    // Top bar, stats, then the board with its labels, then the skips just above the banner.
    bar->size.x = cv.x;
    Place(bar, {0, -110});
    Place(bar->Find("numberRiddleBackHomeBtn"), {-cv.x / 2 + 90, 0});
    Place(bar->Find("MoneyBar"), {-cv.x / 2 + 410, 0});
    Place(bar->Find("riddleSoundBtn"), {cv.x / 2 - 230, 0});
    Place(bar->Find("riddleShakeBtn"), {cv.x / 2 - 90, 0});
    Place(bar->Find("howToPlayBtn"), {cv.x / 2 - 370, 0});
    stats->localScale = {1, 1, 1};
    Place(stats, {0, -265});
    Place(stats->Find("TimeBox"), {-335, 0});
    Place(stats->Find("TargetBox"), {0, 0});
    Place(stats->Find("StepsBox"), {335, 0});
    // Tight gaps: on a 16:9 phone the 8x8 tiles are then a finger's width.
    const float skipsY = r.Bottom() + 12 + 85;
    Place(skips, {0, skipsY});
    skips->localScale = {1, 1, 1};
    bar->Find("MoneyBar")->localScale = {1, 1, 1};
    Place(skips->Find("diamondNextBtn"), {-250, 0});
    Place(skips->Find("videoNextBtn"), {250, 0});
    constexpr float kLabels = 80, kStatsBottom = 340;  // the stats' boxes end this far below the top
    const float top = r.Top() - kStatsBottom - 8, bottom = skipsY + 85 + 10;
    scale = std::min((cv.x - 40) / kFrame, (top - bottom - kLabels) / kFrame);
    const float y = (top + bottom - kLabels) / 2;
    boardAt = {0, y};
    levelAt = {-250, y + kFrame * scale / 2 + 42};
    stepsAt = {250, levelAt.y};
  } else {
    // The board in the middle, the full height above the banner; the home button, the labels
    // and the stats in a column on its left, the switches, the balance and the skips on its right.
    // Each side column keeps at least this much; what it holds shrinks to a narrower one.
    constexpr float kColumn = 380;
    const float top = cv.y / 2 - 20, bottom = r.Bottom() + 20;
    const float usable = cv.x - r.left - r.right;
    scale = std::min((top - bottom) / kFrame, (usable - 2 * (kColumn + 48)) / kFrame);
    const float centreX = (r.left - r.right) / 2, half = kFrame * scale / 2;
    boardAt = {centreX, (top + bottom) / 2};
    const float leftL = -cv.x / 2 + r.left + 24, leftR = centreX - half - 24;
    const float rightL = centreX + half + 24, rightR = cv.x / 2 - r.right - 24;
    const float leftMid = (leftL + leftR) / 2, rightMid = (rightL + rightR) / 2;
    const float safeMid = (r.left - r.right) / 2;  // the safe area's middle, where the bars count from
    bar->size.x = usable;
    Place(bar, {0, -110});
    Place(bar->Find("numberRiddleBackHomeBtn"), {leftL + 60 - safeMid, 0});
    Place(bar->Find("howToPlayBtn"), {leftL + 200 - safeMid, 0});
    Place(bar->Find("riddleShakeBtn"), {rightR - 60 - safeMid, 0});
    Place(bar->Find("riddleSoundBtn"), {rightR - 200 - safeMid, 0});
    const float columnW = rightR - rightL;
    const float fit = std::min(1.f, columnW / 440);
    Node* money = bar->Find("MoneyBar");
    Place(money, {rightMid - safeMid, -140});
    money->localScale = {std::min(1.f, columnW / 400), std::min(1.f, columnW / 400), 1};
    const float edge = cv.y / 2;
    levelAt = {leftMid, edge - 220};
    stepsAt = {leftMid, edge - 300};
    // The three stats one above the other, as large as the column's height allows.
    const float statsTop = edge - 360, statsRoom = statsTop - bottom;
    const float s = std::min(1.f, statsRoom / (3 * kStat.y + 40));
    stats->localScale = {s, s, 1};
    Place(stats, {leftMid - safeMid, (statsTop + bottom) / 2 - edge});
    Place(stats->Find("TimeBox"), {0, kStat.y + 20});
    Place(stats->Find("TargetBox"), {0, 0});
    Place(stats->Find("StepsBox"), {0, -kStat.y - 20});
    Place(skips, {rightMid, edge - 300 - 170});
    skips->localScale = {fit, fit, 1};
    labelW = std::min(440.f, leftR - leftL);
    Place(skips->Find("diamondNextBtn"), {0, 85});
    Place(skips->Find("videoNextBtn"), {0, -85});
  }
  for (const auto& map : root->children()) PlaceBoard(map.get(), boardAt, scale, levelAt, stepsAt, labelW);
  Place(screen->Find("numberRiddleHardModObj"), boardAt);
  if (auto* howTo = screen->GetComponentInChildren<HowToPlay>(true)) howTo->Fit(cv);
}

void LayOutPassPanel(Node* content, const Room& r) {
  Node* panel = content->FindDeep("PassPanel");
  if (!panel) return;
  const Vec2 size = r.wide ? kPassWide : kPassTall;
  SetPanelSize(panel, size);
  // Sideways the stars and the times stand on the left, the buttons on the right.
  const Vec2 shift = r.wide ? Vec2{-250, -115} : Vec2{};
  for (int i = 0; i < 3; ++i)
    Place(panel->Find("Star" + std::to_string(i + 1)),
          Vec2{static_cast<float>(i - 1) * 210, i == 1 ? 300.f : 260.f} + shift);
  Place(panel->Find("NewBest"), Vec2{250, 165} + shift);
  Place(panel->Find("Rows"), r.wide ? Vec2{-250, -150} : Vec2{0, -10});
  Place(panel->Find("numberRiddleNextBtn"), r.wide ? Vec2{440, 110} : Vec2{175, -330});
  Place(panel->Find("numberRiddleReplayBtn"), r.wide ? Vec2{530, -90} : Vec2{-120, -330});
  Place(panel->Find("numberRiddleMenuBtn"), r.wide ? Vec2{350, -90} : Vec2{-300, -330});
  FitPanel(panel, r, 40);
  // The rays turn behind the stars.
  if (Node* fx = content->Find("numberRiddlePassLevelFX")) {
    const float s = panel->localScale.x;
    fx->localScale = {s, s, 1};
    const Vec2 stars = Vec2{0, 280} + shift;
    Place(fx, {stars.x * s, panel->localPosition.y + stars.y * s - 160 * s});
  }
}

}  // namespace

void LayOutNumberRiddleScreens(engine::Node* content, engine::Vec2 cover, float banner, bool landscape) {
  if (!content) return;
  const KV_Utility::NotchParts parts = KV_Utility::NotchPartsNow(content->world());
  const Room r{cover, parts.top * cover.y, parts.left * cover.x, parts.right * cover.x, banner, landscape};
  LayOutChooser(content, r);
  LayOutBoardScreen(content, r);
  LayOutPassPanel(content, r);
  content->world().MarkDirty();
}

void BuildNumberRiddleScreens(engine::Node* content, NumberRiddle* game, engine::Vec2 cover) {
  BuildChooser(content, game, cover);
  BuildBoardScreen(content, game, cover);
  BuildResultPanel(content, game, cover);
}

}  // namespace riddle_ui
