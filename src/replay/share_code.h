#pragma once
// Share codes: a finished race (its course in the store snapshot: scene, seed, laps, flight
// settings; and the inputs that flew it) as one URL-safe line,
//
//   "UT" version "-" base64url( varint raw size | zlib(recording body) | CRC-32 of both )
//
// The pose track is left out: the receiver replays the inputs to fly the ghost, and checks
// that the replay finishes as recorded. Any change of a character is refused: the checksum
// covers every bit, and the base64 text must be the one canonical spelling of its bytes.

#include <string>
#include <string_view>

#include "replay/recording.h"

namespace uptilt::replay {

inline constexpr int kCodeVersion = 1;

std::string encode_share_code(const Recording& race);
// False with a message for the player when the code is damaged, truncated, of a newer
// version or not an Uptilt code. The recording comes back without poses.
bool decode_share_code(std::string_view code, Recording& out, std::string& error);

// URL-safe base64 without padding (RFC 4648 section 5).
std::string base64url_encode(std::string_view bytes);
// False for any character outside the alphabet, an impossible length or unused bits set.
bool base64url_decode(std::string_view text, std::string& out);

}  // namespace uptilt::replay
