#include "platform/input/sdl/sdl_keys.h"

namespace uptilt {

namespace {

Key offset(Key first, int n) {
  return static_cast<Key>(static_cast<int>(first) + n);
}

}  // namespace

std::optional<Key> key_from_sdl(SDL_Keycode code) {
  // SDL's letter and digit codes are their ASCII characters; F1 … F12 are consecutive.
  if (code >= SDLK_a && code <= SDLK_z) return offset(Key::a, code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return offset(Key::digit0, code - SDLK_0);
  if (code >= SDLK_F1 && code <= SDLK_F12) return offset(Key::f1, code - SDLK_F1);
  switch (code) {
    case SDLK_SPACE:
      return Key::space;
    case SDLK_ESCAPE:
      return Key::escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
      return Key::return_key;
    case SDLK_KP_ENTER:
      return Key::keypad_enter;
    case SDLK_UP:
      return Key::up;
    case SDLK_DOWN:
      return Key::down;
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    default:
      return std::nullopt;
  }
}

}  // namespace uptilt
