#pragma once
// Tiling noise textures made once at start-up, so the shaders sample detail instead of
// computing it per pixel (software GL spends most of a frame on noise otherwise). Mipmaps then
// fade the fine detail at a distance for free.

#include <cstdint>
#include <vector>

namespace uptilt::gl {

// RGBA8 rows of a `size` × `size` texture that repeats every 8 m on the ground:
//   R  brightness variation of grass blades and straws (0.5 = none),
//   G  flower coverage (1 inside a flower), B the flower's rank 0 … 1 (a drift of density d
//      shows the flowers ranked above 1 − d), A 1 for a white flower, 0 for a yellow one.
std::vector<uint8_t> make_grass_detail(int size);

// R, G, B: three independent fields of fractal value noise 0 … 1 that tile over the width,
// 8 base cells across and four octaves; clouds, leaves, rock and sand read them at their own
// scales.
std::vector<uint8_t> make_fractal_noise(int size);

}  // namespace uptilt::gl
