// Icons: white glyphs with a soft drop shadow (so they sit on any button), or natural
// colours for things that have one (coins, gems, stars, flags, mines).
#include <cmath>
#include <functional>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;
constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGlyphShadow{0, 0, 0, 0.28f};

// Icon space: centre c, half side u, coordinates in -1..1.
struct Frame {
  Vec2 c;
  float u;
  // A shift in the rect's own units, added after scaling. It moves whatever goes through P or R,
  // while lengths from L stay unaffected.
  Vec2 dy;
  // With a 100 by 100 rect at the origin, IconFrame gives c = (50, 50) and u = 47, so P(-1, 0)
  // lands on (3, 50).
  Vec2 P(float x, float y) const { return {c.x + x * u + dy.x, c.y + y * u + dy.y}; }
  float L(float v) const { return v * u; }
  // Corners keep the order they are given in, so pass the lower left one first.
  Rect R(float x0, float y0, float x1, float y1) const {
    Vec2 a = P(x0, y0), b = P(x1, y1);
    return {a.x, a.y, b.x, b.y};
  }
};

// A white glyph painted twice: its shadow a little lower, then itself.
void Glyph(const Frame& f, const std::function<void(const Frame&, Color)>& draw) {
  // The draw function runs once per pass and must take positions and colour from its arguments.
  // Anything placed with the caller's own frame would not move with the shadow.
  Frame s = f;
  // The drop is 7% of the half side, about 3.3 units for a half side of 47.
  s.dy = {0, -f.u * 0.07f};
  draw(s, kGlyphShadow);
  draw(f, kWhite);
}

// Turns the points counter-clockwise about the icon's centre while they are still in icon units,
// then maps them with P. The frame's shift is therefore not rotated, and a shadow falls straight
// down whatever the angle.
std::vector<Vec2> Rotated(std::initializer_list<Vec2> pts, const Frame& f, float deg) {
  float a = deg * kPi / 180.f, cs = std::cos(a), sn = std::sin(a);
  std::vector<Vec2> v;
  for (Vec2 q : pts) v.push_back(f.P(q.x * cs - q.y * sn, q.x * sn + q.y * cs));
  return v;
}

void Speaker(const Pen& p, const Frame& f, Color c) {
  p.Poly({f.P(-0.78f, -0.26f), f.P(-0.4f, -0.26f), f.P(0.02f, -0.62f), f.P(0.02f, 0.62f), f.P(-0.4f, 0.26f),
          f.P(-0.78f, 0.26f)},
         c);
}

void Phone(const Pen& p, const Frame& f, Color c) {
  p.RR(f.R(-0.34f, -0.66f, 0.34f, 0.66f), f.L(0.14f), c);
  // The screen colour is derived from c so the shadow pass stays black: white gives a translucent
  // slate, while the shadow colour gives black at alpha 0.28 * 0.55, about 0.15.
  p.RR(f.R(-0.24f, -0.44f, 0.24f, 0.5f), f.L(0.05f), {c.r * 0.35f, c.g * 0.4f, c.b * 0.5f, c.a * 0.55f});
}

// s is the side the bends lean to: 1 for right, -1 for left. The same shape can then stand
// mirrored on both sides of the phone.
void Zigzag(const Pen& p, const Frame& f, float x, float s, Color c) {
  float w = f.L(0.1f);
  p.Line(f.P(x, -0.36f), f.P(x + s * 0.12f, -0.12f), w, c);
  p.Line(f.P(x + s * 0.12f, -0.12f), f.P(x, 0.12f), w, c);
  p.Line(f.P(x, 0.12f), f.P(x + s * 0.12f, 0.36f), w, c);
}

// tip is in icon units, but size is in the rect's units, so callers pass it through f.L. Direction
// 0 points right, and the head reaches back from the tip by its full size.
void ArrowHead(const Pen& p, const Frame& f, Vec2 tip, float dirDeg, float size, Color c) {
  // The head is built in a temporary frame at the origin with no shift, so it turns about its own
  // tip. The shadow shift comes in once, through f.P(tip) below.
  auto pts = Rotated({{0, 0}, {-1.f, 0.62f}, {-1.f, -0.62f}}, Frame{{0, 0}, size, {}}, dirDeg);
  Vec2 t = f.P(tip.x, tip.y);
  for (auto& q : pts) q = q + t;
  p.Poly(pts, c);
}

// A counter-clockwise arc with an arrow head at its end.
void ArcArrow(const Pen& p, const Frame& f, Vec2 c, float r, float from, float to, float w, Color col) {
  p.Arc(f.P(c.x, c.y), f.L(r), from, to, w, col);
  float a = to * kPi / 180, head = 0.36f;
  Vec2 end{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  // A counter-clockwise arc leaves its end point at a right angle to the radius, hence the 90
  // degrees added. An arc ending at 0 degrees gets a head pointing straight up.
  float dir = to + 90, d = dir * kPi / 180;
  // The tip lies 0.8 of the head length beyond the arc's end, so the last fifth of the head
  // overlaps the stroke and leaves no gap.
  ArrowHead(p, f, {end.x + std::cos(d) * head * 0.8f, end.y + std::sin(d) * head * 0.8f}, dir, f.L(head), col);
}

// Paints its layers itself, because Glyph hands out one colour per pass and would lose the gold.
// Both star outlines keep an inner radius of half the outer one, so the rim follows the shape; the
// empty star is grey and has no highlight.
void Star(const Pen& p, const Frame& f, bool filled) {
  p.Poly(StarPoints(f.P(0, -0.06f), f.L(1.0f), f.L(0.5f)), {0, 0, 0, 0.22f});
  p.Poly(StarPoints(f.P(0, 0), f.L(1.0f), f.L(0.5f)), filled ? pal::kGoldDark : pal::H(0x8E96A3));
  p.Poly(StarPoints(f.P(0, 0.02f), f.L(0.78f), f.L(0.39f)), filled ? pal::kGold : pal::H(0xC3C9D2));
  if (filled) p.Ell(f.P(-0.18f, 0.22f), f.L(0.16f), f.L(0.1f), {1, 1, 1, 0.55f});
}

// Layers go from back to front: shadow, dark rim, gold face, inner disc, star, gloss. The face
// sits 0.04 above the rim, which leaves more rim showing at the bottom and gives the coin its
// thickness.
void Coin(const Pen& p, const Frame& f) {
  p.Circle(f.P(0, -0.07f), f.L(0.95f), {0, 0, 0, 0.22f}, f.L(0.08f));
  p.Circle(f.P(0, 0), f.L(0.95f), pal::kGoldDark);
  p.Circle(f.P(0, 0.04f), f.L(0.86f), pal::kGold);
  p.Circle(f.P(0, 0.02f), f.L(0.64f), pal::H(0xF4B81C));
  p.Poly(StarPoints(f.P(0, 0.02f), f.L(0.44f), f.L(0.2f)), pal::kGoldLight);
  p.Ell(f.P(-0.38f, 0.42f), f.L(0.2f), f.L(0.12f), {1, 1, 1, 0.5f});
}

void Diamond(const Pen& p, const Frame& f) {
  // One outline serves both the shadow and the dark body, so a change to the shape keeps them
  // matched.
  auto gem = [&](float dy, Color c) {
    p.Poly({f.P(-0.5f, 0.5f + dy), f.P(0.5f, 0.5f + dy), f.P(0.92f, 0.08f + dy), f.P(0, -0.86f + dy),
            f.P(-0.92f, 0.08f + dy)},
           c);
  };
  gem(-0.08f, {0, 0, 0, 0.22f});
  gem(0, pal::kDiamondDark);
  p.Poly({f.P(-0.44f, 0.44f), f.P(0.44f, 0.44f), f.P(0.8f, 0.08f), f.P(-0.8f, 0.08f)}, pal::kDiamondLight);
  p.Poly({f.P(-0.8f, 0.08f), f.P(0.8f, 0.08f), f.P(0, -0.76f)}, pal::kDiamond);
  // A narrower wedge with the same top line and lowest point as the one before, which turns the
  // lower part into three facets.
  p.Poly({f.P(-0.3f, 0.08f), f.P(0.3f, 0.08f), f.P(0, -0.76f)}, pal::H(0x8BE7FF));
  p.Poly({f.P(-0.44f, 0.44f), f.P(-0.1f, 0.44f), f.P(-0.3f, 0.08f), f.P(-0.8f, 0.08f)}, {1, 1, 1, 0.55f});
}

void Mine(const Pen& p, const Frame& f) {
  // The spikes run from the centre at every 45 degrees and have to come before the body, whose
  // disc of radius 0.6 hides their inner part and leaves about 0.26 sticking out.
  for (int i = 0; i < 8; ++i) {
    float a = i * kPi / 4;
    p.Line(f.P(0, 0), f.P(0.86f * std::cos(a), 0.86f * std::sin(a)), f.L(0.16f), pal::H(0x1E232B));
  }
  p.Circle(f.P(0, 0), f.L(0.6f), pal::H(0x2A3039));
  p.Circle(f.P(0, 0.04f), f.L(0.52f), pal::H(0x3A424E));
  p.Circle(f.P(-0.22f, 0.22f), f.L(0.16f), {1, 1, 1, 0.85f});
}

void Flag(const Pen& p, const Frame& f) {
  p.RR(f.R(-0.62f, -0.86f, 0.18f, -0.66f), f.L(0.08f), pal::H(0x3B3F47));
  p.Line(f.P(-0.3f, -0.7f), f.P(-0.3f, 0.82f), f.L(0.13f), pal::H(0x3B3F47));
  // The cloth starts at -0.26, inside the pole's right edge at about -0.235, so no gap can open
  // between them.
  p.Poly({f.P(-0.26f, 0.84f), f.P(0.72f, 0.46f), f.P(-0.26f, 0.08f)}, pal::kRedFlag);
  // Shares the top edge of the cloth but ends higher on the pole side, leaving a lit band along
  // the top.
  p.Poly({f.P(-0.26f, 0.84f), f.P(0.72f, 0.46f), f.P(-0.26f, 0.6f)}, pal::H(0xFF7A6E));
}

void Bulb(const Pen& p, const Frame& f) {
  // Five rays at 30, 60, 90, 120 and 150 degrees fan out above the glass; their centre (0, 0.2) is
  // also that of the bright disc below.
  for (int i = 0; i < 5; ++i) {
    float a = (30 + i * 30) * kPi / 180;
    p.Line(f.P(0.78f * std::cos(a), 0.2f + 0.78f * std::sin(a)), f.P(0.95f * std::cos(a), 0.2f + 0.95f * std::sin(a)),
           f.L(0.09f), pal::H(0xFFE27A));
  }
  p.Circle(f.P(0, 0.16f), f.L(0.6f), pal::H(0xF2A516));
  p.Circle(f.P(0, 0.2f), f.L(0.54f), pal::H(0xFFD43B));
  // The neck uses the same yellow as the disc so that the two read as one piece of glass.
  p.Poly({f.P(-0.3f, -0.28f), f.P(0.3f, -0.28f), f.P(0.24f, -0.5f), f.P(-0.24f, -0.5f)}, pal::H(0xFFD43B));
  p.RR(f.R(-0.28f, -0.82f, 0.28f, -0.5f), f.L(0.08f), pal::H(0x8E96A3));
  p.Line(f.P(-0.24f, -0.62f), f.P(0.24f, -0.62f), f.L(0.05f), pal::H(0xC3C9D2));
  p.Ell(f.P(-0.22f, 0.4f), f.L(0.14f), f.L(0.2f), {1, 1, 1, 0.7f});
}

void Lock(const Pen& p, const Frame& f) {
  // The shackle is a half ring with two straight legs. The legs end at -0.05, below the body's top
  // edge at 0.08, and the body is painted later, so it covers their ends.
  p.Arc(f.P(0, 0.12f), f.L(0.36f), 0, 180, f.L(0.2f), pal::H(0xAEB6C2));
  p.Line(f.P(-0.36f, 0.12f), f.P(-0.36f, -0.05f), f.L(0.2f), pal::H(0xAEB6C2));
  p.Line(f.P(0.36f, 0.12f), f.P(0.36f, -0.05f), f.L(0.2f), pal::H(0xAEB6C2));
  p.RR(f.R(-0.62f, -0.86f, 0.62f, 0.08f).Offset(0, -f.L(0.06f)), f.L(0.16f), {0, 0, 0, 0.22f});
  p.RR(f.R(-0.62f, -0.86f, 0.62f, 0.08f), f.L(0.16f), pal::kGoldDark);
  p.Grad(f.R(-0.56f, -0.78f, 0.56f, 0.04f), f.L(0.12f), pal::kGold, pal::H(0xF2B21C));
  p.Circle(f.P(0, -0.3f), f.L(0.12f), pal::H(0x6B4A10));
  p.Line(f.P(0, -0.34f), f.P(0, -0.56f), f.L(0.09f), pal::H(0x6B4A10));
}

void Trophy(const Pen& p, const Frame& f) {
  // The handles are half rings, 90 to 270 degrees bulging left and -90 to 90 bulging right. The
  // cup is painted afterwards and lies over them.
  p.Arc(f.P(-0.52f, 0.38f), f.L(0.26f), 90, 270, f.L(0.12f), pal::kGoldDark);
  p.Arc(f.P(0.52f, 0.38f), f.L(0.26f), -90, 90, f.L(0.12f), pal::kGoldDark);
  p.Poly({f.P(-0.56f, 0.82f), f.P(0.56f, 0.82f), f.P(0.44f, 0.1f), f.P(0.12f, -0.22f), f.P(-0.12f, -0.22f),
          f.P(-0.44f, 0.1f)},
         pal::kGold);
  p.Poly({f.P(-0.4f, 0.76f), f.P(-0.2f, 0.76f), f.P(-0.24f, 0.12f), f.P(-0.36f, 0.16f)}, {1, 1, 1, 0.45f});
  p.RR(f.R(-0.1f, -0.56f, 0.1f, -0.2f), 0, pal::kGoldDark);
  p.RR(f.R(-0.46f, -0.86f, 0.46f, -0.56f), f.L(0.08f), pal::H(0x8A5A2B));
}

// Icons sit on a square of 94% of their rect's short side.
Frame IconFrame(const Rect& r) {
  // For a square rect its edge lies at 1 / 0.94, about 1.06 icon units, which leaves room for a
  // shadow such as the coin's, whose disc reaches down to -1.02.
  Rect s = r.Square(0.94f);
  return {s.center(), s.w() * 0.5f, {}};
}

// An icon that is one shape in its frame.
template <void (*Shape)(const Pen&, const Frame&)>
void PaintIcon(const Pen& p, std::string_view, const Rect& r, float) {
  // The shape is a template argument, so each one becomes a plain function with the table's
  // signature and can stand in a constexpr entry.
  Shape(p, IconFrame(r));
}

using namespace sprite;

void PaintBack(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    float w = f.L(0.24f);
    p.Line(f.P(-0.56f, 0), f.P(0.02f, 0.56f), w, c);
    p.Line(f.P(-0.56f, 0), f.P(0.02f, -0.56f), w, c);
    // The shaft starts at -0.5, slightly inside the point at -0.56, so it does not blunt the
    // arrow's tip.
    p.Line(f.P(-0.5f, 0), f.P(0.62f, 0), w, c);
  };
  Glyph(f0, d);
}

void PaintSettings(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    p.Arc(f.P(0, 0), f.L(0.5f), 0, 360, f.L(0.34f), c);
    // Teeth begin at 0.56, within the ring's thick stroke, so they grow out of it without a seam.
    // The extra 22.5 degrees puts a gap, not a tooth, at the top, bottom and sides.
    for (int i = 0; i < 8; ++i)
      p.Poly(Rotated({{0.56f, -0.16f}, {0.9f, -0.11f}, {0.9f, 0.11f}, {0.56f, 0.16f}}, f, i * 45.f + 22.5f), c);
  };
  Glyph(f0, d);
}

void PaintSoundOn(const Pen& p, std::string_view name, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  // Both sound names come here; any name other than kSoundOn gets the cross in place of the waves.
  bool on = name == kSoundOn;
  d = [&, on](const Frame& f, Color c) {
    Speaker(p, f, c);
    if (on) {
      p.Arc(f.P(0.08f, 0), f.L(0.36f), -48, 48, f.L(0.13f), c);
      p.Arc(f.P(0.08f, 0), f.L(0.66f), -50, 50, f.L(0.13f), c);
    } else {
      p.Line(f.P(0.32f, -0.3f), f.P(0.8f, 0.3f), f.L(0.15f), c);
      p.Line(f.P(0.32f, 0.3f), f.P(0.8f, -0.3f), f.L(0.15f), c);
    }
  };
  Glyph(f0, d);
}

void PaintVibrationOn(const Pen& p, std::string_view name, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  // The same scheme as for sound: kVibrationOn gets zigzags on both sides, the other name a
  // diagonal stroke across the phone.
  bool on = name == kVibrationOn;
  d = [&, on](const Frame& f, Color c) {
    Phone(p, f, c);
    if (on) {
      Zigzag(p, f, 0.52f, 1, c);
      Zigzag(p, f, -0.52f, -1, c);
    } else {
      p.Line(f.P(-0.72f, -0.72f), f.P(0.72f, 0.72f), f.L(0.14f), c);
    }
  };
  Glyph(f0, d);
}

void PaintQuestion(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    float w = f.L(0.22f);
    p.Arc(f.P(0, 0.34f), f.L(0.36f), -60, 170, w, c);
    // Works out where the hook's arc begins, at -60 degrees or about (0.18, 0.03), so the stem
    // starts exactly there. A change to the arc's centre, radius or start angle has to be repeated
    // here.
    Vec2 e{0.36f * std::cos(-60 * kPi / 180), 0.34f + 0.36f * std::sin(-60 * kPi / 180)};
    p.Line(f.P(e.x, e.y), f.P(0, -0.22f), w, c);
    p.Circle(f.P(0, -0.66f), f.L(0.15f), c);
  };
  Glyph(f0, d);
}

void PaintUndo(const Pen& p, std::string_view name, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  bool undo = name == kUndo;
  d = [&, undo](const Frame& f, Color c) {
    float w = f.L(0.2f);
    // Both arrows run counter-clockwise and differ in sweep: undo covers 250 degrees and ends at
    // the upper left, restart covers 280 and ends at the upper right.
    if (undo) ArcArrow(p, f, {0.08f, -0.1f}, 0.52f, -100, 150, w, c);
    else ArcArrow(p, f, {0, 0}, 0.58f, -240, 40, w, c);
  };
  Glyph(f0, d);
}

void PaintExchange(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    float w = f.L(0.17f);
    p.Line(f.P(-0.7f, 0.3f), f.P(0.4f, 0.3f), w, c);
    // The lower arrow is this one turned by 180 degrees about the centre, so a change to one row
    // needs the opposite signs in the other.
    ArrowHead(p, f, {0.8f, 0.3f}, 0, f.L(0.32f), c);
    p.Line(f.P(0.7f, -0.3f), f.P(-0.4f, -0.3f), w, c);
    ArrowHead(p, f, {-0.8f, -0.3f}, 180, f.L(0.32f), c);
  };
  Glyph(f0, d);
}

void PaintRemove(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    p.Line(f.P(-0.6f, -0.66f), f.P(0.18f, 0.12f), f.L(0.2f), c);
    // f.P already contains the shadow shift and the new frame adds it again, so it is subtracted
    // once here; otherwise the head's shadow would drop twice as far as the handle's. The -45
    // degrees sets the block square across the handle, which rises at 45.
    p.Poly(Rotated({{-0.56f, -0.24f}, {0.56f, -0.24f}, {0.56f, 0.24f}, {-0.56f, 0.24f}}, Frame{f.P(0.3f, 0.3f) - f.dy, f.u, f.dy}, -45), c);
  };
  Glyph(f0, d);
}

void PaintHome(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    p.Poly({f.P(-0.86f, 0.06f), f.P(0, 0.84f), f.P(0.86f, 0.06f)}, c);
    // The walls reach up to 0.1, a little above the roof's base at 0.06, so the two shapes overlap
    // instead of showing a line between them.
    p.RR(f.R(-0.6f, -0.8f, 0.6f, 0.1f), f.L(0.08f), c);
    // The door is tinted from c for the same reason as the phone's screen: in the shadow pass it
    // must stay black.
    p.RR(f.R(-0.16f, -0.8f, 0.16f, -0.3f), f.L(0.05f), {c.r * 0.3f, c.g * 0.45f, c.b * 0.7f, c.a * 0.6f});
  };
  Glyph(f0, d);
}

void PaintShare(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    float w = f.L(0.13f);
    p.Line(f.P(-0.5f, 0), f.P(0.5f, 0.55f), w, c);
    p.Line(f.P(-0.5f, 0), f.P(0.5f, -0.55f), w, c);
    // The dots come after the lines and cover their ends.
    p.Circle(f.P(-0.5f, 0), f.L(0.26f), c);
    p.Circle(f.P(0.5f, 0.55f), f.L(0.26f), c);
    p.Circle(f.P(0.5f, -0.55f), f.L(0.26f), c);
  };
  Glyph(f0, d);
}

void PaintClock(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    p.Arc(f.P(0, 0), f.L(0.72f), 0, 360, f.L(0.18f), c);
    p.Line(f.P(0, 0), f.P(0, 0.46f), f.L(0.14f), c);
    p.Line(f.P(0, 0), f.P(0.32f, -0.12f), f.L(0.14f), c);
  };
  Glyph(f0, d);
}

void PaintGlobe(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    float w = f.L(0.11f);
    p.Arc(f.P(0, 0), f.L(0.8f), 0, 360, w, c);
    p.Line(f.P(-0.8f, 0), f.P(0.8f, 0), w, c);
    p.Line(f.P(0, -0.8f), f.P(0, 0.8f), w, c);
    // The curved meridians belong to larger circles centred at -0.62 and 0.62. With radius 1.01
    // and 52 degrees each way, their ends fall at about (0, 0.8) and (0, -0.8), right on the poles
    // of the outline.
    p.Arc(f.P(-0.62f, 0), f.L(1.01f), -52, 52, w, c);
    p.Arc(f.P(0.62f, 0), f.L(1.01f), 128, 232, w, c);
    // At height 0.42 the outline is about 0.68 from the middle, so 0.66 makes the parallels end on
    // its stroke.
    p.Line(f.P(-0.66f, 0.42f), f.P(0.66f, 0.42f), w * 0.8f, c);
    p.Line(f.P(-0.66f, -0.42f), f.P(0.66f, -0.42f), w * 0.8f, c);
  };
  Glyph(f0, d);
}

void PaintPause(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    p.RR(f.R(-0.5f, -0.66f, -0.14f, 0.66f), f.L(0.08f), c);
    p.RR(f.R(0.14f, -0.66f, 0.5f, 0.66f), f.L(0.08f), c);
  };
  Glyph(f0, d);
}

void PaintNoWifi(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f0 = IconFrame(r);
  std::function<void(const Frame&, Color)> d;
  d = [&](const Frame& f, Color c) {
    // The radius r hides the rect parameter inside this loop. All three arcs share the dot's
    // centre and cover the quarter circle from 45 to 135 degrees, opening upwards.
    for (float r : {0.3f, 0.62f, 0.94f}) p.Arc(f.P(0, -0.62f), f.L(r), 45, 135, f.L(0.14f), c);
    p.Circle(f.P(0, -0.62f), f.L(0.12f), c);
  };
  Glyph(f0, d);
  // Painted after Glyph with the unshifted frame, so the red stroke appears once, above the white
  // signal and without a shadow.
  p.Line(f0.P(-0.7f, 0.7f), f0.P(0.7f, -0.7f), f0.L(0.15f), pal::kRedFlag);
}

void PaintClose(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f = IconFrame(r);
  p.Circle(f.P(0, -0.07f), f.L(0.96f), {0, 0, 0, 0.25f}, f.L(0.08f));
  p.Circle(f.P(0, 0), f.L(0.96f), kWhite);
  p.Circle(f.P(0, 0), f.L(0.82f), pal::kRed.lip);
  // The face is smaller than the lip and sits 0.04 higher, which leaves about 0.10 of lip at the
  // bottom and only 0.02 at the top, like a raised button.
  p.Circle(f.P(0, 0.04f), f.L(0.76f), pal::kRed.bottom);
  p.Ell(f.P(0, 0.34f), f.L(0.5f), f.L(0.26f), {1, 1, 1, 0.18f});
  float w = f.L(0.2f);
  p.Line(f.P(-0.34f, -0.34f), f.P(0.34f, 0.34f), w, kWhite);
  p.Line(f.P(-0.34f, 0.34f), f.P(0.34f, -0.34f), w, kWhite);
}

void PaintStar(const Pen& p, std::string_view name, const Rect& r, float) {
  const Frame f = IconFrame(r);
  // Any name but kStar, here kStarEmpty, gives the grey star.
  Star(p, f, name == kStar);
}

void PaintVideo(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f = IconFrame(r);
  p.RR(f.R(-0.9f, -0.66f, 0.9f, 0.6f), f.L(0.22f), {0, 0, 0, 0.25f}, f.L(0.08f));
  p.RR(f.R(-0.9f, -0.6f, 0.9f, 0.66f), f.L(0.22f), kWhite);
  p.Grad(f.R(-0.78f, -0.48f, 0.78f, 0.54f), f.L(0.14f), pal::H(0xFF7A5C), pal::H(0xE8403A));
  // The triangle's middle height, 0.03, matches that of the white frame, which runs from -0.6 to
  // 0.66.
  p.Poly({f.P(-0.22f, -0.3f), f.P(-0.22f, 0.36f), f.P(0.36f, 0.03f)}, kWhite);
}

void PaintPlus(const Pen& p, std::string_view name, const Rect& r, float) {
  const Frame f = IconFrame(r);
  // Plus and check share the green button; only the white strokes on top depend on the name.
  bool plus = name == kPlus;
  p.Circle(f.P(0, -0.07f), f.L(0.94f), {0, 0, 0, 0.22f}, f.L(0.08f));
  p.Circle(f.P(0, 0), f.L(0.94f), pal::kGreen.lip);
  p.Circle(f.P(0, 0.05f), f.L(0.86f), pal::kGreen.bottom);
  p.Ell(f.P(0, 0.4f), f.L(0.56f), f.L(0.28f), {1, 1, 1, 0.2f});
  float w = f.L(0.24f);
  if (plus) {
    p.Line(f.P(-0.44f, 0.02f), f.P(0.44f, 0.02f), w, kWhite);
    p.Line(f.P(0, -0.42f), f.P(0, 0.46f), w, kWhite);
  } else {
    p.Line(f.P(-0.44f, 0.04f), f.P(-0.12f, -0.3f), w, kWhite);
    p.Line(f.P(-0.12f, -0.3f), f.P(0.46f, 0.36f), w, kWhite);
  }
}

void PaintRate(const Pen& p, std::string_view, const Rect& r, float) {
  const Frame f = IconFrame(r);
  // Two discs and a triangle make the heart. dy moves all three together, so the shadow keeps
  // exactly the same outline as the red shape.
  auto heart = [&](float dy, Color c) {
    p.Circle(f.P(-0.36f, 0.26f + dy), f.L(0.42f), c);
    p.Circle(f.P(0.36f, 0.26f + dy), f.L(0.42f), c);
    p.Poly({f.P(-0.76f, 0.12f + dy), f.P(0.76f, 0.12f + dy), f.P(0, -0.8f + dy)}, c);
  };
  heart(-0.07f, {0, 0, 0, 0.22f});
  heart(0, pal::H(0xF2495C));
  p.Ell(f.P(-0.4f, 0.36f), f.L(0.16f), f.L(0.1f), {1, 1, 1, 0.55f});
}

// Paired names such as kSoundOn and kSoundOff share a painter that compares the name again, so a
// new name added to such a painter falls into its else case unless it is tested there.
constexpr NamedPainter kNamed[] = {
    {kBack, PaintBack},
    {kSettings, PaintSettings},
    {kSoundOn, PaintSoundOn},
    {kSoundOff, PaintSoundOn},
    {kVibrationOn, PaintVibrationOn},
    {kVibrationOff, PaintVibrationOn},
    {kQuestion, PaintQuestion},
    {kUndo, PaintUndo},
    {kRestart, PaintUndo},
    {kExchange, PaintExchange},
    {kRemove, PaintRemove},
    {kHome, PaintHome},
    {kShare, PaintShare},
    {kClock, PaintClock},
    {kGlobe, PaintGlobe},
    {kPause, PaintPause},
    {kNoWifi, PaintNoWifi},
    {kClose, PaintClose},
    {kStar, PaintStar},
    {kStarEmpty, PaintStar},
    {kCoin, PaintIcon<Coin>},
    {kDiamond, PaintIcon<Diamond>},
    {kMine, PaintIcon<Mine>},
    {kFlag, PaintIcon<Flag>},
    {kHint, PaintIcon<Bulb>},
    {kLock, PaintIcon<Lock>},
    {kTrophy, PaintIcon<Trophy>},
    {kVideo, PaintVideo},
    {kPlus, PaintPlus},
    {kCheck, PaintPlus},
    {kRate, PaintRate},
};

}  // namespace

// Icons are found by full name only, so no prefix families are passed; the table is made once, on
// the first call.
const PainterTable& IconPainters() {
  static const PainterTable table{kNamed};
  return table;
}


}  // namespace art::skin
