#pragma once
// Small painting operations on an Image2D for the menu's program-drawn pictures. Coordinates are
// pixels with (0, 0) at the lower left, as Image2D has them; everything outside the image is
// clipped. Colours are RGBA 0 … 1 and blend over what is there by their alpha.

#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class Image2D;

namespace paint {

// `rgba` over the pixel by its alpha (the pixel's own alpha rises towards 1).
void blend(Image2D& image, int x, int y, Vec4 rgba);

void fill_rect(Image2D& image, int x0, int y0, int x1, int y1, Vec4 rgba);  // x1, y1 excluded
void outline_rect(Image2D& image, int x0, int y0, int x1, int y1, int width, Vec4 rgba);
// Bottom colour rising to the top colour over the rows y0 … y1 − 1.
void vertical_gradient(Image2D& image, int x0, int y0, int x1, int y1, Vec4 bottom, Vec4 top);
// Discs and rings with a one-pixel soft edge.
void fill_circle(Image2D& image, float cx, float cy, float radius, Vec4 rgba);
void ring(Image2D& image, float cx, float cy, float radius, float width, Vec4 rgba);
// A line `width` pixels thick with round ends.
void line(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba);
// A filled triangle.
void triangle(Image2D& image, Vec2 a, Vec2 b, Vec2 c, Vec4 rgba);
// An arrow from a to b with its head at b.
void arrow(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba);

// Text in a 5 × 7 pixel font, each font pixel `scale` pixels square, the baseline's left end at
// (x, y). Letters draw in upper case; '^' '_' '<' '>' draw arrows up, down, left and right;
// characters the font lacks draw as blanks. Returns the x after the last character.
int text(Image2D& image, int x, int y, std::string_view s, int scale, Vec4 rgba);
// Width in pixels of `s` at `scale`.
int text_width(std::string_view s, int scale);
// Text centred on x.
void text_centered(Image2D& image, int cx, int y, std::string_view s, int scale, Vec4 rgba);

}  // namespace paint
}  // namespace uptilt
