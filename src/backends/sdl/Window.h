#pragma once
#include <functional>
// The desktop frame loop: one resizable window, mouse and touch in, frames out only when
// something changed, and an idle screen that sleeps instead of spinning.
#include <cstdint>
#include <string>

#include "engine/DrawListHash.h"
#include "engine/Draw.h"
#include "engine/World.h"

namespace backends::sdl {

using namespace engine;

struct WindowOptions {
  std::string title = "Pocket Puzzles";
  int width = 540, height = 960;  // window size; a landscape window gives a landscape canvas
  bool vsync = true;
  // SDL's software renderer: stable pixels, a small footprint and no GPU driver loaded.
  bool softwareRenderer = true;
  // Interface language for the choice of CJK font ("Japanese" ...); empty follows the
  // "Localization" table.
  std::string textLanguage;
  // Stop after this many frames (0: until the window is closed or the game quits).
  int64_t maxFrames = 0;
  // Stop after this many seconds of the loop's clock (0: no limit).
  double maxSeconds = 0;
  // Fit the window to the display's usable area (keeping its shape) when it is larger.
  bool fitToDisplay = true;
  // Refuse to run on a video driver that shows nothing (offscreen, dummy) unless one was
  // asked for by name in SDL_VIDEODRIVER.
  bool requireDisplay = true;
  // Told when the player resizes the window (window pixels), to remember the size.
  std::function<void(int width, int height)> onResized;
  // Filled at the end: frames stepped and frames drawn.
  struct Stats {
    int64_t stepped = 0, drawn = 0;
  }* stats = nullptr;
  // Told (on the main thread, during a frame) when the window gains or loses focus.
  std::function<void(bool focused)> onFocus;
  // Called after every frame with the loop's clock in seconds (housekeeping such as closing
  // an idle sound device).
  std::function<void(double now)> afterFrame;
  // Called once the window is up, before the first frame (the game's launch, so the window
  // maps early); false ends the run with exit code 2.
  std::function<bool()> beforeLoop;
  // The next screen the player may reach, whose pictures are painted in the spare time of
  // frames, a slice at a time: `done` tells that the last one given is ready. Null when none
  // is left; asked again after a scene load or a resize. A list lives until the next call.
  std::function<const DrawList*(bool done)> aheadScreen;
  // Told of every frame drawn, with what it drew.
  std::function<void(const DrawList& list)> onDrawn;
};

// Runs until the window closes or world.quitRequested. Returns the process exit code.
int RunWindow(World& world, const WindowOptions& options = {});

// The frame fingerprint that skips unchanged frames.
using engine::HashDrawList;

}  // namespace backends::sdl
