#pragma once
// Textures by text key, least recently used dropped past a byte budget, so a static screen
// draws from the cache and costs nothing to rebuild. What the current frame uses is never
// dropped, so a screen larger than the budget does not repaint itself every frame.
#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>
#include <unordered_map>

namespace backends::sdl {

using namespace engine;

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;
  // Fully opaque box inside (pixels), copied without blending when the blit allows.
  int coreX0 = 0, coreY0 = 0, coreX1 = 0, coreY1 = 0;
  // A sliced sprite (capW > 0): the texture holds its left cap, a tile of the middle and its
  // right cap side by side; w x h is the size it shows at. The rows [tileOpaqueY0, tileOpaqueY1)
  // of the tile are opaque.
  int capW = 0, tileW = 0, tileOpaqueY0 = 0, tileOpaqueY1 = 0;
  // Text: pixel size used and the logical box inside the texture.
  int pixelSize = 0, boxW = 0, boxH = 0, padTop = 0;
  // A soft picture (no texture): its pixels at smallW x smallH, drawn smoothed up to w x h.
  std::shared_ptr<const std::vector<uint32_t>> small;
  int smallW = 0, smallH = 0;
};

class TextureCache {
 public:
  explicit TextureCache(size_t maxBytes) : maxBytes_(maxBytes) {}
  ~TextureCache() { Clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  const CachedTexture* Find(const std::string& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    it->second.frame = frame_;
    return &it->second.value;
  }
  // The frame now being drawn (its textures stay).
  void BeginFrame(uint64_t frame) { frame_ = frame; }
  // A new budget, applied at once as far as the current frame allows.
  void SetBudget(size_t maxBytes) {
    maxBytes_ = maxBytes;
    Trim();
  }
  size_t budget() const { return maxBytes_; }
  // Looks up without touching the recency order.
  const CachedTexture* Peek(const std::string& key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second.value;
  }
  const CachedTexture* Put(const std::string& key, CachedTexture t) {
    if (auto it = map_.find(key); it != map_.end()) Erase(it);
    lru_.push_front(key);
    auto& e = map_[key];
    e = {t, lru_.begin(), frame_};
    bytes_ += Bytes(t);
    Trim();
    return &map_[key].value;
  }
  // Whether the current frame has used it.
  bool UsedThisFrame(const std::string& key) const {
    auto it = map_.find(key);
    return it != map_.end() && it->second.frame == frame_;
  }
  void Erase(const std::string& key) {
    if (auto it = map_.find(key); it != map_.end()) Erase(it);
  }
  void Clear() {
    for (auto& [k, e] : map_)
      if (e.value.texture) SDL_DestroyTexture(e.value.texture);
    map_.clear();
    lru_.clear();
    bytes_ = 0;
  }
  // Drops everything no frame from `frame` on has used.
  void DropUnusedSince(uint64_t frame) {
    for (auto it = map_.begin(); it != map_.end();) {
      auto next = std::next(it);
      if (it->second.frame < frame) Erase(it);
      it = next;
    }
  }
  size_t size() const { return map_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    CachedTexture value;
    std::list<std::string>::iterator lru;
    uint64_t frame = 0;  // last frame that used it
  };
  void Trim() {
    while (bytes_ > maxBytes_ && lru_.size() > 1) {
      auto it = map_.find(lru_.back());
      if (it->second.frame == frame_) break;  // everything older is gone; the rest is on screen
      Erase(it);
    }
  }
  static size_t Bytes(const CachedTexture& t) {
    if (t.small) return t.small->size() * 4 + 256;
    const int w = t.capW > 0 ? 2 * t.capW + t.tileW : t.w;
    return static_cast<size_t>(w) * t.h * 4 + 256;
  }
  void Erase(std::unordered_map<std::string, Entry>::iterator it) {
    bytes_ -= Bytes(it->second.value);
    if (it->second.value.texture) SDL_DestroyTexture(it->second.value.texture);
    lru_.erase(it->second.lru);
    map_.erase(it);
  }
  size_t maxBytes_, bytes_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<std::string, Entry> map_;
  std::list<std::string> lru_;
};

}  // namespace backends::sdl
