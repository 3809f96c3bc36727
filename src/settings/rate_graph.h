#pragma once
// The rate-curve graph of the settings screen: a pilot's curve for stick deflections 0 … 1
// (horizontal) against the rotation rate it commands (vertical), on the expo graph's grid. The
// vertical scale is the curve's maximum rounded up to whole hundreds of deg/s.

#include "flight/rate_curves.h"

namespace uptilt {
class Image2D;
}

namespace uptilt::settings {

// deg/s at full stick.
float rate_curve_maximum(const flight::RateSettings& s);

// The top of the vertical scale for a curve of that maximum: whole hundreds, at least 100.
float rate_graph_scale(float maximum);

// Row (0 … 255) of sample i (0 … 509, stick i / 509) for the scale; −1 where it is not a number.
int rate_graph_row(int i, const flight::RateSettings& s, float scale);

// Copies `background` onto `graph`, then draws the curve two pixels thick in the expo graph's
// colour and marks `graph` for upload. Returns the curve's maximum, deg/s. The game's model
// has no curve: the graph stays empty and 0 is returned.
float draw_rate_graph(Image2D& graph, const Image2D& background, const flight::RateSettings& s);

}  // namespace uptilt::settings
