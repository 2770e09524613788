#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/World.h"

namespace backends::sdl {

using namespace engine;

// Draws what the world shows now at its screen size in pixels and writes it as PNG. Needs
// no display. False (with a reason in *error) when drawing or writing fails.
bool SaveScreenshotPng(const World& world, const std::string& path, std::string* error = nullptr);

// Draws `list` on a w x h software surface: the pixels as 0xRRGGBB, rows from the top.
bool RenderPixels(const DrawList& list, int w, int h, std::vector<uint32_t>& pixels, std::string* error = nullptr);

}  // namespace backends::sdl
