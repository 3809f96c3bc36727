#pragma once
// Painting on an Image2D, for the pictures the program draws itself (the menu's logo, help and
// scenery previews, the controller setup's step pictures). Coordinates are pixels with (0, 0) at
// the lower left, as Image2D has them; a pixel's centre is at (x + 0.5, y + 0.5); everything
// outside the image is clipped. Colours are RGBA 0 … 1 and blend over what is there by their
// alpha. Round shapes get a one-pixel soft edge. Cost: every call visits only the pixels of its
// shape's bounding box.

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
// The box lo … hi (pixel edges) with corners rounded to `radius`.
void rounded_rect(Image2D& image, Vec2 lo, Vec2 hi, float radius, Vec4 rgba);
void fill_circle(Image2D& image, Vec2 centre, float radius, Vec4 rgba);
// A band `width` wide centred on the circle of `radius`.
void ring(Image2D& image, Vec2 centre, float radius, float width, Vec4 rgba);
// A line `width` pixels thick with round ends.
void line(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba);
// A filled triangle, either winding; hard-edged.
void triangle(Image2D& image, Vec2 a, Vec2 b, Vec2 c, Vec4 rgba);
// An arrow from a to b with its head at b; the head grows with the shaft's width.
void arrow(Image2D& image, Vec2 a, Vec2 b, float width, Vec4 rgba);

// Text in a 5 × 7 pixel font, each font pixel `scale` pixels square, the baseline's left end at
// (x, y): A–Z, 0–9, space and . , : - / ( ) + = ' ! ?; letters draw in upper case; '^' '_' '<'
// '>' draw arrows up, down, left and right; characters the font lacks draw as blanks. Returns
// the x after the last character.
int text(Image2D& image, int x, int y, std::string_view s, int scale, Vec4 rgba);
// Width in pixels of `s` at `scale`: six font columns a character, less the last blank one.
int text_width(std::string_view s, int scale);
// Text centred on x.
void text_centered(Image2D& image, int cx, int y, std::string_view s, int scale, Vec4 rgba);

}  // namespace paint
}  // namespace uptilt
