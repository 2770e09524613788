// Paints the installed app's icons with the game's own art (the hub's sky and the loading
// screen's badge) and writes them as PNG files with the web app manifest that names them.
// Run at build time: pp-web-icons OUT_DIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "art/Palette.h"
#include "art/RasterCanvas.h"
#include "art/Skin.h"
#include "art/SpriteNames.h"

namespace {

std::string Hex(engine::Color c) {
  char s[8];
  auto b = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  std::snprintf(s, sizeof s, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
  return s;
}

// The sky edge to edge, the badge in the middle `badge` of the side (a maskable icon keeps it
// inside the safe circle).
bool Paint(const std::string& file, int size, float badge) {
  const float s = static_cast<float>(size);
  art::RasterCanvas canvas(size, size);
  canvas.SetTransform({1, 0, 0, -1, 0, s});  // local units y up, as the engine draws
  art::Skin::Paint(canvas, art::sprite::kHubBackground, {0, 0, s, s}, {1, 1, 1, 1});
  // The logo's badge fills the upper 64 % of its rect, the title (not drawn here) the rest.
  const float h = s * badge / 0.64f, top = s / 2 + 0.32f * h;
  art::Skin::Paint(canvas, art::sprite::kLoadingLogo, {s / 2 - h / 2, top - h, s / 2 + h / 2, top}, {1, 1, 1, 1});
  std::vector<uint32_t> argb(static_cast<size_t>(size) * size);
  canvas.ToARGB(argb.data(), size);
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = 255;  // the sky is opaque everywhere
  }
  return stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pp-web-icons OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  struct Icon {
    const char* name;
    int size;
    float badge;
  };
  const Icon icons[] = {{"icon-192.png", 192, 0.72f}, {"icon-512.png", 512, 0.72f}, {"icon-maskable-512.png", 512, 0.5f}};
  for (const Icon& i : icons)
    if (!Paint(out + "/" + i.name, i.size, i.badge)) {
      std::fprintf(stderr, "pp-web-icons: cannot write %s/%s\n", out.c_str(), i.name);
      return 1;
    }
  const std::string manifest = std::string("{\n") +
      "  \"name\": \"Pocket Puzzles\",\n"
      "  \"short_name\": \"Pocket Puzzles\",\n"
      "  \"description\": \"Minesweeper, a 9x9 block puzzle, Wood 2048, shoot merge and the Number Riddle\",\n"
      "  \"start_url\": \"./\",\n"
      "  \"scope\": \"./\",\n"
      "  \"display\": \"standalone\",\n"
      "  \"orientation\": \"any\",\n"
      "  \"theme_color\": \"" + Hex(art::palette::kHubSkyBottom) + "\",\n"
      "  \"background_color\": \"" + Hex(art::palette::kHubSkyTop) + "\",\n"
      "  \"icons\": [\n"
      "    { \"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": \"any\" },\n"
      "    { \"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\" },\n"
      "    { \"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"maskable\" }\n"
      "  ]\n"
      "}\n";
  const std::string path = out + "/manifest.webmanifest";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(manifest.data(), 1, manifest.size(), f) != manifest.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "pp-web-icons: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
