#pragma once
// Reads the game's text assets straight from the source tree's assets folder.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/Assets.h"

namespace test_support {

inline void ReadAssetsFromRepo() {
  engine::Assets::SetTextReader([](std::string_view path) -> std::optional<std::string> {
    std::ifstream in(std::string(PP_ASSETS_DIR) + "/" + std::string(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  });
}

}  // namespace test_support
