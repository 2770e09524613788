#pragma once
#include <optional>

#include <SDL.h>

#include "engine/KeyInput.h"

namespace backends::sdl {

// The engine's key for an SDL key press; nothing for keys the game does not use.
std::optional<engine::KeyEvent> KeyFromSdl(const SDL_Keysym& key);

}  // namespace backends::sdl
