// The hub's layout: balance, five game cards, settings, rate and share on the main screen;
// the settings panel, the quit dialog, the Minesweeper size chooser and the notice above it.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameSceneKit.h"
#include "engine/BackKey.h"
#include "ui/ScreenFit.h"
#include "hub/Home.h"
#include "hub/HubScenes.h"
#include "core/HubStyle.h"
#include "core/LocalizedText.h"
#include "games/minesweeper/MineRules.h"
#include "games/numberriddle/NumberRiddleScreens.h"
#include "hub/KeysPanel.h"

namespace hub {
namespace {

using namespace scenekit::names;
namespace style = hub_style;
using Languages = Home::Languages;

constexpr Vec2 kReference{1080, 1920}, kReferenceWide{1920, 1080};

// The hub is drawn for one reference per orientation and scaled to fit the canvas; its content
// fills the canvas in the reference's units.
struct HubShape {
  bool landscape;
  float fit;
  Vec2 cover;
};
HubShape ShapeOf(Vec2 canvas) {
  const bool wide = canvas.x > canvas.y;
  const Vec2 ref = wide ? kReferenceWide : kReference;
  const float fit = std::min(canvas.x / ref.x, canvas.y / ref.y);
  return {wide, fit, canvas / fit};
}

using scenekit::BannerStrip;

constexpr std::array<const char*, 7> kModals{"settingUI",          "minesweeperMapUI", "quitUI", "numberRiddleMapChooseUI",
                                             "numberRiddleMapUI", "numberRiddlePassLevelUI", "keysUI"};
constexpr std::array<const char*, 4> kPanels{"SettingPanel", "MinesweeperPanel", "QuitPanel", "KeysPanel"};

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
    {"minesweeperBtn", sprite::kCardMinesweeper, "Home.Minesweeper", scenes::kMinesLevel, &Home::minesweeperBtn},
    {"blockPuzleBtn", sprite::kCardBlockPuzzle, "Home.BlockPuzzle", scenes::kBlockPuzzle, &Home::blockPuzleBtn},
    {"wood2048Btn", sprite::kCardWood2048, "Home.Wood2048", scenes::kWood2048, &Home::wood2048Btn},
    {"shootMergeBtn", sprite::kCardShootMerge, "Home.ShootMerge", scenes::kShootMerge, &Home::shootMergeBtn},
    {"numberRiddleBtn", sprite::kCardNumberRiddle, "Home.NumberRiddle", "", &Home::numberRiddleBtn},
}};

constexpr Vec2 kCard{470, 450};
// 48 dp on a 411 dp wide phone, in the hub's units.
constexpr Vec2 kFinger{132, 132};

void BuildTopBar(Node* content, Home* home) {
  Node* bar = kit::Panel(KV_Utility::AddSafeArea(content), "TopBar", {.size = {1080, 160}});
  bar->anchor = {0.5f, 1};
  bar->localPosition = {0, -110};

  Node* money = kit::Image(bar, "MoneyBar", {.pos = {-300, 0}, .size = {400, 110}}, {.sprite = sprite::kPanelDark})->node();
  kit::Image(money, "Diamond", {.pos = {-145, 2}, .size = {96, 96}}, {.sprite = sprite::kDiamond});
  home->moneyCountText =
      kit::Label(money, "moneyCountText", {.pos = {5, 2}, .size = {190, 80}}, "0", style::Text(58, pal::kTextLight, true));
  home->addMoneyBtn = kit::IconButton(money, "addMoneyBtn", {150, 2}, 86, sprite::kBtnGreen, sprite::kPlus, 0.56f);

  home->rateBtn = kit::IconButton(bar, "rateBtn", {170, 0}, 120, sprite::kBtnRound, sprite::kRate);
  home->shareBtn = kit::IconButton(bar, "shareBtn", {310, 0}, 120, sprite::kBtnRound, sprite::kShare);
  home->settingBtn = kit::IconButton(bar, "settingBtn", {450, 0}, 120, sprite::kBtnRound, sprite::kSettings);
  for (engine::Button* b : {home->addMoneyBtn, home->rateBtn, home->shareBtn, home->settingBtn}) kit::WidenTouchArea(b, kFinger);
}

void BuildCards(Node* content, Home* home) {
  // Three rows between the top bar and the banner strip at the bottom of the screen.
  for (size_t i = 0; i < kCards.size(); ++i) {
    const CardSpec& c = kCards[i];
    engine::Button* card = kit::Button(content, c.node, {.size = kCard}, {.sprite = c.sprite});
    home->*c.member = card;
    // The card's white strip holds the game's name.
    style::Keyed(kit::Label(card->node(), "Title", {.pos = {0, -kCard.y * 0.305f}, .size = {kCard.x * 0.84f, 80}}, "",
                            style::Text(50, pal::kInk, true)),
                 c.key);
    const bool playable = c.scene[0] ? Home::GameAvailable(c.scene) : true;
    if (!playable) {
      // A sticker on the card's corner: the game is not in this build yet.
      Node* badge = kit::Image(card->node(), "SoonBadge", {.pos = {kCard.x * 0.33f, kCard.y * 0.46f}, .size = {200, 76}},
                               {.sprite = sprite::kBtnOrange})
                        ->node();
      style::Keyed(kit::Label(badge, "Text", {.pos = {0, 4}, .size = {176, 56}}, "", style::Text(36, pal::kTextLight, true)),
                   "Home.Soon");
    }
  }
}

void BuildSwitch(Node* row, const char* name, engine::Button*& button, Node** onObj, Node** offObj) {
  constexpr kit::Rect kSwitch{.size = {190, 96}};
  button = kit::Button(row, name, {.pos = {310, 0}, .size = kSwitch.size}, {.sprite = sprite::kWhite});
  button->node()->GetComponent<engine::Image>()->color = Color::Clear();
  Node* n = button->node();
  if (onObj) *onObj = kit::Image(n, "soundOnObj", kSwitch, {.sprite = sprite::kSwitchOn})->node();
  *offObj = kit::Image(n, onObj ? "soundOffObj" : "shakeOffObj", kSwitch, {.sprite = sprite::kSwitchOff})->node();
}

// A settings row: an icon, its name, then whatever the row holds.
Node* BuildRow(Node* parent, const char* name, kit::Rect at, const char* icon, float iconSize, const char* key,
               float fontSize, float textHeight) {
  Node* row = kit::Panel(parent, name, at);
  kit::Image(row, "Icon", {.pos = {-360, 0}, .size = {iconSize, iconSize}}, {.sprite = icon, .tint = pal::kInkSoft});
  auto text = style::Text(fontSize, pal::kInk);
  text.align = engine::TextAlign::Left;
  style::Keyed(kit::Label(row, "Text", {.pos = {-90, 0}, .size = {400, textHeight}}, "", text), key);
  return row;
}

void BuildSettings(Node* content, Home* home, Vec2 cover) {
  Node* ui = style::Modal(content, "settingUI", cover);
  home->settingUI = ui;
  Node* panel = style::Dialog(ui, "SettingPanel", {.pos = {0, 95}, .size = {1000, 1540}}, "Home.Settings");
  home->closeSettingBtn =
      kit::Button(panel, "closeSettingBtn", {.pos = {440, 710}, .size = {110, 110}}, {.sprite = sprite::kClose});
  kit::WidenTouchArea(home->closeSettingBtn, kFinger);

  Node* switches = kit::Image(panel, "Switches", {.pos = {0, 520}, .size = {900, 280}}, {.sprite = sprite::kPanelInner})->node();
  Node* sound = BuildRow(switches, "SoundRow", {.pos = {0, 66}, .size = {860, 120}}, sprite::kSoundOn, 90, "Home.Sound", 52, 90);
  BuildSwitch(sound, "numberRiddleSoundBtn", home->numberRiddleSoundBtn, &home->soundOnObj, &home->soundOffObj);
  Node* shake =
      BuildRow(switches, "ShakeRow", {.pos = {0, -66}, .size = {860, 120}}, sprite::kVibrationOn, 90, "Home.Vibration", 52, 90);
  BuildSwitch(shake, "shakeBtn", home->shakeBtn, nullptr, &home->shakeOffObj);
  home->shakeBtn->node()->GetComponent<engine::Image>()->sprite = sprite::kSwitchOn;
  home->shakeBtn->node()->GetComponent<engine::Image>()->color = Color::White();
  home->shakeOffObj->SetActive(false);
  kit::WidenTouchArea(home->numberRiddleSoundBtn, {190, kFinger.y});
  kit::WidenTouchArea(home->shakeBtn, {190, kFinger.y});

  BuildRow(panel, "LanguageHeader", {.pos = {0, 312}, .size = {900, 90}}, sprite::kGlobe, 76, "Home.Language", 50, 80);

  // Rows a finger's height apart.
  Node* grid = kit::Panel(panel, "LanguageGrid", {.pos = {0, -135}, .size = {930, 792}});
  for (int i = 0; i < TolvSDK::MyLanguage::kLanguageCount; ++i) {
    const float x = static_cast<float>(i % 3 - 1) * 300;
    const float y = 330 - static_cast<float>(i / 3) * 132;
    engine::Button* b = kit::Button(grid, kButtonNames[static_cast<size_t>(i)], {.pos = {x, y}, .size = {284, kFinger.y - 4}},
                                    {.sprite = sprite::kLanguageBtn});
    kit::Label(b->node(), "Text", {.pos = {0, 3}, .size = {250, 72}}, kNativeNames[static_cast<size_t>(i)],
               style::Text(42, pal::kInk, true));
    // The current language's mark, on the corner so it covers no letter.
    kit::Image(b->node(), Home::kCurrentLanguageMark, {.pos = {124, 26}, .size = {52, 52}}, {.sprite = sprite::kCheck})
        ->node()
        ->SetActive(false);
    // The picture stays put while the sideways layout gives the touch area a taller row.
    kit::WidenTouchArea(b, {284, kFinger.y - 2});
    home->LanguageButton(static_cast<Languages>(i)) = b;
  }

  home->privacyBtn =
      style::KeyedButton(panel, "privacyBtn", {.pos = {-285, -640}, .size = {390, kFinger.y}}, sprite::kBtnBlue, "Home.Privacy", 44);
  home->reviewBtn =
      style::KeyedButton(panel, "reviewBtn", {.pos = {50, -640}, .size = {260, kFinger.y}}, sprite::kBtnOrange, "Home.RateUs", 44);
  engine::Button* keysBtn =
      style::KeyedButton(panel, "keysBtn", {.pos = {325, -640}, .size = {260, kFinger.y}}, sprite::kBtnGreen, "Home.Keys", 44);
  engine::BackKey::On(ui, home->closeSettingBtn);
  ui->SetActive(false);
  BuildKeysPanel(content, cover, keysBtn);
}

void BuildQuit(Node* content, Home* home, Vec2 cover) {
  Node* ui = style::Modal(content, "quitUI", cover);
  home->quitUI = ui;
  Node* panel = style::Dialog(ui, "QuitPanel", {.size = {860, 600}}, "Home.Quit");
  style::Keyed(kit::Label(panel, "Tips", {.pos = {0, 70}, .size = {720, 200}}, "", style::Text(56, pal::kInk)), "Home.QuitTips");
  home->noQuitBtn = style::KeyedButton(panel, "noQuitBtn", {.pos = {-190, -170}, .size = {330, 130}}, sprite::kBtnGreen, "Home.No");
  home->yesQuitBtn = style::KeyedButton(panel, "yesQuitBtn", {.pos = {190, -170}, .size = {330, 130}}, sprite::kBtnRed, "Home.Yes");
  engine::BackKey::On(ui, home->noQuitBtn, engine::BackKey::kDialog);
  ui->SetActive(false);
}

// Under a size's name on its button: the board as the player sees it (columns x rows) and its
// mines, so the sizes say what they are before one is chosen.
void AddSizeDetails(engine::Button* button, const mines::BoardShape& s) {
  if (!button) return;
  Node* n = button->node();
  if (Node* name = n->Find("Text")) {
    name->localPosition.y += 22;
    name->size.y = 80;
  }
  engine::Label* details =
      kit::Label(n, "Details", {.pos = {0, -38}, .size = {540, 46}}, "", style::Text(36, pal::kTextLight, true));
  LocalizedText* text = style::Keyed(details, "Home.MineCount")->node()->GetComponent<LocalizedText>();
  text->prefix = std::to_string(s.columnSize);
  text->prefix.append("x").append(std::to_string(s.rowSize)).append("  \u00B7  ");
  text->value = std::to_string(s.totalMineNum);
  text->Refresh();
}

void BuildMinesweeperChooser(Node* content, Home* home, Vec2 cover) {
  Node* ui = style::Modal(content, "minesweeperMapUI", cover);
  home->minesweeperMapUI = ui;
  Node* panel = style::Dialog(ui, "MinesweeperPanel", {.size = {860, 1000}}, "Home.Minesweeper");
  home->minsweeperBackBtn =
      kit::Button(panel, "minsweeperBackBtn", {.pos = {380, 450}, .size = {110, 110}}, {.sprite = sprite::kClose});
  style::Keyed(kit::Label(panel, "Tips", {.pos = {0, 290}, .size = {720, 90}}, "", style::Text(48, pal::kInkSoft)),
               "Home.ChooseSize");
  constexpr Vec2 kSize{600, 150};
  home->easyBtn = style::KeyedButton(panel, "easyBtn", {.pos = {0, 130}, .size = kSize}, sprite::kBtnGreen, "Home.Easy", 60);
  home->mediumBtn = style::KeyedButton(panel, "mediumBtn", {.pos = {0, -60}, .size = kSize}, sprite::kBtnOrange, "Home.Medium", 60);
  home->hardBtn = style::KeyedButton(panel, "hardBtn", {.pos = {0, -250}, .size = kSize}, sprite::kBtnRed, "Home.Hard", 60);
  AddSizeDetails(home->easyBtn, mines::kEasy);
  AddSizeDetails(home->mediumBtn, mines::kMedium);
  AddSizeDetails(home->hardBtn, mines::kHard);
  engine::BackKey::On(ui, home->minsweeperBackBtn);
  ui->SetActive(false);
}

void BuildTips(Node* content, Home* home) {
  Node* root = kit::Panel(content, "Tips", {.pos = {0, -240}, .size = {700, 150}});
  auto* tips = root->AddComponent<KV_Utility::MyTipsUi>();
  tips->bgImage = kit::Image(root, "bgImage", {.size = {700, 150}}, {.sprite = sprite::kToast});
  tips->tipsText = kit::Label(root, "tipsText", {.size = {620, 110}}, "", style::Text(54, pal::kTextLight, true));
  tips->bgImage->node()->SetActive(false);
  tips->tipsText->node()->SetActive(false);
  home->tips = tips;
}

// A node's place and size as the hub was built (upright), to go back to after a rotation.
struct BuiltPlace {
  engine::NodeRef node;
  engine::Vec3 pos;
  Vec2 size;
};

// The settings panel held sideways: wider and lower, the two switches side by side and the
// languages in six columns, so that it stays readable in the room above the banner.
void LayOutSettingsSideways(Node* panel) {
  auto place = [panel](const char* name, Vec2 pos, std::optional<Vec2> size = std::nullopt) {
    Node* n = panel->FindDeep(name);
    if (!n) return;
    n->localPosition = {pos.x, pos.y, 0};
    if (size) n->size = *size;
  };
  constexpr Vec2 kSize{1840, 940};
  // The panel is drawn about a fifth smaller sideways, so every touch area here is kTouch tall
  // (a finger's height on the screen); the pictures of the icons and switches keep their size.
  constexpr float kTouch = 158, kRow = kTouch + 2;
  panel->size = kSize;
  place("Title", {0, kSize.y / 2 - 10});
  place("closeSettingBtn", {kSize.x / 2 - 60, kSize.y / 2 - 25}, Vec2{kTouch, kTouch});
  place("Switches", {0, 285}, Vec2{1760, 150});
  place("SoundRow", {-440, 0});
  place("ShakeRow", {440, 0});
  place("numberRiddleSoundBtn", {310, 0}, Vec2{190, kTouch});
  place("shakeBtn", {310, 0}, Vec2{190, kTouch});
  // The language header shares its row with the two link buttons.
  place("LanguageHeader", {-430, 125});
  place("privacyBtn", {100, 125}, Vec2{390, kTouch});
  place("reviewBtn", {440, 125}, Vec2{260, kTouch});
  place("keysBtn", {720, 125}, Vec2{260, kTouch});
  place("LanguageGrid", {0, -195}, Vec2{1800, 3 * kRow});
  for (int i = 0; i < TolvSDK::MyLanguage::kLanguageCount; ++i)
    place(kButtonNames[static_cast<size_t>(i)], {static_cast<float>(i % 6) * 290 - 725, kRow - static_cast<float>(i / 6) * kRow},
          Vec2{284, kTouch});
}

// Keeps the hub laid out for the canvas's shape: a rotation lays it out again within the frame.
class HomeLayout : public engine::Component {
 protected:
  void Update() override {
    if (world().canvasSize() != laid_) LayOutHome(*node());
  }

 public:
  Vec2 laid_{};
  std::array<Vec2, kPanels.size()> panelAt_{};  // the panels' places in portrait
  std::vector<BuiltPlace> settingsBuilt_;       // the settings panel's parts as built
};

}  // namespace

void LayOutHome(Node& root) {
  engine::World& world = root.world();
  const Vec2 canvas = world.canvasSize();
  const HubShape shape = ShapeOf(canvas);
  const Vec2 cover = shape.cover;
  auto* layout = root.GetComponent<HomeLayout>();
  Node* content = root.Find("Content");
  if (!layout || !content) return;
  const bool first = layout->laid_ == Vec2{};
  layout->laid_ = canvas;
  root.size = canvas;
  if (Node* bg = root.Find("Background")) bg->size = canvas;
  content->size = cover;
  content->localScale = {shape.fit, shape.fit, 1};

  if (Node* settings = content->FindDeep("SettingPanel")) {
    if (first) {
      std::function<void(Node*)> keep = [&](Node* n) {
        layout->settingsBuilt_.push_back({n->ref(), n->localPosition, n->size});
        if (n->name == "SettingPanel" || n->name == "Switches" || n->name == "SoundRow" || n->name == "ShakeRow" ||
            n->name == "LanguageGrid")
          for (const auto& c : n->children()) keep(c.get());
      };
      keep(settings);
    }
    for (const BuiltPlace& b : layout->settingsBuilt_)
      if (Node* n = b.node.Get()) n->localPosition = b.pos, n->size = b.size;
    if (shape.landscape) LayOutSettingsSideways(settings);
  }

  // The room between the notch and the banner strip, in the content's units.
  const float banner = BannerStrip(canvas) / shape.fit;
  const float roomTop = cover.y / 2 - KV_Utility::NotchPartsNow(world).top * cover.y - 20;
  const float roomBottom = -cover.y / 2 + banner + 20;

  // Portrait: three rows between the top bar and the banner, drawn smaller where the banner
  // takes more (a tablet's is a quarter of its wider screen); landscape: one row of smaller cards.
  constexpr std::array<Vec2, 5> kTall{{{-245, 540}, {245, 540}, {-245, 65}, {245, 65}, {0, -410}}};
  constexpr float kCardsTop = 540 + kCard.y / 2, kCardsBottom = -410 - kCard.y / 2, kTopBarRoom = 180;
  float cardScale = shape.landscape ? 0.75f : 1.f, shiftY = 0;
  if (!shape.landscape && (kCardsBottom < roomBottom || kCardsTop > roomTop - kTopBarRoom)) {
    cardScale = std::min(1.f, (roomTop - kTopBarRoom - roomBottom) / (kCardsTop - kCardsBottom));
    shiftY = (roomTop - kTopBarRoom + roomBottom) / 2 - (kCardsTop + kCardsBottom) / 2 * cardScale;
  }
  for (size_t i = 0; i < kCards.size(); ++i) {
    Node* card = content->Find(kCards[i].node);
    if (!card) continue;
    const Vec2 at = shape.landscape ? Vec2{(static_cast<float>(i) - 2) * 372, 20}
                                    : Vec2{kTall[i].x * cardScale, kTall[i].y * cardScale + shiftY};
    card->localPosition = {at.x, at.y, 0};
    card->localScale = {cardScale, cardScale, 1};
  }
  if (Node* ad = content->Find("myAdUi")) ad->localPosition = {0, shape.landscape ? -250.f : -760.f, 0};

  // Modals cover everything; their panels stay clear of the banner when held sideways.
  for (const char* name : kModals) {
    Node* modal = content->Find(name);
    if (!modal) continue;
    const Vec2 old = modal->size;
    modal->size = cover;
    for (const auto& child : modal->children())
      if (child->size == old) child->size = cover;
  }
  constexpr float kRibbonRise = 70;  // the title ribbon above a panel's top edge
  for (size_t i = 0; i < kPanels.size(); ++i) {
    Node* panel = content->FindDeep(kPanels[i]);
    if (!panel) continue;
    if (first) layout->panelAt_[i] = {panel->localPosition.x, panel->localPosition.y};
    float s = 1;
    Vec2 at = layout->panelAt_[i];
    const float half = panel->size.y / 2;
    if (shape.landscape || at.y - half < roomBottom || at.y + half + kRibbonRise > roomTop) {
      s = std::min(1.f, (roomTop - roomBottom) / (panel->size.y + kRibbonRise));
      at = {0, (roomTop + roomBottom) / 2 - kRibbonRise * s / 2};
    }
    panel->localScale = {s, s, 1};
    panel->localPosition = {at.x, at.y, 0};
  }
  // The notch panels follow their resized parents in this frame, not the next.
  KV_Utility::RefitNotchPanels(*content);
  // The top bar spans the notch panel it sits in: the safe area's width, not the screen's.
  if (Node* bar = content->FindDeep("TopBar")) {
    const float wide = bar->parent() ? bar->parent()->size.x : cover.x;
    bar->size.x = wide;
    bar->Find("MoneyBar")->localPosition.x = -wide / 2 + 240;
    bar->Find("rateBtn")->localPosition.x = wide / 2 - 370;
    bar->Find("shareBtn")->localPosition.x = wide / 2 - 230;
    bar->Find("settingBtn")->localPosition.x = wide / 2 - 90;
  }
  riddle_ui::LayOutNumberRiddleScreens(content, cover, banner, shape.landscape);
}

void BuildHomeScene(engine::World& world) {
  const Vec2 canvas = world.canvasSize();
  Node* root = scenekit::AddCanvas(world, "Canvas", sprite::kHubBackground);
  // The content fills the canvas in its own units: the top bar sits at the real top of a
  // tall screen, dialog backdrops cover everything, the cards stay in the middle.
  const Vec2 cover = ShapeOf(canvas).cover;
  Node* content = kit::Panel(root, "Content", {.size = cover});

  auto* home = root->AddComponent<Home>();
  home->defaultColor = Color::White();
  home->selectedColor = Color::Hex(0x9BE27A);
  home->chooseColor = Color::Hex(0xFFC94A);

  BuildTopBar(content, home);
  BuildCards(content, home);
  home->myAdUi = kit::Panel(content, "myAdUi", {.pos = {0, -760}, .size = {1000, 120}});
  BuildSettings(content, home, cover);
  BuildMinesweeperChooser(content, home, cover);
  home->numberRiddle = root->AddComponent<NumberRiddle>();
  riddle_ui::BuildNumberRiddleScreens(content, home->numberRiddle, cover);
  BuildQuit(content, home, cover);
  BuildTips(content, home);
  root->AddComponent<HomeLayout>();
  LayOutHome(*root);
}

}  // namespace hub
