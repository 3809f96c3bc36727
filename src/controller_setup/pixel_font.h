#pragma once
// A 5 × 7 capital-letter font for captions drawn into program-made pictures: A–Z, 0–9, space
// and . , : ! - ? Lower-case letters draw as capitals; other characters draw as blanks.

#include <string_view>

#include "platform/engine/math.h"

namespace uptilt {

class Image2D;

namespace controller_setup {

// Width in pixels of `text` at `scale` (each glyph 5 × scale wide, 1 × scale apart).
int pixel_text_width(std::string_view text, int scale);
// Draws `text` with its lower-left corner at (x, y), every font pixel a scale × scale block.
void draw_pixel_text(Image2D& image, int x, int y, std::string_view text, int scale, Vec4 rgba);
// Centred on column `center_x`.
void draw_pixel_text_centred(Image2D& image, int center_x, int y, std::string_view text, int scale,
                             Vec4 rgba);

}  // namespace controller_setup
}  // namespace uptilt
