#include "platform/input/keys.h"

#include <array>

namespace uptilt {

namespace {

// In enumerator order.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "a",     "b",      "c",      "d",     "e",  "f",    "g",    "h",    "i",  "j",  "k",  "l",
    "m",     "n",      "o",      "p",     "q",  "r",    "s",    "t",    "u",  "v",  "w",  "x",
    "y",     "z",      "0",      "1",     "2",  "3",    "4",    "5",    "6",  "7",  "8",  "9",
    "space", "escape", "return", "enter", "f1", "f2",   "f3",   "f4",   "f5", "f6", "f7", "f8",
    "f9",    "f10",    "f11",    "f12",   "up", "down", "left", "right"};

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  // A linear scan over 56 short names: the console parses a line at a time, never per frame.
  for (int i = 0; i < kKeyCount; ++i)
    if (kNames[static_cast<size_t>(i)] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view key_name(Key key) {
  return kNames[static_cast<size_t>(key)];
}

}  // namespace uptilt
