// Wood 2048: the board, its empty cells, the tiles and their shadow. The tiles go from pale
// maple to dark walnut as the number grows; from 128 on a gold inlay marks the big ones.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;

constexpr float kInset = 0.03f;
constexpr float kDepth = 0.09f;

// Steps of two from 2 (step 1): each a little deeper in tone than the one before.
constexpr Color kRamp[] = {
    pal::H(0xF6E2BC), pal::H(0xEFD09A), pal::H(0xE8B878), pal::H(0xE0A25E), pal::H(0xD68C4A), pal::H(0xC9773B),
    pal::H(0xBB6632), pal::H(0xAC572B), pal::H(0x9C4A25), pal::H(0x8B3E20), pal::H(0x7A331C), pal::H(0x692A18),
};
constexpr Color kBigTone = pal::H(0x4A2412);
constexpr Color kCellTone = pal::H(0x8E5E38);

// Counts the halvings down to 1, the base-2 logarithm rounded down: 8 gives 3, and 1, 0 or a
// negative number gives 0.
int StepOf(int v) {
  int k = 0;
  while (v > 1 && k < 40) v >>= 1, ++k;
  return k;
}

// Step k uses entry k - 1, so 2 gets the first tone and 4096, step 12, the last. From 8192 on, and
// below 2, the tone is kBigTone.
Color ToneOf(int v) {
  const int k = StepOf(v);
  if (v <= 0 || k < 1 || k > static_cast<int>(std::size(kRamp))) return kBigTone;
  return kRamp[k - 1];
}

// The largest size at which the number fits the face: up to five digits stay readable.
float NumberFit(const std::string& text, const Rect& face) {
  // Short numbers are limited by height, longer ones by width, counting a digit as 0.6 of the size
  // wide. On a 100 by 100 face "16" gets min(62, 75) = 62 and "2048" gets min(54, 37.5) = 37.5.
  const float byHeight = face.h() * (text.size() <= 2 ? 0.62f : 0.54f);
  const float byWidth = face.w() * 0.9f / (0.6f * static_cast<float>(text.size()));
  return std::min(byHeight, byWidth);
}

// A v of 0 or below means the tile without a number: kBigTone, the inlay and no text.
void Tile(const Pen& p, const Rect& r, int v) {
  const Rect b = r.Inset(r.minSide() * kInset);
  WoodTile(p, b, ToneOf(v), v);
  const Rect face = SlabFace(b, false, kDepth);
  if (v >= 128 || v <= 0) {
    // a thin gold inlay just inside the face
    const float w = std::max(b.minSide() * 0.022f, 1.f);
    const Rect in = face.Inset(b.minSide() * 0.07f);
    const Color gold = WithAlpha(pal::kGold, 0.85f);
    p.Line({in.x0, in.y0}, {in.x1, in.y0}, w, gold);
    p.Line({in.x1, in.y0}, {in.x1, in.y1}, w, gold);
    p.Line({in.x1, in.y1}, {in.x0, in.y1}, w, gold);
    p.Line({in.x0, in.y1}, {in.x0, in.y0}, w, gold);
  }
  if (v <= 0) return;
  const std::string t = std::to_string(v);
  const float size = NumberFit(t, face);
  // The three palest tones need dark ink to stay readable; from 16 on the deeper wood takes light
  // text, and gold from 128.
  if (v <= 8)
    p.Text(t, face, size, pal::kInk);
  else
    p.TextShadowed(t, face, size, v >= 128 ? pal::kGoldLight : pal::kTextLight);
}

void Slot(const Pen& p, const Rect& r, Color base) {
  const Rect b = r.Inset(r.minSide() * 0.04f);
  const float rad = r.minSide() * 0.14f;
  p.RR(b, rad, Shade(base, 0.8f));
  p.RR({b.x0 + b.w() * 0.05f, b.y0 + b.h() * 0.03f, b.x1 - b.w() * 0.05f, b.y1 - b.h() * 0.1f}, rad * 0.8f, base);
}

void Frame(const Pen& p, const Rect& r) {
  // The radius stops growing at 40 and the edge unit e never falls below 3: a short side of 1000
  // gives 40 and 22, one of 100 gives 5 and 3.
  const float rad = std::min(r.minSide() * 0.05f, 40.f), e = std::max(r.minSide() * 0.022f, 3.f);
  p.RR(r.Inset(e * 0.5f).Offset(0, -e * 0.6f), rad, {0, 0, 0, 0.32f}, e * 1.5f);
  p.Grad(r.Inset(e * 0.6f), rad, Lighten(pal::kBoardWood, 0.12f), Shade(pal::kBoardWood, 0.85f));
  const Rect in = r.Inset(e * 1.6f);
  const Color field = pal::H(0xA8744A);
  // Only a strip of this dark layer along the y1 edge stays uncovered, because the field painted
  // over it is shorter and shifted the other way.
  p.RR(in.Offset(0, e * 0.25f), rad * 0.7f, Shade(field, 0.7f));
  p.RR(in.Inset(0, e * 0.2f).Offset(0, -e * 0.1f), rad * 0.7f, field);
}

void PaintBoardFrame(const Pen& p, std::string_view, const Rect& r, float) { Frame(p, r); }

void PaintCell(const Pen& p, std::string_view, const Rect& r, float) { Slot(p, r, kCellTone); }

// One picture for the frame and every cell: one blit a frame instead of seventeen.
void PaintGrid(const Pen& p, std::string_view, const Rect& r, float) {
  Frame(p, r);
  const Vec2 c = r.center();
  // Both sizes come from the width alone, so the cells stay square whatever the height. Tiles laid
  // over this picture line up only if placed by the same two fractions.
  const float pitch = r.w() * sprite::kWood2048GridPitch, cell = r.w() * sprite::kWood2048GridCell;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const float x = c.x + (static_cast<float>(col) - 1.5f) * pitch, y = c.y + (1.5f - static_cast<float>(row)) * pitch;
      Slot(p, {x - cell / 2, y - cell / 2, x + cell / 2, y + cell / 2}, kCellTone);
    }
}

void PaintShadow(const Pen& p, std::string_view, const Rect& r, float) {
  const Rect b = r.Inset(r.w() * 0.05f, r.h() * 0.12f);
  p.RR(b, b.h() * 0.45f, {0.2f, 0.1f, 0.03f, 0.5f}, r.h() * 0.25f);
}

void PaintPlate(const Pen& p, std::string_view, const Rect& r, float) {
  const float rad = r.minSide() * 0.3f;
  // Painted first and shifted, so a dark rim stays visible below the face and gives the plate its
  // thickness.
  p.RR(r.Offset(0, -r.h() * 0.05f), rad, Shade(pal::kBoardWoodDark, 0.8f));
  p.Grad(r.Inset(0, r.h() * 0.02f), rad, Lighten(pal::kBoardWood, 0.1f), pal::kBoardWoodDark);
}

bool PaintTileFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  const int v = NumberAfter(name, "wood2048/");
  // A negative v is accepted only for the big tile; any other such name is declined before
  // anything is drawn.
  if (v < 0 && name != "wood2048/big") return false;
  Tile(p, r, v);
  return true;
}

constexpr NamedPainter kNamed[] = {
    {sprite::kWoodBoard, PaintBoardFrame},     {sprite::kWoodBoardCell, PaintCell},
    {sprite::kWood2048Grid, PaintGrid},        {sprite::kWood2048Shadow, PaintShadow},
    {sprite::kWood2048Plate, PaintPlate},
};

constexpr PrefixPainter kFamilies[] = {{"wood2048/", PaintTileFamily}};

}  // namespace

const PainterTable& Wood2048Painters() {
  static const PainterTable table{kNamed, kFamilies};
  return table;
}

}  // namespace art::skin
