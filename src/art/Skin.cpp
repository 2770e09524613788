#include "art/Skin.h"

#include <algorithm>
#include <cmath>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"
#include "engine/Presentation.h"

namespace art {
namespace skin {

namespace pal = palette;
constexpr float kPi = 3.14159265358979f;

// Gives the number that makes up the whole rest of the name, or -1. With the prefix "mine/num/",
// the name "mine/num/7" gives 7, while the bare prefix or "mine/num/7/pressed" gives -1.
int NumberAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  int v = 0;
  for (char ch : name.substr(prefix.size())) {
    // The limit is tested before multiplying: v is at most 100000000 here, so the next value is at
    // most 1000000009 and fits an int.
    if (ch < '0' || ch > '9' || v > 100000000) return -1;
    v = v * 10 + (ch - '0');
  }
  return v;
}

// Outer and inner corners alternate, starting with an outer one at rotDeg. Five points give ten
// corners 36 degrees apart, and rotDeg = 90 turns the first tip upwards.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotDeg) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotDeg + i * 180.f / points) * kPi / 180.f, r = (i % 2) ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

// The first corner lies at rotDeg, so four sides with rotDeg = 45 make an upright square.
std::vector<Vec2> RegularPolygon(Vec2 c, float r, int sides, float rotDeg) {
  std::vector<Vec2> v;
  for (int i = 0; i < sides; ++i) {
    float a = (rotDeg + i * 360.f / sides) * kPi / 180.f;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

// The box is pulled in by half the blur because the falloff reaches that far outside its edge; the
// shadow then ends at r's border. A shorter side of 100 gives a blur of 6 and an inset of 3.
void SoftShadow(const Pen& p, const Rect& r, float radius, float alpha) {
  float b = std::max(r.minSide() * 0.06f, 2.f);
  p.RR(r.Inset(b * 0.5f), radius, {0, 0, 0, alpha}, b);
}

// The face keeps its height and slides down when pressed. With height 100, y0 = 0 and depthFrac
// 0.1, it spans 13 to 100 when up and 6.5 to 93.5 when pressed, 87 both times.
Rect SlabFace(const Rect& r, bool pressed, float depthFrac) {
  float d = r.h() * depthFrac, sh = r.h() * 0.03f;
  Rect body{r.x0, r.y0 + sh, r.x1, r.y1};
  return pressed ? Rect{body.x0, body.y0 + d * 0.35f, body.x1, body.y1 - d * 0.65f}
                 : Rect{body.x0, body.y0 + d, body.x1, body.y1};
}

// Paints from back to front: shadow, lip, face, then gloss. The depth and shadow gap are computed
// the same way as in SlabFace, and the two must agree or the lip no longer lines up with the face.
void Slab(const Pen& p, const Rect& r, float radius, Color top, Color bottom, Color lip, bool pressed, float depthFrac) {
  float d = r.h() * depthFrac, sh = r.h() * 0.03f;
  Rect body{r.x0, r.y0 + sh, r.x1, r.y1};
  SoftShadow(p, {r.x0 + sh, r.y0, r.x1 - sh, r.y1 - d - sh}, radius, pressed ? 0.18f : 0.28f);
  Rect face = SlabFace(r, pressed, depthFrac);
  // Pressed, the lip's lower edge meets the face's and disappears behind it; released, a strip of
  // height d shows below the face.
  p.RR({body.x0, body.y0 + (pressed ? d * 0.35f : 0), body.x1, face.y1 - d * 0.5f}, radius, lip);
  if (pressed) top = Shade(top, 0.9f), bottom = Shade(bottom, 0.9f);
  p.Grad(face, radius, top, bottom);
  // Gloss: a faint light band in the upper half and a thin rim of light at the top edge.
  float in = std::min(face.h(), face.w()) * 0.08f;
  p.RR({face.x0 + in, face.y0 + face.h() * 0.52f, face.x1 - in, face.y1 - in * 0.6f}, radius * 0.75f,
       {1, 1, 1, 0.16f});
  p.RR({face.x0 + radius * 0.6f, face.y1 - in * 0.9f, face.x1 - radius * 0.6f, face.y1 - in * 0.35f}, in * 0.3f,
       {1, 1, 1, 0.35f});
}

namespace {

const pal::ButtonTone* ToneOf(std::string_view base) {
  if (base == sprite::kBtnGreen) return &pal::kGreen;
  if (base == sprite::kBtnBlue) return &pal::kBlue;
  if (base == sprite::kBtnOrange) return &pal::kOrange;
  if (base == sprite::kBtnRed) return &pal::kRed;
  if (base == sprite::kBtnGrey) return &pal::kGrey;
  if (base == sprite::kBtnGold) return &pal::kGoldTone;
  return nullptr;
}

void Panel(const Pen& p, const Rect& r, bool dark) {
  // The cap keeps corners from growing on big panels: a shorter side of 1000 gives 56, not 70.
  // SideCap repeats both formulas, so change them together.
  float rad = std::min(r.minSide() * 0.07f, 56.f), b = std::max(r.minSide() * 0.025f, 3.f);
  p.RR(r.Inset(b).Offset(0, -b * 0.5f), rad, {0, 0, 0, 0.35f}, b * 1.6f);
  Rect body = r.Inset(b * 1.4f, b * 1.2f).Offset(0, b * 0.3f);
  float edge = std::max(body.minSide() * 0.012f, 2.f);
  p.RR(body, rad, dark ? pal::kNavyEdge : pal::kCreamEdge);
  Rect face = body.Inset(edge, edge).Offset(0, edge * 0.5f);
  p.Grad(face, rad - edge, dark ? pal::kNavyTop : pal::kCreamTop, dark ? pal::kNavyBottom : pal::kCreamBottom);
  p.RR({face.x0 + rad * 0.5f, face.y1 - edge * 2.2f, face.x1 - rad * 0.5f, face.y1 - edge}, edge,
       {1, 1, 1, dark ? 0.12f : 0.7f});
}

void Bar(const Pen& p, const Rect& r, bool fillBar, float fill) {
  float rad = r.h() * 0.5f;
  // The empty track ignores fill; the filled part is a separate sprite laid over it.
  if (!fillBar) {
    p.RR(r, rad, pal::H(0x1C2433, 0.85f));
    p.RR(r.Inset(r.h() * 0.08f), rad, pal::H(0x0E1420, 0.9f));
    return;
  }
  fill = std::clamp(fill, 0.f, 1.f);
  if (fill <= 0) return;
  Rect f{r.x0, r.y0, r.x0 + std::max(r.w() * fill, std::min(r.h(), r.w()) * fill), r.y1};
  Rect in = f.Inset(r.h() * 0.12f);
  // The inset can use up a very short bar: at height 40 it takes 4.8 from both sides, so nothing
  // is drawn until the filled width passes 9.6.
  if (in.w() <= 0) return;
  p.Grad(in, in.h() * 0.5f, pal::H(0x9BE35A), pal::H(0x4DAA22));
  p.RR({in.x0 + in.h() * 0.3f, in.y0 + in.h() * 0.55f, in.x1 - in.h() * 0.3f, in.y1 - in.h() * 0.12f}, in.h() * 0.2f,
       {1, 1, 1, 0.35f});
}

void Ribbon(const Pen& p, const Rect& r) {
  float h = r.h(), tail = h * 0.45f;
  Color dark = pal::H(0xA8302A), face = pal::H(0xE8493F);
  // Draws the left and right tails before the band, which covers their inner ends. At height 100 a
  // tail reaches 72 units in and the band starts at 45.
  for (int s : {-1, 1}) {
    float xo = s < 0 ? r.x0 : r.x1, xi = s < 0 ? r.x0 + tail * 1.6f : r.x1 - tail * 1.6f;
    // The fifth point lies half a tail inwards from the outer edge and cuts the notch, so the
    // outline is concave.
    p.Poly({{xo, r.y0}, {xi, r.y0}, {xi, r.y1 - h * 0.25f}, {xo, r.y1 - h * 0.25f},
            {xo + s * -tail * 0.5f, (r.y0 + r.y1 - h * 0.25f) * 0.5f}},
           dark);
  }
  Rect band = r.Inset(tail, 0);
  band.y0 += h * 0.2f;
  p.Grad(band, h * 0.12f, pal::H(0xFF6A5C), face);
  p.RR({band.x0 + h * 0.2f, band.y1 - h * 0.16f, band.x1 - h * 0.2f, band.y1 - h * 0.08f}, h * 0.04f, {1, 1, 1, 0.3f});
}

void Switch(const Pen& p, const Rect& r, bool on) {
  // A box less than twice as wide as high uses the middle half of its height, so 100 x 100 gets a
  // track of 100 x 50.
  Rect t = r.h() * 2 > r.w() ? r.Frac(0, 0.25f, 1, 0.75f) : r;
  float rad = t.h() * 0.5f;
  p.RR(t.Offset(0, -t.h() * 0.05f), rad, {0, 0, 0, 0.18f}, t.h() * 0.1f);
  p.RR(t, rad, on ? pal::kSwitchOn : pal::kSwitchOff);
  p.RR(t.Inset(t.h() * 0.06f).Offset(0, t.h() * 0.03f), rad, {0, 0, 0, 0.10f});
  float kr = t.h() * 0.42f;
  // The knob's centre sits one track radius from the end, concentric with the rounded cap; its
  // smaller radius leaves a rim of 0.08 of the track's height.
  Vec2 k{on ? t.x1 - rad : t.x0 + rad, t.center().y};
  p.Circle({k.x, k.y - kr * 0.12f}, kr, {0, 0, 0, 0.25f}, kr * 0.2f);
  p.Circle(k, kr, pal::H(0xFFFFFF));
  p.Circle({k.x, k.y + kr * 0.1f}, kr * 0.78f, pal::H(0xF2F4F7));
}

void ToneButton(const Pen& p, std::string_view name, const Rect& r, float) {
  const bool pressed = name.ends_with("/pressed");
  // Removes the 8 characters of "/pressed" so that both states find the same tone.
  const pal::ButtonTone* tone = ToneOf(pressed ? name.substr(0, name.size() - 8) : name);
  Slab(p, r, std::min(r.h() * 0.3f, r.w() * 0.3f), tone->top, tone->bottom, tone->lip, pressed);
}

void RoundButton(const Pen& p, std::string_view name, const Rect& r, float) {
  const bool pressed = name.ends_with("/pressed");
  bool dark = name.starts_with(sprite::kBtnRoundDark);
  Rect s = r.Square();
  // With a square of 100, d = 7 and rad = 44.5. The face's centre is 53.5 above the bottom and
  // drops to 49.3 when pressed, while the lip's centre stays at 47.5, so less of the lip shows.
  float d = s.h() * 0.07f, rad = (s.h() - d) * 0.5f - s.h() * 0.02f;
  Vec2 c{s.center().x, s.y1 - s.h() * 0.02f - rad - (pressed ? d * 0.6f : 0)};
  p.Circle({c.x, s.y0 + rad + s.h() * 0.02f}, rad, {0, 0, 0, 0.28f}, s.h() * 0.05f);
  p.Circle({c.x, s.y0 + rad + s.h() * 0.03f}, rad, dark ? pal::H(0x232B3A) : pal::kBlue.lip);
  Rect face{c.x - rad, c.y - rad, c.x + rad, c.y + rad};
  Color top = dark ? pal::H(0x54627C) : pal::kBlue.top, bottom = dark ? pal::H(0x38445B) : pal::kBlue.bottom;
  if (pressed) top = Shade(top, 0.9f), bottom = Shade(bottom, 0.9f);
  p.Grad(face, rad, top, bottom);
  p.Ell({c.x, c.y + rad * 0.45f}, rad * 0.62f, rad * 0.36f, {1, 1, 1, 0.18f});
}

// Looks at the start of the name and ignores its ending, so a pressed name paints the same
// picture.
void LanguageButton(const Pen& p, std::string_view name, const Rect& r, float) {
  bool sel = name.starts_with(sprite::kLanguageBtnSelected);
  float rad = r.h() * 0.28f;
  SoftShadow(p, r.Offset(0, -r.h() * 0.03f), rad, 0.2f);
  Rect b = r.Inset(r.h() * 0.04f);
  p.RR(b, rad, sel ? pal::kGreen.lip : pal::kCreamEdge);
  p.Grad(b.Inset(r.h() * 0.05f), rad * 0.85f, sel ? pal::H(0xE9FBD9) : pal::kCreamTop,
         sel ? pal::H(0xC9EFAE) : pal::kCreamBottom);
}

// A gold frame with a dark edge each side, so it reads on light panels and dark boards alike.
void FocusRing(const Pen& p, const Rect& r) {
  const float w = std::clamp(r.minSide() * 0.06f, 5.f, 12.f), edge = std::max(w * 0.3f, 2.f);
  const auto frame = [&p](const Rect& o, float width, Color c) {
    const float rad = width * 0.5f;
    p.RR({o.x0, o.y1 - width, o.x1, o.y1}, rad, c);
    p.RR({o.x0, o.y0, o.x1, o.y0 + width}, rad, c);
    p.RR({o.x0, o.y0, o.x0 + width, o.y1}, rad, c);
    p.RR({o.x1 - width, o.y0, o.x1, o.y1}, rad, c);
  };
  frame(r, w + 2 * edge, pal::H(0x1B2230, 0.9f));
  frame(r.Inset(edge), w, pal::kGold);
}

constexpr NamedPainter kChrome[] = {
    {sprite::kFocusRing, [](const Pen& p, std::string_view, const Rect& r, float) { FocusRing(p, r); }},
    {sprite::kBtnGreen, ToneButton, true},
    {sprite::kBtnBlue, ToneButton, true},
    {sprite::kBtnOrange, ToneButton, true},
    {sprite::kBtnRed, ToneButton, true},
    {sprite::kBtnGrey, ToneButton, true},
    {sprite::kBtnGold, ToneButton, true},
    {sprite::kBtnRound, RoundButton, true},
    {sprite::kBtnRoundDark, RoundButton, true},
    {sprite::kLanguageBtn, LanguageButton, true},
    {sprite::kLanguageBtnSelected, LanguageButton, true},
    {sprite::kPanel, [](const Pen& p, std::string_view, const Rect& r, float) { Panel(p, r, false); }},
    {sprite::kPanelDark, [](const Pen& p, std::string_view, const Rect& r, float) { Panel(p, r, true); }},
    {sprite::kPanelInner,
     [](const Pen& p, std::string_view, const Rect& r, float) {
       float rad = std::min(r.minSide() * 0.08f, 36.f);
       p.RR(r, rad, pal::kCreamInnerEdge);
       p.RR(r.Inset(r.minSide() * 0.015f + 1.5f).Offset(0, -1), rad, pal::kCreamInner);
     }},
    {sprite::kTitleRibbon, [](const Pen& p, std::string_view, const Rect& r, float) { Ribbon(p, r); }},
    {sprite::kDimMask, [](const Pen& p, std::string_view, const Rect& r, float) { p.RR(r, 0, {0, 0, 0, 0.62f}); }},
    {sprite::kToast,
     [](const Pen& p, std::string_view, const Rect& r, float) {
       float rad = std::min(r.h() * 0.5f, 44.f);
       p.RR(r.Offset(0, -r.h() * 0.04f), rad, {0, 0, 0, 0.25f}, r.h() * 0.08f);
       p.RR(r.Inset(r.h() * 0.04f), rad, pal::H(0x1F2633, 0.9f));
     }},
    {sprite::kProgressBack, [](const Pen& p, std::string_view, const Rect& r, float fill) { Bar(p, r, false, fill); }},
    {sprite::kProgressFill, [](const Pen& p, std::string_view, const Rect& r, float fill) { Bar(p, r, true, fill); }},
    {sprite::kSwitchOn, [](const Pen& p, std::string_view, const Rect& r, float) { Switch(p, r, true); }},
    {sprite::kSwitchOff, [](const Pen& p, std::string_view, const Rect& r, float) { Switch(p, r, false); }},
};

}  // namespace

const PainterTable& ChromePainters() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const PainterTable table{kChrome};
  return table;
}

}  // namespace skin

void Skin::Paint(Canvas2D& canvas, std::string_view name, const Rect& r, Color tint, float fill) {
  // An empty box or a fully transparent tint draws nothing, whatever the name.
  if (r.w() <= 0 || r.h() <= 0 || tint.a <= 0) return;
  skin::Pen p{canvas, tint};
  if (name.empty() || IsPlainRect(name)) {
    Rect f = r;
    // Partial fill cuts the rectangle from the right and keeps its left edge; a negative fill
    // leaves zero width.
    if (fill < 1) f.x1 = r.x0 + r.w() * std::clamp(fill, 0.f, 1.f);
    p.RR(f, 0, Color::White());
    return;
  }
  if (skin::PaintSprite(p, name, r, fill)) return;
  // A name that no painter takes still gets a plate, so the missing picture shows up on screen.
  p.RR(r, std::min(r.minSide() * 0.18f, 24.f), Color::White());
}

void Skin::DrawSprite(Canvas2D& canvas, const engine::DrawItem& item) {
  canvas.SetTransform(item.toWorld);
  // An item without an image gets an empty name and full fill, which Paint draws as a plain tinted
  // rectangle.
  std::string_view name = item.image ? std::string_view(item.image->sprite) : std::string_view();
  float fill = item.image ? item.image->fillAmount : 1.f;
  Paint(canvas, name, {item.rectMin.x, item.rectMin.y, item.rectMax.x, item.rectMax.y}, item.color, fill);
}

bool Skin::IsPlainRect(std::string_view name) { return name.empty() || name == sprite::kWhite; }

float Skin::SideCap(std::string_view name, const Rect& r) {
  const float side = std::min(r.w(), r.h());
  if (name == sprite::kPanel || name == sprite::kPanelDark) {
    // Panel(): corner radius, shadow inset and blur, edge, the highlight's rounded ends.
    float rad = std::min(side * 0.07f, 56.f), b = std::max(side * 0.025f, 3.f);
    return rad + b * 3.5f;
  }
  if (name == sprite::kBannerStrip) return r.h() * 0.7f;  // the "Ad" tag at its left end
  if (name == sprite::kMineBoard || name == sprite::kBlockBoard) {
    // Board(): corner radius, shadow inset and blur, the field's inset.
    float rad = std::min(side * 0.05f, 40.f), e = std::max(side * 0.022f, 3.f);
    return rad + e * 2.5f;
  }
  return 0;
}

bool Skin::IsSoft(std::string_view name) {
  return name == sprite::kLoadingBackground || name == sprite::kHubBackground || name == sprite::kShootBackground;
}

// Names the pictures that change with fill; a new one must be added here or PictureKey gives its
// different fills the same key.
bool Skin::UsesFill(std::string_view name) { return IsPlainRect(name) || name == sprite::kProgressFill; }

// Names a picture by sprite and pixel size, such as "name|120x40". The tint is not part of the
// key.
std::string Skin::PictureKey(std::string_view name, int pw, int ph, float fill) {
  std::string key(name);
  key += '|';
  key += std::to_string(pw);
  key += 'x';
  key += std::to_string(ph);
  if (UsesFill(name)) {
    key += '|';
    // Fill is counted in whole pixels, so values that look alike share a key: at 120 wide, 0.5 and
    // 0.501 both give 60.
    key += std::to_string(static_cast<int>(std::lround(fill * static_cast<float>(pw))));
  }
  return key;
}

bool Skin::Knows(std::string_view name) {
  if (IsPlainRect(name)) return true;
  for (const char* n : sprite::kAllFixed)
    if (name == n) return true;
  for (const char* n : sprite::kShootMergeSprites)
    if (name == n) return true;
  // Strips one suffix and asks again, so the pressed form of a known name is known too.
  if (name.ends_with("/pressed")) return Knows(name.substr(0, name.size() - 8));
  using skin::NumberAfter;
  int m = NumberAfter(name, "mine/num/");
  if (m >= 1 && m <= 8) return true;
  if (int k = NumberAfter(name, "block/piece/"); k >= 0 && k < sprite::kBlockPieceColorCount) return true;
  if (NumberAfter(name, "block/wood/") >= 0 && NumberAfter(name, "block/wood/") < sprite::kBlockColorCount) return true;
  if (name == "wood2048/big" || name == "shoot/big") return true;
  for (int v : sprite::kTile2048Values)
    if (NumberAfter(name, "wood2048/") == v) return true;
  int s = NumberAfter(name, "shoot/");
  // A power of two has a single bit set, so s & (s - 1) is 0: 64 passes, while 96 leaves 64 and
  // fails. The lower limit also shuts out the -1 of a failed parse.
  if (s >= 2 && (s & (s - 1)) == 0) return true;
  if (name == sprite::kRiddleTileShadowOff) return true;
  const int rb = NumberAfter(name, "riddle/board/");
  if (rb >= 3 && rb <= 8) return true;
  return NumberAfter(name, "riddle/tile/") >= 0;
}

}  // namespace art
