// Shoot merge: the screen's backdrop, the board with its lanes, the tiles' shadow, the aiming
// line, the launcher pad and the glow of an open tool. The tiles themselves are the shared
// "shoot/<value>" slabs.
#include "art/SkinPainters.h"
#include "art/SpriteNames.h"

namespace art::skin {

namespace {

namespace pal = art::palette;
using namespace art::sprite;

void PaintBackground(const Pen& p, std::string_view, const Rect& r, float) {
  p.Grad(r, 0, pal::H(0x1A807C), pal::H(0x163F6C));  // deep enough for white text at 4.5:1
  // Soft bubbles in the card's teal, large and faint so the board stays the brightest thing.
  const float s = r.minSide();
  const Vec2 spots[] = {{0.12f, 0.88f}, {0.86f, 0.74f}, {0.2f, 0.32f}, {0.9f, 0.18f}, {0.55f, 0.55f}};
  const float radii[] = {0.16f, 0.22f, 0.12f, 0.18f, 0.3f};
  for (int i = 0; i < 5; ++i)
    p.Circle({r.x0 + r.w() * spots[i].x, r.y0 + r.h() * spots[i].y}, s * radii[i], {1, 1, 1, 0.05f}, s * 0.04f);
}

// One picture for the frame, the field and the lanes: a large opaque core is a plain copy for
// the software renderer, where separate translucent lanes would be blended each frame.
void PaintField(const Pen& p, std::string_view, const Rect& r, float) {
  const float u = r.w() / 640.f;  // board units: 6 x 100 cells, a 5-unit rim, 15 of frame
  const float rad = 34 * u;
  SoftShadow(p, r.Offset(0, -6 * u), rad, 0.35f);
  p.Grad(r.Inset(2 * u), rad, pal::H(0x46577C), pal::H(0x2B3855));
  const Rect field = r.Inset(15 * u);
  p.RR(field, rad * 0.6f, pal::H(0x1B2437));
  p.RR(field.Inset(u, u).Offset(0, -u), rad * 0.6f, pal::H(0x222D45));
  for (int c = 0; c < 6; ++c) {
    const float left = 5 + 100.f * static_cast<float>(c);
    const Rect lane{field.x0 + (left + 4) * u, field.y0 + 5 * u, field.x0 + (left + 96) * u, field.y1 - 5 * u};
    p.RR(lane, 16 * u, pal::H(0x2A3653));
  }
}

void PaintTileShadow(const Pen& p, std::string_view, const Rect& r, float) {
  p.RR(r.Inset(r.minSide() * 0.06f), r.minSide() * 0.2f, {0, 0, 0, 0.32f}, r.minSide() * 0.08f);
}

// A lit lane, a bright dashed core and an arrow at the top: visible over any tile colour.
void PaintAimLine(const Pen& p, std::string_view, const Rect& r, float) {
  const float w = r.w();
  const Vec2 c = r.center();
  p.RR(r.Inset(w * 0.06f, 0), w * 0.2f, {1, 1, 1, 0.14f});
  const float dash = w * 0.34f, gap = w * 0.22f, core = w * 0.09f;
  for (float y = r.y0 + gap; y + dash < r.y1 - w * 0.7f; y += dash + gap)
    p.RR({c.x - core / 2, y, c.x + core / 2, y + dash}, core / 2, {1, 1, 1, 0.85f});
  const float top = r.y1 - w * 0.12f;
  p.Poly({{c.x - w * 0.3f, top - w * 0.4f}, {c.x + w * 0.3f, top - w * 0.4f}, {c.x, top}}, {1, 1, 1, 0.95f});
}

void PaintLauncher(const Pen& p, std::string_view, const Rect& r, float) {
  const float s = r.minSide();
  SoftShadow(p, r.Offset(0, -s * 0.05f), s * 0.3f, 0.35f);
  p.Grad(r.Inset(s * 0.04f), s * 0.3f, pal::H(0x58688C), pal::H(0x2A3852));
  p.RR(r.Inset(s * 0.14f), s * 0.22f, {1, 1, 1, 0.08f});
  const float wing = r.w() * 0.12f, cy = r.center().y;
  p.Poly({{r.x0 + wing * 0.6f, cy}, {r.x0 + wing * 1.6f, cy + wing * 0.6f}, {r.x0 + wing * 1.6f, cy - wing * 0.6f}},
         pal::kGold);
  p.Poly({{r.x1 - wing * 0.6f, cy}, {r.x1 - wing * 1.6f, cy + wing * 0.6f}, {r.x1 - wing * 1.6f, cy - wing * 0.6f}},
         pal::kGold);
}

// A glowing frame only: the button's own face stays readable inside it.
void PaintToolGlow(const Pen& p, std::string_view, const Rect& r, float) {
  const float s = r.minSide(), t = s * 0.09f, blur = s * 0.06f;
  const Color c = WithAlpha(pal::kGold, 0.9f);
  const Rect in = r.Inset(s * 0.05f);
  p.RR({in.x0, in.y1 - t, in.x1, in.y1}, t / 2, c, blur);
  p.RR({in.x0, in.y0, in.x1, in.y0 + t}, t / 2, c, blur);
  p.RR({in.x0, in.y0, in.x0 + t, in.y1}, t / 2, c, blur);
  p.RR({in.x1 - t, in.y0, in.x1, in.y1}, t / 2, c, blur);
}

constexpr NamedPainter kNamed[] = {
    {kShootBackground, PaintBackground}, {kShootField, PaintField},       {kShootTileShadow, PaintTileShadow},
    {kShootAimLine, PaintAimLine},       {kShootLauncher, PaintLauncher}, {kShootToolGlow, PaintToolGlow},
};

}  // namespace

const PainterTable& ShootMergePainters() {
  static const PainterTable table{kNamed};
  return table;
}

}  // namespace art::skin
