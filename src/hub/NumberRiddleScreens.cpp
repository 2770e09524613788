// The Number Riddle's screens inside the hub: the level chooser, the board screen around its
// six boards (laid out by the game, RiddleBoardScene), the hard-mode countdown and the result
// panel.
#include "hub/NumberRiddleScreens.h"

#include <string>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "engine/BackKey.h"
#include "ui/ScreenFit.h"
#include "games/numberriddle/RiddleBoardScene.h"
#include "games/numberriddle/RiddleResultFx.h"
#include "games/numberriddle/RiddleRules.h"
#include "hub/Home.h"
#include "hub/HubStyle.h"

namespace hub {
namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Color;
using engine::Node;
using engine::Vec2;
using Mode = Home::NumberRiddleMapMode;

// The kit's calls in the shape this layout reads best in: name, sprite or text, place.
Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size) { return kit::Panel(parent, name, {.pos = pos, .size = size}); }

engine::Image* Picture(Node* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size,
                       Color tint = Color::White()) {
  return kit::Image(parent, name, {.pos = pos, .size = size}, {.sprite = sprite, .tint = tint});
}

engine::Label* Text(Node* parent, const char* name, Vec2 pos, Vec2 size, float fontSize, Color color,
                    std::string_view key = {}, std::string_view literal = {}) {
  // The literal is what shows when there is no key; with a key, the binding below replaces it at
  // once.
  engine::Label* label =
      kit::Label(parent, name, {.pos = pos, .size = size}, std::string(literal), hub_style::Text(fontSize, color));
  if (!key.empty()) hub_style::Keyed(label, key);
  return label;
}

engine::Button* SpriteButton(Node* parent, const char* name, const char* sprite, Vec2 pos, Vec2 size,
                             std::string_view key = {}, float fontSize = 52) {
  // Without a key the button gets no bound caption, and the caller puts its own pictures and texts
  // on it.
  if (!key.empty()) return hub_style::KeyedButton(parent, name, {.pos = pos, .size = size}, sprite, key, fontSize);
  return kit::Button(parent, name, {.pos = pos, .size = size}, hub_style::Button(sprite, size, fontSize));
}

engine::Button* IconButton(Node* parent, const char* name, const char* backdrop, const char* icon, Vec2 pos,
                           float diameter, float iconPart = 0.62f) {
  return kit::IconButton(parent, name, pos, diameter, backdrop, icon, iconPart);
}

// Where the countdown stands when built; LayOutBoardScreen later moves it to the board's real
// place.
constexpr float kBoardY = riddle_ui::kBoardY;

// Writes the size twice: 5 gives "55", and so names like "Easy55Btn". LayOutChooser finds the
// buttons by these names, so the builder and the layout have to form them the same way.
std::string Pair(int n) { return std::to_string(n) + std::to_string(n); }

// A dark rounded box with a small caption above its value.
engine::Label* StatBox(Node* parent, const char* name, const char* icon, const char* captionKey, Vec2 pos) {
  Node* box = Picture(parent, name, sprite::kPanelDark, pos, {300, 150})->node();
  Picture(box, "Icon", icon, {-105, 22}, {54, 54});
  Text(box, "Caption", {22, 26}, {190, 50}, 36, pal::H(0xF6DDB4), captionKey)->bold = true;
  auto* value = Text(box, "Value", {0, -32}, {270, 70}, 60, pal::kTextLight, {}, "-");
  value->bold = true;
  // Returns the value label, not the box, because the value is what changes later. The box keeps
  // the given name, by which the layout finds it.
  return value;
}

// Builds one ladder: a header and a button for each board size, with the parts stored in home's
// ladder of that mode. The slot is the size minus kMinSize, so btn, levelText and lockObj share
// one index. The places given here are the upright ones; LayOutChooser sets them again for the
// actual shape.
void BuildChooserColumn(Node* panel, Home* home, Mode m, float x) {
  const bool hard = m == Mode::HardMode;
  const std::string prefix = hard ? "Hard" : "Easy";
  Node* header = Picture(panel, (prefix + "Header").c_str(), hard ? sprite::kBtnRed : sprite::kBtnGreen, {x, 440},
                         {400, 100})->node();
  Text(header, "Text", {0, 4}, {360, 76}, 52, pal::kTextLight, hard ? "Home.Hard" : "Home.Easy")->bold = true;
  Home::RiddleLadder& ladder = home->Ladder(m);
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) {
    const size_t i = static_cast<size_t>(n - riddle::kMinSize);
    // Rows are 140 apart and buttons 124 high, which leaves 16 between them: the first row is at
    // 300, the second at 160.
    const float y = 300 - static_cast<float>(i) * 140;
    engine::Button* b = SpriteButton(panel, (prefix + Pair(n) + "Btn").c_str(), sprite::kRiddleLevelOpen, {x, y}, {400, 124});
    ladder.btn[i] = b;
    Node* bn = b->node();
    auto* size = Text(bn, "Size", {-95, 4}, {170, 84}, 58, pal::kTextLight, {}, std::to_string(n) + "x" + std::to_string(n));
    size->bold = true;
    auto* level = Text(bn, (prefix + Pair(n) + "LevelText").c_str(), {100, 2}, {160, 104}, 38, pal::kTextLight, {}, "LV\n1");
    level->bold = true;
    ladder.levelText[i] = level;
    // The smallest size is open from the start: it gets no lock, its level text stays visible, and
    // its lockObj slot is not filled here.
    if (n == riddle::kMinSize) continue;
    // Locked as laid out: the lock and its price, no level.
    Node* lock = Box(bn, (prefix + Pair(n) + "LockObj").c_str(), {100, 2}, {170, 104});
    Picture(lock, "Back", sprite::kRiddleLock, {0, 0}, {170, 104});
    Picture(lock, "Icon", sprite::kLock, {-48, 0}, {62, 62});
    Picture(lock, "Diamond", sprite::kDiamond, {8, 0}, {40, 40});
    Text(lock, "Price", {52, 0}, {64, 60}, 36, pal::kTextLight, {}, std::to_string(Home::kRiddlePrice))->bold = true;
    // The lock and the level text take the same spot on the button, so whoever shows one has to
    // hide the other.
    ladder.lockObj[i] = lock;
    level->node()->SetActive(false);
  }
}

void BuildChooser(Node* content, Home* home, Vec2 cover) {
  Node* ui = hub_style::Modal(content, "numberRiddleMapChooseUI", cover);
  home->numberRiddleMapChooseUI = ui;
  Node* panel = hub_style::Dialog(ui, "NumberRiddlePanel", {.pos = {0, 20}, .size = {1000, 1300}}, "Home.NumberRiddle");
  home->numRidBackBtn = SpriteButton(panel, "numRidBackBtn", sprite::kClose, {440, 590}, {110, 110});
  BuildChooserColumn(panel, home, Mode::EasyMode, -235);
  BuildChooserColumn(panel, home, Mode::HardMode, 235);
  home->resetLevelsBtn =
      SpriteButton(panel, "resetLevelsBtn", sprite::kBtnBlue, {0, -545}, {520, 120}, "Riddle.Reset", 48);
  engine::BackKey::On(ui, home->numRidBackBtn);
  ui->SetActive(false);
}

// Builds the countdown shown over the board. It hangs under the screen and not under
// numberRiddleLevelRoot, because the layout treats the children of that node as boards.
void BuildHardOverlay(Node* screen, Home* home) {
  Node* overlay = Box(screen, "numberRiddleHardModObj", {0, kBoardY}, {640, 640});
  Picture(overlay, "Back", sprite::kRiddleCountdown, {0, 0}, {640, 640});
  Text(overlay, "Title", {0, 170}, {480, 90}, 62, pal::kTextLight, "Riddle.HardMode")->bold = true;
  auto* count = Text(overlay, "numberRiddleHardTimeCounterText", {0, -40}, {400, 300}, 280, pal::kTextLight, {}, "3");
  count->bold = true;
  home->numberRiddleHardTimeCounterText = count;
  home->numberRiddleHardModObj = overlay;
  overlay->SetActive(false);
}

// The top bar and the stats under it keep clear of a notch, like the hub's own top bar.
void BuildTopBar(Node* safe, Home* home) {
  // The bar hangs from the top middle of the safe area: its centre is 110 below that edge, so 30
  // stay free above its height of 160.
  Node* bar = Box(safe, "RiddleTopBar", {0, -110}, {1080, 160});
  bar->anchor = {0.5f, 1};
  home->numberRiddleBackHomeBtn =
      IconButton(bar, "numberRiddleBackHomeBtn", sprite::kBtnRound, sprite::kHome, {-450, 0}, 120);
  Node* money = Picture(bar, "MoneyBar", sprite::kPanelDark, {-130, 0}, {400, 110})->node();
  Picture(money, "Diamond", sprite::kDiamond, {-145, 2}, {96, 96});
  auto* count = Text(money, "levelHasMoneyCountText", {5, 2}, {190, 80}, 58, pal::kTextLight, {}, "0");
  count->bold = true;
  home->levelHasMoneyCountText = count;
  home->levelAddMoneyBtn = IconButton(money, "levelAddMoneyBtn", sprite::kBtnGreen, sprite::kPlus, {150, 2}, 86, 0.56f);

  home->riddleSoundBtn = IconButton(bar, "riddleSoundBtn", sprite::kBtnRound, sprite::kSoundOn, {310, 0}, 120);
  // The off picture lies over the button's own icon and has about its size (0.62 x 120 = 74.4). It
  // is not hidden here; which of the two shows is up to the code that switches riddleSoundOffObj.
  // The vibration button below works the same way.
  home->riddleSoundOffObj = Picture(home->riddleSoundBtn->node(), "riddleSoundOffObj", sprite::kSoundOff, {0, 4}, {74, 74})->node();
  home->riddleShakeBtn = IconButton(bar, "riddleShakeBtn", sprite::kBtnRound, sprite::kVibrationOn, {450, 0}, 120);
  home->riddleShakeOffObj =
      Picture(home->riddleShakeBtn->node(), "riddleShakeOffObj", sprite::kVibrationOff, {0, 4}, {74, 74})->node();
}

void BuildBoardScreen(Node* content, Home* home, Vec2 cover) {
  Node* screen = Box(content, "numberRiddleMapUI", {0, 0}, cover);
  // The background fills the whole cover, also beside a notch, and takes touches so that they do
  // not reach the hub menu behind.
  kit::Image(screen, "Background", {.size = cover}, {.sprite = sprite::kRiddleBackground, .touchable = true});
  home->numberRiddleMapUI = screen;
  // The top bar and the stats go under the safe area, while the boards, the countdown and the
  // skips go straight under the screen. LayOutBoardScreen relies on this: it searches deep for the
  // first two and looks for the others among the screen's own children.
  Node* safe = KV_Utility::AddSafeArea(screen);
  BuildTopBar(safe, home);

  Node* stats = Box(safe, "RiddleStats", {0, -265}, {1000, 160});
  stats->anchor = {0.5f, 1};
  home->timeCounterText = StatBox(stats, "TimeBox", sprite::kClock, "Riddle.Time", {-335, 0});
  // StatBox names its label "Value"; the label gets its own name here, while the box stays
  // "TimeBox" for the layout. The other two stats are treated alike.
  home->timeCounterText->node()->name = "timeCounterText";
  home->timeCounterText->text = "00:00";
  home->bestStepText = StatBox(stats, "TargetBox", sprite::kTrophy, "Riddle.Target", {0, 0});
  home->bestStepText->node()->name = "bestStepText";
  home->setpsTakenText = StatBox(stats, "StepsBox", sprite::kCheck, "Game.Step", {335, 0});
  home->setpsTakenText->node()->name = "setpsTakenText";

  // Keep other nodes out of this one: LayOutBoardScreen passes each of its children to PlaceBoard.
  // Its place at the screen's middle also matters, since board places are worked out in the
  // screen's coordinates.
  Node* root = Box(screen, "numberRiddleLevelRoot", {0, 0}, {1080, 1400});
  home->numberRiddleLevelRoot = root;
  for (int n = riddle::kMinSize; n <= riddle::kMaxSize; ++n) riddle_ui::BuildBoard(root, n, home);
  BuildHardOverlay(screen, home);

  // Above the banner strip at the bottom of the screen.
  Node* skips = Box(screen, "RiddleSkips", {0, -575}, {1000, 170});
  home->diamondNextBtn = SpriteButton(skips, "diamondNextBtn", sprite::kBtnOrange, {-250, 0}, {440, 150});
  Node* d = home->diamondNextBtn->node();
  Picture(d, "Diamond", sprite::kDiamond, {-140, 6}, {80, 80});
  // The same constant prices the locks in the chooser, so a change to it shows in both places.
  Text(d, "Price", {-65, 6}, {80, 70}, 44, pal::kTextLight, {}, std::to_string(Home::kRiddlePrice))->bold = true;
  Text(d, "Text", {80, 6}, {200, 80}, 50, pal::kTextLight, "Riddle.Skip")->bold = true;
  home->videoNextBtn = SpriteButton(skips, "videoNextBtn", sprite::kBtnGreen, {250, 0}, {440, 150});
  Node* v = home->videoNextBtn->node();
  Picture(v, "Video", sprite::kVideo, {-120, 6}, {84, 84});
  Text(v, "Text", {50, 6}, {240, 80}, 50, pal::kTextLight, "Riddle.Skip")->bold = true;
  // The board screen covers the hub menu: the back key leaves it for the menu.
  engine::BackKey::On(screen, home->numberRiddleBackHomeBtn);
  screen->SetActive(false);
}

// Builds the rays and the win dialog as two nodes side by side under content, so they are shown
// and hidden separately. Since the rays are not part of the dialog, LayOutPassPanel has to move
// and scale them along with it.
void BuildResultPanel(Node* content, Home* home, Vec2 cover) {
  Node* fx = Box(content, "numberRiddlePassLevelFX", {0, 120}, {1400, 1400});
  Picture(fx, "Rays", sprite::kRiddleRays, {0, 0}, {1400, 1400});
  fx->AddComponent<RiddleRaysSpin>();
  fx->SetActive(false);
  home->numberRiddlePassLevelFX = fx;

  Node* ui = Box(content, "numberRiddlePassLevelUI", {0, 0}, cover);
  kit::Backdrop(ui, "Mask", cover, true);
  Node* panel = hub_style::Dialog(ui, "PassPanel", {.pos = {0, 40}, .size = {900, 1000}}, "Game.Win");
  // This component gets pointers to the stars, the badge and the two time labels below; the labels
  // are the same ones that home holds.
  auto* fxPanel = panel->AddComponent<RiddleResultFx>();
  for (int i = 0; i < 3; ++i) {
    // The three stars stand at x = -210, 0 and 210; the middle one is 40 higher and 190 wide
    // instead of 150. LayOutPassPanel repeats these places, so a change has to be made in both.
    const float x = static_cast<float>(i - 1) * 210;
    const float y = i == 1 ? 300.f : 260.f;
    const float s = i == 1 ? 190.f : 150.f;
    fxPanel->stars[static_cast<size_t>(i)] = Picture(panel, ("Star" + std::to_string(i + 1)).c_str(), sprite::kStar, {x, y}, {s, s})->node();
  }
  Node* rows = Picture(panel, "Rows", sprite::kPanelInner, {0, -10}, {780, 320})->node();
  Node* used = Box(rows, "UsedRow", {0, 75}, {740, 120});
  Picture(used, "Icon", sprite::kClock, {-310, 0}, {80, 80}, pal::kInkSoft);
  Text(used, "Caption", {-110, 0}, {300, 80}, 50, pal::kInk, "Riddle.Time")->align = engine::TextAlign::Left;
  home->numberRidleUsedTimeText = Text(used, "numberRidleUsedTimeText", {230, 0}, {260, 100}, 72, pal::kInk, {}, "00:00");
  home->numberRidleUsedTimeText->bold = true;
  Node* best = Box(rows, "BestRow", {0, -75}, {740, 120});
  Picture(best, "Icon", sprite::kTrophy, {-310, 0}, {80, 80});
  Text(best, "Caption", {-110, 0}, {300, 80}, 50, pal::kInk, "Riddle.Best")->align = engine::TextAlign::Left;
  home->numberRiddleBestTimeText = Text(best, "numberRiddleBestTimeText", {230, 0}, {260, 100}, 72, pal::kGoldDark, {}, "00:00");
  home->numberRiddleBestTimeText->bold = true;
  Node* badge = Picture(panel, "NewBest", sprite::kBtnRed, {250, 165}, {300, 80})->node();
  badge->rotation = -8;
  Text(badge, "Text", {0, 4}, {270, 64}, 40, pal::kTextLight, "Riddle.NewBest")->bold = true;
  fxPanel->newBest = badge;
  fxPanel->usedTime = home->numberRidleUsedTimeText;
  fxPanel->bestTime = home->numberRiddleBestTimeText;

  home->numberRiddleMenuBtn = IconButton(panel, "numberRiddleMenuBtn", sprite::kBtnRound, sprite::kHome, {-300, -330}, 150);
  home->numberRiddleReplayBtn =
      IconButton(panel, "numberRiddleReplayBtn", sprite::kBtnRound, sprite::kRestart, {-120, -330}, 150);
  home->numberRiddleNextBtn =
      SpriteButton(panel, "numberRiddleNextBtn", sprite::kBtnGreen, {175, -330}, {340, 150}, "Game.Next", 60);
  // Back acts as the menu button here. It is registered as kDialog, unlike the chooser and the
  // board screen, which use the default.
  engine::BackKey::On(ui, home->numberRiddleMenuBtn, engine::BackKey::kDialog);
  ui->SetActive(false);
  home->numberRiddlePassLevelUI = ui;
}

}  // namespace

// Fills home's fields and leaves the three screens hidden in their upright places. The notch
// insets beside and above the board, the banner and a sideways shape are dealt with in
// LayOutNumberRiddleScreens, which the caller has to run as well.
void BuildNumberRiddleScreens(engine::Node* content, Home* home, engine::Vec2 cover) {
  BuildChooser(content, home, cover);
  BuildBoardScreen(content, home, cover);
  BuildResultPanel(content, home, cover);
}

}  // namespace hub
