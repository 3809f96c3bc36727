#pragma once
// The expo graph of the settings screen: the flight model's stick curve for deflections 0 … 1
// (horizontal) against the rotation it commands (vertical), drawn into a program-owned image.

#include "platform/engine/math.h"

namespace uptilt {
class Image2D;
}

namespace uptilt::settings {

inline constexpr int kExpoGraphSize = 256;  // pixels a side; the curve fills 0 … 255
inline constexpr int kExpoGraphSamples = 510;
inline constexpr Vec4 kExpoCurveColour{0.3f, 0.4f, 0.5f, 1.0f};

// The empty graph: a light panel with a grid in eighths and the two axes along the left and
// bottom edges. Resizes `image` to kExpoGraphSize a side.
void draw_expo_background(Image2D& image);

// Row of sample i (0 … 509): trunc(255 f(i / 512)) for expo e and super-expo s, in 32-bit
// floats. −1 when the curve is not a number there (s = 1).
int expo_graph_row(int i, float e, float s);

// One sample of a curve: two pixels by two in kExpoCurveColour, lower left at (x, y), clipped to
// the image.
void draw_curve_dot(Image2D& graph, int x, int y);

// A curve two pixels thick: sample i (0 … kExpoGraphSamples − 1) at column i / 2 and the row
// `row(i)` gives; a sample whose row is below 0 is left out.
template <class Row>
void draw_curve(Image2D& graph, Row row) {
  for (int i = 0; i < kExpoGraphSamples; ++i) {
    const int y = row(i);
    if (y >= 0) draw_curve_dot(graph, i / 2, y);
  }
}

// Copies `background` onto `graph`, which erases any earlier curve, then draws the curve two
// pixels thick and marks `graph` for upload. Cost: one image copy and 2040 pixel blends.
void draw_expo_graph(Image2D& graph, const Image2D& background, float e, float s);

}  // namespace uptilt::settings
