#include "platform/render/gl/quality.h"

#include <algorithm>
#include <array>

namespace uptilt::gl {

QualitySettings quality_settings(int level) {
  static constexpr std::array<QualitySettings, 6> kPresets = {{
      {0, 0, 0, 0, 350, 2, 4, 0},
      {1, 2, 0, 0, 500, 1, 6, 0},
      {2, 4, 0, 0, 700, 1, 8, 0},
      {3, 4, 1024, 90, 900, 1, 8, 1},
      {4, 8, 2048, 120, 1200, 1, 12, 4},
      {5, 8, 4096, 160, 1600, 1, 16, 9},
  }};
  return kPresets[static_cast<size_t>(std::clamp(level, 0, 5))];
}

}  // namespace uptilt::gl
