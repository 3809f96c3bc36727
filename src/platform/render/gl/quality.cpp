#include "platform/render/gl/quality.h"

#include <algorithm>
#include <array>

namespace uptilt::gl {

QualitySettings quality_settings(int level, bool software_renderer) {
  static constexpr std::array<QualitySettings, 6> kPresets = {{
      {0, 0, 0, 0, 350, 2, 4, 0, true, 1, 56, 12, true},
      {1, 2, 0, 0, 450, 2, 6, 0, true, 1, 56, 12, true},
      {2, 4, 0, 0, 600, 1, 8, 0, true, 1, 56, 12, true},
      {3, 4, 1024, 90, 900, 1, 8, 1, false},
      {4, 8, 2048, 120, 1200, 1, 12, 4, false},
      {5, 8, 4096, 160, 1600, 1, 16, 9, false},
  }};
  QualitySettings q = kPresets[static_cast<size_t>(std::clamp(level, 0, 5))];
  if (software_renderer && q.level < 3) q.msaa_samples = 0;
  return q;
}

bool is_software_renderer(std::string_view gl_renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "GDI Generic"})
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  return false;
}

}  // namespace uptilt::gl
