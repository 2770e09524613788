#include "hub/KeysPanel.h"

#include <array>

#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/Motion.h"
#include "core/SoundManager.h"
#include "engine/BackKey.h"
#include "engine/World.h"
#include "core/HubStyle.h"

namespace hub {

namespace {

namespace style = hub_style;
namespace pal = art::palette;
namespace sprite = art::sprite;
using engine::Node;
using engine::Vec2;

struct Entry {
  const char* node;
  const char* nameKey;  // empty: the line has no heading
  const char* keysKey;
};
constexpr std::array<Entry, 6> kEntries{{
    {"ButtonKeys", "", "Keys.Buttons"},
    {"MinesweeperKeys", "Home.Minesweeper", "Keys.Minesweeper"},
    {"BlockPuzzleKeys", "Home.BlockPuzzle", "Keys.BlockPuzzle"},
    {"Wood2048Keys", "Home.Wood2048", "Keys.Wood2048"},
    {"ShootMergeKeys", "Home.ShootMerge", "Keys.ShootMerge"},
    {"NumberRiddleKeys", "Home.NumberRiddle", "Keys.NumberRiddle"},
}};

}  // namespace

KeysPanel* BuildKeysPanel(Node* content, Vec2 cover, engine::Button* opener) {
  Node* ui = style::Modal(content, "keysUI", cover);
  auto* keys = ui->AddComponent<KeysPanel>();
  keys->opener = opener;
  Node* panel = style::Dialog(ui, "KeysPanel", {.pos = {0, 95}, .size = {1000, 1540}}, "Home.Keys");
  keys->closeKeysBtn = kit::Button(panel, "closeKeysBtn", {.pos = {440, 710}, .size = {110, 110}}, {.sprite = sprite::kClose});
  kit::WidenTouchArea(keys->closeKeysBtn, {132, 132});

  auto line = style::Text(40, pal::kInk);
  line.align = engine::TextAlign::Left;
  auto heading = style::Text(46, pal::kInk, true);
  heading.align = engine::TextAlign::Left;
  float y = 585;
  for (const Entry& e : kEntries) {
    Node* row = kit::Panel(panel, e.node, {.pos = {0, y}, .size = {880, 170}});
    if (*e.nameKey) {
      style::Keyed(kit::Label(row, "Name", {.pos = {0, 55}, .size = {880, 60}}, "", heading), e.nameKey);
      style::Keyed(kit::Label(row, "Text", {.pos = {0, -30}, .size = {880, 110}}, "", line), e.keysKey)->valign =
          engine::TextVAlign::Top;
    } else {
      style::Keyed(kit::Label(row, "Text", {.pos = {0, 0}, .size = {880, 150}}, "", line), e.keysKey);
    }
    y -= e.nameKey[0] ? 190 : 175;
  }

  Node* motion = kit::Image(panel, "MotionRow", {.pos = {0, -600}, .size = {900, 150}}, {.sprite = sprite::kPanelInner})->node();
  auto name = style::Text(50, pal::kInk);
  name.align = engine::TextAlign::Left;
  style::Keyed(kit::Label(motion, "Text", {.pos = {-140, 0}, .size = {560, 90}}, "", name), "Home.ReduceMotion");
  keys->motionBtn = kit::Button(motion, "motionBtn", {.pos = {310, 0}, .size = {190, 96}}, {.sprite = sprite::kSwitchOn});
  keys->motionOffObj = kit::Image(keys->motionBtn->node(), "motionOffObj", {.size = {190, 96}}, {.sprite = sprite::kSwitchOff})->node();
  kit::WidenTouchArea(keys->motionBtn, {190, 132});

  // Bound here: the panel starts hidden, so its component does not start before it opens.
  if (opener) opener->onClick.Subscribe([keys] { keys->Open(); });
  keys->closeKeysBtn->onClick.Subscribe([keys] { keys->Close(); });
  keys->motionBtn->onClick.Subscribe([keys] { keys->OnClickMotionBtn(); });
  engine::BackKey::On(ui, keys->closeKeysBtn);
  ui->SetActive(false);
  return keys;
}

void KeysPanel::Open() {
  SoundManager::PlayBtnSound();
  ShowMotionState();
  node()->SetActive(true);
}

void KeysPanel::Close() {
  SoundManager::PlayBtnSound();
  node()->SetActive(false);
}

void KeysPanel::OnClickMotionBtn() {
  SoundManager::PlayBtnSound();
  motion::SetChosen(world(), !motion::Chosen());
  ShowMotionState();
}

void KeysPanel::ShowMotionState() {
  if (motionOffObj) motionOffObj->SetActive(!motion::Chosen());
}

}  // namespace hub
