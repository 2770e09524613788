// Paints the installed app's icons with the game's own art (the hub's sky and the loading
// screen's badge) and writes them as PNG files with the web app manifest that names them.
// Run at build time: pp-web-icons OUT_DIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "art/AppIcon.h"
#include "art/Palette.h"

namespace {

std::string Hex(engine::Color c) {
  char s[8];
  auto b = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
  std::snprintf(s, sizeof s, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
  return s;
}

bool Paint(const std::string& file, int size, float badge) {
  const std::vector<uint32_t> argb = art::PaintAppIcon(size, badge);
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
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
