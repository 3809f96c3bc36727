#pragma once
// Keyboard keys the game and the console know, by their console names.

#include <cstdint>
#include <optional>
#include <string_view>

namespace uptilt {

// Console names in comments where they differ from the enumerator.
enum class Key : uint8_t {
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  digit0,  // "0" … "9"
  digit1,
  digit2,
  digit3,
  digit4,
  digit5,
  digit6,
  digit7,
  digit8,
  digit9,
  space,
  escape,
  return_key,    // "return": the main keyboard's
  keypad_enter,  // "enter": the keypad's
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  up,
  down,
  left,
  right,
};

inline constexpr int kKeyCount = static_cast<int>(Key::right) + 1;

// The key of a console name ("a", "0", "space", "return", "enter", "f12", "left" …); names are
// lower case and exact. Empty for an unknown name.
std::optional<Key> key_from_name(std::string_view name);

// The console name of a key.
std::string_view key_name(Key key);

}  // namespace uptilt
