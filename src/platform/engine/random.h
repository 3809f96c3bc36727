#pragma once
// The global seeded generator: xorshift128, seeded from a 32-bit integer through splitmix32,
// so a seed gives the same sequence on every build and standard library.

#include <array>
#include <cstddef>
#include <cstdint>

namespace uptilt {

class Random {
 public:
  explicit Random(int32_t seed = 0) { set_seed(seed); }

  void set_seed(int32_t seed);

  // Integer draw in [a, b); returns a when b <= a. Consumes one value.
  int32_t range(int32_t a, int32_t b);

  // Real draw in [a, b], both ends reachable. Consumes one value.
  float range(float a, float b);

  // Real draw in [0, 1], both ends reachable.
  float value();

  uint32_t next_u32();

  // The generator's whole state, for a replay that must draw what the recording drew.
  std::array<uint32_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void restore(const std::array<uint32_t, 4>& s) {
    for (size_t k = 0; k < 4; ++k) s_[k] = s[k];
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

  // The real draw's mapping of 32 random bits onto [0, 1]: 0 gives 0, all ones give 1.
  static float unit(uint32_t bits) {
    // Divided in double: a float product with the reciprocal would round the top values to 1.
    return static_cast<float>(static_cast<double>(bits >> 8) / 16777215.0);
  }

 private:
  uint32_t s_[4];
};

}  // namespace uptilt
