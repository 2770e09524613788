// The block puzzle's cells: light bevelled wooden board cells, bright bevelled piece blocks
// and the grey block of a piece that fits nowhere.
#include <string>

#include "art/SkinPainters.h"
#include "art/SkinParts.h"
#include "art/SpriteNames.h"

namespace art::skin {
namespace {

namespace pal = palette;

constexpr Color kPieceTones[sprite::kBlockPieceColorCount] = {
    pal::H(0xEF4F5F), pal::H(0xFF9234), pal::H(0xFFC93C), pal::H(0x53C76A),
    pal::H(0x2FC4D8), pal::H(0x4C7DF0), pal::H(0xA25EEA),
};
constexpr Color kGreyTone = pal::H(0x9C9A97);
constexpr Color kSlotTone = pal::H(0xC9945E);
// Every other 3x3 square of the board, a little darker: the squares clear like rows do.
constexpr Color kShadedSlotTone = pal::H(0xB8844F);

// A block with a bevel: light upper and left edges, dark lower and right edges, a gradient
// face and a gloss spot, so it reads as a raised piece at any size.
void Bevelled(const Pen& p, const Rect& r, Color tone) {
  const Rect b = r.Inset(r.minSide() * 0.03f);
  const float rad = b.minSide() * 0.14f, e = b.minSide() * 0.11f;
  p.RR(b, rad, Shade(tone, 0.62f));                                          // dark lower-right rim
  p.RR({b.x0, b.y0 + e, b.x1 - e, b.y1}, rad, Lighten(tone, 0.45f));          // light upper-left rim
  const Rect face{b.x0 + e * 0.8f, b.y0 + e, b.x1 - e, b.y1 - e * 0.8f};
  p.Grad(face, rad * 0.7f, Lighten(tone, 0.12f), Shade(tone, 0.9f));
  p.RR({face.x0 + face.w() * 0.12f, face.y0 + face.h() * 0.58f, face.x0 + face.w() * 0.5f, face.y1 - face.h() * 0.12f},
       face.h() * 0.12f, {1, 1, 1, 0.28f});
}

// An empty board cell: a light wooden square with a soft bevel, a little lower than the frame.
void Slot(const Pen& p, const Rect& r, Color tone = kSlotTone) {
  const Rect b = r.Inset(r.minSide() * 0.04f);
  const float rad = b.minSide() * 0.12f, e = b.minSide() * 0.06f;
  p.RR(b, rad, Shade(tone, 0.72f));
  p.RR({b.x0 + e, b.y0, b.x1, b.y1 - e}, rad, Lighten(tone, 0.22f));
  p.Grad(b.Inset(e), rad * 0.8f, Lighten(tone, 0.06f), Shade(tone, 0.94f));
}

}  // namespace

const PainterTable& BlockPuzzlePainters() {
  static constexpr NamedPainter kNamed[] = {
      {sprite::kBlockGrid, [](const Pen& p, std::string_view, const Rect& r, float) {
         PaintSprite(p, sprite::kBlockBoard, r);
         const Rect g = r.Inset(r.w() * sprite::kBlockGridPad);
         const float cw = g.w() / 9, ch = g.h() / 9;
         for (int row = 0; row < 9; ++row)
           for (int col = 0; col < 9; ++col)
             Slot(p, {g.x0 + col * cw, g.y1 - (row + 1) * ch, g.x0 + (col + 1) * cw, g.y1 - row * ch},
                  sprite::BlockSquareShaded(row, col) ? kShadedSlotTone : kSlotTone);
       }},
      {sprite::kBlockSlot, [](const Pen& p, std::string_view, const Rect& r, float) { Slot(p, r); }},
      {sprite::kBlockLiftShadow, [](const Pen& p, std::string_view, const Rect& r, float) {
         const float blur = r.minSide() * 0.12f;
         p.RR(r.Inset(blur), r.minSide() * 0.16f, {0.1f, 0.05f, 0.02f, 0.55f}, blur);
       }},
      {sprite::kBlockPieceGrey, [](const Pen& p, std::string_view, const Rect& r, float) { Bevelled(p, r, kGreyTone); }},
  };
  static constexpr PrefixPainter kFamilies[] = {
      {"block/piece/", [](const Pen& p, std::string_view name, const Rect& r, float) {
         const int k = NumberAfter(name, "block/piece/");
         if (k < 0 || k >= sprite::kBlockPieceColorCount) return false;
         Bevelled(p, r, kPieceTones[k]);
         return true;
       }},
  };
  static const PainterTable table{kNamed, kFamilies};
  return table;
}

}  // namespace art::skin
