#pragma once
// engine::IRenderer on any SDL_Renderer: a window's (GPU) or a software renderer of an
// SDL_Surface (screenshots). Both go through the same code, so both look the same.
// Sprites are painted once per pixel size by the skin into cached textures; labels are laid
// out once per text and size into cached textures; a frame is then only blits.
#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "backends/sdl/TextEngine.h"
#include "backends/sdl/TextureCache.h"
#include "engine/Draw.h"

namespace engine::sdl {

class Renderer : public IRenderer {
 public:
  // Draws into `target`'s current render target; does not own it and never presents.
  explicit Renderer(SDL_Renderer* target);
  ~Renderer() override;

  void Render(const DrawList& list) override;

  // The interface language by its enumeration name ("Japanese", "ChineseTraditional" ...),
  // which picks the CJK font face. Empty (the default): follow the current language of the
  // "Localization" table.
  void SetTextLanguage(std::string_view language);
  TextEngine& text() { return text_; }

  struct Stats {
    int items = 0, spritesPainted = 0, textsRendered = 0;
  };
  // Counts of the last Render.
  const Stats& stats() const { return stats_; }

 private:
  struct Mapped;
  void DrawSprite(const DrawItem& item, const Mapped& m);
  void DrawText(const DrawItem& item, const Mapped& m);
  void Blit(const CachedTexture& t, const Affine& full, float x0, float y0, float x1, float y1, Color c);
  void FillQuad(const Affine& full, float x0, float y0, float x1, float y1, Color c);
  void SetClip(const DrawList& list, int clip);
  void FillBackground();
  // The integer destination when the texture lands unrotated at its own size.
  bool ExactRect(const CachedTexture& t, const Affine& full, float x0, float y0, float x1, float y1, SDL_Rect& out) const;
  // The largest opaque core of a big sprite drawn after item `index` (already cached).
  bool OpaqueCoreAfter(size_t index, SDL_Rect& core) const;
  static std::string SpriteKey(const std::string& name, int pw, int ph, float fill);
  // Size in pixels to paint at: the current size once it holds still, else the size at
  // rest (scale 1), so scale animations reuse one texture.
  float PaintScale(const DrawItem& item, float current);
  const std::string& CurrentLanguage();

  SDL_Renderer* r_;
  TextEngine text_;
  TextureCache sprites_{192u << 20};
  TextureCache texts_{64u << 20};
  Affine view_;
  int clip_ = -2;
  const DrawList* list_ = nullptr;
  size_t index_ = 0;
  SDL_Rect viewport_{};
  bool backgroundPending_ = false;
  std::string language_, followed_;
  struct Seen {
    float scale;
    uint64_t frame;
  };
  std::unordered_map<const void*, Seen> seen_;
  uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace engine::sdl
