#pragma once
// engine::IRenderer on any SDL_Renderer: a window's (GPU) or a software renderer of an
// SDL_Surface (screenshots, the desktop window's own surface). All go through the same
// code, so all look the same.
// Sprites are painted once per pixel size by the skin into cached textures; labels are laid
// out once per text and size into cached textures; a frame is then only blits.
#include <SDL.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/RasterCanvas.h"
#include "backends/sdl/TextEngine.h"
#include "backends/sdl/TextureCache.h"
#include "backends/sdl/Upsample.h"
#include "engine/Draw.h"

namespace backends::sdl {

using namespace engine;

class Renderer : public IRenderer {
 public:
  // Draws into `target`'s current render target; does not own it and never presents.
  explicit Renderer(SDL_Renderer* target);
  ~Renderer() override;

  void Render(const DrawList& list) override;  // Prepare, then Draw everything

  // A frame in two steps, so a caller can repaint only part of the target: Prepare lays
  // `list` out (it must live until Draw) and finds where each item lands; Draw paints it,
  // all of it or only inside `region`. Inside, the pixels are those of a whole frame as long
  // as the region holds whole every placed item it touches that is not cuttable.
  void Prepare(const DrawList& list);
  void Draw(const SDL_Rect* region = nullptr);
  // Paints the sprites of `list` not yet cached, for about `seconds`, drawing nothing: a new
  // screen's pictures spread over frames instead of stalling its first one. True when all are.
  // Big sprites are painted here band by band, so a slice ends on time; with drafts on, a
  // big opaque one is only queued (it shows as a draft, its bands follow in ContinuePainting).
  bool PaintAhead(const DrawList& list, double seconds);

  // Drafts (for a window, off by default): a big upright opaque sprite (a backdrop) not
  // painted yet shows at once as rows of its colours, and its pixels are painted in bands by ContinuePainting.
  void SetDrafts(bool on) { drafts_ = on; }
  // Paints bands of drafted sprites for about `seconds`; true when one was finished (the
  // target then shows a draft where the real pixels are ready: repaint it whole).
  bool ContinuePainting(double seconds);
  bool painting() const { return !banded_.empty(); }
  // Drops the pictures and texts `list` does not show: when a new screen is built (before its
  // own are painted) and at its first frame, those of the screens before it, so memory holds
  // the screen shown and what is painted ahead from it (a banner that comes later is painted
  // again, at little cost). Lays out no text that is not made yet.
  void KeepOnly(const DrawList& list);
  // Hands back the painting buffers kept between bands once nothing is being painted.
  void ReleaseScratch();

  // Where an item of the prepared list lands, in target pixels.
  struct Placement {
    SDL_Rect bounds{0, 0, 0, 0};  // 2 px wider for smoothing and rounding; empty: draws nothing
    // Plain copies and fills keep their pixels wherever a clip cuts them; scaled or rotated
    // blits resample from the cut edge, so a region must hold them whole.
    bool cuttable = true;
    float scale = 0;  // pixels per local unit the sprite or text is painted at
  };
  const std::vector<Placement>& placements() const { return placed_; }
  int width() const { return outW_; }  // target size at the last Prepare
  int height() const { return outH_; }
  // The last Prepare switched the text language: every label may have changed.
  bool textReset() const { return textReset_; }

  // Draws into another target from now on (a window surface after a resize). Textures
  // belong to the renderer that made them, so all cached ones are dropped here: call it
  // while the old target still exists. nullptr only drops them.
  void Retarget(SDL_Renderer* target);

  // The interface language by its enumeration name ("Japanese", "ChineseTraditional" ...),
  // which picks the CJK font face. Empty (the default): follow the current language of the
  // "Localization" table.
  void SetTextLanguage(std::string_view language);
  TextEngine& text() { return text_; }

  struct Stats {
    int items = 0, spritesPainted = 0, textsRendered = 0;
    int resampled = 0;  // blits scaled or rotated rather than copied pixel for pixel
    int copiesMade = 0;  // resampled or tinted copies of textures made (see Resized)
  };
  // Counts of the last frame.
  const Stats& stats() const { return stats_; }
  size_t spriteBytes() const { return sprites_.bytes(); }
  // Panels and boards as side caps and a middle tile (on by default).
  void SetSlicing(bool on) { slicing_ = on; }
  size_t spriteBudget() const { return sprites_.budget(); }
  size_t textBytes() const { return texts_.bytes(); }
  // Soft pictures kept small and smoothed up as they are drawn (on by default).
  void SetSoftPictures(bool on) { softPictures_ = on; }

  static constexpr size_t kMinSpriteBudget = 16u << 20, kMinTextBudget = 4u << 20;
  static constexpr size_t kSpriteScreens = 4;  // sprite budget in whole-target bitmaps
  static constexpr int kBandPixels = 1 << 16;  // the float canvas of one painting band (1 MB)
  static constexpr int kTileW = 32;            // the middle tile of a sliced sprite
  // Painting ahead and drafted sprites go in smaller bands (about 2-4 ms each at 540 wide).
  static constexpr int kSliceBandPixels = 1 << 16;
  // Sprites from this size are drafted or painted over several slices.
  static constexpr int kDraftPixels = 1 << 17;
  static constexpr int kDraftRowPx = 4;  // a draft's rows of one colour
  // A soft picture (a backdrop) from this size is kept at 1/kSoftScale of its size each way.
  static constexpr int kSoftPixels = 1 << 17;
  static constexpr int kSoftScale = 4;
  static constexpr int kSoftBandRows = 32;  // drawn through a streaming texture this many rows at a time
  // A scaling item is shown at its scale rounded to 1/kScaleSteps, from a resampled copy made
  // once per step: a whole-pixel copy each frame instead of a resampling blit.
  static constexpr int kScaleSteps = 32;

 private:
  // What Prepare decided for one item, so Draw does not decide again.
  struct Laid {
    bool visible = false, fill = false;
    Affine full;       // local -> output pixels
    float sx = 0, sy = 0;  // pixels per local unit along each axis
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the local rect the blit or fill covers
    Color color;       // fills: the colour after the dim mask's rule
    int pw = 0, ph = 0;  // sprites: texture size
    int px = 0, minPx = 0;  // texts: layout sizes
    float boxW = 0, boxH = 0;
    std::string key;   // texts: cache key
    // Upright and at rest: painted at, and copied to, this whole-pixel rect.
    bool snapped = false;
    // Upright and scaling (a pop, a flying text): copied 1:1 to dst from a copy of the texture
    // resampled to dst's size, one per step of kScaleSteps.
    bool resized = false;
    SDL_Rect dst{0, 0, 0, 0};
    int capPx = 0;  // > 0: kept as side caps and a middle tile (see CachedTexture)
    bool soft = false;  // kept small and smoothed up (see kSoftScale)
  };
  // What the picture of a laid out sprite is cached under.
  static std::string KeyOf(const Laid& l, const std::string& name, float fill);
  bool LayOutSprite(const DrawItem& item, Laid& l, Placement& p);
  bool LayOutText(const DrawItem& item, Laid& l, Placement& p);
  const CachedTexture* TextTexture(const DrawItem& item, const Laid& l);
  void DrawSprite(const DrawItem& item, const Laid& l);
  void DrawText(const DrawItem& item, const Laid& l);
  // A run-time picture ("bitmap:" sprites) uploaded once per version.
  const CachedTexture* BitmapTexture(const std::string& sprite, const std::string& key);
  void Blit(const CachedTexture& t, const Laid& l, Color c);
  // Lays `l` out as a whole-pixel copy of a tw x th texture resampled to its scale step.
  bool LayOutResized(Laid& l, int tw, int th) const;
  // `t` (cached under `key`) resampled to w x h with the tint (alpha too) put into its pixels,
  // made once and kept with the sprites; `t` itself at its own size for white. Null when the
  // target cannot make it.
  const CachedTexture* Resized(const std::string& key, const CachedTexture& t, int w, int h, Color tint);
  void CopyResized(const std::string& key, const CachedTexture& t, const Laid& l, const DrawItem& item);
  // While painting ahead: the copies of every step an item hinted with aheadScales will pop
  // or fly through. False when the deadline came first.
  bool MakeStepsAhead(const DrawList& list, Uint64 deadline);
  // Paints a sprite into a new texture, in bands so that a big one never needs a
  // full-size float canvas.
  const CachedTexture* PaintSprite(const std::string& key, const std::string& name, float fill, const Laid& l);
  // One sprite being painted band by band (PaintSprite runs one to the end at once).
  struct Banded;
  std::unique_ptr<Banded> StartBands(const std::string& key, const std::string& name, float fill, const Laid& l,
                                     int bandPixels);
  bool PaintBands(Banded& b, Uint64 deadline);  // true when all rows are painted
  const CachedTexture* FinishBands(Banded& b);
  // Queues a drafted or sliced sprite for banded painting unless it is queued already.
  void QueueBands(const std::string& key, const std::string& name, float fill, const Laid& l);
  bool PaintQueued(Uint64 deadline);  // true when one finished
  // The rows of colour that stand in for an opaque sprite until its bands are painted;
  // false (drawing nothing) when the sprite is not opaque: it is painted at once instead.
  bool DrawDraft(const std::string& key, const std::string& name, float fill, const Laid& l, Color c);
  // Its rows of colour, made once; null when the sprite is not opaque.
  const std::vector<SDL_Color>* DraftRows(const std::string& key, const std::string& name, float fill, const Laid& l);
  // A soft picture: painted small, drawn smoothed up to l.dst in bands.
  const CachedTexture* PaintSoft(const std::string& key, const std::string& name, float fill, const Laid& l);
  void DrawSoft(const CachedTexture& t, const Laid& l, Color c);
  // The same as caps and a middle tile; null when the middle turns out not to repeat.
  const CachedTexture* PaintSliced(const std::string& key, const std::string& name, float fill, const Laid& l);
  void BlitSliced(const CachedTexture& t, const SDL_Rect& dst, Color c);
  // The integer destination of a texture laid as `l` when it lands at its own size.
  bool ExactDst(const CachedTexture& t, const Laid& l, SDL_Rect& out) const;
  // Cache budgets follow the target's size: a few screens of sprites, one of texts.
  void SizeBudgets(int w, int h);
  void FillQuad(const Affine& full, float x0, float y0, float x1, float y1, Color c);
  SDL_Rect ClipPixels(const DrawList& list, int clip) const;
  void SetClip(const DrawList& list, int clip);
  void FillBackground();
  // The integer destination when the texture lands unrotated at its own size.
  bool ExactRect(const CachedTexture& t, const Affine& full, float x0, float y0, float x1, float y1, SDL_Rect& out) const;
  // The largest opaque core of a big sprite drawn after item `index` (already cached).
  bool OpaqueCoreAfter(size_t index, SDL_Rect& core) const;
  static std::string SpriteKey(const std::string& name, int pw, int ph, float fill, bool sliced = false);
  // Size in pixels to paint at: the current size once it holds still, else the size it last
  // held still (or at a chain scale of 1), so scale animations reuse one texture.
  // `moved` (may be null): it was drawn the frame before somewhere else at the same scale.
  float PaintScale(const DrawItem& item, float current, const Affine& full, bool* moved);
  const std::string& CurrentLanguage();

  SDL_Renderer* r_;
  bool targets_ = false;  // r_ can draw into textures (to make resampled copies)
  TextEngine text_;
  art::RasterCanvas band_;  // every band and draft is painted here, reusing its memory
  std::vector<uint32_t> argb_;  // and its pixels converted here
  SDL_Texture* softBand_ = nullptr;  // the rows of a soft picture on their way to the target
  int softBandW_ = 0;
  UpsampleScratch upsample_;
  TextureCache sprites_{kMinSpriteBudget};
  TextureCache texts_{kMinTextBudget};
  int budgetW_ = 0, budgetH_ = 0;
  bool slicing_ = true, softPictures_ = true;
  bool drafts_ = false;
  std::deque<std::unique_ptr<Banded>> banded_;
  std::unordered_map<std::string, std::vector<SDL_Color>> draftRows_;
  // While painting ahead: texts are laid out only until this performance-counter deadline.
  bool ahead_ = false, aheadShort_ = false;
  Uint64 aheadDeadline_ = 0;
  Affine view_;
  int clip_ = -2;
  const DrawList* list_ = nullptr;
  std::vector<Laid> laid_;
  std::vector<Placement> placed_;
  size_t index_ = 0;
  SDL_Rect viewport_{};
  int outW_ = 0, outH_ = 0;
  bool partial_ = false;  // Draw paints only inside region_
  SDL_Rect region_{};
  bool backgroundPending_ = false, textReset_ = false;
  std::string language_, followed_;
  struct Seen {
    float scale;
    uint64_t frame;
    float tx, ty;  // where it was drawn
    float rest;    // the scale it last held still (0: none yet)
    engine::NodeId owner;
    const void* world;
  };
  // A scaling item is drawn from its picture at rest up to this much larger; beyond, from
  // its size at a chain scale of 1.
  static constexpr float kMostUpscale = 1.5f;
  std::unordered_map<const void*, Seen> seen_;
  // A bar's picture changes with its fill: only its latest one is kept, by name and size.
  std::unordered_map<std::string, std::string> latestFill_;
  // A label's text last drawn: one whose text changes as it shows (a counter, a percentage)
  // lets its old picture go instead of filling the cache with pictures nobody will see again.
  struct LastText {
    std::string text, key;
    uint64_t frame = 0;
  };
  std::unordered_map<const void*, LastText> latestText_;
  uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace backends::sdl
