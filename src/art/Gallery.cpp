/*
 * Builds a viewing scene for the skin: a grid of captioned sprites from the top of the canvas
 * down, and a panel of sample text in two columns at the bottom. RegisterGalleryScene hands Build
 * to the scene registry under kGalleryScene. Build collects names from AllSprites, then nests
 * nodes made by Box and puts labels on them with Text. The layout is worked out from the canvas
 * size while Build runs, in coordinates measured from the parent's top-left corner with y growing
 * downwards.
 */
#include "art/Gallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "art/SpriteNames.h"
#include "engine/Presentation.h"
#include "engine/World.h"

namespace art {
namespace {

using engine::Color;
using engine::Node;

struct Sample {
  const char* language;
  const char* text;
};
// Play / Settings / Level 12 in each interface language, in its own script.
constexpr Sample kSamples[] = {
    {"English", "Play · Settings · Level 12"},
    {"Russian", "Играть · Настройки · Уровень 12"},
    {"Spanish", "Jugar · Ajustes · Nivel 12"},
    {"Turkish", "Oyna · Ayarlar · Seviye 12"},
    {"Arabic", "العب · الإعدادات · المستوى 12"},
    {"French", "Jouer · Paramètres · Niveau 12"},
    {"Indonesian", "Main · Pengaturan · Level 12"},
    {"Ukrainian", "Грати · Налаштування · Рівень 12"},
    {"Vietnamese", "Chơi · Cài đặt · Cấp độ 12"},
    {"Thai", "เล่น · การตั้งค่า · ด่าน 12"},
    {"Portuguese", "Jogar · Configurações · Nível 12"},
    {"Japanese", "プレイ · 設定 · レベル 12"},
    {"Korean", "플레이 · 설정 · 레벨 12"},
    {"ChineseSimplified", "开始游戏 · 设置 · 第12关"},
    {"ChineseTraditional", "開始遊戲 · 設定 · 第12關"},
    {"Persian", "بازی · تنظیمات · مرحله ۱۲"},
    {"Uzbek", "O‘ynash · Sozlamalar · 12-daraja"},
    {"German", "Spielen · Einstellungen · Level 12"},
};

// The order here is the order on the grid: fixed names first, then the families whose names are
// made from a number. The doubling loop from 2 to 4096 adds twelve tiles.
std::vector<std::string> AllSprites() {
  std::vector<std::string> v(sprite::kAllFixed.begin(), sprite::kAllFixed.end());
  for (const char* b : {sprite::kBtnGreen, sprite::kBtnBlue, sprite::kBtnRound}) v.push_back(sprite::Pressed(b));
  for (int n = 1; n <= 8; ++n) v.push_back(sprite::MineNumber(n));
  for (int k = 0; k < sprite::kBlockColorCount; ++k) v.push_back(sprite::BlockCell(k));
  for (int k = 0; k < sprite::kBlockPieceColorCount; ++k) v.push_back(sprite::BlockPiece(k));
  for (int t : sprite::kTile2048Values) v.push_back(sprite::Tile2048(t));
  v.push_back(sprite::Tile2048(8192));
  for (int t = 2; t <= 4096; t *= 2) v.push_back(sprite::ShootTile(t));
  for (int n : {1, 7, 15, 63}) v.push_back(sprite::RiddleTile(n));
  return v;
}

// Takes y downwards and negates it because local positions are y up: y = 30 is stored as -30,
// thirty units below the parent's top edge.
Node* Box(engine::World& w, const std::string& name, Node* parent, float x, float y, float wd, float ht) {
  Node* n = w.CreateNode(name, parent);
  n->anchor = {0, 1};  // from the parent's top-left corner
  n->pivot = {0, 1};
  n->localPosition = {x, -y, 0};
  n->size = {wd, ht};
  return n;
}

// Long text may shrink to 60% of the asked size, so a caption of 15 can go down to 9. The label is
// returned so the caller can still change its wrapping or alignment.
engine::Label* Text(Node* n, std::string text, float size, Color c, bool bold = false) {
  auto* l = n->AddComponent<engine::Label>(std::move(text), size, c);
  l->bold = bold;
  l->shrinkToFit = true;
  l->minFontSize = size * 0.6f;
  return l;
}

void Build(engine::World& w) {
  engine::Vec2 cs = w.canvasSize();
  Node* root = Box(w, "Gallery", nullptr, 0, 0, cs.x, cs.y);
  root->AddComponent<engine::Image>(sprite::kHubBackground);

  // Nine text rows of 44, two margins and 40 spare make the language panel 468 units high.
  const float margin = 16, langH = 44, langBlock = 9 * langH + 2 * margin + 40;
  auto sprites = AllSprites();
  const int cols = 11;
  // Rounds up so a partly filled last row still counts: 45 sprites in 11 columns give 55 / 11 = 5
  // rows.
  const int rows = static_cast<int>((sprites.size() + cols - 1) / cols);
  const float cellW = (cs.x - 2 * margin) / cols;
  // Cells are 1.3 times as high as wide until the rows would run into the language panel; then the
  // height left above it is shared out instead.
  const float cellH = std::min(cellW * 1.3f, (cs.y - langBlock - 3 * margin) / rows);
  Node* grid = Box(w, "Sprites", root, margin, margin, cs.x - 2 * margin, rows * cellH);
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Integer remainder and quotient give column and row: sprite 13 lands in column 2 of row 1.
    float x = (i % cols) * cellW, y = (i / cols) * cellH;
    Node* cell = Box(w, sprites[i], grid, x, y, cellW, cellH);
    // Wide things (buttons, bars, banners, ribbons) in a wide box; the rest square.
    const std::string& s = sprites[i];
    bool wide = s.starts_with("btn/") && !s.starts_with("btn/round");
    wide = wide || s.starts_with("bar/") || s.starts_with("ad/banner") || s == sprite::kTitleRibbon ||
           s == sprite::kToast || s.starts_with("switch/");
    float side = std::min(cellW - 8, cellH - 28);
    float sw = wide ? cellW - 8 : side, sh = wide ? side * 0.5f : side;
    // Centres the picture in the part of the cell above the caption, which starts 24 units from
    // the cell's bottom.
    Node* pic = Box(w, "pic", cell, (cellW - sw) * 0.5f, 2 + (cellH - 26 - sh) * 0.5f, sw, sh);
    auto* img = pic->AddComponent<engine::Image>(s);
    // A partial fill shows how the bar looks when cut short.
    if (s == sprite::kProgressFill) img->fillAmount = 0.65f;
    Node* cap = Box(w, "name", cell, 1, cellH - 24, cellW - 2, 22);
    Text(cap, s, 15, Color::Hex(0xFFFFFF, 0.92f))->wrap = false;
  }

  Node* panel = Box(w, "Languages", root, margin, cs.y - langBlock - margin * 0.5f, cs.x - 2 * margin, langBlock);
  panel->AddComponent<engine::Image>(sprite::kPanel);
  float colW = (cs.x - 2 * margin - 80) / 2;
  for (size_t i = 0; i < std::size(kSamples); ++i) {
    // The division must stay in integers: sample 10 gives column 1, row 1, so y = 32 + 44 = 76.
    // The 18 samples fill two columns of nine; a nineteenth would start a third column beyond the
    // panel.
    float x = 40 + (i / 9) * colW, y = 32 + (i % 9) * langH;
    Node* tag = Box(w, std::string(kSamples[i].language) + "Tag", panel, x, y, 150, langH);
    auto* t = Text(tag, kSamples[i].language, 17, Color::Hex(0x8A6A4A));
    t->align = engine::TextAlign::Left;
    Node* line = Box(w, kSamples[i].language, panel, x + 150, y, colW - 160, langH);
    auto* l = Text(line, kSamples[i].text, 27, Color::Hex(0x5A3B22), true);
    l->align = engine::TextAlign::Left;
  }
}

}  // namespace

void RegisterGalleryScene() { engine::Scenes::Register(kGalleryScene, Build); }

}  // namespace art
