#include "settings/rate_graph.h"

#include <cmath>

#include "platform/render/image2d.h"
#include "settings/expo_graph.h"

namespace uptilt::settings {

float rate_curve_maximum(const flight::RateSettings& s) {
  return flight::curve_rate(s, 1.0f);
}

float rate_graph_scale(float maximum) {
  if (!(maximum > 100.0f)) return 100.0f;
  return std::ceil(maximum / 100.0f) * 100.0f;
}

int rate_graph_row(int i, const flight::RateSettings& s, float scale) {
  const float stick = static_cast<float>(i) / static_cast<float>(kExpoGraphSamples - 1);
  const float row = 255.0f * flight::curve_rate(s, stick) / scale;
  if (!(row >= 0.0f && row <= 255.0f)) return -1;
  return static_cast<int>(row);
}

float draw_rate_graph(Image2D& graph, const Image2D& background, const flight::RateSettings& s) {
  graph.copy_from(background);
  const float maximum = flight::uses_target_rates(s) ? rate_curve_maximum(s) : 0.0f;
  if (maximum > 0.0f) {
    const float scale = rate_graph_scale(maximum);
    draw_curve(graph, [&s, scale](int i) { return rate_graph_row(i, s, scale); });
  }
  graph.apply();
  return maximum;
}

}  // namespace uptilt::settings
