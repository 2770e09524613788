#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture that the platform keeps on its own side (a browser's decoded image or playing
// video element). Its renderer draws it by `id`; it goes when its last holder lets go.
struct ExternalPicture {
  virtual ~ExternalPicture() = default;
  int id = 0;
};

// A picture made at run time (a downloaded icon, a video frame): RGBA, top row first, or an
// external picture of that size (then `rgba` is empty).
struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::shared_ptr<const ExternalPicture> external;
};

// Run-time pictures by name. An Image shows one when its sprite is SpriteName(name, version):
// "bitmap:NAME#VERSION"; the version in the sprite makes each new picture a new sprite, so
// drawing caches and redraw checks see the change.
class Bitmaps {
 public:
  static constexpr std::string_view kPrefix = "bitmap:";
  // Stores the picture and returns its new version.
  static uint64_t Put(const std::string& name, Bitmap bitmap);
  static void Remove(std::string_view name);
  // The picture a sprite name refers to; null when the sprite is not a bitmap or is gone.
  static const Bitmap* FromSprite(std::string_view sprite);
  static std::string SpriteName(std::string_view name, uint64_t version);
  static bool IsBitmapSprite(std::string_view sprite) { return sprite.substr(0, kPrefix.size()) == kPrefix; }

  // The image decoder the platform binds (PNG/JPEG); without one nothing decodes.
  using Decoder = std::function<std::optional<Bitmap>(std::string_view bytes)>;
  static void SetDecoder(Decoder decoder);
  static std::optional<Bitmap> Decode(std::string_view bytes);
  // A decoder that answers later (the browser's): `done` runs on the main thread at the start
  // of a later frame.
  using Done = std::function<void(std::optional<Bitmap>)>;
  using LaterDecoder = std::function<void(std::string bytes, Done done)>;
  static void SetLaterDecoder(LaterDecoder decoder);
  // Through the later decoder where the platform binds one, else at once through Decode (then
  // `done` has run when this returns).
  static void DecodeLater(std::string bytes, Done done);
  static void Clear();
};

}  // namespace engine
