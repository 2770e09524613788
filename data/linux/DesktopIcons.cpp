// Paints the installed desktop icons with the game's own art, one PNG per size in the icon
// theme's layout: OUT_DIR/hicolor/NxN/apps/pocket-puzzles.png. Run at build time.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "art/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pp-desktop-icons OUT_DIR\n");
    return 2;
  }
  for (int size : {48, 64, 128, 256, 512}) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / (n + "x" + n) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<uint32_t> argb = art::PaintAppIcon(size);
    std::vector<unsigned char> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
      rgba[i * 4 + 0] = static_cast<unsigned char>(argb[i] >> 16);
      rgba[i * 4 + 1] = static_cast<unsigned char>(argb[i] >> 8);
      rgba[i * 4 + 2] = static_cast<unsigned char>(argb[i]);
      rgba[i * 4 + 3] = static_cast<unsigned char>(argb[i] >> 24);
    }
    const std::string file = (dir / "pocket-puzzles.png").string();
    if (ec || !stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "pp-desktop-icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
