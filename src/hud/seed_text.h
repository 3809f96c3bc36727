#pragma once
// Seed texts of the HUD: what a player may type as a course seed, and what a roll may draw.

#include <cstdint>
#include <optional>
#include <string_view>

namespace uptilt::hud {

// Rolled seeds: nine digits, 111111111 up to but excluding 999999999.
inline constexpr int32_t kRollMin = 111111111;
inline constexpr int32_t kRollEnd = 999999999;

// A typed seed: optional blanks (space, tab, line breaks) around an optional sign and one or
// more decimal digits, within the signed 32-bit range. Empty for anything else.
std::optional<int32_t> parse_seed(std::string_view text);

}  // namespace uptilt::hud
