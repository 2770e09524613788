/*
 * Holds run-time pictures by name, together with the bound decoders, in one shared state. Put
 * returns a version from which SpriteName builds a sprite name, and FromSprite finds the picture
 * again from that name.
 */
#include "engine/Bitmaps.h"

#include <map>

namespace engine {

namespace {
struct Entry {
  Bitmap bitmap;
  uint64_t version = 0;
};
struct State {
  std::map<std::string, Entry, std::less<>> pictures;
  Bitmaps::Decoder decoder;
  Bitmaps::LaterDecoder later;
  uint64_t next = 1;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

uint64_t Bitmaps::Put(const std::string& name, Bitmap bitmap) {
  Entry& e = S().pictures[name];
  e.bitmap = std::move(bitmap);
  // One counter serves all names and Clear leaves it running, so a picture put back under an old
  // name still gets a new version.
  e.version = S().next++;
  return e.version;
}

void Bitmaps::Remove(std::string_view name) {
  auto it = S().pictures.find(name);
  if (it != S().pictures.end()) S().pictures.erase(it);
}

// The pointer leads into the map: a later Put under the same name changes the picture behind it,
// and Remove or Clear ends its life.
const Bitmap* Bitmaps::FromSprite(std::string_view sprite) {
  if (!IsBitmapSprite(sprite)) return nullptr;
  sprite.remove_prefix(kPrefix.size());
  // Searching from the end lets a name contain '#' itself: "bitmap:a#b#7" gives "a#b".
  const size_t hash = sprite.rfind('#');
  std::string_view name = sprite.substr(0, hash);
  auto it = S().pictures.find(name);
  if (it == S().pictures.end()) return nullptr;
  // A sprite of an older version still shows the current picture (never a stale one kept).
  return &it->second.bitmap;
}

std::string Bitmaps::SpriteName(std::string_view name, uint64_t version) {
  return std::string(kPrefix) + std::string(name) + "#" + std::to_string(version);
}

void Bitmaps::SetDecoder(Decoder decoder) { S().decoder = std::move(decoder); }
std::optional<Bitmap> Bitmaps::Decode(std::string_view bytes) {
  if (!S().decoder) return std::nullopt;
  return S().decoder(bytes);
}
void Bitmaps::SetLaterDecoder(LaterDecoder decoder) { S().later = std::move(decoder); }
void Bitmaps::DecodeLater(std::string bytes, Done done) {
  if (S().later) {
    S().later(std::move(bytes), std::move(done));
    return;
  }
  done(Decode(bytes));
}
void Bitmaps::Clear() {
  S().pictures.clear();
}

}  // namespace engine
