#pragma once
#include <string>

#include "engine/World.h"

namespace backends::sdl {

using namespace engine;

// Draws what the world shows now at its screen size in pixels and writes it as PNG. Needs
// no display. False (with a reason in *error) when drawing or writing fails.
bool SaveScreenshotPng(const World& world, const std::string& path, std::string* error = nullptr);

}  // namespace backends::sdl
