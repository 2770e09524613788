// Number Riddle pieces: wooden number tiles, the board frames with their cell wells, the
// chooser's plates, the hard-mode disc, the board screen's backdrop and the result rays.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;

constexpr Color kTileWood = pal::H(0xE9B872);
constexpr Color kTileWoodHome = pal::H(0xF3CF86);
constexpr Color kTileInk = pal::H(0x4A2A12);
constexpr Color kFrameWood = pal::H(0x8A5530);
constexpr Color kWellWood = pal::H(0x5A3419);

// A wooden tile: bevelled slab, a few grain strokes, and a number burnt into it. The number
// takes most of the face so an 8x8 tile stays legible on a phone.
void WoodNumberTile(const Pen& p, const Rect& r, int number, bool home) {
  const Color tone = home ? kTileWoodHome : kTileWood;
  const Rect b = r.Inset(r.minSide() * 0.02f);
  const float rad = b.minSide() * 0.14f;
  Slab(p, b, rad, Lighten(tone, 0.22f), tone, Shade(tone, 0.58f), false, 0.08f);
  // SlabFace must get the same rect, pressed flag and depth as the Slab call, or the grain and
  // digits would sit off the painted face.
  const Rect face = SlabFace(b, false, 0.08f);
  // Grain: three faint bows across the face, varied by the number.
  for (int i = 0; i < 3; ++i) {
    // The remainder shifts a stroke by 0, 0.2 or 0.4 of a step. For number 7 the remainders are 2,
    // 0 and 1, which puts the strokes at about 0.31, 0.47 and 0.81 of the face height.
    const float t = (static_cast<float>(i) + 0.7f + 0.2f * static_cast<float>((number * 5 + i) % 3)) / 3.6f;
    const float y = face.y0 + face.h() * t;
    // Strokes bow up and down in turn. Testing for a nonzero remainder also covers the -1 of a
    // blank tile.
    const float bow = face.h() * 0.035f * (((number + i) % 2) ? 1.f : -1.f);
    const float x0 = face.x0 + face.w() * 0.1f, x1 = face.x1 - face.w() * 0.1f, xm = (x0 + x1) * 0.5f;
    const float w = std::max(face.h() * 0.016f, 0.8f);
    p.Line({x0, y}, {xm, y + bow}, w, {0.42f, 0.24f, 0.08f, 0.16f});
    p.Line({xm, y + bow}, {x1, y}, w, {0.42f, 0.24f, 0.08f, 0.16f});
  }
  // A negative number asks for a blank tile, as PaintTile does; zero is still drawn.
  if (number < 0) return;
  const std::string t = std::to_string(number);
  // On a face 100 high, 7 is drawn at size 66 and 12 at size 56.
  const float size = face.h() * (t.size() == 1 ? 0.66f : 0.56f);
  // Carved look: a light edge below, the dark number on top.
  p.Text(t, face.Offset(0, -size * 0.045f), size, {1, 0.93f, 0.78f, 0.7f});
  p.Text(t, face, size, kTileInk);
}

// Sizes follow the shorter side: at 600 the corner radius is 27 and e is 12, so the shadow drops
// 9.6 and the pale overlay starts 7.2 inside, leaving a darker rim.
void Frame(const Pen& p, const Rect& r) {
  const float rad = r.minSide() * 0.045f, e = r.minSide() * 0.02f;
  p.RR(r.Offset(0, -e * 0.8f), rad, {0, 0, 0, 0.35f}, e * 1.8f);
  p.Grad(r, rad, Lighten(kFrameWood, 0.15f), Shade(kFrameWood, 0.8f));
  p.RR(r.Inset(e * 0.6f), rad * 0.9f, {1, 1, 1, 0.06f});
}

// The frame of an n x n board in the geometry the tiles use (about 610 units across, the
// first cell centred `lead` from the top-left corner), with one well per cell.
void BoardWithWells(const Pen& p, const Rect& r, int n) {
  Frame(p, r);
  // Both arrays are indexed by n - 3, so n must be 3 to 8. Lead and pitch belong together: for n =
  // 3, 105 + 2 * 200 = 505, which leaves 105 of the 610 units on the far side too. Changing one
  // without the other puts the wells off centre.
  static constexpr float kLead[] = {105, 80, 65, 55, 48, 43};
  static constexpr float kPitch[] = {200, 150, 120, 100, 86, 75};
  const float unit = r.w() / 610.f;
  const float lead = kLead[n - 3] * unit, pitch = kPitch[n - 3] * unit;
  // n - 0.48 is (n - 1) + 0.52, so the field reaches 0.52 of a pitch past the centres of the outer
  // cells on all four sides.
  const Rect field{r.x0 + lead - pitch * 0.52f, r.y1 - lead - pitch * (static_cast<float>(n) - 0.48f),
                   r.x0 + lead + pitch * (static_cast<float>(n) - 0.48f), r.y1 - lead + pitch * 0.52f};
  p.RR(field.Inset(-pitch * 0.04f), pitch * 0.16f, Shade(kWellWood, 0.8f));
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col) {
      // y grows upwards, so row 0 is the top row and later rows are subtracted from y1.
      const Vec2 c{r.x0 + lead + pitch * static_cast<float>(col), r.y1 - lead - pitch * static_cast<float>(row)};
      const float h = pitch * 0.46f;
      const Rect well{c.x - h, c.y - h, c.x + h, c.y + h};
      p.RR(well, pitch * 0.12f, kWellWood);
      p.RR(well.Frac(0.06f, 0.55f, 0.94f, 0.94f), pitch * 0.1f, {0, 0, 0, 0.12f});
    }
}

void Rays(const Pen& p, const Rect& r) {
  const Vec2 c = r.center();
  const float len = r.minSide() * 0.5f;
  constexpr int kRays = 14;
  for (int i = 0; i < kRays; ++i) {
    // Rays start 2 pi / 14, about 0.45 radians, apart and span 0.16, so the gaps are wider than
    // the rays.
    const float a0 = static_cast<float>(i) * 6.2831853f / kRays, a1 = a0 + 0.16f;
    p.Poly({c, {c.x + std::cos(a0) * len, c.y + std::sin(a0) * len}, {c.x + std::cos(a1) * len, c.y + std::sin(a1) * len}},
           {1, 0.92f, 0.55f, 0.22f});
  }
  p.Circle(c, len * 0.45f, {1, 0.95f, 0.7f, 0.25f}, len * 0.3f);
}

void PaintFrame(const Pen& p, std::string_view, const Rect& r, float) { Frame(p, r); }

void PaintTile(const Pen& p, std::string_view name, const Rect& r, float) {
  WoodNumberTile(p, r, -1, name == sprite::kRiddleTileCorrect);
}

void PaintShadow(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.minSide() * 0.04f), r.minSide() * 0.16f, {0.12f, 0.05f, 0, 0.45f}, r.minSide() * 0.06f);
}

// Having an entry in kNamed lets PaintSprite report the name as painted although nothing is drawn.
void PaintNothing(const Pen&, std::string_view, const Rect&, float) {}

void PaintLevelPlate(const Pen& p, std::string_view name, const Rect& r, float) {
  const bool locked = name == sprite::kRiddleLevelLocked;
  const auto& t = locked ? pal::kGrey : pal::kOrange;
  Slab(p, r, std::min(r.w(), r.h()) * 0.24f, t.top, t.bottom, t.lip, false, 0.1f);
  // The lock is looked up by name in the joined tables. The result is ignored, so an unknown name
  // would leave the plate bare.
  if (locked) PaintSprite(p, sprite::kLock, SlabFace(r, false, 0.1f).Square(0.5f));
}

void PaintLockPlate(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.minSide() * 0.06f), r.minSide() * 0.3f, {0.25f, 0.12f, 0.04f, 0.55f});
}

void PaintCountdown(const Pen& p, std::string_view, const Rect& r, float) {
  const Vec2 c = r.center();
  const float rad = r.minSide() * 0.5f;
  p.Circle(c + Vec2{0, -rad * 0.03f}, rad * 0.98f, {0, 0, 0, 0.35f}, rad * 0.06f);
  p.Circle(c, rad * 0.95f, pal::H(0xC8402F, 0.92f));
  p.Circle(c, rad * 0.82f, pal::H(0xE85A44, 0.95f));
  p.Arc(c, rad * 0.88f, 0, 360, rad * 0.035f, {1, 1, 1, 0.5f});
}

void PaintBackdrop(const Pen& p, std::string_view, const Rect& r, float) {
  p.Grad(r, 0, pal::H(0x6B3F22), pal::H(0x3E2312));
  // Broad planks with faint seams.
  const float plank = std::max(r.w() / 6.f, 1.f);
  for (float x = r.x0 + plank; x < r.x1; x += plank) p.Line({x, r.y0}, {x, r.y1}, plank * 0.02f, {0, 0, 0, 0.18f});
  p.Circle(r.center() + Vec2{0, r.h() * 0.1f}, r.w() * 0.5f, {1, 0.85f, 0.6f, 0.08f}, r.w() * 0.35f);
}

void PaintRays(const Pen& p, std::string_view, const Rect& r, float) { Rays(p, r); }

bool PaintBoardFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  const int n = NumberAfter(name, "riddle/board/");
  // This also turns away the -1 that NumberAfter gives for no number, and keeps the array lookups
  // in BoardWithWells in range.
  if (n < 3 || n > 8) return false;
  BoardWithWells(p, r, n);
  return true;
}

bool PaintTileFamily(const Pen& p, std::string_view name, const Rect& r, float) {
  const int n = NumberAfter(name, "riddle/tile/");
  if (n < 0) return false;
  WoodNumberTile(p, r, n, false);
  return true;
}

constexpr NamedPainter kNamed[] = {
    {sprite::kRiddleBoard, PaintFrame},
    {sprite::kRiddleTile, PaintTile},
    {sprite::kRiddleTileCorrect, PaintTile},
    {sprite::kRiddleTileShadow, PaintShadow},
    {sprite::kRiddleTileShadowOff, PaintNothing},
    {sprite::kRiddleLevelOpen, PaintLevelPlate},
    {sprite::kRiddleLevelLocked, PaintLevelPlate},
    {sprite::kRiddleLock, PaintLockPlate},
    {sprite::kRiddleCountdown, PaintCountdown},
    {sprite::kRiddleBackground, PaintBackdrop},
    {sprite::kRiddleRays, PaintRays},
};

// The painters parse the name again with their own copy of the prefix, so change both together; on
// a mismatch NumberAfter finds no number and the painter returns false.
constexpr PrefixPainter kFamilies[] = {
    {"riddle/board/", PaintBoardFamily},
    {"riddle/tile/", PaintTileFamily},
};

}  // namespace

const PainterTable& NumberRiddlePainters() {
  // The table holds spans, not copies, and relies on both arrays lasting for the whole program.
  static const PainterTable table{kNamed, kFamilies};
  return table;
}

}  // namespace art::skin
