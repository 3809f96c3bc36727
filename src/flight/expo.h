#pragma once
// The expo stick curve: soft around the centre, full at the ends. Built once per scene into a
// table of stick positions −1.000 … +1.000 in steps of 0.001; the fixed step only looks it up.

#include <cstdint>
#include <span>

namespace uptilt::flight {

inline constexpr int32_t kExpoTableLength = 2012;  // entries 2001 … 2011 stay 0, never read
inline constexpr int32_t kExpoEntries = 2001;      // stick positions −1.000 … +1.000
inline constexpr int32_t kExpoCentre = 1000;       // entry of stick position 0
inline constexpr float kMaxSuperexpo = 0.99f;      // what a super-expo of 1 or more gives

// Curve value at stick position a (−1 … 1) for expo e and super-expo s (s below 1), in 32-bit
// floats: (1 − s) (e a³ + (1 − e) a) / (1 − |a| s). Odd, 0 at the centre, ±1 at the ends;
// slope at the centre (1 − s)(1 − e). A super-expo of 1 or more (or not finite) counts as
// kMaxSuperexpo and a non-finite expo as 0, so the table is always finite.
float expo_curve(float a, float e, float s);

// Fills entries 0 … 2000 of `table` (at least kExpoEntries long); entry k belongs to the stick
// position (k − 1000) / 1000.
void fill_expo_table(std::span<float> table, float e, float s);

// Table index of a stick command: command × 1000 truncated toward zero, + 1000, clamped to
// 0 … 2000. Commands within ±0.001 of the centre read entry 1000; 0.9999 reads 1999.
int32_t expo_index(float command);

}  // namespace uptilt::flight
