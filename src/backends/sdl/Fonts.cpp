/*
 * Finds the Noto font file for each face and hands out opened fonts by face, pixel size and
 * weight. The constructor searches the directories once and remembers the paths; Get opens a font
 * on first use and then serves it from a cache. The map open_ and the list lru_ hold the same
 * keys, and each entry keeps its place in the list, so both must change together.
 */
#include "backends/sdl/Fonts.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"

namespace backends::sdl {

using namespace engine;
namespace {

constexpr size_t kMaxOpenFonts = 48;

// PP_FONT_DIR is searched before the system directories and the first hit wins; an empty string
// means not found.
std::string FindFile(const char* name) {
  namespace fs = std::filesystem;
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("PP_FONT_DIR")) dirs.emplace_back(d);
  for (const char* d : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                        "/usr/share/fonts/truetype/noto-cjk", "/usr/local/share/fonts"})
    dirs.emplace_back(d);
  std::error_code ec;
  for (auto& d : dirs) {
    fs::path p = fs::path(d) / name;
    if (fs::exists(p, ec)) return p.string();
  }
  return {};
}

}  // namespace

Fonts::Fonts() {
  // Remembers whether this object started SDL_ttf, so the destructor shuts down only what it
  // started.
  if (!TTF_WasInit()) ttfInit_ = TTF_Init() == 0;
  using text::Face;
  auto set = [&](Face f, const char* reg, const char* bold, long index = 0) {
    auto& s = sources_[static_cast<int>(f)];
    s.regular = FindFile(reg);
    s.bold = FindFile(bold);
    s.index = index;
  };
  set(Face::Latin, "NotoSans-Regular.ttf", "NotoSans-Bold.ttf");
  set(Face::Arabic, "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf");
  if (sources_[int(Face::Arabic)].regular.empty())
    set(Face::Arabic, "NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf");
  set(Face::Thai, "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf");
  set(Face::CjkJP, "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0);
  set(Face::CjkKR, "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1);
  set(Face::CjkSC, "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2);
  set(Face::CjkTC, "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 3);
  for (int f = 0; f < text::kFaceCount; ++f)
    if (sources_[f].regular.empty())
      Log::Warning(std::string("(Fonts) no font file for ") + text::FaceName(Face(f)) +
                   " text; install fonts-noto-core and fonts-noto-cjk");
}

Fonts::~Fonts() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [k, e] : open_) TTF_CloseFont(e.font);
  if (ttfInit_) TTF_Quit();
}

bool Fonts::HasFace(text::Face face) const { return !sources_[static_cast<int>(face)].regular.empty(); }

std::string Fonts::FilePath(text::Face face, bool bold) const {
  const auto& s = sources_[static_cast<int>(face)];
  return bold && !s.bold.empty() ? s.bold : s.regular;
}

TTF_Font* Fonts::Get(text::Face face, int pixelSize, bool bold) {
  if (!HasFace(face)) face = text::Face::Latin;
  if (!HasFace(face)) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  // The size fits in 12 bits after the clamp and the lowest bit is the weight: face 2 at 24 px
  // bold gives (8192 + 24) * 2 + 1 = 16433.
  int key = (static_cast<int>(face) << 12 | pixelSize) << 1 | (bold ? 1 : 0);
  if (auto it = open_.find(key); it != open_.end()) {
    // splice moves the node without invalidating the iterator stored in the entry.
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.font;
  }
  const auto& s = sources_[static_cast<int>(face)];
  bool boldFile = bold && !s.bold.empty();
  TTF_Font* f = TTF_OpenFontIndex(boldFile ? s.bold.c_str() : s.regular.c_str(), pixelSize, s.index);
  if (!f) {
    Log::Warning(std::string("(Fonts) cannot open ") + FilePath(face, bold) + ": " + TTF_GetError());
    return nullptr;
  }
  // Without a bold file the regular one is opened and thickened by SDL_ttf.
  if (bold && !boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  switch (face) {
    case text::Face::Arabic:
      TTF_SetFontScriptName(f, "Arab");
      TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
      break;
    case text::Face::Thai: TTF_SetFontScriptName(f, "Thai"); break;
    default: break;  // the shaper guesses Latin, Cyrillic and CJK scripts itself
  }
  // Closing the least recently used font invalidates its pointer, so callers should ask Get again
  // rather than keep one.
  if (open_.size() >= kMaxOpenFonts) {
    int old = lru_.back();
    lru_.pop_back();
    TTF_CloseFont(open_[old].font);
    open_.erase(old);
  }
  lru_.push_front(key);
  open_[key] = {f, lru_.begin()};
  return f;
}

}  // namespace backends::sdl
