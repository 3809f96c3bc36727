#include "settings/expo_graph.h"

#include <cmath>

#include "flight/expo.h"
#include "platform/render/image2d.h"
#include "platform/render/paint.h"

namespace uptilt::settings {
namespace {

constexpr Vec4 kPanel{0.94f, 0.95f, 0.97f, 1};
constexpr Vec4 kGridMinor{0.85f, 0.87f, 0.90f, 1};
constexpr Vec4 kGridMajor{0.72f, 0.75f, 0.80f, 1};
constexpr Vec4 kAxis{0.18f, 0.2f, 0.24f, 1};
constexpr int kMinorCell = kExpoGraphSize / 8;
constexpr int kMajorCell = kExpoGraphSize / 2;

Vec4 grid_colour(int x, int y) {
  // Axes two pixels wide along the bottom row and the left column: deflection 0 and rate 0.
  if (x < 2 || y < 2) return kAxis;
  const bool major = x % kMajorCell == 0 || y % kMajorCell == 0 || x == kExpoGraphSize - 1 ||
                     y == kExpoGraphSize - 1;
  if (major) return kGridMajor;
  if (x % kMinorCell == 0 || y % kMinorCell == 0) return kGridMinor;
  return kPanel;
}

}  // namespace

void draw_expo_background(Image2D& image) {
  image.reset(kExpoGraphSize, kExpoGraphSize, kPanel);
  for (int y = 0; y < kExpoGraphSize; ++y)
    for (int x = 0; x < kExpoGraphSize; ++x) image.set_pixel(x, y, grid_colour(x, y));
  image.apply();
}

void draw_curve_dot(Image2D& graph, int x, int y) {
  // Opaque, so the blend leaves exactly the curve's colour.
  paint::fill_rect(graph, x, y, x + 2, y + 2, kExpoCurveColour);
}

int expo_graph_row(int i, float e, float s) {
  const float a = static_cast<float>(i) * 0.001953125f;  // i / 512
  const float f = 255.0f * flight::expo_curve(a, e, s);
  // Out of range only for amounts the sliders never give; such a sample is left out.
  if (!(f > -2.0e9f && f < 2.0e9f)) return -1;
  return static_cast<int>(f);  // toward zero
}

void draw_expo_graph(Image2D& graph, const Image2D& background, float e, float s) {
  graph.copy_from(background);
  draw_curve(graph, [e, s](int i) { return expo_graph_row(i, e, s); });
  graph.apply();
}

}  // namespace uptilt::settings
