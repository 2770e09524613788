#include "core/HowToPlay.h"

#include <array>
#include <string_view>
#include <vector>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/DialogKit.h"
#include "core/GameSceneKit.h"
#include "core/Keys.h"
#include "core/SoundManager.h"
#include "engine/BackKey.h"
#include "engine/Localization.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "ui/ScreenFit.h"

namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Node;
using engine::Vec2;

struct Page {
  HowToPlay::Game game;
  const char* picture;
  std::vector<std::string_view> lines;
};

const Page& PageOf(HowToPlay::Game g) {
  using G = HowToPlay::Game;
  static const std::array<Page, 5> pages{{
      {G::Minesweeper, sprite::kCardMinesweeper, {"HowTo.Mines1", "HowTo.Mines2", "HowTo.Mines3"}},
      {G::BlockPuzzle, sprite::kCardBlockPuzzle, {"HowTo.Block1", "HowTo.Block2", "HowTo.Block3", "HowTo.Block4"}},
      {G::Wood2048, sprite::kCardWood2048, {"HowTo.Wood1", "HowTo.Wood2", "HowTo.Wood3"}},
      {G::ShootMerge, sprite::kCardShootMerge, {"HowTo.Shoot1", "HowTo.Shoot2", "HowTo.Shoot3"}},
      {G::NumberRiddle, sprite::kCardNumberRiddle, {"HowTo.Riddle1", "HowTo.Riddle2", "HowTo.Riddle3"}},
  }};
  for (const Page& p : pages)
    if (p.game == g) return p;
  return pages[0];
}

int Bit(HowToPlay::Game g) { return static_cast<int>(g); }

// Opens the panel the first time the "?" shows: a game screen's first frame, or the riddle's
// board when it opens over the hub.
class OpenAtFirstSight : public engine::Component {
 public:
  HowToPlay* panel = nullptr;

 protected:
  void OnEnable() override {
    if (panel && !HowToPlay::Seen(panel->game) && !panel->open()) panel->Open();
  }
};

constexpr Vec2 kPanel{900, 1220};

}  // namespace

bool HowToPlay::Seen(Game g) { return (engine::PlayerPrefs::GetInt(Keys::HowToPlaySeen, 0) & Bit(g)) != 0; }

HowToPlay* HowToPlay::Add(Node* layer, Node* bar, Vec2 at, Game g, float diameter) {
  const Page& page = PageOf(g);
  Node* ui = kit::Panel(layer, "howToPlayUI", {.size = layer->size, .z = 0});
  auto* self = ui->AddComponent<HowToPlay>();
  self->game = g;
  kit::Backdrop(ui, "Mask", layer->size * 1.2f, true);
  engine::Label* title = nullptr;
  Node* panel = kit::DialogPanel(ui, "Panel", {.size = kPanel},
                                 {.ribbon = true, .title = engine::Localization::Text("HowTo.Title"), .touchable = true}, &title);
  kit::Image(panel, "Picture", {.pos = {0, 330}, .size = {330, 330}}, {.sprite = page.picture});
  float y = 70;
  const float step = page.lines.size() > 3 ? 125.f : 150.f;
  for (size_t i = 0; i < page.lines.size(); ++i, y -= step) {
    auto style = kit::Ink(42);
    style.minSize = 26;
    const std::string name = "Line" + std::to_string(i + 1);
    kit::Label(panel, name.c_str(), {.pos = {0, y}, .size = {800, step - 10}}, engine::Localization::Text(page.lines[i]), style);
  }
  self->howToPlayOkBtn = kit::Button(panel, "howToPlayOkBtn", {.pos = {0, -500}, .size = {420, 140}}, {.sprite = sprite::kBtnGreen});
  kit::Label(self->howToPlayOkBtn->node(), "Text", {.pos = {0, 4}, .size = {380, 110}}, engine::Localization::Text("HowTo.OK"),
             {.size = 56, .color = pal::kTextLight, .bold = true});
  engine::BackKey::On(ui, self->howToPlayOkBtn, engine::BackKey::kDialog);
  ui->SetActive(false);

  self->howToPlayBtn = kit::IconButton(bar, "howToPlayBtn", at, diameter, sprite::kBtnRound, sprite::kQuestion, 0.6f);
  kit::WidenTouchArea(self->howToPlayBtn, {132, 132});
  // Bound here: the panel starts hidden, so its component does not start before it opens.
  self->howToPlayBtn->onClick.Subscribe([self] {
    SoundManager::PlayBtnSound();
    self->Open();
  });
  self->howToPlayOkBtn->onClick.Subscribe([self] {
    SoundManager::PlayBtnSound();
    self->Close();
  });
  self->howToPlayBtn->node()->AddComponent<OpenAtFirstSight>()->panel = self;
  return self;
}

bool HowToPlay::open() const { return node()->activeSelf(); }

void HowToPlay::Fit(Vec2 canvas) {
  Node* ui = node();
  ui->size = canvas;
  if (Node* mask = ui->Find("Mask")) mask->size = canvas * 1.2f;
  if (open()) Open();
}

void HowToPlay::Open() {
  Node* ui = node();
  ui->SetActive(true);
  // Above the screen's banner and clear of a notch, on any shape.
  if (Node* panel = ui->Find("Panel")) {
    const Vec2 parentAt = ui->WorldPosition() - world().canvasSize() * 0.5f;
    KV_Utility::FitPanelInto(*panel, KV_Utility::SafeRectAbove(world(), scenekit::BannerStrip(world().canvasSize())), 30,
                             parentAt);
  }
  world().MarkDirty();
}

void HowToPlay::Close() {
  engine::PlayerPrefs::SetInt(Keys::HowToPlaySeen, engine::PlayerPrefs::GetInt(Keys::HowToPlaySeen, 0) | Bit(game));
  node()->SetActive(false);
  world().MarkDirty();
}
