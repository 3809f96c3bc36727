#pragma once
// The game's keys by SDL key code: the key with that label on the player's layout, so "R"
// resets where the keyboard says R.

#include <SDL2/SDL_keycode.h>

#include <optional>

#include "platform/input/keys.h"

namespace uptilt {

// The key of an SDL key code; empty for a key the game does not know.
std::optional<Key> key_from_sdl(SDL_Keycode code);

}  // namespace uptilt
