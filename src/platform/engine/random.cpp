#include "platform/engine/random.h"

namespace uptilt {

void Random::set_seed(int32_t seed) {
  uint32_t x = static_cast<uint32_t>(seed);
  for (uint32_t& s : s_) {
    // splitmix32 spreads neighbouring seeds apart and never leaves the state all zero.
    x += 0x9E3779B9u;
    uint32_t z = x;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    s = z ^ (z >> 16);
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next_u32() {
  uint32_t t = s_[3];
  const uint32_t s = s_[0];
  s_[3] = s_[2];
  s_[2] = s_[1];
  s_[1] = s;
  t ^= t << 11;
  t ^= t >> 8;
  s_[0] = t ^ s ^ (s >> 19);
  return s_[0];
}

int32_t Random::range(int32_t a, int32_t b) {
  if (b <= a) {
    next_u32();
    return a;
  }
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto the span without a division.
  const uint64_t offset = (static_cast<uint64_t>(next_u32()) * span) >> 32;
  return static_cast<int32_t>(a + static_cast<int64_t>(offset));
}

// 24 bits over 2^24 − 1 steps: 0 and 1 are both reachable and every value is exact.
float Random::value() {
  return unit(next_u32());
}

float Random::range(float a, float b) {
  const float t = value();
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

}  // namespace uptilt
