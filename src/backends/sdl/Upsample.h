#pragma once
// A smooth picture kept at a fraction of its pixels and drawn back at full size one part at a
// time. Every output pixel is worked out from where it lies in the whole picture alone, so a
// part drawn on its own matches the same part of the whole.
#include <cstdint>
#include <vector>

namespace backends::sdl {

struct SmallPicture {
  const uint32_t* argb = nullptr;  // w x h pixels, rows packed
  int w = 0, h = 0;
};

// Where an output pixel samples a row or column of the small picture: the pixel before it,
// the one after, and the weight of the one after (of 256).
struct UpsampleTap {
  int i0 = 0, i1 = 0;
  uint32_t f = 0;
};
// Memory the caller keeps between calls: the column taps and the last two rows of the
// small picture widened to the box, reused by the next call on the same columns (the bands
// of one box). Forget() before drawing another picture: one may take a freed one's place.
struct UpsampleScratch {
  std::vector<UpsampleTap> taps;
  std::vector<uint16_t> weights;      // of each byte's right-hand pixel along a row
  std::vector<uint32_t> left, right;  // a row's pixels either side of each column
  std::vector<uint32_t> wide[2];
  int wideRow[2] = {-1, -1};
  const uint32_t* of = nullptr;  // what the taps and rows above were made for
  int ofW = 0, ofH = 0, ofFullW = 0, ofX = 0, ofWidth = 0;
  void Forget() { of = nullptr; }
};

// The picture at fullW x fullH, bilinear between the small picture's pixel centres, for the
// box (x, y, w, h) of the full picture, into `out` (a row every `outPitch` pixels).
void Upsample(const SmallPicture& src, int fullW, int fullH, int x, int y, int w, int h, uint32_t* out, int outPitch,
              UpsampleScratch& scratch);

}  // namespace backends::sdl
