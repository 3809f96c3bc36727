// Seed entry on arbitrary text: never a crash, and an accepted seed prints back to a text that
// gives the same seed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hud/seed_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto seed =
      uptilt::hud::parse_seed(std::string_view(reinterpret_cast<const char*>(data), size));
  if (seed && uptilt::hud::parse_seed(std::to_string(*seed)) != seed) std::abort();
  return 0;
}
