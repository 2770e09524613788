#pragma once
// The font files of each face, opened per pixel size on demand and kept in a small LRU.
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

#include "backends/sdl/TextLayout.h"

namespace backends::sdl {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font of a face at a pixel size (em), with the face's script and direction set; the
  // Latin font stands in for a face whose file is missing; null when none at all is found.
  TTF_Font* Get(text::Face face, int pixelSize, bool bold);
  bool HasFace(text::Face face) const;
  // The file a face is read from ("" if none was found).
  std::string FilePath(text::Face face, bool bold) const;

 private:
  struct Source {
    std::string regular, bold;
    long index = 0;
  };
  struct Entry {
    TTF_Font* font;
    std::list<int>::iterator lru;
  };
  Source sources_[text::kFaceCount];
  std::unordered_map<int, Entry> open_;
  std::list<int> lru_;  // most recent first
  bool ttfInit_ = false;
};

}  // namespace backends::sdl
