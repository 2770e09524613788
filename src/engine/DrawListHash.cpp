/*
 * Folds a draw list into one 64-bit number, field by field in list order, so reordering items
 * normally changes the result too. Strings go in after their length, which keeps neighbouring
 * texts from running together.
 */
#include "engine/DrawListHash.h"

#include <cstring>

#include "engine/Presentation.h"

namespace engine {

void Fnv::Bytes(const void* p, size_t n) {
  auto* b = static_cast<const unsigned char*>(p);
  for (; n >= 8; b += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, b, 8);
    h = (h ^ w) * 1099511628211ull;
    // Multiplication carries changes only toward higher bits; this brings them back down to the
    // lower ones.
    h ^= h >> 29;
  }
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
}

uint64_t HashDrawList(const DrawList& list) {
  Fnv f;
  f.Pod(list.canvasSize);
  f.Pod(list.background);
  for (const auto& c : list.clips) f.Pod(c);
  for (const auto& it : list.items) {
    f.Pod(it.kind);
    f.Pod(it.toWorld);
    f.Pod(it.rectMin);
    f.Pod(it.rectMax);
    f.Pod(it.color);
    f.Pod(it.clip);
    if (it.image) {
      // A run-time picture has its version in this name, so no pixels need hashing.
      f.Str(it.image->sprite);
      f.Pod(it.image->fillAmount);
    }
    if (it.label) {
      const Label& l = *it.label;
      f.Str(l.text);
      f.Pod(l.fontSize);
      f.Pod(l.align);
      f.Pod(l.valign);
      const auto flags = static_cast<uint8_t>((l.bold ? 1 : 0) | (l.wrap ? 2 : 0) | (l.shrinkToFit ? 4 : 0));
      f.Pod(flags);
      f.Pod(l.minFontSize);
    }
  }
  return f.h;
}

}  // namespace engine
