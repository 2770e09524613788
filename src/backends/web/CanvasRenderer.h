#pragma once
// engine::IRenderer on the page's Canvas 2D. Sprites are painted once per pixel size and tint
// by the art layer into RGBA and uploaded once as an image; labels are laid out once per
// text, size and colour by the browser (fillText: shaping, bidi and font fallback are its
// own; Thai breaks from Intl.Segmenter) into an image; a frame is then drawImage calls with
// a transform and an alpha.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DrawListHash.h"
#include "engine/Draw.h"

namespace backends::web {

using namespace engine;

class CanvasRenderer : public IRenderer {
 public:
  // Draws every item of `list`, fitted into the canvas as the desktop fits its window.
  void Render(const DrawList& list) override;
  // The same, but pictures and texts not made yet are made only until the page clock reaches
  // `deadlineMs` (at least one per call): when that leaves some to make, nothing is drawn, the
  // canvas keeps the last frame, and false is returned; the next call goes on.
  bool RenderBy(const DrawList& list, double deadlineMs);
  bool holding() const { return holding_; }
  // The frame that was waiting is not wanted any more (the canvas shows what is to be shown).
  void Unhold() { holding_ = heldShort_ = false; }
  static constexpr double kNoDeadline = 1e300;
  // The canvas's backing size in device pixels.
  void SetOutputSize(int width, int height);
  // The next Render repaints the whole canvas (pictures were replaced under the same names).
  void Invalidate() { whole_ = true; }
  // Forgets every painted picture and text on both sides: the next Render paints from nothing
  // (a canvas whose context was lost and restored).
  void DropAll();
  // The interface language by its enumeration name; it picks the font list of the labels.
  void FollowLanguage(const std::string& language);
  const std::string& language() const { return language_; }

  struct Stats {
    int64_t frames = 0;  // frames drawn
    int items = 0, spritesPainted = 0, textsMade = 0;  // of the last frame
    int regions = 0;  // of the last frame: 0 for a whole repaint, else the changed parts repainted
  };
  const Stats& stats() const { return stats_; }

  // Big sprites are first painted as a quick draft so a new screen shows at once; while the
  // page is idle their full pictures are painted a band at a time (a few milliseconds each, so
  // a touch is never kept waiting). Returns true when a full picture was finished: redraw.
  bool HasDrafts() const { return !drafts_.empty(); }
  bool PaintDraftBand();
  // Paints the pictures and lays out the texts `list` needs that are not made yet, for about
  // `budgetMs`, drawing nothing: a new screen's are spread over frames while the last one
  // stays shown, and the next screens' are made in idle frames. True when all are ready.
  bool PaintAhead(const DrawList& list, double budgetMs);

 private:
  struct Seen {
    float scale;
    uint64_t frame;
  };
  // One canvas call of a frame, with what decides its pixels and where they land.
  struct Op {
    enum class Kind : uint8_t { Fill, Image, Text, Picture } kind = Kind::Fill;
    int id = 0;     // image or text
    int clip = -1;  // index into clips_
    float m[6]{};   // transform
    float p[8]{};   // fill: rect, colour; image: alpha; text: rect, k, align, valign, alpha
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas pixels it may touch
    uint64_t hash = 0;
    uint64_t version = 0;  // a run-time picture's: a new video frame repaints its place
  };
  struct Box {
    int x0, y0, x1, y1;
  };
  void DrawSprite(const DrawItem& item, const Affine& full, int clip);
  void DrawText(const DrawItem& item, const Affine& full, int clip);
  // A run-time picture (CanvasBitmaps.cpp): the page's own, or RGBA uploaded once per version.
  void DrawBitmap(const DrawItem& item, const Affine& full, int clip);
  void IssuePicture(const Op& op);
  void Bound(Op& op, const Affine& full, float x0, float y0, float x1, float y1);
  // The parts of the canvas whose pixels may differ from the last frame's; false: repaint it all.
  bool ChangedBoxes(std::vector<Box>& boxes);
  void Issue(const Op& op);
  void IssueAll(const Box* region);
  float PaintScale(const DrawItem& item, float current);
  struct Picture {
    std::string sprite;
    Vec2 min, max;  // local rect
    Color tint;
    float fill = 1;
    int pw = 0, ph = 0;  // the size it is drawn at
  };
  // The cache keys of an item's picture (its pixel size `pw` x `ph` at `k` pixels a unit;
  // false when too big to paint) and of a label's text laid out at `k` in a w x h box.
  bool SpriteKey(const DrawItem& item, const Affine& full, float k, int& pw, int& ph, std::string& key) const;
  static std::string TextKey(const Label& lb, float w, float h, float k, const Color& c);
  // True (and the render held) once the deadline has passed; checked before each new picture.
  bool PastDeadline();
  int SpriteImage(const std::string& key, const DrawItem& item, int pw, int ph, float fill);
  int TextImage(const std::string& key, const Label& lb, float w, float h, float k, const Color& c);
  // Paints rows [y0, y0 + rows) of `p` at `scale` of its size; the image is w x h in all.
  void Paint(int id, const Picture& p, float scale, int y0 = 0, int rows = -1);
  void DropImagesIfFull();

  struct TextBox {
    float w, h, pad, cw, ch;  // the laid-out block, its padding and its image's size
  };
  std::unordered_map<int, TextBox> textBoxes_;
  std::unordered_map<int, uint32_t> fullPainted_;  // drafts whose full picture replaced them
  std::vector<Op> ops_, lastOps_;
  std::vector<Box> clips_;  // the list's clip rects in canvas pixels
  int lastW_ = 0, lastH_ = 0;
  bool whole_ = true;
  int width_ = 1, height_ = 1;
  Affine view_;
  std::string language_;
  std::unordered_map<std::string, int> sprites_, texts_;
  std::unordered_map<const void*, Seen> seen_;
  std::deque<std::pair<int, Picture>> drafts_;
  std::unordered_map<int, uint64_t> lastUse_;  // drafts: the frame that last drew them
  int bandRow_ = 0;  // the next row of the first draft's full picture
  int nextId_ = 1;
  double paintDeadline_ = kNoDeadline;
  bool paintShort_ = false, paintedAny_ = false, holding_ = false;
  bool heldShort_ = false;  // the last call held for pictures it had no time to make
  uint64_t frame_ = 0;
  Stats stats_;
};

// The frame fingerprint that skips unchanged frames.
using engine::HashDrawList;

}  // namespace backends::web
