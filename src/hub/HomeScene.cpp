// The hub's layout: balance, five game cards, settings, rate and share on the main screen;
// the settings panel, the quit dialog, the Minesweeper size chooser and the notice above it.
#include <algorithm>
#include <array>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "hub/Home.h"
#include "hub/HubScenes.h"
#include "hub/HubWidgets.h"
#include "hub/NumberRiddleScreens.h"

namespace hub {
namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Color;
using engine::Node;
using engine::Vec2;
using hub_ui::Box;
using hub_ui::IconButton;
using hub_ui::Picture;
using hub_ui::SpriteButton;
using hub_ui::Text;
using Languages = Home::Languages;

constexpr Vec2 kReference{1080, 1920};

// Each language's button shows the language's own name for itself.
constexpr std::array<const char*, TolvSDK::MyLanguage::kLanguageCount> kNativeNames{
    "English",    "Русский",  "Español", "Türkçe",   "العربية", "Français", "Indonesia", "Українська", "Tiếng Việt",
    "ไทย",        "Português", "日本語",  "한국어",    "简体中文", "繁體中文", "فارسی",     "Oʻzbekcha",  "Deutsch"};

constexpr std::array<const char*, TolvSDK::MyLanguage::kLanguageCount> kButtonNames{
    "englishBtn",    "russianBtn", "spanishBtn",    "turkishBtn",    "arabicBtn", "frenchBtn",
    "indonesianBtn", "ukrainianBtn", "vietnameseBtn", "thailandBtn", "portugueseBtn", "japaneseBtn",
    "koreanBtn",     "chineseSimBtn", "chineseTraBtn", "persianBtn", "uzbekBtn", "germanBtn"};

struct CardSpec {
  const char* node;
  const char* sprite;
  const char* key;
  const char* scene;  // empty: played inside the hub
  engine::Button* Home::*member;
};

constexpr std::array<CardSpec, 5> kCards{{
    {"minesweeperBtn", sprite::kCardMinesweeper, "Home.Minesweeper", "MinesLevel", &Home::minesweeperBtn},
    {"blockPuzleBtn", sprite::kCardBlockPuzzle, "Home.BlockPuzzle", "BlockPuzzle", &Home::blockPuzleBtn},
    {"wood2048Btn", sprite::kCardWood2048, "Home.Wood2048", "Wood2048", &Home::wood2048Btn},
    {"shootMergeBtn", sprite::kCardShootMerge, "Home.ShootMerge", "ShootMerge", &Home::shootMergeBtn},
    {"numberRiddleBtn", sprite::kCardNumberRiddle, "Home.NumberRiddle", "", &Home::numberRiddleBtn},
}};

void BuildTopBar(Node* content, Home* home) {
  Node* bar = Box(content, "TopBar", {0, 0}, {1080, 160});
  bar->anchor = {0.5f, 1};
  bar->localPosition = {0, -110};

  Node* money = Picture(bar, "MoneyBar", sprite::kPanelDark, {-300, 0}, {400, 110})->node();
  Picture(money, "Diamond", sprite::kDiamond, {-145, 2}, {96, 96});
  auto* count = Text(money, "moneyCountText", {5, 2}, {190, 80}, 58, pal::kTextLight, {}, "0");
  count->bold = true;
  home->moneyCountText = count;
  home->addMoneyBtn = IconButton(money, "addMoneyBtn", sprite::kBtnGreen, sprite::kPlus, {150, 2}, 86, 0.56f);

  home->rateBtn = IconButton(bar, "rateBtn", sprite::kBtnRound, sprite::kRate, {170, 0}, 120);
  home->shareBtn = IconButton(bar, "shareBtn", sprite::kBtnRound, sprite::kShare, {310, 0}, 120);
  home->settingBtn = IconButton(bar, "settingBtn", sprite::kBtnRound, sprite::kSettings, {450, 0}, 120);
}

void BuildCards(Node* content, Home* home) {
  // Three rows between the top bar and the banner strip at the bottom of the screen.
  constexpr Vec2 kCard{470, 450};
  constexpr std::array<Vec2, 5> kAt{{{-245, 540}, {245, 540}, {-245, 65}, {245, 65}, {0, -410}}};
  for (size_t i = 0; i < kCards.size(); ++i) {
    const CardSpec& c = kCards[i];
    engine::Button* card = SpriteButton(content, c.node, c.sprite, kAt[i], kCard);
    home->*c.member = card;
    // The card's white strip holds the game's name.
    auto* title = Text(card->node(), "Title", {0, -kCard.y * 0.305f}, {kCard.x * 0.84f, 80}, 50, pal::kInk, c.key);
    title->bold = true;
    const bool playable = c.scene[0] ? Home::GameAvailable(c.scene) : true;
    if (!playable) {
      // A sticker on the card's corner: the game is not in this build yet.
      Node* badge = Picture(card->node(), "SoonBadge", sprite::kBtnOrange, {kCard.x * 0.33f, kCard.y * 0.46f}, {200, 76})->node();
      Text(badge, "Text", {0, 4}, {176, 56}, 36, pal::kTextLight, "Home.Soon")->bold = true;
    }
  }
}

void BuildSwitch(Node* row, const char* name, engine::Button*& button, Node** onObj, Node** offObj) {
  Node* n = Box(row, name, {310, 0}, {190, 96});
  n->AddComponent<engine::Image>(sprite::kWhite, Color::Clear());
  button = n->AddComponent<engine::Button>();
  if (onObj) *onObj = Picture(n, "soundOnObj", sprite::kSwitchOn, {0, 0}, {190, 96})->node();
  *offObj = Picture(n, onObj ? "soundOffObj" : "shakeOffObj", sprite::kSwitchOff, {0, 0}, {190, 96})->node();
}

void BuildSettings(Node* content, Home* home, Vec2 cover) {
  Node* ui = hub_ui::Modal(content, "settingUI", cover);
  home->settingUI = ui;
  Node* panel = hub_ui::Dialog(ui, "SettingPanel", {0, 40}, {1000, 1440}, "Home.Settings");
  home->closeSettingBtn = SpriteButton(panel, "closeSettingBtn", sprite::kClose, {440, 660}, {110, 110});

  Node* switches = Picture(panel, "Switches", sprite::kPanelInner, {0, 470}, {900, 280})->node();
  Node* sound = Box(switches, "SoundRow", {0, 66}, {860, 120});
  Picture(sound, "Icon", sprite::kSoundOn, {-360, 0}, {90, 90}, pal::kInkSoft);
  Text(sound, "Text", {-90, 0}, {400, 90}, 52, pal::kInk, "Home.Sound")->align = engine::TextAlign::Left;
  BuildSwitch(sound, "numberRiddleSoundBtn", home->numberRiddleSoundBtn, &home->soundOnObj, &home->soundOffObj);
  Node* shake = Box(switches, "ShakeRow", {0, -66}, {860, 120});
  Picture(shake, "Icon", sprite::kVibrationOn, {-360, 0}, {90, 90}, pal::kInkSoft);
  Text(shake, "Text", {-90, 0}, {400, 90}, 52, pal::kInk, "Home.Vibration")->align = engine::TextAlign::Left;
  BuildSwitch(shake, "shakeBtn", home->shakeBtn, nullptr, &home->shakeOffObj);
  home->shakeBtn->node()->GetComponent<engine::Image>()->sprite = sprite::kSwitchOn;
  home->shakeBtn->node()->GetComponent<engine::Image>()->color = Color::White();
  home->shakeOffObj->SetActive(false);

  Node* header = Box(panel, "LanguageHeader", {0, 262}, {900, 90});
  Picture(header, "Icon", sprite::kGlobe, {-360, 0}, {76, 76}, pal::kInkSoft);
  Text(header, "Text", {-90, 0}, {400, 80}, 50, pal::kInk, "Home.Language")->align = engine::TextAlign::Left;

  Node* grid = Box(panel, "LanguageGrid", {0, -125}, {930, 660});
  for (int i = 0; i < TolvSDK::MyLanguage::kLanguageCount; ++i) {
    const float x = static_cast<float>(i % 3 - 1) * 300;
    const float y = 287.5f - static_cast<float>(i / 3) * 115;
    engine::Button* b = SpriteButton(grid, kButtonNames[static_cast<size_t>(i)], sprite::kLanguageBtn, {x, y}, {284, 100});
    Text(b->node(), "Text", {0, 3}, {250, 72}, 42, pal::kInk, {}, kNativeNames[static_cast<size_t>(i)])->bold = true;
    home->LanguageButton(static_cast<Languages>(i)) = b;
  }

  home->privacyBtn = SpriteButton(panel, "privacyBtn", sprite::kBtnBlue, {-225, -590}, {420, 120}, "Home.Privacy", 46);
  home->reviewBtn = SpriteButton(panel, "reviewBtn", sprite::kBtnOrange, {225, -590}, {420, 120}, "Home.RateUs", 46);
  ui->SetActive(false);
}

void BuildQuit(Node* content, Home* home, Vec2 cover) {
  Node* ui = hub_ui::Modal(content, "quitUI", cover);
  home->quitUI = ui;
  Node* panel = hub_ui::Dialog(ui, "QuitPanel", {0, 0}, {860, 600}, "Home.Quit");
  Text(panel, "Tips", {0, 70}, {720, 200}, 56, pal::kInk, "Home.QuitTips")->wrap = true;
  home->noQuitBtn = SpriteButton(panel, "noQuitBtn", sprite::kBtnGreen, {-190, -170}, {330, 130}, "Home.No");
  home->yesQuitBtn = SpriteButton(panel, "yesQuitBtn", sprite::kBtnRed, {190, -170}, {330, 130}, "Home.Yes");
  ui->SetActive(false);
}

void BuildMinesweeperChooser(Node* content, Home* home, Vec2 cover) {
  Node* ui = hub_ui::Modal(content, "minesweeperMapUI", cover);
  home->minesweeperMapUI = ui;
  Node* panel = hub_ui::Dialog(ui, "MinesweeperPanel", {0, 0}, {860, 1000}, "Home.Minesweeper");
  home->minsweeperBackBtn = SpriteButton(panel, "minsweeperBackBtn", sprite::kClose, {380, 450}, {110, 110});
  Text(panel, "Tips", {0, 290}, {720, 90}, 48, pal::kInkSoft, "Home.ChooseSize");
  home->easyBtn = SpriteButton(panel, "easyBtn", sprite::kBtnGreen, {0, 130}, {600, 150}, "Home.Easy", 60);
  home->mediumBtn = SpriteButton(panel, "mediumBtn", sprite::kBtnOrange, {0, -60}, {600, 150}, "Home.Medium", 60);
  home->hardBtn = SpriteButton(panel, "hardBtn", sprite::kBtnRed, {0, -250}, {600, 150}, "Home.Hard", 60);
  ui->SetActive(false);
}

void BuildTips(Node* content, Home* home) {
  Node* root = Box(content, "Tips", {0, -240}, {700, 150});
  auto* tips = root->AddComponent<KV_Utility::MyTipsUi>();
  tips->bgImage = Picture(root, "bgImage", sprite::kToast, {0, 0}, {700, 150});
  tips->tipsText = Text(root, "tipsText", {0, 0}, {620, 110}, 54, pal::kTextLight);
  tips->tipsText->bold = true;
  tips->bgImage->node()->SetActive(false);
  tips->tipsText->node()->SetActive(false);
  home->tips = tips;
}

}  // namespace

void BuildHomeScene(engine::World& world) {
  const Vec2 canvas = world.canvasSize();
  Node* root = world.CreateNode("Canvas");
  root->size = canvas;
  Picture(root, "Background", sprite::kHubBackground, {0, 0}, canvas);
  // The layout is drawn for 1080 x 1920 and scaled to fit whatever the canvas is.
  const float fit = std::min(canvas.x / kReference.x, canvas.y / kReference.y);
  // The content fills the canvas in its own units: the top bar sits at the real top of a
  // tall screen, dialog backdrops cover everything, the cards stay in the middle.
  const Vec2 cover = canvas / fit;
  Node* content = Box(root, "Content", {0, 0}, cover);
  content->localScale = {fit, fit, 1};

  auto* home = root->AddComponent<Home>();
  home->defaultColor = Color::White();
  home->selectedColor = Color::Hex(0x9BE27A);
  home->chooseColor = Color::Hex(0xFFC94A);

  BuildTopBar(content, home);
  BuildCards(content, home);
  home->myAdUi = Box(content, "myAdUi", {0, -760}, {1000, 120});
  BuildSettings(content, home, cover);
  BuildMinesweeperChooser(content, home, cover);
  BuildNumberRiddleScreens(content, home, cover);
  BuildQuit(content, home, cover);
  BuildTips(content, home);
}

}  // namespace hub
