// Game pieces: Minesweeper cells, wood blocks, 2048 and shoot-merge tiles (riddle pieces: SkinNumberRiddle.cpp).
#include <cmath>
#include <string>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;

// Longer labels get a smaller share of the tile height h so they still fit the face. The tile
// painters shorten the number first, so 16384 arrives as "16K" and takes the three-character size,
// while "1024K" has five characters and takes the smallest.
float NumberSize(const std::string& text, float h) {
  switch (text.size()) {
    case 1:
    case 2: return h * pal::kNumberLarge;
    case 3: return h * pal::kNumberMedium;
    case 4: return h * pal::kNumberSmall;
    default: return h * pal::kNumberTiny;
  }
}

// Fine grain lines across a wood face; faint so numbers stay readable.
void Grain(const Pen& p, const Rect& face, int seed) {
  int lines = 3;
  for (int i = 0; i < lines; ++i) {
    // The seed shifts each line a little so neighbouring tiles differ, yet the same seed gives the
    // same grain on every repaint. With seed 0 the three lines sit at about 0.17, 0.50 and 0.76 of
    // the face height; the largest possible t is about 0.77, so no line leaves the face.
    float t = (i + 0.6f + 0.25f * ((seed * 7 + i * 3) % 4) / 4.f) / (lines + 0.6f);
    float y = face.y0 + face.h() * t;
    float bow = face.h() * 0.04f * (((seed + i) % 2) ? 1 : -1);
    float x0 = face.x0 + face.w() * 0.12f, x1 = face.x1 - face.w() * 0.12f, xm = (x0 + x1) * 0.5f;
    // The floor of 0.8 keeps the lines from thinning away on small tiles.
    float w = std::max(face.h() * 0.018f, 0.8f);
    p.Line({x0, y}, {xm, y + bow}, w, {0.35f, 0.2f, 0.08f, 0.12f});
    p.Line({xm, y + bow}, {x1, y}, w, {0.35f, 0.2f, 0.08f, 0.12f});
  }
}

// Slab and SlabFace must get the same pressed flag and depth (false, 0.09), or the grain would no
// longer line up with the face it is drawn on.
void WoodTile(const Pen& p, const Rect& r, Color tone, int seed) {
  float rad = r.minSide() * 0.16f;
  Slab(p, r, rad, Lighten(tone, 0.18f), tone, Shade(tone, 0.62f), false, 0.09f);
  Grain(p, SlabFace(r, false, 0.09f).Inset(r.minSide() * 0.06f), seed);
}

// Only exact tile values have a tone of their own. Anything else, from 8192 up to the negative
// number that "wood2048/big" brings, ends in the dark brown default.
Color Tile2048Tone(int v) {
  switch (v) {
    case 2: return pal::H(0xF6E2BC);
    case 4: return pal::H(0xEFD09A);
    case 8: return pal::H(0xF0B36B);
    case 16: return pal::H(0xEC9A52);
    case 32: return pal::H(0xE57F43);
    case 64: return pal::H(0xD9632F);
    case 128: return pal::H(0xEDC95E);
    case 256: return pal::H(0xE6BA46);
    case 512: return pal::H(0xDDA733);
    case 1024: return pal::H(0xCF9124);
    case 2048: return pal::H(0xF5C225);
    case 4096: return pal::H(0x9A6536);
    default: return pal::H(0x6E4426);
  }
}

// Picks a tone by how often v can be halved before it reaches 2: 2 gives index 0, 4 gives 1, 1024
// gives 9. With ten tones the cycle then restarts, so 2048 looks like 2.
Color ShootTone(int v) {
  static constexpr Color kCycle[] = {pal::H(0x5BC0EB), pal::H(0x9BC53D), pal::H(0xFDB833), pal::H(0xFA7921),
                                     pal::H(0xE55934), pal::H(0xC04ABC), pal::H(0x6C63FF), pal::H(0x1FAB89),
                                     pal::H(0xFF6F91), pal::H(0x2D9CDB)};
  int k = 0;
  while (v > 2 && k < 40) v >>= 1, ++k;
  return kCycle[k % 10];
}

// Shortens only when nothing is lost to rounding: 8192 stays as it is, 16384 becomes 16K, 1048576
// becomes 1024K. The test for 1000 comes before the one for 1024 because some values pass both:
// 128000 reads 128K, not 125K.
std::string ShortNumber(int v) {
  if (v >= 1000000 && v % 1000000 == 0) return std::to_string(v / 1000000) + "M";
  if (v >= 10000 && v % 1000 == 0) return std::to_string(v / 1000) + "K";
  if (v >= 10000 && v % 1024 == 0) return std::to_string(v / 1024) + "K";
  return std::to_string(v);
}

void CoveredCell(const Pen& p, const Rect& r, bool pressed) {
  Slab(p, r.Inset(r.minSide() * 0.03f), r.minSide() * 0.16f, pal::kCellTop, pal::kCellBottom, pal::kCellLip, pressed,
       0.1f);
}

// y grows upwards, so the face leaves 8% of edge colour at the top and 4% elsewhere; the heavier
// top edge makes the cell look sunk.
void OpenedCell(const Pen& p, const Rect& r, Color face) {
  Rect b = r.Inset(r.minSide() * 0.03f);
  float rad = r.minSide() * 0.14f;
  p.RR(b, rad, pal::kOpenEdge);
  p.RR({b.x0 + b.w() * 0.04f, b.y0 + b.h() * 0.04f, b.x1 - b.w() * 0.04f, b.y1 - b.h() * 0.08f}, rad * 0.85f, face);
}

void Slot(const Pen& p, const Rect& r, Color base) {
  Rect b = r.Inset(r.minSide() * 0.04f);
  float rad = r.minSide() * 0.14f;
  p.RR(b, rad, Shade(base, 0.8f));
  p.RR({b.x0 + b.w() * 0.05f, b.y0 + b.h() * 0.03f, b.x1 - b.w() * 0.05f, b.y1 - b.h() * 0.1f}, rad * 0.8f, base);
}

// The frame thickness e is 2.2% of the short side but at least 3, and the corner radius stops at
// 40. A board 1000 units wide gets e = 22 and radius 40 instead of 50.
void Board(const Pen& p, const Rect& r, Color frame, Color field) {
  float rad = std::min(r.minSide() * 0.05f, 40.f), e = std::max(r.minSide() * 0.022f, 3.f);
  p.RR(r.Inset(e * 0.5f).Offset(0, -e * 0.6f), rad, {0, 0, 0, 0.32f}, e * 1.5f);
  p.Grad(r.Inset(e * 0.6f), rad, Lighten(frame, 0.12f), Shade(frame, 0.85f));
  Rect in = r.Inset(e * 1.6f);
  // The darker field goes first and slightly higher, so about half of e stays visible above the
  // lighter field as an inner shadow under the frame's top edge.
  p.RR(in.Offset(0, e * 0.25f), rad * 0.7f, Shade(field, 0.7f));
  p.RR(in.Inset(0, e * 0.2f).Offset(0, -e * 0.1f), rad * 0.7f, field);
}

using namespace sprite;

// Serves both covered names; the name alone decides whether the slab is pressed.
void PaintMineCovered(const Pen& p, std::string_view name, const Rect& r, float) {
  CoveredCell(p, r, name == kMineCoveredPressed);
}

void PaintMineOpened(const Pen& p, std::string_view, const Rect& r, float) {
  OpenedCell(p, r, pal::kOpenFace);
}

void PaintMineExploded(const Pen& p, std::string_view, const Rect& r, float) {
  OpenedCell(p, r, pal::kExplode);
  PaintSprite(p, kMine, r.Inset(r.minSide() * 0.14f));
}

// The range check guards the index into kMineNumbers, which is read with n itself, and it runs
// before any drawing so a refused name leaves the canvas untouched.
bool PaintMineNumFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  int n = NumberAfter(name, "mine/num/");
  if (n < 1 || n > 8) return false;
  OpenedCell(p, r, pal::kOpenFace);
  p.Text(std::to_string(n), r.Offset(0, r.h() * 0.01f), r.h() * 0.64f, pal::kMineNumbers[n]);
  return true;
}

void PaintMineBoard(const Pen& p, std::string_view, const Rect& r, float) {
  Board(p, r, pal::H(0x3F5E8C), pal::H(0xB9CCE0));
}

void PaintBlockBoard(const Pen& p, std::string_view, const Rect& r, float) {
  Board(p, r, pal::kBoardWood, pal::kBoardWoodDark);
}

void PaintBlockCellEmpty(const Pen& p, std::string_view, const Rect& r, float) {
  Slot(p, r, pal::kBoardSlot);
}

void PaintBlockCellShadow(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.minSide() * 0.05f), r.minSide() * 0.14f, {1, 1, 1, 0.38f});
}

// The index k picks the tone and also seeds the grain, so each colour has its own fixed grain.
bool PaintBlockWoodFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  int k = NumberAfter(name, "block/wood/");
  if (k < 0 || k >= sprite::kBlockColorCount) return false;
  WoodTile(p, r.Inset(r.minSide() * 0.02f), pal::kWoodTones[k], k);
  return true;
}

void PaintWoodBoard(const Pen& p, std::string_view, const Rect& r, float) {
  Board(p, r, pal::kBoardWood, pal::H(0xA8744A));
}

void PaintWoodBoardCell(const Pen& p, std::string_view, const Rect& r, float) {
  Slot(p, r, pal::H(0x8E5E38));
}

// A negative number is accepted only for "wood2048/big", which becomes a dark tile without a
// label, as does a value of 0.
bool PaintWood2048Family(const Pen& p, std::string_view name, const Rect& r, float) {
  int v = NumberAfter(name, "wood2048/");
  if (v < 0 && name != "wood2048/big") return false;
  Color tone = Tile2048Tone(v);
  WoodTile(p, r.Inset(r.minSide() * 0.03f), tone, v);
  if (v > 0) {
    std::string t = ShortNumber(v);
    // Repeats the inset and depth used for the tile above so that the label is centred on its
    // face, not on the whole slab.
    Rect face = SlabFace(r.Inset(r.minSide() * 0.03f), false, 0.09f);
    if (v <= 4) p.Text(t, face, NumberSize(t, r.h()), pal::kInk);
    else p.TextShadowed(t, face, NumberSize(t, r.h()), pal::kTextLight);
  }
  return true;
}

void PaintShootBoard(const Pen& p, std::string_view, const Rect& r, float) {
  Board(p, r, pal::H(0x2F3D5C), pal::H(0x1E2840));
}

void PaintShootColumn(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.w() * 0.04f, 0), r.w() * 0.16f, {1, 1, 1, 0.06f});
}

void PaintShootAim(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.w() * 0.03f, 0), r.w() * 0.16f, {1, 1, 1, 0.16f});
  p.RR(r.Inset(r.w() * 0.3f, 0).Frac(0, 0, 1, 0.02f), 2, {1, 1, 1, 0.4f});
}

// Values below 2 are refused except for "shoot/big", which is painted as a plain grey tile with no
// number.
bool PaintShootFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  int v = NumberAfter(name, "shoot/");
  if (v < 2 && name != "shoot/big") return false;
  Color tone = v > 0 ? ShootTone(v) : pal::H(0x444B5A);
  Rect b = r.Inset(r.minSide() * 0.04f);
  Slab(p, b, b.minSide() * 0.2f, Lighten(tone, 0.2f), tone, Shade(tone, 0.6f), false, 0.1f);
  if (v > 0) {
    std::string t = ShortNumber(v);
    p.TextShadowed(t, SlabFace(b, false, 0.1f), NumberSize(t, r.h()), pal::kTextLight);
  }
  return true;
}

constexpr NamedPainter kNamed[] = {
    {kMineCovered, PaintMineCovered},
    {kMineCoveredPressed, PaintMineCovered},
    {kMineOpened, PaintMineOpened},
    {kMineExploded, PaintMineExploded},
    {kMineBoard, PaintMineBoard},
    {kBlockBoard, PaintBlockBoard},
    {kBlockCellEmpty, PaintBlockCellEmpty},
    {kBlockCellShadow, PaintBlockCellShadow},
    {kWoodBoard, PaintWoodBoard},
    {kWoodBoardCell, PaintWoodBoardCell},
    {kShootBoard, PaintShootBoard},
    {kShootColumn, PaintShootColumn},
    {kShootAim, PaintShootAim},
};

// Each prefix is repeated in its painter's NumberAfter call, so the two strings have to change
// together.
constexpr PrefixPainter kFamilies[] = {
    {"mine/num/", PaintMineNumFamily},
    {"block/wood/", PaintBlockWoodFamily},
    {"wood2048/", PaintWood2048Family},
    {"shoot/", PaintShootFamily},
};

}  // namespace

// The table is built on the first call and the same object is returned from then on.
const PainterTable& BoardPainters() {
  static const PainterTable table{kNamed, kFamilies};
  return table;
}


}  // namespace art::skin
