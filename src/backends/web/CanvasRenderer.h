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

#include "engine/DrawListHash.h"
#include "engine/Draw.h"

namespace backends::web {

using namespace engine;

class CanvasRenderer : public IRenderer {
 public:
  // Draws every item of `list`, fitted into the canvas as the desktop fits its window.
  void Render(const DrawList& list) override;
  // The canvas's backing size in device pixels.
  void SetOutputSize(int width, int height);
  // The interface language by its enumeration name; it picks the font list of the labels.
  void FollowLanguage(const std::string& language);
  const std::string& language() const { return language_; }

  struct Stats {
    int64_t frames = 0;  // frames drawn
    int items = 0, spritesPainted = 0, textsMade = 0;  // of the last frame
  };
  const Stats& stats() const { return stats_; }

  // Big sprites are first painted as a quick draft so a new screen shows at once; while the
  // page is idle their full pictures are painted a band at a time (a few milliseconds each, so
  // a touch is never kept waiting). Returns true when a full picture was finished: redraw.
  bool HasDrafts() const { return !drafts_.empty(); }
  bool PaintDraftBand();

 private:
  struct Seen {
    float scale;
    uint64_t frame;
  };
  void DrawSprite(const DrawItem& item, const Affine& full);
  void DrawText(const DrawItem& item, const Affine& full);
  float PaintScale(const DrawItem& item, float current);
  struct Picture {
    std::string sprite;
    Vec2 min, max;  // local rect
    Color tint;
    float fill = 1;
    int pw = 0, ph = 0;  // the size it is drawn at
  };
  int SpriteImage(const std::string& key, const DrawItem& item, int pw, int ph, float fill);
  // Paints rows [y0, y0 + rows) of `p` at `scale` of its size; the image is w x h in all.
  void Paint(int id, const Picture& p, float scale, int y0 = 0, int rows = -1);
  void DropImagesIfFull();

  int width_ = 1, height_ = 1;
  Affine view_;
  std::string language_;
  std::unordered_map<std::string, int> sprites_, texts_;
  std::unordered_map<const void*, Seen> seen_;
  std::deque<std::pair<int, Picture>> drafts_;
  std::unordered_map<int, uint64_t> lastUse_;  // drafts: the frame that last drew them
  int bandRow_ = 0;  // the next row of the first draft's full picture
  int nextId_ = 1;
  uint64_t frame_ = 0;
  Stats stats_;
};

// The frame fingerprint that skips unchanged frames.
using engine::HashDrawList;

}  // namespace backends::web
