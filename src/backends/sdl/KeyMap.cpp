#include "backends/sdl/KeyMap.h"

namespace backends::sdl {

std::optional<engine::KeyEvent> KeyFromSdl(const SDL_Keysym& key) {
  using engine::KeyCode;
  engine::KeyEvent k;
  k.shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_LEFT: k.code = KeyCode::Left; return k;
    case SDLK_RIGHT: k.code = KeyCode::Right; return k;
    case SDLK_UP: k.code = KeyCode::Up; return k;
    case SDLK_DOWN: k.code = KeyCode::Down; return k;
    case SDLK_TAB: k.code = KeyCode::Tab; return k;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k.code = KeyCode::Enter; return k;
    case SDLK_SPACE: k.code = KeyCode::Space; return k;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: k.code = KeyCode::Back; return k;
    default: break;
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) k.ch = static_cast<char>('a' + (key.sym - SDLK_a));
  else if (key.sym >= SDLK_0 && key.sym <= SDLK_9) k.ch = static_cast<char>('0' + (key.sym - SDLK_0));
  else if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9) k.ch = static_cast<char>('1' + (key.sym - SDLK_KP_1));
  else return std::nullopt;
  k.code = KeyCode::Char;
  return k;
}

}  // namespace backends::sdl
