// Backgrounds, the logo, the hub's game cards and the ad frames.
#include <cmath>
#include <functional>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;

// A spot is x and y as fractions of r, then a radius as a fraction of the shorter side. On a 400 x
// 800 rect the first lies at (48, 680) from the lower-left corner with radius 64.
void Bokeh(const Pen& p, const Rect& r, Color c) {
  static constexpr float kSpots[][3] = {{0.12f, 0.85f, 0.16f}, {0.82f, 0.72f, 0.22f}, {0.3f, 0.3f, 0.12f},
                                        {0.9f, 0.18f, 0.18f}, {0.55f, 0.55f, 0.08f}, {0.18f, 0.06f, 0.1f}};
  for (auto& s : kSpots) p.Circle({r.x0 + r.w() * s[0], r.y0 + r.h() * s[1]}, r.minSide() * s[2], c, r.minSide() * 0.04f);
}

void Planks(const Pen& p, const Rect& r) {
  p.Grad(r, 0, pal::H(0xC98D58), pal::H(0xA8683A));
  // The floor of 8 keeps the plank count low on small rects.
  float ph = std::max(r.minSide() / 6.f, 8.f);
  int i = 0;
  // Seams climb from the bottom, a dark line with a pale one above it. The joint and grain drawn
  // in a pass belong to the plank below the seam, so the strip above the last seam gets neither.
  for (float y = r.y0 + ph; y < r.y1; y += ph, ++i) {
    p.RR({r.x0, y - ph * 0.03f, r.x1, y + ph * 0.03f}, 0, {0.3f, 0.16f, 0.06f, 0.35f});
    p.RR({r.x0, y + ph * 0.03f, r.x1, y + ph * 0.07f}, 0, {1, 1, 1, 0.08f});
    // Multiplying by 37 scatters the joints without random state, so repaints match: planks 0 to 3
    // get theirs at 0.05, 0.75, 0.45 and 0.15 of the width.
    float jx = r.x0 + r.w() * (((i * 37) % 10) / 10.f + 0.05f);
    p.RR({jx - ph * 0.02f, y - ph, jx + ph * 0.02f, y}, 0, {0.3f, 0.16f, 0.06f, 0.25f});
    for (int g = 1; g < 3; ++g)
      p.RR({r.x0, y - ph * g / 3.f - 0.6f, r.x1, y - ph * g / 3.f + 0.6f}, 0, {0.35f, 0.2f, 0.08f, 0.07f});
  }
}

// Card: rounded tile with a coloured top for the picture and a light strip for the title.
Rect Card(const Pen& p, const Rect& r, Color top, Color bottom) {
  float rad = std::min(r.minSide() * 0.1f, 48.f);
  SoftShadow(p, r.Offset(0, -r.h() * 0.015f), rad, 0.3f);
  Rect b = r.Inset(r.minSide() * 0.025f);
  p.RR(b, rad, Shade(bottom, 0.7f));
  // Raising the bottom edge by 2.5% leaves the darker base showing as a lip.
  Rect face{b.x0, b.y0 + b.h() * 0.025f, b.x1, b.y1};
  p.Grad(face, rad, top, bottom);
  Rect strip{face.x0 + face.w() * 0.05f, face.y0 + face.h() * 0.05f, face.x1 - face.w() * 0.05f, face.y0 + face.h() * 0.27f};
  p.RR(strip, rad * 0.6f, {1, 1, 1, 0.9f});
  p.RR({face.x0 + rad, face.y1 - face.h() * 0.05f, face.x1 - rad, face.y1 - face.h() * 0.025f}, rad * 0.2f,
       {1, 1, 1, 0.3f});
  // Returns the area above the title strip for the picture. With a face 100 high the strip covers
  // 5 to 27, leaving 73.
  return {face.x0, strip.y1, face.x1, face.y1};
}

// Calls cell once for each of the n x n squares before returning, so callbacks may capture locals
// by reference. Row y = 0 is the bottom one; callers whose data lists the top row first must flip
// it. The squares touch, and callers inset them where they want gaps.
void MiniGrid(const Pen& p, const Rect& area, int n, const std::function<void(int, int, const Rect&)>& cell) {
  Rect sq = area.Square(0.82f);
  float s = sq.w() / n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) cell(x, y, {sq.x0 + x * s, sq.y0 + y * s, sq.x0 + (x + 1) * s, sq.y0 + (y + 1) * s});
  (void)p;
}

using namespace sprite;

void PaintLoadingBackground(const Pen& p, std::string_view name, const Rect& r, float) {
  bool hub = name == kHubBackground;
  p.Grad(r, 0, hub ? pal::kHubSkyTop : pal::H(0x4AA8F0), hub ? pal::kHubSkyBottom : pal::H(0x2A3F9C));
  Bokeh(p, r, {1, 1, 1, 0.08f});
}

void PaintWoodBackground(const Pen& p, std::string_view, const Rect& r, float) {
  Planks(p, r);
}

void PaintLoadingLogo(const Pen& p, std::string_view, const Rect& r, float) {
  // Equal x fractions give a zero-width rect on the centre line, which the negative inset widens
  // by 0.32 of the height to each side. That matches the 0.64 of height kept, so the badge is
  // square before Square() is applied.
  Rect badge = r.Frac(0.5f, 0.36f, 0.5f, 1).Inset(-r.h() * 0.32f, 0);
  badge = badge.Square();
  Slab(p, badge, badge.h() * 0.24f, pal::kOrange.top, pal::kOrange.bottom, pal::kOrange.lip, false, 0.08f);
  Rect f = SlabFace(badge, false, 0.08f).Square(0.7f);
  float g = f.w() * 0.06f, s = (f.w() - g) / 2;
  const Color tones[4] = {pal::kWoodTones[0], pal::H(0x5BC0EB), pal::H(0x9BC53D), pal::kRed.bottom};
  for (int i = 0; i < 4; ++i) {
    // Integer division makes i / 2 the row, counted from the bottom, so tones[0] lands at the
    // lower left.
    float x = f.x0 + (i % 2) * (s + g), y = f.y0 + (i / 2) * (s + g);
    Slab(p, {x, y, x + s, y + s}, s * 0.2f, Lighten(tones[i], 0.2f), tones[i], Shade(tones[i], 0.6f), false, 0.1f);
  }
  Rect title = r.Frac(0, 0, 1, 0.32f);
  p.TextShadowed("Pocket Puzzles", title, std::min(title.h() * 0.7f, title.w() / 7.5f), pal::kTextLight);
}

void PaintCardMinesweeper(const Pen& p, std::string_view, const Rect& r, float) {
  Rect pic = Card(p, r, pal::H(0x6FC3FF), pal::H(0x3A7FD8));
  // The top-right cell is a covered one with the flag painted over it, and the bottom-left one is
  // exploded. Cells with an odd x + y show numbers: (1, 0) gives 1 + 1 % 3 = 2 and (0, 1) gives 1
  // + 2 % 3 = 3.
  MiniGrid(p, pic, 3, [&](int x, int y, const Rect& c) {
    if (x == 2 && y == 2) PaintSprite(p, "mine/covered", c), PaintSprite(p, kFlag, c.Inset(c.w() * 0.16f));
    else if ((x + y) % 2) PaintSprite(p, "mine/num/" + std::to_string(1 + (x + 2 * y) % 3), c);
    else if (x == 0 && y == 0) PaintSprite(p, "mine/exploded", c);
    else PaintSprite(p, "mine/covered", c);
  });
}

void PaintCardBlockPuzzle(const Pen& p, std::string_view, const Rect& r, float) {
  Rect pic = Card(p, r, pal::H(0xB483F0), pal::H(0x7A48C8));
  static constexpr int kShape[4][4] = {{0, 1, 1, 0}, {0, 1, 0, 0}, {2, 2, 2, 3}, {0, 0, 0, 3}};
  MiniGrid(p, pic, 4, [&](int x, int y, const Rect& c) {
    // kShape lists its top row first while y counts from the bottom, hence 3 - y. Zero means an
    // empty cell.
    int k = kShape[3 - y][x];
    PaintSprite(p, k ? BlockCell(k) : std::string(kBlockCellEmpty), c);
  });
}

void PaintCardWood2048(const Pen& p, std::string_view, const Rect& r, float) {
  Rect pic = Card(p, r, pal::H(0xFFC46B), pal::H(0xE07B2C));
  static constexpr int kVals[2][2] = {{2048, 4}, {8, 128}};
  MiniGrid(p, pic, 2, [&](int x, int y, const Rect& c) { PaintSprite(p, Tile2048(kVals[1 - y][x]), c.Inset(c.w() * 0.03f)); });
}

void PaintCardShootMerge(const Pen& p, std::string_view, const Rect& r, float) {
  Rect pic = Card(p, r, pal::H(0x5FE0C8), pal::H(0x1E9E9A));
  Rect sq = pic.Square(0.84f);
  float s = sq.w() / 3;
  static constexpr int kCol[3][3] = {{2, 8, 4}, {16, 2, 32}, {0, 64, 0}};
  // Rows are placed downwards from y1, so kCol needs no flip here. Zeros are skipped, and the
  // empty cell at the lower left makes room for the arrow.
  for (int cx = 0; cx < 3; ++cx)
    for (int cy = 0; cy < 3; ++cy)
      if (int v = kCol[cy][cx])
        PaintSprite(p, ShootTile(v), {sq.x0 + cx * s, sq.y1 - (cy + 1) * s, sq.x0 + (cx + 1) * s, sq.y1 - cy * s});
  Vec2 a{sq.x0 + s * 0.5f, sq.y0 + s * 0.1f}, b{sq.x0 + s * 0.5f, sq.y0 + s * 0.85f};
  p.Line(a, b, s * 0.12f, {1, 1, 1, 0.9f});
  p.Poly({{b.x - s * 0.22f, b.y - s * 0.1f}, {b.x + s * 0.22f, b.y - s * 0.1f}, {b.x, b.y + s * 0.18f}}, {1, 1, 1, 0.9f});
}

void PaintCardNumberRiddle(const Pen& p, std::string_view, const Rect& r, float) {
  Rect pic = Card(p, r, pal::H(0xFF9A9E), pal::H(0xE0506A));
  MiniGrid(p, pic, 3, [&](int x, int y, const Rect& c) {
    // Numbers run from the top left: (0, 2) gives 1 and (2, 1) gives 6. The bottom-right cell
    // would be 9 and is left out as the gap.
    int n = (2 - y) * 3 + x + 1;
    if (n < 9) PaintSprite(p, RiddleTile(n), c.Inset(c.w() * 0.02f));
  });
}

void PaintBannerStrip(const Pen& p, std::string_view, const Rect& r, float) {
  p.Grad(r, 0, pal::H(0xFAFBFC), pal::H(0xE4E8EE));
  p.RR({r.x0, r.y1 - std::max(r.h() * 0.03f, 1.f), r.x1, r.y1}, 0, pal::H(0xC5CCD6));
  // The tag is sized from the height alone, so it keeps its shape on a banner of any width: at 50
  // high it is 25 x 13.
  Rect tag{r.x0 + r.h() * 0.12f, r.y1 - r.h() * 0.36f, r.x0 + r.h() * 0.62f, r.y1 - r.h() * 0.1f};
  p.RR(tag, tag.h() * 0.25f, pal::kGold);
  p.Text("Ad", tag, tag.h() * 0.72f, pal::kInk);
}

void PaintHouseAdFrame(const Pen& p, std::string_view, const Rect& r, float) {
  float rad = std::min(r.minSide() * 0.06f, 32.f);
  SoftShadow(p, r.Offset(0, -r.h() * 0.01f), rad, 0.3f);
  p.RR(r.Inset(r.minSide() * 0.02f), rad, pal::H(0xFFFFFF));
  p.RR(r.Inset(r.minSide() * 0.05f), rad * 0.7f, pal::H(0xEEF1F5));
}

constexpr NamedPainter kNamed[] = {
    {kLoadingBackground, PaintLoadingBackground},
    {kHubBackground, PaintLoadingBackground},
    {kWoodBackground, PaintWoodBackground},
    {kLoadingLogo, PaintLoadingLogo},
    {kCardMinesweeper, PaintCardMinesweeper},
    {kCardBlockPuzzle, PaintCardBlockPuzzle},
    {kCardWood2048, PaintCardWood2048},
    {kCardShootMerge, PaintCardShootMerge},
    {kCardNumberRiddle, PaintCardNumberRiddle},
    {kBannerStrip, PaintBannerStrip},
    {kHouseAdFrame, PaintHouseAdFrame},
};

}  // namespace

const PainterTable& SceneryPainters() {
  // Only exact names are listed here; families keeps its empty default.
  static const PainterTable table{kNamed};
  return table;
}


}  // namespace art::skin
